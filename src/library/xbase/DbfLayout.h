// SPDX-License-Identifier: GPL-3.0-or-later
// The structure of a dBASE III+ table file: its 32-byte header and field
// descriptors. Parsing checks every length against the bytes present.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xb::detail {

struct FieldDef {
  std::string name;
  char type = 'C';
  int length = 1;
  int decimals = 0;
  int offset = 0;  // within the record, the deletion byte at 0
};

// Named offsets of the fixed header.
namespace dbf {
inline constexpr std::size_t Version = 0;
inline constexpr std::size_t UpdateDate = 1;  // YY MM DD
inline constexpr std::size_t RecordCount = 4;
inline constexpr std::size_t HeaderLength = 8;
inline constexpr std::size_t RecordLength = 10;
inline constexpr std::size_t TableFlags = 28;
inline constexpr std::size_t CodePage = 29;
inline constexpr std::size_t FixedSize = 32;
inline constexpr std::size_t DescriptorSize = 32;
inline constexpr std::size_t DescName = 0;
inline constexpr std::size_t DescNameSize = 11;
inline constexpr std::size_t DescType = 11;
inline constexpr std::size_t DescLength = 16;
inline constexpr std::size_t DescDecimals = 17;
inline constexpr unsigned char Terminator = 0x0D;
inline constexpr unsigned char EndMark = 0x1A;
inline constexpr unsigned char LiveFlag = 0x20;
inline constexpr unsigned char DeletedFlag = 0x2A;
inline constexpr unsigned char VersionNoMemo = 0x03;
inline constexpr unsigned char CodePage1252 = 0x03;
}  // namespace dbf

class DbfLayout {
 public:
  unsigned char version = dbf::VersionNoMemo;
  unsigned char codePage = dbf::CodePage1252;
  std::uint32_t recordCount = 0;
  std::uint16_t headerLength = 0;
  std::uint16_t recordLength = 1;
  std::vector<FieldDef> fields;

  // Fills the layout from a whole file; false with a reason on a bad file.
  bool parse(const std::vector<unsigned char>& file, std::string& error);
  // Sets offsets, record length and header length from the fields.
  void computeLengths();
  // Header, descriptors and terminator, dated today.
  std::vector<unsigned char> headerBytes() const;
  // The first 8 bytes (version, date, count) as they are to be on disk now.
  void fixedStart(unsigned char out[8]) const;

  std::uint64_t recordsEnd() const { return headerLength + static_cast<std::uint64_t>(recordCount) * recordLength; }
};

}  // namespace xb::detail
