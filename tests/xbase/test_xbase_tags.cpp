// SPDX-License-Identifier: GPL-3.0-or-later
// Seeks and walks on numeric and character tags, and the Library Manager's
// delete-and-renumber flow.
#include "XbaseFixture.h"

using namespace fixture;

// Checks how an indexed table orders, finds and moves among records through a numeric tag on the
// group and a character tag on group plus item. Each test slot builds its own folder and table, so
// the slots share no state and can run in any order. Within a slot, order matters: a tag is
// selected before a seek, and each seek or skip sets the position the next call starts from. The
// later slots change, delete and pack records, then seek again to see that the tags followed.
class TestXbaseTags : public QObject {
  Q_OBJECT

 private:
  // Records in this order: (group, item).
  xb::Table* makeTable(Folder& folder, const std::vector<std::pair<int, int>>& items) {
    // Failure is returned as null because QVERIFY expands to a bare return and cannot stand in a
    // function with a result. Each caller must therefore check the pointer before using it.
    xb::Table* t = folder.createDtl();
    if (!t) return nullptr;
    // The append order is the record order: the first pair becomes record 1, which the expected
    // d4recNo values rely on.
    for (const auto& [g, i] : items)
      if (!appendItem(t, g, i)) return nullptr;
    return t;
  }

  // Item numbers of one group in GROUP_KEY order, walked as the program does.
  std::vector<int> walkGroup(xb::Table* t, int group) {
    // Selecting GROUP_KEY here outlasts the call, and the walk leaves the position beyond the
    // group. A caller that needs GD_KEY afterwards must select it again.
    std::vector<int> items;
    xb::d4tagSelect(t, xb::d4tag(t, "GROUP_KEY"));
    xb::Field* item = xb::d4field(t, "ITEM_NBR");
    for (int rc = xb::d4seekDouble(t, group); rc == xb::r4success; rc = xb::d4seekNextDouble(t, group))
      items.push_back(xb::f4int(item));
    return items;
  }

 private slots:
  void numericSeekKeepsRecordOrder() {
    Folder folder;
    xb::Table* t = makeTable(folder, {{2, 0}, {1, 0}, {2, 1}, {0, 0}, {2, 2}});
    QVERIFY(t);
    xb::d4tagSelect(t, xb::d4tag(t, "GROUP_KEY"));
    // Group 2 is held by records 1, 3 and 5. Equal keys come in record order, so the seek lands on
    // 1 and the next calls give 3 and 5, then eof.
    QCOMPARE(xb::d4seekDouble(t, 2), xb::r4success);
    QCOMPARE(xb::d4recNo(t), 1L);
    QCOMPARE(xb::d4seekNextDouble(t, 2), xb::r4success);
    QCOMPARE(xb::d4recNo(t), 3L);
    QCOMPARE(xb::d4seekNextDouble(t, 2), xb::r4success);
    QCOMPARE(xb::d4recNo(t), 5L);
    QCOMPARE(xb::d4seekNextDouble(t, 2), xb::r4eof);
    QVERIFY(xb::d4eof(t));
    // From a record of another group it starts over at the group's first.
    QCOMPARE(xb::d4seekDouble(t, 1), xb::r4success);
    QCOMPARE(xb::d4seekNextDouble(t, 2), xb::r4success);
    QCOMPARE(xb::d4recNo(t), 1L);
    QCOMPARE(xb::d4seekNextDouble(t, 1), xb::r4success);  // current is group 2: first of group 1
    // No key equals 1.5, so the seek stops at the first greater one, group 2, whose first record
    // is 1.
    QCOMPARE(xb::d4seekDouble(t, 1.5), xb::r4after);
    QCOMPARE(xb::d4recNo(t), 1L);
    QCOMPARE(xb::d4seekDouble(t, 3), xb::r4eof);
    QCOMPARE(xb::d4recNo(t), 0L);
    // At eof there is no current key to go on from, so this acts as a fresh seek and finds record
    // 2.
    QCOMPARE(xb::d4seekNextDouble(t, 1), xb::r4success);
    QCOMPARE(xb::d4seekNextDouble(t, 1), xb::r4after);  // next one is group 2
  }

