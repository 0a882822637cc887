// SPDX-License-Identifier: GPL-3.0-or-later
#include "Table.h"

#include "ByteOrder.h"
#include "Engine.h"
#include "IndexFile.h"
#include "NumericText.h"
#include "xbase.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace xb {

using namespace detail;

namespace {

bool sameFields(const DbfLayout& a, const DbfLayout& b) {
  if (a.headerLength != b.headerLength || a.recordLength != b.recordLength || a.fields.size() != b.fields.size())
    return false;
  for (std::size_t i = 0; i < a.fields.size(); ++i) {
    const FieldDef& x = a.fields[i];
    const FieldDef& y = b.fields[i];
    if (x.name != y.name || x.type != y.type || x.length != y.length || x.decimals != y.decimals) return false;
  }
  return true;
}

// Every change of the table file happens inside one: the outermost scope
// takes the exclusive lock, brings the table in memory up to the file,
// which another process may have appended to, changed or replaced since,
// and writes the records this handle changed since the last one. One per
// writing operation, not per record: a walk that changes a record at every
// step costs no system call until the flush.
// Inside d4packWith's edit, and on a read-only table, nothing is locked.
class WriteScope {
 public:
  WriteScope(Table& table, bool whole) : table_(table) {
    if (table.staging || table.readOnly) return;
    counted_ = true;
    if (table.lockDepth++ > 0) return;
    rc_ = table.lockFile(true);
    if (rc_ == 0) rc_ = table.catchUp(whole);
  }
  ~WriteScope() {
    if (!counted_ || --table_.lockDepth > 0) return;
    table_.file.stamp(table_.stamp);
    table_.file.unlock();
  }
  WriteScope(const WriteScope&) = delete;
  WriteScope& operator=(const WriteScope&) = delete;
  bool ok() const { return rc_ == 0; }

 private:
  Table& table_;
  bool counted_ = false;
  int rc_ = 0;
};

// The table as d4packWith found it, moved aside while the copy is edited:
// put back when the edit or the commit fails. The tags are renumbered in
// place for the copy and built from the records again for the way back.
struct Snapshot {
  DbfLayout layout;
  std::vector<unsigned char> area;
  Tag* selected = nullptr;
  std::uint32_t recNo = 0;
  bool indexDirty = false;

  explicit Snapshot(Table& t)
      : layout(t.layout), area(std::move(t.area)), selected(t.selected), recNo(t.recNo), indexDirty(t.indexDirty) {}
  void restore(Table& t) {
    t.layout = std::move(layout);
    t.spare = std::move(t.area);
    t.area = std::move(area);
    for (auto& tag : t.tags) tag->rebuild(t.area.data(), t.layout.recordCount, t.layout.recordLength);
    t.selected = selected;
    t.indexDirty = indexDirty;
    t.staging = t.appending = t.changed = false;
    // A pending change of the current record (d4delete's mark) is dropped with the rest.
    if (recNo > 0) {
      t.go(recNo);
    } else {
      t.positionAt(t.orderSize());
    }
  }
};

// The packed copy of old in t: the live records, with the pending change of
// the current record, and the tags' entries renumbered. Packing keeps the
// order of the records, so each tag stays sorted without a new sort.
void packFrom(Table& t, const Snapshot& old) {
  const std::size_t length = old.layout.recordLength;
  const std::uint32_t count = old.layout.recordCount;
  const unsigned char* pending = t.changed && t.recNo > 0 ? t.buffer.data() : nullptr;
  std::vector<std::uint32_t> renumbered(static_cast<std::size_t>(count) + 1, 0);
  t.area = std::move(t.spare);
  t.area.clear();
  t.area.reserve(old.area.size());
  std::uint32_t live = 0;
  for (std::uint32_t r = 1; r <= count; ++r) {
    const unsigned char* rec =
        r == t.recNo && pending ? pending : old.area.data() + static_cast<std::size_t>(r - 1) * length;
    if (rec[0] == dbf::DeletedFlag) continue;
    t.area.insert(t.area.end(), rec, rec + length);
    renumbered[r] = ++live;
  }
  t.layout.recordCount = live;
  for (auto& owned : t.tags) {
    Tag& tag = *owned;
    auto kept = tag.entries.begin();
    for (auto e = tag.entries.begin(); e != tag.entries.end(); ++e) {
      if ((e->rec = renumbered[e->rec]) == 0) continue;
      if (kept != e) *kept = std::move(*e);
      ++kept;
    }
    tag.entries.erase(kept, tag.entries.end());
    if (pending && renumbered[t.recNo] != 0) {
      const std::uint32_t now = renumbered[t.recNo];
      const TagEntry before = tag.entryFor(old.area.data() + static_cast<std::size_t>(t.recNo - 1) * length, now);
      const TagEntry after = tag.entryFor(pending, now);
      if (!tag.sameKey(before, after)) tag.update(before, after);
    }
  }
  t.changed = false;
}

}  // namespace

