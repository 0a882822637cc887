// SPDX-License-Identifier: GPL-3.0-or-later
// A small xBase (dBASE III+) table engine with its own multi-tag index file.
//
// Self-contained: standard C++ only, no Qt. Tables are ordinary .DBF files that
// other xBase readers open; each table "NAME.DBF" has one index "NAME.BXI"
// holding all its tags (format in docs/index-format.md). Handles are opaque
// pointers; nullptr means failure. Errors are never shown: the engine keeps the
// last error code and text, which the caller reads with code4errorCode() and
// code4errorText().
//
// Text passes as 8-bit bytes (Windows-1252 for our tables); conversion to and
// from Unicode is the caller's business.
//
// Several processes may share a table. A record change goes into the table
// in memory when the handle moves on, and into the file with the next
// writing operation (append, flush, close, pack, reindex, tag restore). Each
// takes an fcntl lock on the table file once, first reads what other
// processes wrote to it, writes the changed records and releases the lock
// when done. An open reads the table and its index under a shared lock. A
// change of a record that another process changed meanwhile is refused
// (e4write).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace xb {

struct Engine;
struct Table;
struct Field;
struct Tag;

// Return codes of the seek, skip and table operations.
inline constexpr int r4success = 0;
inline constexpr int r4bof = 1;     // skip: before the first entry (now on the first)
inline constexpr int r4after = 2;   // seek: no exact match
inline constexpr int r4eof = 3;     // seek/skip: past the last entry
inline constexpr int r4error = -1;  // see code4errorCode()/code4errorText()

// Error codes the engine reports (code4errorCode).
inline constexpr int e4none = 0;
inline constexpr int e4open = -10;  // file missing or cannot be opened
inline constexpr int e4read = -20;
inline constexpr int e4write = -30;
inline constexpr int e4data = -40;    // not a valid table (bad header, truncated, unknown field type)
inline constexpr int e4index = -50;   // index could not be built or written
inline constexpr int e4expr = -60;    // tag key expression does not parse
inline constexpr int e4field = -70;   // no such field
inline constexpr int e4tag = -80;     // no such tag
inline constexpr int e4record = -90;  // no current record / record number out of range
inline constexpr int e4param = -100;  // bad argument (null handle, value does not fit)
inline constexpr int e4create = -110;

// ---- engine ------------------------------------------------------------
Engine* d4init();                // start the engine; nullptr on failure
int code4flush(Engine* engine);  // flush every open table
int code4close(Engine* engine);  // close every open table
int d4initUndo(Engine* engine);  // release the engine; the handle is dead afterwards
int code4errorCode(const Engine* engine);
std::string code4errorText(const Engine* engine);
void code4errorReset(Engine* engine);
// On by default: d4flush, d4pack, d4reindex and index writes fsync the files and
// their folder. Off only for benchmarks and throw-away tables.
void code4syncSet(Engine* engine, bool on);
// Test hook: while on, every write of a file beside a table or index (pack,
// index write, create) fails as a full disk or read-only folder would.
void code4failBesideWrites(Engine* engine, bool on);
// Test hook for the whole process: counting from this call, the n-th write,
// rename or sync of any table or index file fails as an I/O error would
// (0: none fails). code4ioCount() tells how many there were since.
void code4failIoAt(long n);
long code4ioCount();

// ---- tables ------------------------------------------------------------
// Opens path (".DBF" added when it has no extension) with its index. A missing,
// damaged or stale index is rebuilt from the table's tag definitions, which
// are stored in the index; with no index at all the table opens without tags.
Table* d4open(Engine* engine, const std::string& path);
int d4close(Table* table);  // writes a pending record change first
Engine* d4engine(Table* table);

// Creating a table: fields and tags. Types C (character), N (numeric), D (date, 8), L (logical, 1).
struct FieldInfo {
  std::string name;  // at most 10 characters
  char type = 'C';
  int length = 1;
  int decimals = 0;
};
struct TagInfo {
  std::string name;        // at most 10 characters
  std::string expression;  // a field name, or STR(field,n)+STR(field,n)+...
};
// Creates an empty table and its index (replacing existing files) and opens it.
Table* d4create(Engine* engine, const std::string& path, const std::vector<FieldInfo>& fields,
                const std::vector<TagInfo>& tags);

// The index holds the tag definitions, so a table whose index was lost opens
// without tags. A caller that knows which tags belong to the table gives them
// here: the ones the table lacks are defined, built and written to its index.
int d4tagsRestore(Table* table, const std::vector<TagInfo>& tags);
// The index file that belongs to a table file.
std::string d4indexPath(const std::string& dbfPath);