  void characterSeek_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("item");  // of the record landed on, -1 at eof
    QTest::newRow("exact") << QString::fromStdString(key(3, 12)) << xb::r4success << 12;
    QTest::newRow("first item") << QString::fromStdString(key(3, 0)) << xb::r4success << 0;
    QTest::newRow("missing lands after") << QString::fromStdString(key(3, 5)) << xb::r4after << 9;
    // Padding gives three blanks for the item. A blank sorts before a digit, so the key falls just
    // before item 0 of group 3.
    QTest::newRow("short key is padded") << "  3" << xb::r4after << 0;
    QTest::newRow("longer key never matches") << QString::fromStdString(key(3, 12) + "x") << xb::r4after << 12;
    QTest::newRow("past the end") << QString::fromStdString(key(6, 0)) << xb::r4eof << -1;
    // The item 0 expected here belongs to group 5, the next group that has records.
    QTest::newRow("empty group") << QString::fromStdString(key(4, 0)) << xb::r4after << 0;
  }

  void characterSeek() {
    QFETCH(QString, key);
    QFETCH(int, result);
    QFETCH(int, item);
    Folder folder;
    xb::Table* t = makeTable(folder, {{3, 12}, {3, 0}, {3, 9}, {5, 0}, {3, 1}});
    QVERIFY(t);
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    QCOMPARE(xb::d4seek(t, key.toStdString()), result);
    if (item < 0)
      QVERIFY(xb::d4eof(t));
    else
      QCOMPARE(xb::f4int(xb::d4field(t, "ITEM_NBR")), item);
  }

  void itemTenSortsAfterNine() {
    Folder folder;
    xb::Table* t = makeTable(folder, {{6, 10}, {6, 9}, {6, 1}});
    QVERIFY(t);
    // Both numbers are right-aligned to three characters. Item 9 has a blank where item 10 has its
    // 1, so text order agrees with number order; unpadded, "10" would sort before "9".
    QCOMPARE(key(6, 10), std::string("  6 10"));
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    QCOMPARE(xb::d4seek(t, key(6, 9)), xb::r4success);
    QCOMPARE(xb::d4skip(t, 1), xb::r4success);
    QCOMPARE(xb::f4int(xb::d4field(t, "ITEM_NBR")), 10);
    QCOMPARE(xb::d4skip(t, 1), xb::r4eof);
  }

  // A number wider than STR's width gives asterisks, as xBase does.
  void strOverflowGivesAsterisks() {
    Folder folder;
    xb::Table* t = makeTable(folder, {{1, 1000}, {1, 5}});
    QVERIFY(t);
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    // 1000 needs four digits where the key has room for three, so the item part is "***". Only the
    // key loses the number; the field still reads 1000.
    QCOMPARE(xb::d4seek(t, "  1***"), xb::r4success);
    QCOMPARE(xb::f4int(xb::d4field(t, "ITEM_NBR")), 1000);
    QVERIFY(xb::d4seek(t, "  11000") != xb::r4success);  // the item key of 1000 stays whole
  }

  void walks() {
    Folder folder;
    xb::Table* t = folder.createDtl();
    QVERIFY(t);
    QCOMPARE(xb::d4top(t), xb::r4eof);
    QVERIFY(xb::d4eof(t));
    QCOMPARE(xb::d4skip(t, 1), xb::r4eof);
    // Appended in descending group order, so that tag order (2, 1) differs from record order (1,
    // 2) and the two walks can be told apart.
    QVERIFY(appendItem(t, 1, 0));
    QVERIFY(appendItem(t, 0, 0));
    xb::d4tagSelect(t, xb::d4tag(t, "GROUP_KEY"));
    QCOMPARE(xb::d4top(t), xb::r4success);
    QCOMPARE(xb::d4recNo(t), 2L);
    QCOMPARE(xb::d4skip(t, 1), xb::r4success);
    QCOMPARE(xb::d4recNo(t), 1L);
    QCOMPARE(xb::d4skip(t, 1), xb::r4eof);
    QCOMPARE(xb::d4skip(t, 1), xb::r4eof);
    QVERIFY(xb::d4eof(t));
    QCOMPARE(xb::d4recNo(t), 0L);
    QCOMPARE(xb::d4skip(t, -1), xb::r4success);  // back from eof to the last
    QCOMPARE(xb::d4recNo(t), 1L);
    // Skipping back too far reports bof but stays on the first record in tag order, unlike eof,
    // where the record number is 0.
    QCOMPARE(xb::d4skip(t, -5), xb::r4bof);
    QVERIFY(xb::d4bof(t));
    QCOMPARE(xb::d4recNo(t), 2L);
    QCOMPARE(xb::d4bottom(t), xb::r4success);
    QCOMPARE(xb::d4recNo(t), 1L);
    xb::d4tagSelect(t, nullptr);  // record order
    QCOMPARE(xb::d4top(t), xb::r4success);
    QCOMPARE(xb::d4recNo(t), 1L);
    // With no tag selected there is nothing to search, so the seek fails and sets the e4tag error
    // code.
    QCOMPARE(xb::d4seek(t, key(0, 0)), xb::r4error);
    QCOMPARE(xb::code4errorCode(folder.engine), xb::e4tag);
    QVERIFY(!xb::d4tag(t, "NOPE"));
  }

  void deletedRecordsStayUntilPack() {
    Folder folder;
    xb::Table* t = makeTable(folder, {{2, 0}, {2, 1}});
    QVERIFY(t);
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    QCOMPARE(xb::d4seek(t, key(2, 1)), xb::r4success);
    QCOMPARE(xb::d4delete(t), xb::r4success);
    QCOMPARE(xb::d4seek(t, key(2, 0)), xb::r4success);  // writes the deletion
    QVERIFY(!xb::d4deleted(t));
    QCOMPARE(xb::d4seek(t, key(2, 1)), xb::r4success);
    QVERIFY(xb::d4deleted(t));
    QCOMPARE(xb::d4recCount(t), 2L);
    // The tag walk does not pass over records marked as deleted, so both items are listed.
    QCOMPARE(walkGroup(t, 2), (std::vector<int>{0, 1}));
    QCOMPARE(xb::d4close(t), xb::r4success);
    t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    QCOMPARE(xb::d4go(t, 2), xb::r4success);
    QVERIFY(xb::d4deleted(t));
    QCOMPARE(xb::d4recall(t), xb::r4success);
    // The recall removed the mark, so pack finds nothing to drop and the count stays 2.
    QCOMPARE(xb::d4pack(t), xb::r4success);
    QCOMPARE(xb::d4recCount(t), 2L);
  }

  // A changed key moves the record in the tags; the position follows it.
  void changedKeyMovesInTags() {
    Folder folder;
    xb::Table* t = makeTable(folder, {{0, 0}, {1, 0}, {2, 0}});
    QVERIFY(t);
    xb::d4tagSelect(t, xb::d4tag(t, "GROUP_KEY"));
    QCOMPARE(xb::d4seekDouble(t, 0), xb::r4success);
    xb::f4assignN(xb::d4field(t, "GROUP_NBR"), " 5");
    // The skip first writes the pending change, then moves from the record's new place. From its
    // old place it would have reached record 2.
    QCOMPARE(xb::d4skip(t, 1), xb::r4eof);  // record 1 is now last
    QCOMPARE(xb::d4seekDouble(t, 5), xb::r4success);
    QCOMPARE(xb::d4recNo(t), 1L);
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    QCOMPARE(xb::d4seek(t, key(5, 0)), xb::r4success);
    QCOMPARE(xb::d4seek(t, key(0, 0)), xb::r4after);
    // A change written by d4flush moves it as well.
    QCOMPARE(xb::d4seek(t, key(5, 0)), xb::r4success);
    xb::f4assignN(xb::d4field(t, "ITEM_NBR"), " 3");
    QCOMPARE(xb::d4flush(t), xb::r4success);
    QCOMPARE(xb::d4seek(t, key(5, 3)), xb::r4success);
    QCOMPARE(xb::d4recNo(t), 1L);
  }

  void deleteFlowRenumbers_data() {
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QString>("remaining");  // image names in walk order
    QTest::newRow("middle") << 1 << "G2I0.BMP G2I2.BMP";
    QTest::newRow("first") << 0 << "G2I1.BMP G2I2.BMP";
    QTest::newRow("last") << 2 << "G2I0.BMP G2I1.BMP";
  }

  void deleteFlowRenumbers() {
    QFETCH(int, deleted);
    QFETCH(QString, remaining);
    Folder folder;
    xb::Table* t = makeTable(folder, {{1, 0}, {2, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 0}});
    QVERIFY(t);
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    QCOMPARE(xb::d4seek(t, key(2, deleted)), xb::r4success);
    QCOMPARE(xb::d4delete(t), xb::r4success);
    QCOMPARE(xb::d4pack(t), xb::r4success);
    QCOMPARE(xb::d4recCount(t), 5L);
    // The walk goes by GROUP_KEY because writing ITEM_NBR changes GD_KEY but not the group. The
    // records being renumbered thus keep their places during the loop.
    xb::d4tagSelect(t, xb::d4tag(t, "GROUP_KEY"));
    xb::Field* item = xb::d4field(t, "ITEM_NBR");
    int n = 0;
    for (int rc = xb::d4seekDouble(t, 2); rc == xb::r4success; rc = xb::d4seekNextDouble(t, 2))
      xb::f4assignN(item, " " + std::to_string(n++));
    QCOMPARE(n, 2);
    QCOMPARE(xb::d4flush(t), xb::r4success);
    QCOMPARE(xb::d4reindex(t), xb::r4success);
    QCOMPARE(xb::d4close(t), xb::r4success);

    // Reopening makes the checks below read what reached the files.
    t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    QCOMPARE(walkGroup(t, 2), (std::vector<int>{0, 1}));
    QCOMPARE(walkGroup(t, 1), (std::vector<int>{0, 1}));
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    QStringList names;
    // IMAGE_NAME keeps the old item number, so it shows which record now holds each new one. After
    // deleting item 1, items 0 and 1 give G2I0 and G2I2. Trying 2 as well would reveal a number
    // left over.
    for (int i = 0; i < 3; ++i)
      if (xb::d4seek(t, key(2, i)) == xb::r4success)
        names << QString::fromStdString(trimmed(xb::d4field(t, "IMAGE_NAME")));
    QCOMPARE(names.join(' '), remaining);
  }

  void appendAppearsInTags() {
    Folder folder;
    xb::Table* t = makeTable(folder, {{4, 0}});
    QVERIFY(t);
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    QVERIFY(appendItem(t, 4, 1));
    QCOMPARE(xb::d4recNo(t), 2L);
    QCOMPARE(xb::d4skip(t, -1), xb::r4success);  // the position follows the new record
    QCOMPARE(xb::d4recNo(t), 1L);
    QCOMPARE(xb::d4seek(t, key(4, 1)), xb::r4success);
    QCOMPARE(xb::d4recNo(t), 2L);
  }
};

// The class is declared in a .cpp file, so its moc output has to be included after it, or the
// Q_OBJECT members would have no definitions.
QTEST_GUILESS_MAIN(TestXbaseTags)
#include "test_xbase_tags.moc"
