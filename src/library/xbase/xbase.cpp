// SPDX-License-Identifier: GPL-3.0-or-later
// The public functions: argument checks and the handles; the work is in Table.
#include "xbase.h"

#include "Ascii.h"
#include "Engine.h"
#include "IndexFile.h"
#include "NumericText.h"
#include "Table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace xb {

using namespace detail;

namespace {

// Calls check their handles and arguments here, then change the table's record buffer or pass the
// work to a Table method; a failure is noted through fail and returned as nullptr or r4error.
// d4open builds a Table and enters it in engine->tables, which code4flush and code4close walk, and
// d4close flushes it, takes it off that list and frees it. d4create writes an empty table and
// index, then goes through d4open like any other caller. Assignments, d4blank and the delete marks
// touch only the buffer and set changed; the Table methods carry that change further when the
// handle moves or flushes.
std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = toUpper(c);
  return u;
}

// Names are looked up for every item loaded: compared in place, not upper-cased.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (toUpper(a[i]) != toUpper(b[i])) return false;
  return true;
}

// The index beside a table: same name, extension ".BXI" in the case of the
// table's own extension.
std::string indexPathFor(const std::string& dbfPath) {
  const auto slash = dbfPath.find_last_of('/');
  const auto dot = dbfPath.find_last_of('.');
  // A dot counts only within the last path part: in "/data.v2/ITEMS" it belongs to the folder, so
  // the extension is appended instead of cutting the path at "/data".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return dbfPath + ".BXI";
  const std::string ext = dbfPath.substr(dot + 1);
  // One character that is not lower case is enough for ".BXI": "items.dbf" gives "items.bxi",
  // "Items.Dbf" gives "Items.BXI". A name ending in a bare dot has an empty extension and also
  // gets ".BXI".
  const bool lower = !ext.empty() && std::all_of(ext.begin(), ext.end(), [](char c) { return isLower(c); });
  return dbfPath.substr(0, dot) + (lower ? ".bxi" : ".BXI");
}

// Adds the extension in upper case whatever the case of the name, so "items" becomes "items.DBF",
// which is a different file from "items.dbf" where file names are case-sensitive. Dots in folder
// names are ignored as in indexPathFor.
std::string withExtension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".DBF";
  return path;
}

// Only unlinks the pointer and frees nothing. It must run before the table is deleted, because it
// reaches the list through table->engine.
void forget(Table* table) {
  auto& list = table->engine->tables;
  list.erase(std::remove(list.begin(), list.end(), table), list.end());
}

bool validName(const std::string& name) {
  if (name.empty() || name.size() > 10 || !isAlpha(name[0])) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return isAlnum(c) || c == '_'; });
}

// Field assignment is allowed on the current record or a record being appended.
unsigned char* writable(Field* field) {
  if (!field) return nullptr;
  Table* t = field->table;
  // During an append recNo may still be 0, as in a table without records, so appending alone is
  // enough to permit the assignment.
  if (t->recNo == 0 && !t->appending) {
    t->fail(e4record, "no current record to assign " + field->name + " in " + t->dbfPath);
    return nullptr;
  }
  return t->buffer.data() + field->offset;
}

// Copies exactly field->length bytes, so text must already be padded to at least that width; the
// callers do this with rightAlign or resize. The change mark is set even when the new bytes equal
// the old ones.
void store(Field* field, unsigned char* at, const std::string& text) {
  std::memcpy(at, text.data(), static_cast<std::size_t>(field->length));
  field->table->changed = true;
}

void assignNumericText(Field* field, std::string_view text) {
  unsigned char* at = writable(field);
  if (!at) return;
  const std::string_view trimmed = NumericText::trim(text);
  std::string out;
  // Blank text skips the number check, so it is not refused as a non-number. The checks come
  // before store, which is why a refused text leaves the field's bytes alone.
  if (!trimmed.empty() && !NumericText::isNumber(trimmed)) {
    field->table->fail(e4param, "\"" + std::string(trimmed) + "\" is not a number for field " + field->name);
    return;
  }
  // A number too wide for the field is refused rather than cut like character text, since losing
  // digits would leave a different number: "12345" does not go into width 4 as "1234".
  if (!NumericText::rightAlign(trimmed, field->length, out)) {
    field->table->fail(e4param, "\"" + std::string(trimmed) + "\" does not fit field " + field->name + " of width " +
                                    std::to_string(field->length));
    return;
  }
  store(field, at, out);
}

