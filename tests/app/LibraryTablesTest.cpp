// SPDX-License-Identifier: GPL-3.0-or-later
// Item counts, group names, the item key and the code page of the tables.
#include "FakePlatform.h"
#include "FixtureApp.h"

#include "app/BSXModule.h"
#include "library/GroupTables.h"
#include "raster/Cp1252.h"
#include "raster/ItemKey.h"

#include <QtTest>

// Checks how item counts and group names are read from the library's tables, how item keys are
// formed, and how text is converted to and from Windows-1252. Tests that need tables set up a
// FakePlatform, then a FixtureApp whose options decide the tables' contents. A GroupTables is
// filled by InitItemCount or subSetGroupNames before its getters are asked. Failures come back as
// entries in the fake's message list, so an empty list is itself a result. The key and conversion
// tests need no fixture.
class LibraryTablesTest : public QObject {
  Q_OBJECT

 private slots:
  void itemCounts();
  void itemCountOutsideGroups_data();
  void itemCountOutsideGroups();
  void countingWithoutTableReportsAndKeepsCounts();
  void groupNamesUntrimmed();
  void groupNumberOutsideStopsReading();

  void itemKey_data();
  void itemKey();
  void itemKeysSortNumerically();
  void emptyGroupHasNoItemZero();

  void cp1252RoundTrip();
  void cp1252Characters_data();
  void cp1252Characters();
};

void LibraryTablesTest::itemCounts() {
  FakePlatform fake;
  FixtureOptions options;
  options.writeImages = false;
  options.itemCounts = {3, 2, 1, 0, 5, 2, 1};
  FixtureApp app(options);
  QVERIFY2(app.ok(), qPrintable(app.error()));
  GroupTables tables;
  tables.InitItemCount();
  // Group 3 must give 0 and group 4 must still give 5, so an empty group in the middle does not
  // shift the counts after it.
  for (int g = 0; g < 7; ++g) QCOMPARE(int(tables.fncGetItemCount(g)), options.itemCounts[size_t(g)]);
  QVERIFY(fake.messages.isEmpty());
}

// The nearest numbers on either side of the valid groups 0 to 6.
void LibraryTablesTest::itemCountOutsideGroups_data() {
  QTest::addColumn<int>("group");
  QTest::newRow("7") << 7;
  QTest::newRow("-1") << -1;
}

void LibraryTablesTest::itemCountOutsideGroups() {
  QFETCH(int, group);
  FakePlatform fake;
  FixtureOptions options;
  options.writeImages = false;
  FixtureApp app(options);
  QVERIFY2(app.ok(), qPrintable(app.error()));
  GroupTables tables;
  tables.InitItemCount();
  QCOMPARE(tables.fncGetItemCount(group), short(0));
  // Exactly one message: the count before it was silent, and the bad group is reported once while
  // the call still returns 0.
  QCOMPARE(fake.messages.size(), 1);
  QVERIFY(
      fake.messages[0].text.startsWith("An unexpected error occurred in subroutine frmBSXMain.fncGetItemCount().\r"));
  QVERIFY(fake.messages[0].text.contains("\rError Code:  9\r"));
}

// With null tables both reading calls must report and return instead of crashing. At least two
// messages are asked for, one or more from each call, and the count for group 0 can still be read
// afterwards as 0.
void LibraryTablesTest::countingWithoutTableReportsAndKeepsCounts() {
  FakePlatform fake;
  GroupTables tables(nullptr, nullptr);
  tables.InitItemCount();
  tables.subSetGroupNames();
  QVERIFY(fake.messages.size() >= 2);
  QVERIFY(fake.messages[0].text.contains("subroutine frmBSXMain.InitItemCount()."));
  QCOMPARE(tables.fncGetItemCount(0), short(0));
}

void LibraryTablesTest::groupNamesUntrimmed() {
  FakePlatform fake;
  FixtureOptions options;
  options.writeImages = false;
  options.groupNames = {"Hair", "Eyes", QString::fromUtf8("N\u00e4sen"), "Mouths", "Ears", "Eyebrows", "Beards"};
  options.groupNumbers = {6, 5, 4, 3, 2, 1, 0};  // GH_KEY order, not record order
  FixtureApp app(options);
  QVERIFY2(app.ok(), qPrintable(app.error()));
  GroupTables tables;
  tables.subSetGroupNames();
  QVERIFY(fake.messages.isEmpty());
  // Record i carries number 6 - i, so group 0 is "Beards" and group 6 is "Hair". Names keep the
  // blanks that fill them to 20 characters: "Hair" comes back with 16 blanks after it.
  for (int g = 0; g < 7; ++g) QCOMPARE(tables.groupName(g), options.groupNames[6 - g].leftJustified(20));
  // Reading the names leaves GH_KEY as the selected tag of the header table.
  QCOMPARE(xb::d4tagSelected(BSXModule::groupHdr()), xb::d4tag(BSXModule::groupHdr(), "GH_KEY"));
}

