// SPDX-License-Identifier: GPL-3.0-or-later
#include "DbfLayout.h"

#include "ByteOrder.h"

#include <ctime>

namespace xb::detail {

namespace {

// Reads a table's header into a field layout and writes one back. Parsing walks the field
// descriptors, checks each type and length, then requires the header length, record length and
// record count to agree with the file before accepting it. Writing needs headerLength and
// recordLength to be set already, by parse() or computeLengths(), because headerBytes() sizes its
// buffer from the first and stores both.
bool validField(const FieldDef& f) {
  switch (f.type) {
    case 'C':
      return f.length >= 1 && f.length <= 254;
    case 'N':
    case 'F':
      return f.length >= 1 && f.length <= 20 && f.decimals >= 0 && f.decimals < f.length;
    case 'D':
      return f.length == 8;
    case 'L':
      return f.length == 1;
    default:
      return false;
  }
}

}  // namespace

// On false, error holds the reason, but members read so far keep their new values, so the layout
// must not be used after a failure.
bool DbfLayout::parse(const std::vector<unsigned char>& file, std::string& error) {
  const std::size_t size = file.size();
  if (size < dbf::FixedSize) {
    error = "truncated header";
    return false;
  }
  const unsigned char* p = file.data();
  version = p[dbf::Version];
  // Version 0x83 passes here, but a field of type 'M' is still refused by validField().
  if (version != 0x03 && version != 0x83) {
    error = "unsupported table version " + std::to_string(version);
    return false;
  }
  codePage = p[dbf::CodePage];
  recordCount = getU32(p + dbf::RecordCount);
  headerLength = getU16(p + dbf::HeaderLength);
  recordLength = getU16(p + dbf::RecordLength);

  fields.clear();
  std::size_t at = dbf::FixedSize;
  bool terminated = false;
  while (at < size && at < headerLength) {
    if (p[at] == dbf::Terminator) {
      terminated = true;
      break;
    }
    // A descriptor cut off by the file or the header ends the walk with no terminator seen, which
    // is reported below.
    if (at + dbf::DescriptorSize > size || at + dbf::DescriptorSize > headerLength) break;
    const unsigned char* d = p + at;
    FieldDef f;
    for (std::size_t i = 0; i < dbf::DescNameSize && d[i] != 0; ++i) f.name += static_cast<char>(d[i]);
    while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
    f.type = static_cast<char>(d[dbf::DescType]);
    f.length = d[dbf::DescLength];
    f.decimals = f.type == 'C' ? 0 : d[dbf::DescDecimals];
    if (f.name.empty()) {
      error = "field " + std::to_string(fields.size() + 1) + " has no name";
      return false;
    }
    if (!validField(f)) {
      error = "field " + f.name + " has unknown type '" + std::string(1, f.type) + "' or bad length " +
              std::to_string(f.length);
      return false;
    }
    fields.push_back(f);
    at += dbf::DescriptorSize;
  }
  if (!terminated) {
    error = "field list has no terminator";
    return false;
  }
  if (fields.empty()) {
    error = "table has no fields";
    return false;
  }
  // The least a header can take: the fixed part, one descriptor per field and the terminator byte.
  const std::size_t minHeader = dbf::FixedSize + fields.size() * dbf::DescriptorSize + 1;
  if (headerLength < minHeader || headerLength > size) {
    error =
        "header length " + std::to_string(headerLength) + " does not fit " + std::to_string(fields.size()) + " fields";
    return false;
  }
  // Some writers pad after the terminator; anything else there means the
  // header length points into the records.
  for (std::size_t i = minHeader; i < headerLength; ++i) {
    if (p[i] != 0 && p[i] != dbf::EndMark) {
      error = "header length " + std::to_string(headerLength) + " does not match the field list";
      return false;
    }
  }
  // Byte 0 of a record is the deletion flag, so fields start at 1. Lengths 3 and 20 give offsets 1
  // and 4, and the record length must be 24.
  int offset = 1;
  for (auto& f : fields) {
    f.offset = offset;
    offset += f.length;
  }
  if (offset != recordLength) {
    error = "record length " + std::to_string(recordLength) + " differs from the fields' " + std::to_string(offset);
    return false;
  }
  if (recordsEnd() > size) {
    error = "record count " + std::to_string(recordCount) + " is beyond the end of the file";
    return false;
  }
  return true;
}

// Run this after the field list changes and before headerBytes(). Both totals must fit in 16 bits.
void DbfLayout::computeLengths() {
  int offset = 1;
  for (auto& f : fields) {
    f.offset = offset;
    offset += f.length;
  }
  recordLength = static_cast<std::uint16_t>(offset);
  headerLength = static_cast<std::uint16_t>(dbf::FixedSize + fields.size() * dbf::DescriptorSize + 1);
}

void DbfLayout::fixedStart(unsigned char out[8]) const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  out[dbf::Version] = version;
  // tm_year counts from 1900, so 2024 is stored as 124, and the modulo keeps it to one byte;
  // tm_mon counts from 0, hence the 1 added to the month.
  out[dbf::UpdateDate] = static_cast<unsigned char>(local.tm_year % 256);
  out[dbf::UpdateDate + 1] = static_cast<unsigned char>(local.tm_mon + 1);
  out[dbf::UpdateDate + 2] = static_cast<unsigned char>(local.tm_mday);
  putU32(out + dbf::RecordCount, recordCount);
}

std::vector<unsigned char> DbfLayout::headerBytes() const {
  // The zero fill matters: bytes not set below, such as name padding and anything after the
  // terminator, stay 0, which parse() accepts.
  std::vector<unsigned char> h(headerLength, 0);
  fixedStart(h.data());
  putU16(h.data() + dbf::HeaderLength, headerLength);
  putU16(h.data() + dbf::RecordLength, recordLength);
  h[dbf::TableFlags] = 0;
  h[dbf::CodePage] = codePage;
  std::size_t at = dbf::FixedSize;
  for (const auto& f : fields) {
    unsigned char* d = h.data() + at;
    // Stops one byte short, so a longer name is cut and the last name byte stays 0.
    for (std::size_t i = 0; i < f.name.size() && i < dbf::DescNameSize - 1; ++i)
      d[dbf::DescName + i] = static_cast<unsigned char>(f.name[i]);
    d[dbf::DescType] = static_cast<unsigned char>(f.type);
    d[dbf::DescLength] = static_cast<unsigned char>(f.length);
    d[dbf::DescDecimals] = static_cast<unsigned char>(f.type == 'C' ? 0 : f.decimals);
    at += dbf::DescriptorSize;
  }
  h[at] = dbf::Terminator;
  return h;
}

}  // namespace xb::detail