// ---- tags --------------------------------------------------------------
Tag* d4tag(Table* table, const char* name);  // nullptr when the table has no such tag
void d4tagSelect(Table* table, Tag* tag);    // nullptr selects record order
Tag* d4tagSelected(Table* table);
const char* t4expr(const Tag* tag);

// ---- fields ------------------------------------------------------------
Field* d4field(Table* table, const char* name);  // case-insensitive; nullptr when absent
int d4numFields(Table* table);
Field* d4fieldJ(Table* table, int j);  // 1-based
char f4type(const Field* field);
int f4len(const Field* field);

// ---- positioning (in the selected tag's order, or record order) ---------
int d4seek(Table* table, std::string_view key);    // character key, padded/compared over the tag's key length
int d4seekDouble(Table* table, double value);      // numeric key
int d4seekNextDouble(Table* table, double value);  // next entry after the current one with this key
int d4top(Table* table);
int d4bottom(Table* table);
int d4skip(Table* table, long n);
int d4go(Table* table, long recNo);  // 1-based record number
int d4eof(Table* table);             // nonzero past the last entry
int d4bof(Table* table);
long d4recNo(Table* table);     // 0 when there is no current record
long d4recCount(Table* table);  // deleted records included

// ---- field values of the current record -----------------------------------
std::string f4str(Field* field);  // whole field, blank padded, not trimmed
long f4long(Field* field);
int f4int(Field* field);
double f4double(Field* field);
// Character fields: left-justified, blank padded, cut at the width. Numeric
// fields: the trimmed text right-aligned; text that is not a number or does not
// fit is refused (e4param) and the field keeps its value. Assignments need a
// current record or an append in progress (e4record).
void f4assign(Field* field, std::string_view text);
void f4assignN(Field* field, std::string_view text);
void f4assignLong(Field* field, long value);  // numeric: right-aligned decimal text

// ---- changing the table --------------------------------------------------
int d4appendStart(Table* table, int useMemo);  // start a new record buffer (copy of the current one)
void d4blank(Table* table);                    // blank every field of the record buffer
int d4append(Table* table);                    // write the new record and its tag entries
int d4delete(Table* table);                    // mark the current record deleted
int d4recall(Table* table);
int d4deleted(Table* table);
int d4flush(Table* table);    // write pending changes and make them durable
int d4pack(Table* table);     // remove deleted records (crash safe), rebuild tags; then at the top
int d4reindex(Table* table);  // rebuild every tag

// Packs and changes the table in one step that other programs and a crash
// never see half done: the deleted records are removed in a copy held in
// memory, edit changes that copy, and the copy is written beside the table
// and renamed over it, then the index is rebuilt and written. On disk the
// table is the whole old one or the whole new one at every instant; an old
// index beside a new table (or the reverse) is seen to be stale at open.
//
// A pending change of the current record (such as d4delete's mark) goes into
// the copy only. During edit the handle stands for the packed copy, at its
// first entry in the selected order: select tags, seek, skip, assign fields,
// append, as usual; d4flush only ends a pending record change; d4pack,
// d4reindex, d4packWith, d4tagsRestore and d4close are refused (e4param).
// Field and tag handles stay valid. edit returns r4success to commit; any other
// value, or an exception (passed on), abandons the copy.
//
// Refused (e4write, the copy not written) when another process changed the
// record with the pending change since this handle read it; the handle then
// holds the other process's version.
//
// Returns r4success with the table at its first entry. On r4error the table,
// its index and the handle are as they were before the call, pending change
// dropped, except when only the index write failed (e4index): the new table
// is in place and its index is written at the next d4flush or d4close (or
// rebuilt at the next open).
//
// The Library Manager's delete: mark the item deleted, then renumber the rest
// of its group in the copy:
//   Field* itemNbr = d4field(t, "ITEM_NBR");
//   d4delete(t);
//   d4packWith(t, [&](Table* copy) {
//     d4tagSelect(copy, d4tag(copy, "GROUP_KEY"));
//     long n = 0;
//     for (int rc = d4seekDouble(copy, g); rc == r4success; rc = d4seekNextDouble(copy, g))
//       f4assignLong(itemNbr, n++);
//     return r4success;
//   });
using PackEdit = std::function<int(Table* copy)>;
int d4packWith(Table* table, const PackEdit& edit);

}  // namespace xb
