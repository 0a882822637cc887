// SPDX-License-Identifier: GPL-3.0-or-later
// The library archive is a data file apart from the extractor program, so
// stripping the program cannot touch it:
//   [payload: tar.gz or tar.xz][trailer, 48 bytes]
// The trailer is the payload length (64-bit little-endian), the payload's
// SHA-256 and the magic "BSXPAYL1" as the very last bytes. The payload is
// found from the end, so a file with anything in front of it (an archive of
// an earlier version, carried behind its own extractor) reads the same.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bsxarc {

using Bytes = std::vector<unsigned char>;

inline constexpr std::size_t TrailerSize = 48;
inline constexpr char TrailerMagic[9] = "BSXPAYL1";

std::array<unsigned char, 32> sha256(const unsigned char* data, std::size_t size);

Bytes makeTrailer(const Bytes& payload);

// Reads the payload before the trailer of the file at path (or of an already
// open descriptor) and checks its length and digest; nothing else is trusted.
bool readPayload(int fd, Bytes* payload, std::string* error);
bool readPayload(const std::string& path, Bytes* payload, std::string* error);

// Writes out = payload + trailer, under a temporary name first, then renamed
// into place; readable by all, executable by none.
bool writeArchive(const Bytes& payload, const std::string& out, std::string* error);

}  // namespace bsxarc
