// The library travels appended to the extractor program:
//   [extractor ELF][payload: tar.gz or tar.xz][trailer, 48 bytes]
// The trailer is the payload length (64-bit little-endian), the payload's
// SHA-256 and the magic "BSXPAYL1" as the very last bytes.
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

// True when file's last bytes are a trailer magic (an already packed program).
bool hasTrailer(const std::string& path);

// Reads the payload behind the trailer of the file at path (or of an already
// open descriptor) and checks its length and digest; nothing else is trusted.
bool readPayload(int fd, Bytes* payload, std::string* error);
bool readPayload(const std::string& path, Bytes* payload, std::string* error);

// Writes out = a copy of the program at extractor + payload + trailer, under a
// temporary name first, executable, then renamed into place.
bool appendPayload(const std::string& extractor, const Bytes& payload, const std::string& out, std::string* error);

}  // namespace bsxarc