int Table::fail(int code, std::string text) { return engine->fail(code, std::move(text)); }

int Table::lockFile(bool exclusive) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (!file.lock(exclusive) && errno != ENOLCK)  // ENOLCK: the file system keeps no locks
      return fail(e4write, "cannot lock " + dbfPath + ": " + errnoText());
    FileStamp mine, named;
    if (!pathStamp(dbfPath, named)) return fail(e4open, "cannot open " + dbfPath + ": " + errnoText());
    if (file.stamp(mine) && mine.device == named.device && mine.inode == named.inode) return 0;
    // Another process packed it meanwhile: the table is the file now at the path.
    bool openedReadOnly = false;
    PosixFile next = PosixFile::openExisting(dbfPath, openedReadOnly);
    if (!next.isOpen()) return fail(e4open, "cannot open " + dbfPath + ": " + errnoText());
    if (openedReadOnly && exclusive) return fail(e4write, dbfPath + " is read-only");
    file = std::move(next);
  }
  return fail(e4write, "cannot lock " + dbfPath + ": it is replaced again and again");
}

void Table::takeHeader(const std::vector<unsigned char>& bytes, const FileStamp& now) {
  header.assign(bytes.begin(), bytes.begin() + layout.headerLength);
  fileSize = bytes.size();
  stamp = now;
}

void Table::takeArea(const std::vector<unsigned char>& bytes, const FileStamp& now) {
  takeHeader(bytes, now);
  area.assign(bytes.begin() + layout.headerLength, bytes.begin() + static_cast<std::ptrdiff_t>(layout.recordsEnd()));
}

int Table::load(bool loadIndex) {
  if (lockFile(false) != 0) return r4error;
  struct Release {
    PosixFile& file;
    ~Release() { file.unlock(); }
  } release{file};
  std::vector<unsigned char>& bytes = spare;
  FileStamp now;
  if (!file.stamp(now) || !file.readAll(bytes)) return fail(e4read, "cannot read " + dbfPath + ": " + errnoText());
  std::string error;
  if (!layout.parse(bytes, error)) return fail(e4data, dbfPath + " is not a valid table: " + error);
  takeArea(bytes, now);
  makeFields();
  if (!loadIndex) return 0;
  int code = 0;
  switch (IndexFile::load(*this, code, error)) {
    case IndexFile::Result::Failed:
      return fail(code, error);
    case IndexFile::Result::Rebuild:
      rebuildTags();
      break;
    case IndexFile::Result::Loaded:
    case IndexFile::Result::Missing:
      break;
  }
  return 0;
}

int Table::catchUp(bool whole) {
  std::vector<std::uint32_t> lost;
  if (refresh(whole, lost) != 0 || writeUnwritten(lost) != 0) return r4error;
  return lost.empty() ? 0 : changedElsewhere(std::move(lost));
}

bool Table::headerAsSeen() const {
  if (header.size() <= dbf::RecordCount) return false;
  std::vector<unsigned char> h(header.size());
  return file.readAt(0, h.data(), h.size()) &&
         std::equal(h.begin() + dbf::RecordCount, h.end(), header.begin() + dbf::RecordCount);
}

// Time stamps are coarse and a writer may leave the size as it was, so the
// header is read again even when the file looks unchanged (and
// writeUnwritten reads each record before it overwrites it).
int Table::refresh(bool whole, std::vector<std::uint32_t>& lost) {
  FileStamp now;
  if (!file.stamp(now)) return fail(e4read, "cannot read " + dbfPath + ": " + errnoText());
  if (!whole && now == stamp && headerAsSeen()) return 0;
  std::vector<unsigned char>& bytes = spare;
  if (!file.readAll(bytes)) return fail(e4read, "cannot read " + dbfPath + ": " + errnoText());
  DbfLayout fresh;
  std::string error;
  if (!fresh.parse(bytes, error)) return fail(e4data, dbfPath + " is not a valid table: " + error);
  if (!sameFields(fresh, layout)) return fail(e4data, dbfPath + " was restructured by another program; open it again");
  const auto mine = takeBackUnwritten();
  const std::vector<unsigned char> seen =
      recNo > 0 ? std::vector<unsigned char>(record(recNo), record(recNo) + layout.recordLength)
                : std::vector<unsigned char>();
  takeIn(fresh, bytes, now);
  const bool moved = recNo > layout.recordCount || (recNo > 0 && !std::equal(seen.begin(), seen.end(), record(recNo)));
  putBackUnwritten(mine, lost);
  if (recNo == 0) return 0;
  if (!moved || appending) {
    syncPosition();
    return 0;
  }
  if (changed) lost.push_back(recNo);
  changed = false;
  if (recNo > layout.recordCount) {
    recNo = 0;
    positionAt(orderSize());
  } else {
    buffer.assign(record(recNo), record(recNo) + layout.recordLength);
    syncPosition();
  }
  return 0;
}

