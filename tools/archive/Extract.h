// SPDX-License-Identifier: GPL-3.0-or-later
// Unpacking the library archive into a folder, all or nothing as far as the
// checks go: every entry and every place it will land is checked before the
// first byte is written.
#pragma once

#include "EntryCheck.h"
#include "Payload.h"

#include <string>
#include <vector>

namespace bsxarc {

struct ExtractOptions {
  // -d: recreate the archive's folders. Without it every file lands directly
  // in the target folder under its last name component.
  bool createFolders = false;
  // -o: replace existing files. Without it an existing file refuses the
  // whole archive (the extractor runs unattended, so there is nobody to ask).
  bool overwrite = false;
  // When set, each file's name is appended to this file as it is put in place.
  std::string orderLog;
};

// First pass: reads every header of a tar (plain, gzip or xz) held in memory and
// applies the entry rules; links, devices and malformed data fail here.
bool scanEntries(const Bytes& payload, std::vector<EntryInfo>* entries, std::string* error);

// Unpacks payload into the folder targetDir, which must exist. Each file is
// written under a temporary name beside its final one, ".bsxtmp.PID.N", and
// renamed into place; the marker file comes last, after everything else is on
// disk. Such names of an unpack whose process is gone are removed first.
bool extractPayload(const Bytes& payload, const std::string& targetDir, const ExtractOptions& options,
                    std::string* error);

}  // namespace bsxarc