// Type F is treated like N for tables made elsewhere; d4create itself accepts only C, N, D and L.
bool isNumericField(const Field* f) { return f->type == 'N' || f->type == 'F'; }

}  // namespace

// ---- engine ------------------------------------------------------------

Engine* d4init() { return new (std::nothrow) Engine(); }

int code4flush(Engine* engine) {
  if (!engine) return r4error;
  int rc = r4success;
  // Goes on after a failure so that one table that cannot be written does not keep the others from
  // being flushed.
  for (Table* t : engine->tables)
    if (t->flush() != r4success) rc = r4error;
  return rc;
}

int code4close(Engine* engine) {
  if (!engine) return r4error;
  int rc = r4success;
  // The loop needs its own copy of the list, because d4close erases the table from engine->tables
  // and would invalidate the iterators.
  const std::vector<Table*> open = engine->tables;
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (d4close(*it) != r4success) rc = r4error;
  return rc;
}

int d4initUndo(Engine* engine) {
  if (!engine) return r4error;
  // The tables must be closed while the engine still exists: d4close uses its table list and
  // reports errors to it. The engine is deleted even when a close failed, so the return value is
  // then the only trace of the failure.
  const int rc = code4close(engine);
  delete engine;
  return rc;
}

int code4errorCode(const Engine* engine) { return engine ? engine->errorCode : e4param; }
std::string code4errorText(const Engine* engine) { return engine ? engine->errorText : "no engine"; }

void code4errorReset(Engine* engine) {
  if (!engine) return;
  engine->errorCode = e4none;
  engine->errorText.clear();
}

void code4syncSet(Engine* engine, bool on) {
  if (engine) engine->sync = on;
}

void code4failBesideWrites(Engine* engine, bool on) {
  if (engine) engine->failBesideWrites = on;
}

void code4failIoAt(long n) { failIoAt(n); }
long code4ioCount() { return ioCount(); }

// ---- tables ------------------------------------------------------------

Table* d4open(Engine* engine, const std::string& path) {
  if (!engine) return nullptr;
  auto table = std::make_unique<Table>();
  table->engine = engine;
  table->dbfPath = withExtension(path);
  table->indexPath = indexPathFor(table->dbfPath);
  table->file = PosixFile::openExisting(table->dbfPath, table->readOnly);
  if (!table->file.isOpen()) {
    engine->fail(e4open, "cannot open " + table->dbfPath + ": " + errnoText());
    return nullptr;
  }
  if (table->load(true) != 0) return nullptr;
  table->positionAt(0);
  // Entered only after a successful load, so code4flush and code4close do not meet a half-opened
  // table. The engine's list holds a plain pointer; the release below hands ownership to the
  // caller, who ends it with d4close. Until then the unique_ptr frees the table on an early
  // return.
  engine->tables.push_back(table.get());
  return table.release();
}

int d4close(Table* table) {
  if (!table) return r4error;
  // packWith is still working on this table when its edit runs, so deleting it here would pull the
  // object from under the running call.
  if (table->staging) return table->fail(e4param, "d4close inside d4packWith on " + table->dbfPath);
  // The table is freed whatever flush returns, so the handle, with its field and tag handles, is
  // dead even after r4error.
  const int rc = table->flush();
  forget(table);
  delete table;
  return rc;
}

Engine* d4engine(Table* table) { return table ? table->engine : nullptr; }

// Parses and adds the tag definitions to table; false (error set) on a bad one.
static bool defineTags(Table& table, const std::vector<TagInfo>& tags) {
  Engine* engine = table.engine;
  for (const auto& t : tags) {
    auto tag = std::make_unique<Tag>();
    tag->table = &table;
    tag->name = upper(t.name);
    tag->expression = t.expression;
    std::string error;
    if (!validName(tag->name)) {
      engine->fail(e4param, "bad tag name \"" + t.name + "\"");
      return false;
    }
    // Parsing resolves the expression against layout.fields, which must therefore be filled before
    // the tags are defined.
    if (!tag->key.parse(t.expression, table.layout.fields, error)) {
      engine->fail(e4expr, "tag " + tag->name + ": " + error);
      return false;
    }
    // Both names are upper case by now, so "Name" and "NAME" collide. The list includes the tags
    // the table had before the call as well as those just added.
    for (const auto& other : table.tags)
      if (other->name == tag->name) {
        engine->fail(e4param, "tag " + tag->name + " appears twice");
        return false;
      }
    // Tags are added one at a time, so a bad definition leaves the earlier ones in table.tags:
    // d4create drops the whole table object, d4tagsRestore cuts the list back. The new tag has no
    // entries until the tags are rebuilt.
    table.tags.push_back(std::move(tag));
  }
  return true;
}