// The number 9 lies outside the groups and ends the reading with a single message. The names read
// before it, 0 and 1, are kept.
void LibraryTablesTest::groupNumberOutsideStopsReading() {
  FakePlatform fake;
  FixtureOptions options;
  options.writeImages = false;
  options.groupNames = {"Zero", "One", "Nine", "Twelve"};
  options.groupNumbers = {0, 1, 9, 12};
  FixtureApp app(options);
  QVERIFY2(app.ok(), qPrintable(app.error()));
  GroupTables tables;
  tables.subSetGroupNames();
  QCOMPARE(fake.messages.size(), 1);  // 12 is never reached
  QVERIFY(fake.messages[0].text.contains("subroutine frmBSXMain.subSetGroupNames()."));
  QCOMPARE(tables.groupName(0).trimmed(), QString("Zero"));
  QCOMPARE(tables.groupName(1).trimmed(), QString("One"));
  // A group that was never read has an empty name, not one of 20 blanks.
  QCOMPARE(tables.groupName(2), QString());
}

// Group and item are each right-aligned with blanks to three characters and joined, so 3 and 12
// give "  3 12". A number of more than three digits is not cut: item 1000 makes the key seven
// characters long.
void LibraryTablesTest::itemKey_data() {
  QTest::addColumn<int>("group");
  QTest::addColumn<int>("item");
  QTest::addColumn<QString>("key");
  QTest::newRow("2,0") << 2 << 0 << "  2  0";
  QTest::newRow("3,12") << 3 << 12 << "  3 12";
  QTest::newRow("6,10") << 6 << 10 << "  6 10";
  QTest::newRow("0,999") << 0 << 999 << "  0999";
  QTest::newRow("longer stays whole") << 1 << 1000 << "  11000";
}

void LibraryTablesTest::itemKey() {
  QFETCH(int, group);
  QFETCH(int, item);
  QFETCH(QString, key);
  QCOMPARE(QString::fromStdString(raster::itemKey(group, item)), key);
}

// Keys are compared as text, and the blanks make that agree with number order: "  6  9" comes
// before "  6 10" because a blank sorts before "1". This holds up to item 999; "  61000" would
// sort before "  6999".
void LibraryTablesTest::itemKeysSortNumerically() {
  QVERIFY(raster::itemKey(6, 9) < raster::itemKey(6, 10));
  QVERIFY(raster::itemKey(5, 999) < raster::itemKey(6, 0));
}

void LibraryTablesTest::emptyGroupHasNoItemZero() {
  FakePlatform fake;
  FixtureOptions options;
  options.writeImages = false;
  FixtureApp app(options);
  QVERIFY2(app.ok(), qPrintable(app.error()));
  xb::Table* dtl = BSXModule::groupDtl();
  // The seeks below look up GD_KEY values, so that tag has to be selected first.
  xb::d4tagSelect(dtl, xb::d4tag(dtl, "GD_KEY"));
  // Group 3 is empty in the default fixture, so even its first possible key must not be found.
  QVERIFY(xb::d4seek(dtl, raster::itemKey(3, 0)) != xb::r4success);
  QCOMPARE(xb::d4seek(dtl, raster::itemKey(4, 4)), xb::r4success);
  // A successful seek also moves the table to the record found, so its fields can be read straight
  // away.
  QCOMPARE(xb::f4int(xb::d4field(dtl, "ITEM_NBR")), 4);
}

// Every byte value must survive the way to Unicode and back, including zero and the few that
// Windows-1252 leaves undefined. The size check shows that each byte becomes exactly one
// character, with nothing cut off at the zero byte.
void LibraryTablesTest::cp1252RoundTrip() {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const QString text = raster::cp1252::toUnicode(all);
  QCOMPARE(text.size(), qsizetype(256));
  QVERIFY(raster::cp1252::fromUnicode(text) == all);
}

void LibraryTablesTest::cp1252Characters_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("euro") << QString::fromUtf8("\u20ac") << QByteArray("\x80");
  QTest::newRow("quotes") << QString::fromUtf8("\u201chi\u201d") << QByteArray("\x93hi\x94");
  // The literal is split because a hex escape takes in every hex digit that follows: "\xdfe" would
  // be read as one escape.
  QTest::newRow("latin-1") << QString::fromUtf8("Gr\u00fc\u00dfe")
                           << QByteArray(
                                  "Gr\xfc\xdf"
                                  "e");
  // A character the code page lacks becomes a question mark.
  QTest::newRow("outside") << QString::fromUtf8("A\u0100B") << QByteArray("A?B");
  // The emoji takes two UTF-16 units in a QString but must give one question mark, not two.
  QTest::newRow("astral is one") << QString::fromUtf8("A\U0001F600B") << QByteArray("A?B");
}

void LibraryTablesTest::cp1252Characters() {
  QFETCH(QString, text);
  QFETCH(QByteArray, bytes);
  QCOMPARE(QByteArray::fromStdString(raster::cp1252::fromUnicode(text)), bytes);
  // The replacement loses the character, so rows with a question mark cannot be converted back to
  // their text.
  if (!bytes.contains('?')) QCOMPARE(raster::cp1252::toUnicode(bytes.toStdString()), text);
}

QTEST_MAIN(LibraryTablesTest)
#include "LibraryTablesTest.moc"
