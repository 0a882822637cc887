#include "Table.h"

#include "ByteOrder.h"
#include "Engine.h"
#include "IndexFile.h"
#include "NumericText.h"
#include "xbase.h"

#include <algorithm>
#include <cstring>

namespace xb {

using namespace detail;

int Table::fail(int code, std::string text) { return engine->fail(code, std::move(text)); }

void Table::makeFields() {
  fields.clear();
  for (const auto& f : layout.fields) {
    auto field = std::make_unique<Field>();
    field->table = this;
    field->name = f.name;
    field->type = f.type;
    field->length = f.length;
    field->decimals = f.decimals;
    field->offset = f.offset;
    fields.push_back(std::move(field));
  }
}

void Table::rebuildTags() {
  for (auto& t : tags) t->rebuild(area.data(), layout.recordCount, layout.recordLength);
  indexDirty = true;
}

void Table::blankBuffer() {
  buffer.assign(layout.recordLength, ' ');
  buffer[0] = dbf::LiveFlag;
}

int Table::settle() {
  if (appending) {
    appending = false;
    changed = false;
    if (recNo > 0)
      std::memcpy(buffer.data(), record(recNo), layout.recordLength);
    else
      blankBuffer();
    return 0;
  }
  if (changed && recNo > 0) return writeRecord();
  changed = false;
  return 0;
}

int Table::positionAt(std::size_t p) {
  const std::size_t size = orderSize();
  bof = false;
  if (p >= size) {
    recNo = 0;
    pos = size;
    eof = true;
    blankBuffer();
    return r4eof;
  }
  pos = p;
  eof = false;
  recNo = selected ? selected->entries[p].rec : static_cast<std::uint32_t>(p + 1);
  buffer.assign(record(recNo), record(recNo) + layout.recordLength);
  return r4success;
}

int Table::go(std::uint32_t rec) {
  if (settle() != 0) return r4error;
  if (rec < 1 || rec > layout.recordCount)
    return fail(e4record, "record " + std::to_string(rec) + " is out of range in " + dbfPath);
  recNo = rec;
  eof = bof = false;
  buffer.assign(record(recNo), record(recNo) + layout.recordLength);
  syncPosition();
  return r4success;
}

void Table::syncPosition() {
  if (recNo == 0) {
    pos = orderSize();
    return;
  }
  pos = selected ? selected->find(selected->entryFor(record(recNo), recNo)) : recNo - 1;
}

int Table::writeRecord() {
  const unsigned char* stored = record(recNo);
  if (std::memcmp(stored, buffer.data(), layout.recordLength) == 0) {
    changed = false;
    return 0;
  }
  if (readOnly) return fail(e4write, dbfPath + " is read-only");
  const std::uint64_t offset = layout.headerLength + static_cast<std::uint64_t>(recNo - 1) * layout.recordLength;
  if (!file.writeAt(offset, buffer.data(), buffer.size()))
    return fail(e4write, "cannot write record " + std::to_string(recNo) + " of " + dbfPath + ": " + errnoText());
  for (auto& t : tags) {
    const TagEntry before = t->entryFor(stored, recNo);
    const TagEntry after = t->entryFor(buffer.data(), recNo);
    if (!t->sameKey(before, after)) t->update(before, after);
  }
  std::memcpy(area.data() + static_cast<std::size_t>(recNo - 1) * layout.recordLength, buffer.data(),
              layout.recordLength);
  changed = false;
  headerDirty = indexDirty = true;
  syncPosition();
  return 0;
}

int Table::append() {
  if (!appending) return fail(e4param, "append without d4appendStart on " + dbfPath);
  if (readOnly) return fail(e4write, dbfPath + " is read-only");
  if (layout.recordCount == UINT32_MAX) return fail(e4write, dbfPath + " is full");
  // Record and end mark first, the count last: a crash in between leaves
  // the old count, which hides the half-written record from every reader.
  std::vector<unsigned char> bytes(buffer);
  bytes.push_back(dbf::EndMark);
  const std::uint64_t offset = layout.recordsEnd();
  if (!file.writeAt(offset, bytes.data(), bytes.size()))
    return fail(e4write, "cannot append to " + dbfPath + ": " + errnoText());
  // On disk too: after a power cut the new count must never outlive its record.
  if (engine->sync && !file.sync()) return fail(e4write, "cannot append to " + dbfPath + ": " + errnoText());
  DbfLayout next = layout;
  next.recordCount = layout.recordCount + 1;
  unsigned char start[8];
  next.fixedStart(start);
  if (!file.writeAt(0, start, sizeof start))
    return fail(e4write, "cannot write the header of " + dbfPath + ": " + errnoText());
  layout.recordCount = next.recordCount;
  area.insert(area.end(), buffer.begin(), buffer.end());
  fileSize = std::max<std::uint64_t>(fileSize, offset + bytes.size());
  recNo = layout.recordCount;
  for (auto& t : tags) t->insert(t->entryFor(buffer.data(), recNo));
  appending = changed = false;
  eof = bof = false;
  indexDirty = true;
  syncPosition();
  return r4success;
}

int Table::writeIndex() {
  if (tags.empty() && !fileExists(indexPath)) {
    indexDirty = false;
    return 0;
  }
  if (readOnly) return fail(e4index, indexPath + " cannot be written: the table is read-only");
  std::string error;
  if (!replaceFile(indexPath, IndexFile::serialize(*this), engine->sync, engine->failBesideWrites, nullptr, error))
    return fail(e4index, error);
  indexDirty = false;
  return 0;
}

int Table::flush() {
  if (settle() != 0) return r4error;
  if (headerDirty && !readOnly) {
    unsigned char start[8];
    layout.fixedStart(start);
    if (!file.writeAt(0, start, sizeof start))
      return fail(e4write, "cannot write the header of " + dbfPath + ": " + errnoText());
    headerDirty = false;
  }
  if (engine->sync && !readOnly && !file.sync())
    return fail(e4write, "cannot flush " + dbfPath + " to disk: " + errnoText());
  // A table opened read-only keeps a rebuilt index in memory only.
  if (indexDirty && !readOnly && writeIndex() != 0) return r4error;
  return r4success;
}

int Table::pack() {
  if (settle() != 0) return r4error;
  if (readOnly) return fail(e4write, dbfPath + " is read-only");
  DbfLayout packed = layout;
  std::vector<unsigned char> live;
  live.reserve(area.size());
  std::uint32_t count = 0;
  for (std::uint32_t r = 1; r <= layout.recordCount; ++r) {
    const unsigned char* rec = record(r);
    if (rec[0] == dbf::DeletedFlag) continue;
    live.insert(live.end(), rec, rec + layout.recordLength);
    ++count;
  }
  packed.recordCount = count;
  std::vector<unsigned char> bytes = packed.headerBytes();
  bytes.insert(bytes.end(), live.begin(), live.end());
  bytes.push_back(dbf::EndMark);
  std::string error;
  PosixFile replaced;
  if (!replaceFile(dbfPath, bytes, engine->sync, engine->failBesideWrites, &replaced, error))
    return fail(e4write, "pack of " + dbfPath + " failed: " + error);
  file = std::move(replaced);
  layout = packed;
  area = std::move(live);
  fileSize = bytes.size();
  headerDirty = false;
  rebuildTags();
  const int rc = writeIndex();
  positionAt(0);
  return rc == 0 ? r4success : r4error;
}

int Table::reindex() {
  if (settle() != 0) return r4error;
  rebuildTags();
  syncPosition();
  return writeIndex() == 0 ? r4success : r4error;
}

int Table::seekCharacter(std::string_view key) {
  if (settle() != 0) return r4error;
  const auto keyLength = static_cast<std::size_t>(selected->key.keyLength());
  TagEntry probe;
  const bool tooLong = key.size() > keyLength;
  probe.key = std::string(key.substr(0, keyLength));
  probe.key.resize(keyLength, ' ');
  if (positionAt(selected->lowerBound(probe)) == r4eof) return r4eof;
  return !tooLong && selected->entries[pos].key == probe.key ? r4success : r4after;
}

int Table::seekNumber(double value, bool next) {
  if (settle() != 0) return r4error;
  if (next && recNo > 0 && pos < selected->entries.size() && selected->entries[pos].number == value) {
    if (positionAt(pos + 1) == r4eof) return r4eof;
    return selected->entries[pos].number == value ? r4success : r4after;
  }
  TagEntry probe;
  probe.number = value;
  if (positionAt(selected->lowerBound(probe)) == r4eof) return r4eof;
  return selected->entries[pos].number == value ? r4success : r4after;
}

int Table::skip(long n) {
  if (settle() != 0) return r4error;
  const std::size_t size = orderSize();
  const long long from = eof ? static_cast<long long>(size) : static_cast<long long>(pos);
  const long long target = from + n;
  if (target < 0) {
    if (size == 0) return positionAt(0);
    positionAt(0);
    bof = true;
    return r4bof;
  }
  return positionAt(static_cast<std::size_t>(target));
}

}  // namespace xb