// The file as another process left it: appended records join the tags,
// anything else rebuilds them.
void Table::takeIn(const DbfLayout& fresh, const std::vector<unsigned char>& bytes, const FileStamp& now) {
  const std::uint32_t before = layout.recordCount;
  const auto from = bytes.begin() + fresh.headerLength;
  const std::size_t freshArea = static_cast<std::size_t>(fresh.recordCount) * fresh.recordLength;
  const bool grown = freshArea >= area.size() && std::equal(area.begin(), area.end(), from);
  const bool same = grown && freshArea == area.size();
  layout = fresh;
  if (same) {  // the usual case: the area in memory is the file's already
    takeHeader(bytes, now);
    return;
  }
  takeArea(bytes, now);
  if (!grown) {
    for (auto& t : tags) t->rebuild(area.data(), layout.recordCount, layout.recordLength);
  } else {
    for (std::uint32_t r = before + 1; r <= layout.recordCount; ++r)
      for (auto& t : tags) t->insert(t->entryFor(record(r), r));
  }
  indexDirty = true;
}

// Puts the records as the file held them back into area and tags, so the
// file can be compared with what this handle saw; returns this handle's
// versions.
Table::Versions Table::takeBackUnwritten() {
  Versions mine;
  mine.reserve(unwritten.size());
  for (const auto& [rec, original] : unwritten) {
    mine.emplace_back(rec, std::vector<unsigned char>(record(rec), record(rec) + layout.recordLength));
    storeRecord(rec, original.data());
  }
  return mine;
}

// This handle's versions again, of the records the file still holds as this
// handle saw them; the others are lost.
void Table::putBackUnwritten(const Versions& mine, std::vector<std::uint32_t>& lost) {
  for (const auto& [rec, bytes] : mine) {
    const auto it = unwritten.find(rec);
    if (rec <= layout.recordCount && std::equal(it->second.begin(), it->second.end(), record(rec))) {
      storeRecord(rec, bytes.data());
    } else {
      unwritten.erase(it);
      lost.push_back(rec);
    }
  }
}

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

void Table::writeFixedStart(const unsigned char start[8]) {
  if (header.size() >= 8) std::copy(start, start + 8, header.begin());
}

void Table::storeRecord(std::uint32_t rec, const unsigned char* bytes) {
  unsigned char* stored = area.data() + static_cast<std::size_t>(rec - 1) * layout.recordLength;
  for (auto& t : tags) {
    const TagEntry before = t->entryFor(stored, rec);
    const TagEntry after = t->entryFor(bytes, rec);
    if (!t->sameKey(before, after)) t->update(before, after);
  }
  std::memcpy(stored, bytes, layout.recordLength);
}

int Table::changedElsewhere(std::vector<std::uint32_t> lost) {
  std::sort(lost.begin(), lost.end());
  lost.erase(std::unique(lost.begin(), lost.end()), lost.end());
  if (lost.size() == 1)
    return fail(e4write, "record " + std::to_string(lost[0]) + " of " + dbfPath +
                             " was changed by another program; this change of it was not written");
  std::string numbers;
  for (std::uint32_t rec : lost) numbers += (numbers.empty() ? "" : ", ") + std::to_string(rec);
  return fail(e4write, "records " + numbers + " of " + dbfPath +
                           " were changed by another program; these changes of them were not written");
}

// Into area and tags only; the next writing operation takes it to the file.
int Table::writeRecord() {
  if (readOnly) return fail(e4write, dbfPath + " is read-only");
  if (std::memcmp(record(recNo), buffer.data(), layout.recordLength) != 0) {
    if (!staging) unwritten.try_emplace(recNo, record(recNo), record(recNo) + layout.recordLength);
    storeRecord(recNo, buffer.data());
    headerDirty = indexDirty = true;
    syncPosition();
  }
  changed = false;
  return 0;
}

