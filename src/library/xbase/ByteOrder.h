// SPDX-License-Identifier: GPL-3.0-or-later
// Little-endian reads and writes of the fixed-width integers in .DBF and .BXI
// headers; byte by byte so neither host order nor alignment matters.
#pragma once

#include <cstdint>
#include <cstring>

namespace xb::detail {

inline std::uint16_t getU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

inline std::uint32_t getU32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint64_t getU64(const unsigned char* p) {
  return static_cast<std::uint64_t>(getU32(p)) | (static_cast<std::uint64_t>(getU32(p + 4)) << 32);
}

inline void putU16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

inline void putU32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline void putU64(unsigned char* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline double getF64(const unsigned char* p) {
  const std::uint64_t bits = getU64(p);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

inline void putF64(unsigned char* p, double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  putU64(p, bits);
}

// FNV-1a over 64-bit little-endian words, then the tail bytes one at a time,
// each step folding the high half into the low one: a multiplication carries
// a change only upwards, so without the fold a change in a word's top byte
// stayed in the sum's top byte. Word-wise because the whole record area is
// hashed on every index write.
inline std::uint64_t checksum(const unsigned char* data, std::size_t size) {
  constexpr std::uint64_t prime = 0x100000001b3ull;
  std::uint64_t h = 0xcbf29ce484222325ull;
  const auto step = [&](std::uint64_t w) {
    h = (h ^ w) * prime;
    h ^= h >> 32;
  };
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) step(getU64(data + i));
  for (; i < size; ++i) step(data[i]);
  return h;
}

// The sum without the fold, of index versions 1 and 2: read for their
// definitions only.
inline std::uint64_t checksumUnfolded(const unsigned char* data, std::size_t size) {
  constexpr std::uint64_t prime = 0x100000001b3ull;
  std::uint64_t h = 0xcbf29ce484222325ull;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) h = (h ^ getU64(data + i)) * prime;
  for (; i < size; ++i) h = (h ^ data[i]) * prime;
  return h;
}

}  // namespace xb::detail
