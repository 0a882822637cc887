// SPDX-License-Identifier: GPL-3.0-or-later
// The index file as derived data: stale or damaged indexes rebuilt at open,
// unreadable definitions refused, and packing that leaves the old table
// whole when the new one cannot be written.
#include "LibraryCheck.h"
#include "XbaseFixture.h"

#include "ByteOrder.h"

#include <QDir>

#include <algorithm>

using namespace fixture;

namespace {

// Index header offsets (docs/index-format.md).
constexpr int DefinitionsSum = 8;
// Sum over the entries, from the end of the definitions to the end of the file;
// freshIndexSurvivesReopen checks that range against a stored index.
constexpr int EntriesSum = 16;
// Byte count of the definitions that follow the header, so the entries begin at HeaderSize plus
// this value.
constexpr int DefinitionsLength = 36;
constexpr int HeaderSize = 64;
// The definitions sum starts behind both stored sums and runs to the first entry. It therefore
// covers the rest of the header, DefinitionsLength included, but not the version number at offset
// 4.
constexpr int DefinitionsFrom = 24;

// Uses the library's own checksum over bytes from up to, but not including, to, so an edited index
// can be given a sum that the current version accepts.
std::uint64_t sum(const QByteArray& b, int from, int to) {
  return xb::detail::checksum(reinterpret_cast<const unsigned char*>(b.constData()) + from,
                              static_cast<std::size_t>(to - from));
}

// The sums of index version 2: FNV-1a over words, without the fold.
std::uint64_t version2Sum(const QByteArray& b, int from, int to) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  int i = from;
  // Whole 8-byte words go in first and the remaining bytes singly: a range of 45 bytes takes five
  // words here and five bytes in the next loop.
  for (; i + 8 <= to; i += 8)
    h = (h ^ xb::detail::getU64(reinterpret_cast<const unsigned char*>(b.constData()) + i)) * 0x100000001b3ull;
  // The cast keeps a byte of 0x80 or above from being sign-extended where char is signed, which
  // would set the upper bits of the word as well.
  for (; i < to; ++i) h = (h ^ static_cast<std::uint8_t>(b[i])) * 0x100000001b3ull;
  return h;
}

// Stores v low byte first over the eight bytes starting at at; b must already reach that far.
void putU64(QByteArray& b, int at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

}  // namespace

// Each test works in its own Folder: build a table, close it, edit the bytes of the table or index
// file, then open again and ask the tags what they find. Qt Test runs a slot once for each row its
// _data partner adds.
class TestXbaseIndex : public QObject {
  Q_OBJECT

 private:
  // Groups 0..2 with three items each, closed.
  void makeLibrary(Folder& folder) {
    xb::Table* t = folder.createDtl();
    QVERIFY(t);
    // Records go in group by group, so group g, item i is record 3 * g + i + 1. Group 1, item 2 is
    // record 6, and group 2, item 2 is record 9; the expected record numbers below rest on this
    // order.
    for (int g = 0; g < 3; ++g)
      for (int i = 0; i < 3; ++i) QVERIFY(appendItem(t, g, i));
    // Closed before the tests touch the files, so that they edit what is on disk and the next
    // d4open has to judge it afresh.
    QCOMPARE(xb::d4close(t), xb::r4success);
  }

  // Counts through the index rather than the records, so stale keys show up as a wrong number. It
  // leaves GROUP_KEY selected and the record position moved; a caller that wants GD_KEY has to
  // select it afterwards.
  int countGroup(xb::Table* t, int group) {
    xb::d4tagSelect(t, xb::d4tag(t, "GROUP_KEY"));
    int n = 0;
    // The first seek finds the group's first key and each further one the next; any result but
    // r4success ends the count, so a group without records gives 0.
    for (int rc = xb::d4seekDouble(t, group); rc == xb::r4success; rc = xb::d4seekNextDouble(t, group)) ++n;
    return n;
  }