void Table::takeTheirs(std::uint32_t rec, const unsigned char* bytes) {
  storeRecord(rec, bytes);
  if (rec == recNo) {
    buffer.assign(bytes, bytes + layout.recordLength);
    changed = false;
  }
  syncPosition();
  indexDirty = true;
}

// Each run of neighbouring records in one write. The time stamp may not show
// another writer's change of one of them, so the run is read first.
int Table::writeUnwritten(std::vector<std::uint32_t>& lost) {
  const std::size_t length = layout.recordLength;
  while (!unwritten.empty()) {
    const auto first = unwritten.begin();
    auto end = std::next(first);
    std::uint32_t last = first->first;
    while (end != unwritten.end() && end->first == last + 1) ++last, ++end;
    const std::uint64_t offset = layout.headerLength + static_cast<std::uint64_t>(first->first - 1) * length;
    std::vector<unsigned char> onDisk((last - first->first + 1) * length);
    if (!file.readAt(offset, onDisk.data(), onDisk.size()))
      return fail(e4read, "cannot read record " + std::to_string(first->first) + " of " + dbfPath + ": " + errnoText());
    for (auto it = first; it != end; ++it) {
      const unsigned char* theirs = onDisk.data() + (it->first - first->first) * length;
      if (std::equal(it->second.begin(), it->second.end(), theirs)) continue;
      takeTheirs(it->first, theirs);
      lost.push_back(it->first);
    }
    if (!file.writeAt(offset, record(first->first), onDisk.size()))
      return fail(e4write,
                  "cannot write record " + std::to_string(first->first) + " of " + dbfPath + ": " + errnoText());
    unwritten.erase(first, end);
  }
  return 0;
}

int Table::append() {
  if (!appending) return fail(e4param, "append without d4appendStart on " + dbfPath);
  if (readOnly) return fail(e4write, dbfPath + " is read-only");
  WriteScope scope(*this, false);  // the count another process appended up to
  if (!scope.ok()) return r4error;
  if (layout.recordCount == UINT32_MAX) return fail(e4write, dbfPath + " is full");
  const std::uint64_t offset = layout.recordsEnd();
  if (!staging) {
    // Record and end mark first, the count last: a crash in between leaves
    // the old count, which hides the half-written record from every reader.
    std::vector<unsigned char> bytes(buffer);
    bytes.push_back(dbf::EndMark);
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
    writeFixedStart(start);
    fileSize = std::max<std::uint64_t>(fileSize, offset + bytes.size());
  }
  layout.recordCount += 1;
  area.insert(area.end(), buffer.begin(), buffer.end());
  recNo = layout.recordCount;
  for (auto& t : tags) t->insert(t->entryFor(buffer.data(), recNo));
  appending = changed = false;
  eof = bof = false;
  indexDirty = true;
  syncPosition();
  return r4success;
}

int Table::writeIndex(bool unlessSame) {
  if (tags.empty() && !fileExists(indexPath)) {
    indexDirty = false;
    return 0;
  }
  if (readOnly) return fail(e4index, indexPath + " cannot be written: the table is read-only");
  WriteScope scope(*this, false);
  if (!scope.ok()) return r4error;
  // After the records it describes.
  std::vector<std::uint32_t> lost;
  if (writeUnwritten(lost) != 0) return r4error;
  if (!lost.empty()) return changedElsewhere(std::move(lost));
  const std::vector<unsigned char> bytes = IndexFile::serialize(*this);
  std::string error;
  if (!(unlessSame && holds(indexPath, bytes, spare)) &&
      !replaceFile(indexPath, bytes, engine->sync, engine->failBesideWrites, nullptr, error))
    return fail(e4index, error);
  indexDirty = false;
  return 0;
}

int Table::flush() {
  if (staging) return settle();
  if (readOnly) return settle() == 0 ? r4success : r4error;  // a rebuilt index stays in memory
  if (settle() != 0) return r4error;
  WriteScope scope(*this, false);
  if (!scope.ok()) return r4error;
  if (headerDirty) {
    unsigned char start[8];
    layout.fixedStart(start);
    if (!file.writeAt(0, start, sizeof start))
      return fail(e4write, "cannot write the header of " + dbfPath + ": " + errnoText());
    writeFixedStart(start);
    headerDirty = false;
  }
  if (engine->sync && !file.sync()) return fail(e4write, "cannot flush " + dbfPath + " to disk: " + errnoText());
  if (indexDirty && writeIndex() != 0) return r4error;
  return r4success;
}