Table* d4create(Engine* engine, const std::string& path, const std::vector<FieldInfo>& fields,
                const std::vector<TagInfo>& tags) {
  if (!engine) return nullptr;
  const std::string dbfPath = withExtension(path);
  DbfLayout layout;
  // Fields, record length and tags are all checked before the first replaceFile, so a bad
  // definition leaves existing files of that name untouched.
  if (fields.empty() || fields.size() > 255) {
    engine->fail(e4param, "a table needs 1 to 255 fields: " + dbfPath);
    return nullptr;
  }
  for (const auto& f : fields) {
    FieldDef d;
    d.name = upper(f.name);
    d.type = toUpper(f.type);
    d.length = f.length;
    d.decimals = f.decimals;
    // Decimals need room for the point and one digit before it: width 5 allows up to 3 decimals,
    // as in "1.234", and refuses 4.
    const bool ok = validName(d.name) && ((d.type == 'C' && d.length >= 1 && d.length <= 254 && d.decimals == 0) ||
                                          (d.type == 'N' && d.length >= 1 && d.length <= 20 && d.decimals >= 0 &&
                                           (d.decimals == 0 || d.decimals <= d.length - 2)) ||
                                          (d.type == 'D' && d.length == 8 && d.decimals == 0) ||
                                          (d.type == 'L' && d.length == 1 && d.decimals == 0));
    if (!ok) {
      engine->fail(e4param, "bad field definition " + f.name + " " + std::string(1, f.type) + " " +
                                std::to_string(f.length) + "." + std::to_string(f.decimals));
      return nullptr;
    }
    for (const auto& other : layout.fields)
      if (other.name == d.name) {
        engine->fail(e4param, "field " + d.name + " appears twice");
        return nullptr;
      }
    layout.fields.push_back(d);
  }
  layout.computeLengths();
  if (layout.recordLength > 4000) {
    engine->fail(e4param, "record of " + dbfPath + " is too long");
    return nullptr;
  }

  Table shape;  // only to serialise the empty index
  shape.engine = engine;
  shape.layout = layout;
  shape.indexPath = indexPathFor(dbfPath);
  if (!defineTags(shape, tags)) return nullptr;
  // Header and size are set to match the table file about to be written, end mark included,
  // because serialize takes its data from shape.
  shape.header = layout.headerBytes();
  std::vector<unsigned char> bytes = shape.header;
  bytes.push_back(dbf::EndMark);
  shape.fileSize = bytes.size();
  std::string error;
  // The table goes first. If the index write after it fails, nullptr is returned although the new
  // empty table is already in place.
  if (!replaceFile(dbfPath, bytes, engine->sync, engine->failBesideWrites, nullptr, error)) {
    engine->fail(e4create, error);
    return nullptr;
  }
  // An empty index even for no tags, so a missing index later is noticed as such.
  if (!replaceFile(shape.indexPath, IndexFile::serialize(shape), engine->sync, engine->failBesideWrites, nullptr,
                   error)) {
    engine->fail(e4create, error);
    return nullptr;
  }
  return d4open(engine, dbfPath);
}

std::string d4indexPath(const std::string& dbfPath) { return indexPathFor(withExtension(dbfPath)); }

int d4tagsRestore(Table* table, const std::vector<TagInfo>& tags) {
  if (!table) return r4error;
  std::vector<TagInfo> missing;
  for (const auto& t : tags)
    if (!d4tag(table, upper(t.name).c_str())) missing.push_back(t);
  // Returning before the staging check lets a call that has nothing to add succeed even inside
  // d4packWith's edit.
  if (missing.empty()) return r4success;
  if (table->staging) return table->fail(e4param, "d4tagsRestore inside d4packWith on " + table->dbfPath);
  // A pending record change has to reach the record area first, since the new tags are built from
  // there.
  if (table->settle() != 0) return r4error;
  Tag* const selected = table->selected;
  const std::size_t before = table->tags.size();
  if (!defineTags(*table, missing)) {
    // Drops the tags added before the bad one and keeps the rest, so existing Tag pointers stay
    // valid: with 2 tags, a good and a bad definition make 3, then 2 again.
    table->tags.resize(before);
    return r4error;
  }
  table->selected = selected;
  // The entries must exist before syncPosition, which looks for the current record's place in the
  // selected order.
  table->rebuildTags();
  table->syncPosition();
  return table->writeIndex() == 0 ? r4success : r4error;
}