 private slots:
  void indexWrittenBesideAndRenamed() {
    Folder folder;
    makeLibrary(folder);
    QVERIFY(QFile::exists(QString::fromStdString(folder.dtlIndex())));
    // Hidden files are listed too, since a temporary file whose name starts with a dot would
    // otherwise go unnoticed.
    const QStringList left = QDir(folder.dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    const QByteArray idx = readBytes(folder.dtlIndex());
    QCOMPARE(idx.left(4), QByteArray("BXI\x1A"));
  }

  // The table changed behind the index's back.
  void staleIndexRebuilt_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("group1");  // items of group 1 afterwards
    QTest::addColumn<int>("group5");
    // The new record is a copy of record 1 moved to group 5, so group 1 keeps its three items.
    QTest::newRow("record appended by raw writes") << "append" << 3 << 1;
    // Records 1 to 3 are group 0, so record 4 is the only one of group 1 left.
    QTest::newRow("table truncated to 4 records") << "truncate" << 1 << 0;
    QTest::newRow("record rewritten in place") << "rewrite" << 2 << 1;
  }

  void staleIndexRebuilt() {
    QFETCH(QString, change);
    QFETCH(int, group1);
    QFETCH(int, group5);
    Folder folder;
    makeLibrary(folder);
    const QByteArray index = readBytes(folder.dtlIndex());
    QByteArray b = readBytes(folder.dtlPath());
    // Lengths and count come from the table's own header, so the edits below land on record
    // boundaries whatever the schema's field widths are.
    const int headerLength = u16(b, 8);
    const int recordLength = u16(b, 10);
    const int count = static_cast<int>(u32(b, 4));
    if (change == "append") {
      QByteArray rec = b.mid(headerLength, recordLength);
      // Byte 0 of a record is the delete mark; GROUP_NBR fills bytes 1 to 3, right-justified.
      rec.replace(1, 3, "  5");
      // The end mark 0x1A stands behind the last record, so it comes off before the new record and
      // goes back on after it.
      b.chop(1);
      b.append(rec).append('\x1A');
      // The header's record count has to grow with the file, or the added record would lie beyond
      // the counted ones.
      putU32(b, 4, count + 1);
    } else if (change == "truncate") {
      putU32(b, 4, 4);
      b.truncate(headerLength + 4 * recordLength);
    } else {
      b.replace(headerLength + 4 * recordLength + 1, 3, "  5");  // record 5 (group 1) to group 5
    }
    QVERIFY(writeBytes(folder.dtlPath(), b));
    xb::Table* t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY2(t, xb::code4errorText(folder.engine).c_str());
    QCOMPARE(countGroup(t, 1), group1);
    QCOMPARE(countGroup(t, 5), group5);
    QCOMPARE(xb::d4close(t), xb::r4success);
    // Compared with the bytes from before the change: a rebuild held only in memory would give the
    // right counts above but leave the old file here.
    QVERIFY(readBytes(folder.dtlIndex()) != index);  // the rebuilt index was written
  }

  // Item numbers changed behind the index's back, in the last byte of an
  // 8-byte word of the record area each: a sum that carries such a change
  // only into its own top byte took the pairs below for the old table, and
  // the stale keys were used.
  void renumberingBehindTheIndexSeen_data() {
    QTest::addColumn<int>("first");  // record, and the item number it gets
    QTest::addColumn<int>("firstItem");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("secondItem");
    // Record n starts with item n - 1, so this turns 3 into 2 and 5 into 4. Both digits change by
    // the same bits (XOR 0x01), which lets the two changes cancel in a weak sum.
    QTest::newRow("records 4 and 6") << 4 << 2 << 6 << 4;
    // Here 8 becomes 3 and 9 becomes 2, again the same bits in both digits (XOR 0x0B), this time
    // in neighbouring records.
    QTest::newRow("records 9 and 10") << 9 << 3 << 10 << 2;
  }

  void renumberingBehindTheIndexSeen() {
    QFETCH(int, first);
    QFETCH(int, firstItem);
    QFETCH(int, second);
    QFETCH(int, secondItem);
    Folder folder;
    xb::Table* t = folder.createDtl();
    QVERIFY(t);
    for (int i = 0; i < 10; ++i) QVERIFY(appendItem(t, 1, i));
    QCOMPARE(xb::d4close(t), xb::r4success);
    QByteArray b = readBytes(folder.dtlPath());
    const int headerLength = u16(b, 8);
    const int recordLength = u16(b, 10);
    QCOMPARE(recordLength % 8, 0);  // so each record's ITEM_NBR ends a word
    // Record numbers count from 1. The offset of 4 skips the delete mark and the three bytes of
    // GROUP_NBR, and the number is padded to the four bytes of ITEM_NBR.
    for (const auto& [rec, item] : {std::pair{first, firstItem}, std::pair{second, secondItem}})
      b.replace(headerLength + (rec - 1) * recordLength + 4, 4, QByteArray::number(item).rightJustified(4));
    QVERIFY(writeBytes(folder.dtlPath(), b));

    t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY2(t, xb::code4errorText(folder.engine).c_str());
    const check::Items items = check::readItems(t);
    const std::string wrong = check::tagsDisagree(t, items);
    QVERIFY2(wrong.empty(), wrong.c_str());
    for (int item = 0; item < 10; ++item) {  // a number no record has any more is not found
      // What should be found is taken from the records, not from the index. In the first row items
      // 3 and 5 are gone while 2 and 4 are each held twice, so seeks for 3 and 5 must fail.
      const bool held = std::any_of(items.begin(), items.end(), [&](const check::Item& it) { return it.item == item; });
      QCOMPARE(xb::d4seek(t, key(1, item)) == xb::r4success, held);
    }
  }