namespace {

// The live records of area, in their order, into live: a run of them at a time.
void liveRecords(const std::vector<unsigned char>& area, std::size_t recordLength, std::vector<unsigned char>& live) {
  live.clear();
  live.reserve(area.size());
  const auto at = [&](std::size_t offset) { return area.begin() + static_cast<std::ptrdiff_t>(offset); };
  std::size_t run = 0;
  for (std::size_t offset = 0; offset < area.size(); offset += recordLength) {
    if (area[offset] != dbf::DeletedFlag) continue;
    live.insert(live.end(), at(run), at(offset));
    run = offset + recordLength;
  }
  live.insert(live.end(), at(run), area.end());
}

}  // namespace

// The records in area replace the table file through a file written beside
// it; the index follows. On failure the file is untouched.
int Table::commitArea() {
  layout.recordCount = static_cast<std::uint32_t>(area.size() / layout.recordLength);
  std::vector<unsigned char> start = layout.headerBytes();
  const unsigned char end = dbf::EndMark;
  std::string error;
  PosixFile replaced;
  if (!replaceFile(dbfPath, {{start.data(), start.size()}, {area.data(), area.size()}, {&end, 1}}, engine->sync,
                   engine->failBesideWrites, &replaced, error))
    return fail(e4write, "pack of " + dbfPath + " failed: " + error);
  file = std::move(replaced);  // locked already: the lock goes on with it
  unwritten.clear();           // in the new file with the rest
  fileSize = start.size() + area.size() + 1;
  header = std::move(start);
  headerDirty = false;
  indexDirty = true;
  return 0;
}

int Table::pack() {
  if (staging) return fail(e4param, "d4pack inside d4packWith on " + dbfPath);
  if (readOnly) return fail(e4write, dbfPath + " is read-only");
  if (settle() != 0) return r4error;
  WriteScope scope(*this, true);
  if (!scope.ok()) return r4error;
  const DbfLayout before = layout;
  std::vector<unsigned char> live = std::move(spare);
  liveRecords(area, layout.recordLength, live);
  std::swap(area, live);
  const int committed = commitArea();
  if (committed != 0) {
    std::swap(area, live);
    layout = before;
  }
  spare = std::move(live);
  if (committed != 0) return r4error;
  rebuildTags();
  const int rc = writeIndex();
  positionAt(0);
  return rc == 0 ? r4success : r4error;
}

int Table::packWith(const std::function<int(Table*)>& edit) {
  if (staging) return fail(e4param, "d4packWith inside d4packWith on " + dbfPath);
  if (readOnly) return fail(e4write, dbfPath + " is read-only");
  if (appending && settle() != 0) return r4error;
  WriteScope scope(*this, true);
  if (!scope.ok()) return r4error;
  Snapshot old(*this);
  packFrom(*this, old);  // the pending change goes into the copy only
  positionAt(0);
  staging = true;
  const int codeBefore = engine->errorCode;
  const std::string textBefore = engine->errorText;
  int rc = r4error;
  try {
    rc = edit(this);
    if (rc == r4success) rc = settle();
  } catch (...) {
    old.restore(*this);
    throw;
  }
  staging = false;
  if (rc != r4success) {
    const bool reported = engine->errorCode != codeBefore || engine->errorText != textBefore;
    old.restore(*this);
    return reported ? r4error : fail(e4param, "the change of " + dbfPath + " was abandoned; nothing was written");
  }
  if (commitArea() != 0) {
    old.restore(*this);
    return r4error;
  }
  spare = std::move(old.area);
  const int written = writeIndex();  // the edit kept the tags in step
  positionAt(0);
  return written == 0 ? r4success : r4error;
}

int Table::reindex() {
  if (staging) return fail(e4param, "d4reindex inside d4packWith on " + dbfPath);
  if (settle() != 0) return r4error;
  WriteScope scope(*this, true);
  if (!scope.ok()) return r4error;
  rebuildTags();
  syncPosition();
  // After a flush the rebuilt index is most often the one on disk already:
  // its rename would cost more than the whole rebuild.
  return writeIndex(true) == 0 ? r4success : r4error;
}

int Table::seekCharacter(std::string_view key) {
  if (settle() != 0) return r4error;
  const auto keyLength = static_cast<std::size_t>(selected->key.keyLength());
  const bool tooLong = key.size() > keyLength;
  char padded[256];  // a key is at most 254 bytes
  const std::size_t given = std::min(key.size(), keyLength);
  std::memcpy(padded, key.data(), given);
  std::memset(padded + given, ' ', keyLength - given);
  const std::string_view probe(padded, keyLength);
  if (positionAt(selected->lowerBound(probe)) == r4eof) return r4eof;
  return !tooLong && selected->entries[pos].key == probe ? r4success : r4after;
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
