// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryCheck.h"

#include <set>

namespace bsxarc {

namespace {

// Decides whether names and lists of archive entries may be packed or unpacked. checkEntryName
// judges and normalises one name; checkEntryList then judges the whole list, comparing the
// lower-cased places that destinationOf gives. The list check counts on normalised names, because
// it finds parent folders by cutting at each "/". A refusal returns false with the reason in the
// last argument.
constexpr std::size_t MaxComponent = 255;
constexpr std::size_t MaxName = 1024;

// Folds ASCII letters only, whatever the locale, so bytes of UTF-8 sequences pass through
// unchanged.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

bool checkEntryName(std::string_view raw, bool isFolder, std::string* normalised, std::string* why) {
  std::string_view name = raw;
  if (isFolder && name.size() > 1 && name.back() == '/') name.remove_suffix(1);
  if (name.empty()) {
    *why = "empty name";
    return false;
  }
  if (name.size() > MaxName) {
    *why = "name too long";
    return false;
  }
  if (name.front() == '/') {
    *why = "absolute name";
    return false;
  }
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) {
      *why = "control character in name";
      return false;
    }
    if (c == '\\') {
      *why = "backslash in name";
      return false;
    }
  }
  std::size_t start = 0;
  // The test is <= so that a trailing "/" gives one more, empty part: "a/" ends with start 2 equal
  // to the size 2 and is refused, while "a/b" ends with start 4 above 3.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty()) {
      *why = "empty component in name";
      return false;
    }
    if (part == "." || part == "..") {
      *why = "\".\" or \"..\" in name";
      return false;
    }
    if (part.size() > MaxComponent) {
      *why = "component too long";
      return false;
    }
    start = end + 1;
  }
  *normalised = std::string(name);
  return true;
}

bool isMarker(std::string_view name) { return lower(name) == MarkerName; }

std::string destinationOf(const EntryInfo& entry, bool flatten) {
  if (!flatten) return entry.name;
  if (entry.kind == EntryKind::Folder) return {};
  auto slash = entry.name.rfind('/');
  return slash == std::string::npos ? entry.name : entry.name.substr(slash + 1);
}

bool checkEntryList(const std::vector<EntryInfo>& entries, bool flatten, std::size_t* markerIndex, std::string* error) {
  std::set<std::string> files, folders;
  std::size_t markers = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const EntryInfo& e = entries[i];
    if (e.kind == EntryKind::Other) {
      *error = "\"" + e.name + "\" is neither a file nor a folder";
      return false;
    }
    if (e.kind == EntryKind::File && isMarker(e.name)) {
      ++markers;
      *markerIndex = i;
    }
    const std::string dest = lower(destinationOf(e, flatten));
    if (dest.empty()) continue;
    if (e.kind == EntryKind::File) {
      if (!files.insert(dest).second) {
        *error = "\"" + e.name + "\" is in the archive twice";
        return false;
      }
    } else {
      folders.insert(dest);  // a folder given twice is harmless
    }
    // Adds every parent: "a/b/c" gives "a" and "a/b". With flatten there is no "/" left, so
    // nothing is added.
    for (auto slash = dest.find('/'); slash != std::string::npos; slash = dest.find('/', slash + 1))
      folders.insert(dest.substr(0, slash));
  }
  // Runs after the loop because a file may come before or after the entry that needs a folder of
  // the same name.
  for (const std::string& f : files) {
    if (folders.count(f)) {
      *error = "\"" + f + "\" is both a file and a folder in the archive";
      return false;
    }
  }
  // Success means *markerIndex was set, which extractPayload needs before it indexes with it; an
  // empty list fails here.
  if (markers != 1) {
    *error = markers == 0 ? "the archive holds no " + std::string(MarkerName)
                          : "the archive holds " + std::string(MarkerName) + " more than once";
    return false;
  }
  return true;
}

}  // namespace bsxarc
