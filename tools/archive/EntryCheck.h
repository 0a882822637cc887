// SPDX-License-Identifier: GPL-3.0-or-later
// What the library archive may hold. Both the packer and the extractor apply
// these rules, so a packed library is never one the extractor refuses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bsxarc {

// Path of the marker file inside the library, compared without regard to case.
inline constexpr std::string_view MarkerName = "pics/beard39.pic";

enum class EntryKind { File, Folder, Other };

struct EntryInfo {
  std::string name;  // as checkEntryName returned it
  EntryKind kind = EntryKind::Other;
  std::int64_t size = 0;
};

// A relative name of plain components separated by "/": no leading "/", no
// empty, "." or ".." component, no backslash or control character, each
// component at most 255 bytes. A folder's name may end in one "/", which is
// dropped in *normalised.
bool checkEntryName(std::string_view raw, bool isFolder, std::string* normalised, std::string* why);

bool isMarker(std::string_view name);

// Where an entry lands below the library folder: its name, or with flatten its
// last component only (folders then land nowhere).
std::string destinationOf(const EntryInfo& entry, bool flatten);

// Rules over the whole list: only files and folders; no two entries that land
// on the same name, ignoring case (the library comes from a file system that
// ignores case, and the program looks names up that way); no file where a
// folder must be; exactly one marker file. *markerIndex gets the marker's
// position.
bool checkEntryList(const std::vector<EntryInfo>& entries, bool flatten, std::size_t* markerIndex, std::string* error);

}  // namespace bsxarc
