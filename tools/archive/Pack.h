// SPDX-License-Identifier: GPL-3.0-or-later
// Packing a library folder into the archive the extractor reads.
#pragma once

#include "Payload.h"

#include <cstdint>
#include <string>

namespace bsxarc {

enum class Compression { Gzip, Xz };

// Every entry gets this time, owner 0 and modes 0644/0755, so the same folder
// always packs to the same bytes (SOURCE_DATE_EPOCH, when set, wins).
inline constexpr std::int64_t FixedMtime = 946684800;  // 2000-01-01 00:00:00 UTC

// Packs the contents of folder (names relative to it, "/"-separated, sorted
// bytewise, folders as entries of their own) into a tar in memory. Refuses a
// folder holding anything but files and folders, or names the extractor would
// refuse, or a library without its marker file.
bool packFolder(const std::string& folder, Compression compression, Bytes* payload, std::string* error);

}  // namespace bsxarc
