// SPDX-License-Identifier: GPL-3.0-or-later
#include "IndexFile.h"

#include "ByteOrder.h"
#include "Table.h"
#include "xbase.h"

#include <cctype>
#include <cstring>

namespace xb::detail {

namespace {

// Turns a table's tags into the bytes of its index file and back. serialize lays out a fixed
// header, the tag definitions and then the entries in the same tag order, and fills the header
// last because its sums cover what follows. load settles the definitions first, since the tags
// depend on them, and only then compares the header with the table in memory, where a mismatch
// costs no more than a rebuild. Both directions share the offsets below and keyBytes, so a change
// on one side needs the other. load needs the table's layout, header, record area and file size
// filled beforehand.
constexpr unsigned char Magic[4] = {'B', 'X', 'I', 0x1A};
constexpr std::uint16_t FormatVersion = 3;
// Read for their definitions; their entries are always rebuilt.
constexpr std::uint16_t VersionWithoutHeaderSum = 1;
// Both older versions carry a definitions sum made with checksumUnfolded, so load chooses the
// function by version.
constexpr std::uint16_t VersionWithUnfoldedSums = 2;

// Header offsets.
constexpr std::size_t HMagic = 0;
constexpr std::size_t HVersion = 4;
constexpr std::size_t HDefinitionsSum = 8;
constexpr std::size_t HEntriesSum = 16;
constexpr std::size_t HTagCount = 24;
constexpr std::size_t HTableHeaderLength = 26;
constexpr std::size_t HTableRecordLength = 28;
constexpr std::size_t HTableRecordCount = 32;
constexpr std::size_t HDefinitionsLength = 36;
constexpr std::size_t HTableFileSize = 40;
constexpr std::size_t HRecordAreaSum = 48;
constexpr std::size_t HTableHeaderSum = 56;
constexpr std::size_t HeaderSize = 64;
// The older header ends where HTableHeaderSum now stands, so its definitions begin at byte 56
// instead of 64.
constexpr std::size_t HeaderSizeVersion1 = 56;
// Starts behind the two stored sums, so neither has to cover itself. The magic and the version lie
// outside too; load checks those by value.
constexpr std::size_t DefinitionsSumFrom = HTagCount;

// Tag definition offsets (the expression follows).
constexpr std::size_t DName = 0;
// Ten characters and a zero: serialize cuts a longer name at ten, and load stops at the first
// zero.
constexpr std::size_t DNameSize = 11;
constexpr std::size_t DKind = 11;
constexpr std::size_t DKeyLength = 12;
constexpr std::size_t DEntryCount = 14;
constexpr std::size_t DExpressionLength = 18;
constexpr std::size_t DefinitionSize = 20;

// Key bytes within one entry, behind its 4-byte record number: a character key of 10 makes an
// entry of 14 bytes, a numeric one 12. load may call this only after the tag's key has been
// parsed.
std::size_t keyBytes(const Tag& t) { return t.numeric() ? 8 : static_cast<std::size_t>(t.key.keyLength()); }

}  // namespace

std::uint64_t IndexFile::recordAreaChecksum(const Table& table) {
  return checksum(table.area.data(), table.area.size());
}

// Everything of the table's header but the update date and the record count
// (which is checked on its own): version, lengths, flags, code page and every
// field descriptor with its name, type, length and decimals.
std::uint64_t IndexFile::tableHeaderChecksum(const Table& table) {
  // A copy, because bytes 1 to 7 (date and count) are blanked before summing and the table's own
  // header must stay as it is.
  std::vector<unsigned char> h = table.header;
  for (std::size_t i = dbf::UpdateDate; i < dbf::HeaderLength && i < h.size(); ++i) h[i] = 0;
  return checksum(h.data(), h.size());
}

std::vector<unsigned char> IndexFile::serialize(const Table& table) {
  std::vector<unsigned char> out(HeaderSize, 0);
  for (const auto& t : table.tags) {
    const std::size_t at = out.size();
    // Growing the vector may move it, so the place is kept as an index and the pointer taken anew
    // after each resize.
    out.resize(at + DefinitionSize + t->expression.size(), 0);
    unsigned char* d = out.data() + at;
    for (std::size_t i = 0; i < t->name.size() && i < DNameSize - 1; ++i)
      d[DName + i] = static_cast<unsigned char>(t->name[i]);
    d[DKind] = t->numeric() ? 'N' : 'C';
    putU16(d + DKeyLength, static_cast<std::uint16_t>(keyBytes(*t)));
    putU32(d + DEntryCount, static_cast<std::uint32_t>(t->entries.size()));
    putU16(d + DExpressionLength, static_cast<std::uint16_t>(t->expression.size()));
    std::copy(t->expression.begin(), t->expression.end(), d + DefinitionSize);
  }
  const std::size_t entriesFrom = out.size();
  for (const auto& t : table.tags) {
    const std::size_t kb = keyBytes(*t);
    std::size_t at = out.size();
    // Room for all entries of the tag at once, so p stays valid through the loop below.
    out.resize(at + t->entries.size() * (4 + kb), 0);
    unsigned char* p = out.data() + at;
    for (const auto& e : t->entries) {
      putU32(p, e.rec);
      if (t->numeric())
        putF64(p + 4, e.number);
      else
        std::memcpy(p + 4, e.key.data(), e.key.size());
      // Steps by the tag's key size whatever was copied, so a character key has to be exactly kb
      // bytes long or the entry would not read back.
      p += 4 + kb;
    }
  }
  // Taken only now: no resize follows, so the pointer holds while the header is filled.
  unsigned char* h = out.data();
  std::copy(std::begin(Magic), std::end(Magic), h + HMagic);
  putU16(h + HVersion, FormatVersion);
  putU16(h + HTagCount, static_cast<std::uint16_t>(table.tags.size()));
  putU16(h + HTableHeaderLength, table.layout.headerLength);
  putU16(h + HTableRecordLength, table.layout.recordLength);
  putU32(h + HTableRecordCount, table.layout.recordCount);
  putU32(h + HDefinitionsLength, static_cast<std::uint32_t>(entriesFrom - HeaderSize));
  putU64(h + HTableFileSize, table.fileSize);
  putU64(h + HRecordAreaSum, recordAreaChecksum(table));
  putU64(h + HTableHeaderSum, tableHeaderChecksum(table));
  // Has to follow the header fields from HTagCount on, which this sum covers along with the
  // definitions.
  putU64(h + HDefinitionsSum, checksum(h + DefinitionsSumFrom, entriesFrom - DefinitionsSumFrom));
  putU64(h + HEntriesSum, checksum(out.data() + entriesFrom, out.size() - entriesFrom));
  return out;
}

IndexFile::Result IndexFile::load(Table& table, int& errorCode, std::string& error) {
  if (!fileExists(table.indexPath)) return Result::Missing;
  std::vector<unsigned char> bytes;
  {
    PosixFile in = PosixFile::openReadOnly(table.indexPath);
    if (!in.isOpen() || !in.readAll(bytes)) {
      errorCode = e4index;
      error = "cannot read index " + table.indexPath + ": " + errnoText();
      return Result::Failed;
    }
  }
  // Sets the error and yields Failed, so each check below can leave with a single return.
  const auto unreadable = [&](const std::string& why) {
    errorCode = e4index;
    error = "index " + table.indexPath + " is damaged (" + why + "); its tag definitions cannot be read";
    return Result::Failed;
  };
  // The smaller header is the least size acceptable before the version is known; it also puts the
  // version and the definitions length within the bytes.
  if (bytes.size() < HeaderSizeVersion1 || !std::equal(std::begin(Magic), std::end(Magic), bytes.begin()))
    return unreadable("not an index file");
  const unsigned char* h = bytes.data();
  const std::uint16_t version = getU16(h + HVersion);
  if (version != FormatVersion && version != VersionWithUnfoldedSums && version != VersionWithoutHeaderSum)
    return unreadable("unknown format version");
  const std::size_t headerSize = version == VersionWithoutHeaderSum ? HeaderSizeVersion1 : HeaderSize;
  if (bytes.size() < headerSize) return unreadable("not an index file");
  // Held in 64 bits so that adding the header size cannot wrap before the comparison with the file
  // size.
  const std::uint64_t definitionsLength = getU32(h + HDefinitionsLength);
  if (headerSize + definitionsLength > bytes.size()) return unreadable("truncated");
  const std::size_t entriesFrom = headerSize + static_cast<std::size_t>(definitionsLength);
  const auto sum = version == FormatVersion ? checksum : checksumUnfolded;
  // Checked before the tag count and lengths are used, so the loop below works on definitions that
  // match their sum.
  if (sum(h + DefinitionsSumFrom, entriesFrom - DefinitionsSumFrom) != getU64(h + HDefinitionsSum))
    return unreadable("checksum");

  const unsigned tagCount = getU16(h + HTagCount);
  std::vector<std::uint32_t> entryCounts;
  std::size_t at = headerSize;
  table.tags.clear();
  for (unsigned i = 0; i < tagCount; ++i) {
    if (at + DefinitionSize > entriesFrom) return unreadable("definition list");
    const unsigned char* d = bytes.data() + at;
    const std::size_t exprLength = getU16(d + DExpressionLength);
    // The fixed part is checked first, because the expression length is read from it; only then
    // can the whole definition be measured.
    if (at + DefinitionSize + exprLength > entriesFrom) return unreadable("definition list");
    auto tag = std::make_unique<Tag>();
    tag->table = &table;
    for (std::size_t k = 0; k < DNameSize && d[DName + k] != 0; ++k) tag->name += static_cast<char>(d[DName + k]);
    tag->expression.assign(reinterpret_cast<const char*>(d + DefinitionSize), exprLength);
    std::string why;
    // Parsed against the table's present fields, so an expression naming a field that is gone
    // gives Failed with e4expr, not a rebuild.
    if (!tag->key.parse(tag->expression, table.layout.fields, why)) {
      table.tags.clear();
      errorCode = e4expr;
      error = "tag " + tag->name + " of " + table.indexPath + ": " + why;
      return Result::Failed;
    }
    entryCounts.push_back(getU32(d + DEntryCount));
    table.tags.push_back(std::move(tag));
    at += DefinitionSize + exprLength;
  }
  // The definitions must fill their stated length exactly; leftover bytes would mean that the tag
  // count and the length disagree.
  if (at != entriesFrom) return unreadable("definition list");

  // From here on a mismatch only means the entries must be rebuilt.
  bool fresh = version == FormatVersion && getU64(h + HTableHeaderSum) == tableHeaderChecksum(table) &&
               getU16(h + HTableHeaderLength) == table.layout.headerLength &&
               getU16(h + HTableRecordLength) == table.layout.recordLength &&
               getU32(h + HTableRecordCount) == table.layout.recordCount &&
               getU64(h + HTableFileSize) == table.fileSize && getU64(h + HRecordAreaSum) == recordAreaChecksum(table);
  std::uint64_t expectedSize = entriesFrom;
  for (std::size_t i = 0; i < table.tags.size(); ++i) {
    // Each tag holds one entry per record, so any other count is stale.
    fresh = fresh && entryCounts[i] == table.layout.recordCount;
    // For 100 records and two tags, one with a 10-byte character key and one numeric, this adds
    // 100 * 14 + 100 * 12 = 2600 bytes.
    expectedSize += static_cast<std::uint64_t>(entryCounts[i]) * (4 + keyBytes(*table.tags[i]));
  }
  // The exact size is compared before the entries are summed, and it also keeps the reads of the
  // last loop within the file.
  fresh = fresh && expectedSize == bytes.size() &&
          checksum(bytes.data() + entriesFrom, bytes.size() - entriesFrom) == getU64(h + HEntriesSum);
  if (!fresh) return Result::Rebuild;

  at = entriesFrom;
  for (std::size_t i = 0; i < table.tags.size(); ++i) {
    Tag& t = *table.tags[i];
    const std::size_t kb = keyBytes(t);
    t.entries.resize(entryCounts[i]);
    for (auto& e : t.entries) {
      e.rec = getU32(bytes.data() + at);
      if (t.numeric())
        e.number = getF64(bytes.data() + at + 4);
      else
        e.key.assign(reinterpret_cast<const char*>(bytes.data() + at + 4), kb);
      at += 4 + kb;
      // Record numbers count from 1. Entries may be partly filled when this returns, so on Rebuild
      // the caller has to replace them all.
      if (e.rec < 1 || e.rec > table.layout.recordCount) return Result::Rebuild;
    }
  }
  return Result::Loaded;
}

}  // namespace xb::detail