  // Field descriptors changed at the same record length: every size and the
  // record area stay as they were, yet the stored keys mean other records.
  void indexStaleAfterFieldChange_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("group0");  // items of group 0 afterwards
    QTest::addColumn<int>("recordOfKey12");
    // With the names exchanged, the old item number is read as the group. Group 0 is then records
    // 1, 4 and 7, and key (1, 2) means old group 2, item 1, which is record 8.
    QTest::newRow("key fields' names swapped") << "names" << 3 << 8;
    // GROUP_NBR now covers only the two blanks before its digit and reads as 0 in all nine
    // records, so no record has key (1, 2).
    QTest::newRow("width moved between key fields") << "lengths" << 9 << 0;
  }

  void indexStaleAfterFieldChange() {
    QFETCH(QString, change);
    QFETCH(int, group0);
    QFETCH(int, recordOfKey12);
    Folder folder;
    makeLibrary(folder);
    QByteArray b = readBytes(folder.dtlPath());
    // Field descriptors are 32 bytes each and follow the 32-byte table header; First and Second
    // are those of GROUP_NBR and ITEM_NBR, the other two are offsets within a descriptor.
    constexpr int First = 32, Second = 64, NameSize = 11, Length = 16;
    if (change == "names") {
      const QByteArray first = b.mid(First, NameSize);
      b.replace(First, NameSize, b.mid(Second, NameSize));
      b.replace(Second, NameSize, first);
    } else {
      // 3 + 4 and 2 + 5 are both 7, so the later fields and the record length stay where they
      // were.
      b[First + Length] = 2;  // GROUP_NBR 3 -> 2, ITEM_NBR 4 -> 5
      b[Second + Length] = 5;
    }
    QVERIFY(writeBytes(folder.dtlPath(), b));
    xb::Table* t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY2(t, xb::code4errorText(folder.engine).c_str());
    QCOMPARE(countGroup(t, 0), group0);
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    const int rc = xb::d4seek(t, key(1, 2));
    // Record numbers start at 1, so 0 can stand for a key that was not found.
    QCOMPARE(rc == xb::r4success ? xb::d4recNo(t) : 0L, long(recordOfKey12));
  }

  void damagedEntriesRebuilt_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("byte flipped in the entries") << "flip";
    QTest::newRow("cut inside the entries") << "cut";
    QTest::newRow("extra bytes at the end") << "extra";
  }

  void damagedEntriesRebuilt() {
    QFETCH(QString, damage);
    Folder folder;
    makeLibrary(folder);
    QByteArray idx = readBytes(folder.dtlIndex());
    // Damage from here on leaves header and definitions intact, which is what makes a rebuild
    // possible.
    const int entriesFrom = HeaderSize + static_cast<int>(u32(idx, DefinitionsLength));
    if (damage == "flip") idx[entriesFrom + 5] = static_cast<char>(idx[entriesFrom + 5] ^ 0x40);
    if (damage == "cut") idx.truncate(entriesFrom + 30);
    if (damage == "extra") idx.append("garbage");
    QVERIFY(writeBytes(folder.dtlIndex(), idx));
    xb::Table* t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY2(t, xb::code4errorText(folder.engine).c_str());
    for (int g = 0; g < 3; ++g) QCOMPARE(countGroup(t, g), 3);
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    QCOMPARE(xb::d4seek(t, key(2, 2)), xb::r4success);
    // Group 2, item 2 is the last of the nine records, so the rebuilt keys also point at the right
    // places.
    QCOMPARE(xb::d4recNo(t), 9L);
  }

  // d4reindex writes the index whenever the file differs from the rebuilt
  // one, also when the damage came after the open and the table is unchanged.
  void reindexRepairsTheFileOnDisk_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("byte flipped in the entries") << "flip";
    QTest::newRow("last byte changed") << "last";
    QTest::newRow("cut") << "cut";
    QTest::newRow("removed") << "remove";
    QTest::newRow("another table's index") << "other";
  }

  void reindexRepairsTheFileOnDisk() {
    QFETCH(QString, damage);
    Folder folder;
    makeLibrary(folder);
    const QByteArray good = readBytes(folder.dtlIndex());
    // Opened before the file is damaged, so the repair cannot come from the check at open and has
    // to be the work of d4reindex.
    xb::Table* t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    QByteArray idx = good;
    if (damage == "flip") idx[HeaderSize + 70] = static_cast<char>(idx[HeaderSize + 70] ^ 0x01);
    if (damage == "last") idx[idx.size() - 1] = static_cast<char>(idx[idx.size() - 1] + 1);
    if (damage == "cut") idx.chop(1);
    // A complete index with matching sums of its own, so looking for damage inside the file would
    // not reveal that it belongs to another table.
    if (damage == "other") {
      Folder other;
      xb::Table* o = other.createDtl();
      QVERIFY(appendItem(o, 5, 5));
      QCOMPARE(xb::d4close(o), xb::r4success);
      idx = readBytes(other.dtlIndex());
    }
    if (damage == "remove")
      QVERIFY(QFile::remove(QString::fromStdString(folder.dtlIndex())));
    else
      QVERIFY(writeBytes(folder.dtlIndex(), idx));
    QCOMPARE(xb::d4reindex(t), xb::r4success);
    // Byte for byte the file that closing the table wrote, so a rebuild from unchanged records
    // gives the same result each time.
    QCOMPARE(readBytes(folder.dtlIndex()), good);
    // And an index already right stays as it is.
    QCOMPARE(xb::d4reindex(t), xb::r4success);
    QCOMPARE(readBytes(folder.dtlIndex()), good);
    QCOMPARE(xb::d4close(t), xb::r4success);
  }

  // Without readable definitions there is nothing to rebuild from.
  void unreadableIndexRefused_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("error");
    // e4index stands for a file whose definitions cannot be taken as read, e4expr for definitions
    // that were read but hold an expression the table cannot use.
    QTest::newRow("definitions damaged") << "definitions" << xb::e4index;
    QTest::newRow("not an index") << "garbage" << xb::e4index;
    QTest::newRow("cut in the header") << "header" << xb::e4index;
    QTest::newRow("expression does not parse") << "expression" << xb::e4expr;
    QTest::newRow("expression names a missing field") << "field" << xb::e4expr;
  }

  void unreadableIndexRefused() {
    QFETCH(QString, damage);
    QFETCH(int, error);
    Folder folder;
    makeLibrary(folder);
    QByteArray idx = readBytes(folder.dtlIndex());
    // Worked out before any damage is done, since the shortened or overwritten file no longer
    // holds the length.
    const int entriesFrom = HeaderSize + static_cast<int>(u32(idx, DefinitionsLength));
    auto rewriteExpression = [&](const QByteArray& from, const QByteArray& to) {
      const qsizetype at = idx.indexOf(from);
      QVERIFY(at > 0 && at < entriesFrom);
      idx.replace(at, from.size(), to);  // same length keeps the layout
      // The sum is taken again over the edited bytes, so it is not the checksum that turns the
      // file away and the expression itself gets looked at.
      putU64(idx, DefinitionsSum, sum(idx, DefinitionsFrom, entriesFrom));
    };
    // The sum is left as it was, so it no longer fits the changed definitions.
    if (damage == "definitions") idx[HeaderSize + 2] = 'Z';
    // Longer than a header, so it is the content and not the size that gives it away.
    if (damage == "garbage") idx = QByteArray(300, 'x');
    if (damage == "header") idx.truncate(30);
    if (damage == "expression") rewriteExpression("STR(ITEM_NBR,3)", "STR(ITEM_NBR,3");
    if (damage == "field") rewriteExpression("STR(ITEM_NBR,3)", "STR(ITEM_NBX,3)");
    QVERIFY(writeBytes(folder.dtlIndex(), idx));
    QVERIFY(!xb::d4open(folder.engine, folder.dtlPath()));
    QCOMPARE(xb::code4errorCode(folder.engine), error);
  }

  void missingIndexOpensWithoutTags() {
    Folder folder;
    makeLibrary(folder);
    QVERIFY(QFile::remove(QString::fromStdString(folder.dtlIndex())));
    xb::Table* t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    QVERIFY(!xb::d4tag(t, "GD_KEY"));
    QCOMPARE(xb::d4recCount(t), 9L);
    QCOMPARE(xb::d4close(t), xb::r4success);
    // Opening and closing a table without its index does not create one; the tags come back only
    // when d4tagsRestore is given their definitions.
    QVERIFY(!QFile::exists(QString::fromStdString(folder.dtlIndex())));
  }

  void lostIndexRestoredFromDefinitions() {
    Folder folder;
    makeLibrary(folder);
    QVERIFY(QFile::remove(QString::fromStdString(folder.dtlIndex())));
    xb::Table* t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    QCOMPARE(xb::d4tagsRestore(t, schema::groupDtl().tags), xb::r4success);
    QCOMPARE(countGroup(t, 2), 3);
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    QCOMPARE(xb::d4seek(t, key(1, 2)), xb::r4success);
    // Reads the record the key led to, which shows that the restored entry points at the right
    // record and not merely that the key exists.
    QCOMPARE(trimmed(xb::d4field(t, "IMAGE_NAME")), std::string("G1I2.BMP"));
    // Asking again changes nothing; the index is on disk for the next open.
    QCOMPARE(xb::d4tagsRestore(t, schema::groupDtl().tags), xb::r4success);
    QCOMPARE(xb::d4close(t), xb::r4success);
    t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    // Only the table's name was passed to this open, so both tags must have come from the index
    // file.
    QVERIFY(xb::d4tag(t, "GROUP_KEY") && xb::d4tag(t, "GD_KEY"));
    QCOMPARE(countGroup(t, 0), 3);
    // A definition that does not parse is refused and adds nothing.
    QCOMPARE(xb::d4tagsRestore(t, {{"BAD_KEY", "STR(NO_SUCH,3)"}}), xb::r4error);
    QCOMPARE(xb::code4errorCode(folder.engine), xb::e4expr);
    QVERIFY(!xb::d4tag(t, "BAD_KEY"));
    QCOMPARE(xb::d4close(t), xb::r4success);
  }

  // A library indexed by the previous version keeps its tags; the entries
  // are built again, since its sums missed some changes.
  void previousVersionKeepsItsTags() {
    Folder folder;
    makeLibrary(folder);
    QByteArray idx = readBytes(folder.dtlIndex());
    // The version lies in front of DefinitionsFrom and is not part of the sum, yet the sum must be
    // replaced as well, because version 2 calculated it differently.
    putU16(idx, 4, 2);
    putU64(idx, DefinitionsSum,
           version2Sum(idx, DefinitionsFrom, HeaderSize + static_cast<int>(u32(idx, DefinitionsLength))));
    QVERIFY(writeBytes(folder.dtlIndex(), idx));
    xb::Table* t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY2(t, xb::code4errorText(folder.engine).c_str());
    QCOMPARE(countGroup(t, 1), 3);
    QCOMPARE(xb::d4close(t), xb::r4success);
    QCOMPARE(u16(readBytes(folder.dtlIndex()), 4), 3);  // written again in the current version
  }

  void freshIndexSurvivesReopen() {
    Folder folder;
    makeLibrary(folder);
    const QByteArray before = readBytes(folder.dtlIndex());
    xb::Table* t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    // Seeking moves the record position but changes no record, so the close that follows has
    // nothing to write.
    QCOMPARE(countGroup(t, 1), 3);
    QCOMPARE(xb::d4close(t), xb::r4success);
    QCOMPARE(readBytes(folder.dtlIndex()), before);  // nothing changed, nothing written
    // The stored entries checksum matches what the file holds.
    QCOMPARE(xb::detail::getU64(reinterpret_cast<const unsigned char*>(before.constData()) + EntriesSum),
             sum(before, HeaderSize + static_cast<int>(u32(before, DefinitionsLength)), int(before.size())));
  }

  void packKeepsOldTableWhenBesideFails() {
    Folder folder;
    makeLibrary(folder);
    xb::Table* t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    QCOMPARE(xb::d4seek(t, key(1, 1)), xb::r4success);
    QCOMPARE(xb::d4delete(t), xb::r4success);
    // Brings the delete mark to disk before the two files are read, so that any later difference
    // could only come from the pack.
    QCOMPARE(xb::d4flush(t), xb::r4success);
    const QByteArray table = readBytes(folder.dtlPath());
    const QByteArray index = readBytes(folder.dtlIndex());

    // Makes the writing of new files beside the old ones fail on demand, which works for every
    // user, root included.
    xb::code4failBesideWrites(folder.engine, true);
    QCOMPARE(xb::d4pack(t), xb::r4error);
    QCOMPARE(xb::code4errorCode(folder.engine), xb::e4write);
    QCOMPARE(readBytes(folder.dtlPath()), table);
    QCOMPARE(readBytes(folder.dtlIndex()), index);
    // The record is only marked as deleted, and a marked record counts until a pack has removed
    // it.
    QCOMPARE(xb::d4recCount(t), 9L);
    QVERIFY(QDir(folder.dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());

    // Still usable, and the pack goes through once writing works again.
    QCOMPARE(xb::d4seek(t, key(2, 0)), xb::r4success);
    xb::code4failBesideWrites(folder.engine, false);
    xb::code4errorReset(folder.engine);
    QCOMPARE(xb::d4pack(t), xb::r4success);
    QCOMPARE(xb::d4recCount(t), 8L);
    QCOMPARE(xb::d4close(t), xb::r4success);
    t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    // Item 1 of group 1 was packed away, and the count after a fresh open shows that table and
    // index on disk agree about it.
    QCOMPARE(countGroup(t, 1), 2);
  }

  void packInReadOnlyFolderKeepsTable() {
    if (geteuid() == 0) QSKIP("root writes into read-only folders; the hook test covers this");
    Folder folder;
    makeLibrary(folder);
    xb::Table* t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    QCOMPARE(xb::d4go(t, 2), xb::r4success);
    xb::d4delete(t);
    QCOMPARE(xb::d4flush(t), xb::r4success);
    const QByteArray table = readBytes(folder.dtlPath());
    // Without write permission on the folder no new file can be made in it, while the execute bit
    // still lets the existing ones be reached.
    QFile::setPermissions(folder.dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const int rc = xb::d4pack(t);
    // Put back before the first check: a failing QCOMPARE leaves the test at once, and the
    // temporary folder could not be cleared while it is read-only.
    QFile::setPermissions(folder.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(rc, xb::r4error);
    QCOMPARE(readBytes(folder.dtlPath()), table);
  }

  void createReplacesExistingFiles() {
    Folder folder;
    makeLibrary(folder);
    // Created over the nine records already there, so the count of 0 below shows that none of them
    // are carried over.
    xb::Table* t = folder.createDtl();
    QVERIFY(t);
    QCOMPARE(xb::d4recCount(t), 0L);
    QVERIFY(xb::d4tag(t, "GD_KEY"));
    QCOMPARE(xb::d4close(t), xb::r4success);
    // An empty table is 322 bytes: the 32-byte header, nine descriptors of 32 bytes, one byte
    // ending the descriptors and the end mark.
    QCOMPARE(readBytes(folder.dtlPath()).size(), 32 * 9 + 33 + 1);
  }

  void tableWithoutTagsHasEmptyIndex() {
    Folder folder;
    xb::Table* t = schema::create(folder.engine, folder.dir.path().toStdString() + "/", schema::errorLog());
    QVERIFY(t);
    xb::d4appendStart(t, 0);
    xb::d4blank(t);
    xb::f4assign(xb::d4field(t, "ERROR_DATE"), "20261220");
    xb::f4assignLong(xb::d4field(t, "ERROR_NBR"), 53);
    QCOMPARE(xb::d4append(t), xb::r4success);
    QCOMPARE(xb::d4flush(t), xb::r4success);
    QCOMPARE(xb::d4close(t), xb::r4success);
    // A table defined without tags has to open again like any other, with its values intact,
    // rather than be refused for having nothing to index.
    t = xb::d4open(folder.engine, folder.path(schema::ErrorLogFile));
    QVERIFY2(t, xb::code4errorText(folder.engine).c_str());
    QCOMPARE(xb::f4int(xb::d4field(t, "ERROR_NBR")), 53);
    QCOMPARE(xb::f4str(xb::d4field(t, "ERROR_DATE")), std::string("20261220"));
  }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestXbaseIndex)
#include "test_xbase_index.moc"