// ---- tags --------------------------------------------------------------

Tag* d4tag(Table* table, const char* name) {
  if (!table || !name) return nullptr;
  for (auto& t : table->tags)
    if (sameIgnoringCase(t->name, name)) return t.get();
  // A miss is recorded as an error too, so a caller that only probes for a tag may want
  // code4errorReset afterwards.
  table->fail(e4tag, std::string("no tag ") + name + " in " + table->dbfPath);
  return nullptr;
}

void d4tagSelect(Table* table, Tag* tag) {
  if (!table) return;
  // Entries hold record numbers of their own table, so a foreign tag would lead to unrelated
  // records here.
  if (tag && tag->table != table) {
    table->fail(e4tag, "tag " + tag->name + " belongs to another table");
    return;
  }
  table->selected = tag;
  // pos counts places in the old order and means nothing in the new one, so it is brought into
  // line with the current record.
  table->syncPosition();
}

Tag* d4tagSelected(Table* table) { return table ? table->selected : nullptr; }
// The pointer leads into the tag's own string and is good only as long as the tag exists.
const char* t4expr(const Tag* tag) { return tag ? tag->expression.c_str() : ""; }

// ---- fields ------------------------------------------------------------

Field* d4field(Table* table, const char* name) {
  if (!table || !name) return nullptr;
  for (auto& f : table->fields)
    if (sameIgnoringCase(f->name, name)) return f.get();
  table->fail(e4field, std::string("no field ") + name + " in " + table->dbfPath);
  return nullptr;
}

int d4numFields(Table* table) { return table ? static_cast<int>(table->fields.size()) : 0; }

Field* d4fieldJ(Table* table, int j) {
  if (!table) return nullptr;
  // Compared as signed int before the cast below, so 0 or a negative j is refused instead of
  // wrapping to a huge index.
  if (j < 1 || j > static_cast<int>(table->fields.size())) {
    table->fail(e4field, "no field number " + std::to_string(j) + " in " + table->dbfPath);
    return nullptr;
  }
  return table->fields[static_cast<std::size_t>(j - 1)].get();
}

char f4type(const Field* field) { return field ? field->type : 0; }
int f4len(const Field* field) { return field ? field->length : 0; }

// ---- positioning -------------------------------------------------------

int d4seek(Table* table, std::string_view key) {
  if (!table) return r4error;
  if (!table->selected) return table->fail(e4tag, "seek without a selected tag on " + table->dbfPath);
  // With a numeric tag the key text is converted first, so the search goes by value and not by
  // characters.
  if (table->selected->numeric()) return table->seekNumber(NumericText::toDouble(key), false);
  return table->seekCharacter(key);
}

int d4seekDouble(Table* table, double value) {
  if (!table) return r4error;
  if (!table->selected || !table->selected->numeric())
    return table->fail(e4tag, "numeric seek needs a numeric tag selected on " + table->dbfPath);
  return table->seekNumber(value, false);
}

int d4seekNextDouble(Table* table, double value) {
  if (!table) return r4error;
  if (!table->selected || !table->selected->numeric())
    return table->fail(e4tag, "numeric seek needs a numeric tag selected on " + table->dbfPath);
  return table->seekNumber(value, true);
}

int d4top(Table* table) {
  if (!table) return r4error;
  // Settling comes before the move because a pending change exists only in the buffer. If it
  // fails, the handle is not moved.
  if (table->settle() != 0) return r4error;
  return table->positionAt(0);
}

int d4bottom(Table* table) {
  if (!table) return r4error;
  if (table->settle() != 0) return r4error;
  const std::size_t size = table->orderSize();
  // An empty order passes 0, as size - 1 would wrap around in the unsigned type; with 5 entries
  // the position is 4.
  return table->positionAt(size == 0 ? 0 : size - 1);
}

int d4skip(Table* table, long n) { return table ? table->skip(n) : r4error; }

int d4go(Table* table, long recNo) {
  if (!table) return r4error;
  // The test for less than 1 comes first, so the unsigned cast sees only positive numbers. An
  // out-of-range number is refused before go is called, leaving a pending change pending.
  if (recNo < 1 || static_cast<unsigned long>(recNo) > table->layout.recordCount)
    return table->fail(e4record, "record " + std::to_string(recNo) + " is out of range in " + table->dbfPath);
  return table->go(static_cast<std::uint32_t>(recNo));
}

int d4eof(Table* table) { return table && table->eof ? 1 : 0; }
int d4bof(Table* table) { return table && table->bof ? 1 : 0; }
long d4recNo(Table* table) { return table ? static_cast<long>(table->recNo) : 0; }
long d4recCount(Table* table) { return table ? static_cast<long>(table->layout.recordCount) : 0; }

// ---- field values ------------------------------------------------------

std::string f4str(Field* field) {
  if (!field) return std::string();
  // Read from the record buffer, so assignments not yet in the record area are already visible.
  return std::string(reinterpret_cast<const char*>(field->table->buffer.data() + field->offset),
                     static_cast<std::size_t>(field->length));
}

long f4long(Field* field) { return field ? NumericText::toLong(f4str(field)) : 0; }

int f4int(Field* field) {
  const long v = f4long(field);
  // Values beyond int stop at its limits instead of wrapping: 3000000000 gives 2147483647.
  return static_cast<int>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

double f4double(Field* field) { return field ? NumericText::toDouble(f4str(field)) : 0; }

void f4assign(Field* field, std::string_view text) {
  if (!field) return;
  if (isNumericField(field)) {
    assignNumericText(field, text);
    return;
  }
  unsigned char* at = writable(field);
  if (!at) return;
  // Cut, then padded to exactly the width store copies: at width 5 "ABCDEFG" becomes "ABCDE" and
  // "AB" gets three blanks. Date and logical fields take this path too, without a check of their
  // content.
  std::string out(text.substr(0, static_cast<std::size_t>(field->length)));
  out.resize(static_cast<std::size_t>(field->length), ' ');
  store(field, at, out);
}

void f4assignN(Field* field, std::string_view text) { f4assign(field, text); }

void f4assignLong(Field* field, long value) {
  if (!field) return;
  if (isNumericField(field)) {
    assignNumericText(field, NumericText::fromLong(value, field->decimals));
    return;
  }
  unsigned char* at = writable(field);
  if (!at) return;
  std::string out;
  // Unlike f4assign, a number in a non-numeric field is right-aligned, and one too wide is refused
  // rather than cut.
  if (!NumericText::rightAlign(std::to_string(value), field->length, out)) {
    field->table->fail(e4param, std::to_string(value) + " does not fit field " + field->name);
    return;
  }
  store(field, at, out);
}

// ---- changing the table --------------------------------------------------

int d4appendStart(Table* table, int /*useMemo*/) {
  if (!table) return r4error;
  // Must precede setting appending, since settle abandons an unfinished append; a second
  // d4appendStart thus drops the first record.
  if (table->settle() != 0) return r4error;
  // With a current record the buffer is left as it is, which makes the new record start as its
  // copy.
  if (table->recNo == 0) table->blankBuffer();
  // The copied record may carry a deleted mark, which the new one must not inherit.
  table->buffer[0] = dbf::LiveFlag;
  table->appending = true;
  table->changed = false;
  return r4success;
}

void d4blank(Table* table) {
  if (!table) return;
  // The flag is the buffer's first byte and is put back after blanking, so a deleted record stays
  // deleted.
  const unsigned char flag = table->buffer[0];
  table->blankBuffer();
  table->buffer[0] = flag;
  table->changed = true;
}

int d4append(Table* table) { return table ? table->append() : r4error; }

namespace {

int setFlag(Table* table, unsigned char flag) {
  if (!table) return r4error;
  if (table->recNo == 0 && !table->appending) return table->fail(e4record, "no current record in " + table->dbfPath);
  // Setting a mark the record already has is no change, so it causes no write.
  if (table->buffer[0] != flag) {
    table->buffer[0] = flag;
    table->changed = true;
  }
  return r4success;
}

}  // namespace

// Only marks the record: it keeps its number and still counts in d4recCount until a pack removes
// it.
int d4delete(Table* table) { return setFlag(table, dbf::DeletedFlag); }
int d4recall(Table* table) { return setFlag(table, dbf::LiveFlag); }
int d4deleted(Table* table) { return table && table->buffer[0] == dbf::DeletedFlag ? 1 : 0; }

int d4flush(Table* table) { return table ? table->flush() : r4error; }
int d4pack(Table* table) { return table ? table->pack() : r4error; }

int d4packWith(Table* table, const std::function<int(Table*)>& edit) {
  if (!table) return r4error;
  // Calling an empty std::function throws, so it is refused before any packing starts.
  if (!edit) return table->fail(e4param, "d4packWith without an edit on " + table->dbfPath);
  return table->packWith(edit);
}
int d4reindex(Table* table) { return table ? table->reindex() : r4error; }

}  // namespace xb
