// SPDX-License-Identifier: GPL-3.0-or-later
// The .DBF bytes the engine writes and reads, field assignment rules, and
// refusal of faulty table files.
#include "XbaseFixture.h"

#include <ctime>

using namespace fixture;

// Checks the table format from both directions: what the engine writes is compared byte by byte,
// and files altered by hand are given back to it to open. The hand-made cases start from
// makeSmallTable, whose three fields keep the offsets easy to work out; tests of assignment and
// flushing use the real item table. Field calls return no status that the tests look at, so
// refusals are read from the engine's error code, which stays set until it is reset.
class TestXbaseFormat : public QObject {
  Q_OBJECT

 private:
  // A table of three fields: N 3, C 5, D 8; two records, the second deleted.
  std::string makeSmallTable(Folder& folder) {
    // The first name is in lower case on purpose: it must reach the file as NUM and be found under
    // that name. The table has no tags.
    xb::Table* t = xb::d4create(folder.engine, folder.path("SMALL.DBF"),
                                {{"num", 'N', 3, 0}, {"NAME", 'C', 5, 0}, {"WHEN", 'D', 8, 0}}, {});
    if (!t) return {};
    for (int i = 0; i < 2; ++i) {
      xb::d4appendStart(t, 0);
      xb::d4blank(t);
      // The field is three wide, so " 5" is stored as "  5" while "-12" fills it to the last
      // column.
      xb::f4assignN(xb::d4field(t, "NUM"), i == 0 ? " 5" : "-12");
      xb::f4assignN(xb::d4field(t, "NAME"), "AB");
      xb::f4assign(xb::d4field(t, "WHEN"), "20260102");
      xb::d4append(t);
    }
    // The append leaves the new record current, so the mark falls on the second one. It is written
    // as an asterisk in front of the record.
    xb::d4delete(t);
    xb::d4close(t);
    return folder.path("SMALL.DBF");
  }

 private slots:
  void roundTrip() {
    Folder folder;
    xb::Table* t = folder.createDtl();
    QVERIFY2(t, xb::code4errorText(folder.engine).c_str());
    for (int i = 0; i < 3; ++i) QVERIFY(appendItem(t, 1, i));
    QCOMPARE(xb::d4close(t), xb::r4success);

    t = xb::d4open(folder.engine, folder.path("GROUPDTL"));  // extension added
    QVERIFY(t);
    QCOMPARE(xb::d4recCount(t), 3L);
    QCOMPARE(xb::d4numFields(t), 9);
    QCOMPARE(xb::d4go(t, 3), xb::r4success);
    // Field names are matched without regard to case.
    QCOMPARE(xb::f4int(xb::d4field(t, "item_nbr")), 2);
    QCOMPARE(xb::f4int(xb::d4field(t, "Y")), -2);
    // Text comes back at the field's full width of 12: eight characters and four blanks.
    QCOMPARE(xb::f4str(xb::d4field(t, "IMAGE_NAME")), std::string("G1I2.BMP    "));
    QCOMPARE(xb::f4str(xb::d4field(t, "IMAGE_DESC")), std::string(40, ' '));
    QCOMPARE(xb::f4int(xb::d4field(t, "W")), 0);  // blank numeric
    QVERIFY(!xb::d4deleted(t));
    // An unknown name gives a null field and also sets the engine's error, which is why this comes
    // after the other lookups.
    QVERIFY(!xb::d4field(t, "NOPE"));
    QCOMPARE(xb::code4errorCode(folder.engine), xb::e4field);
  }

  // Changes to an existing record reach the file without an explicit write.
  void pendingChangeWrittenOnClose() {
    Folder folder;
    xb::Table* t = folder.createDtl();
    QVERIFY(appendItem(t, 2, 0));
    QVERIFY(appendItem(t, 2, 1));
    // The second append left record 2 current, so the test has to go back to reach a record
    // already written.
    QCOMPARE(xb::d4go(t, 1), xb::r4success);
    xb::f4assignN(xb::d4field(t, "IMAGE_DESC"), "changed");
    // Closing through the engine, without a flush or a close of the table itself, must still write
    // the change.
    QCOMPARE(xb::code4close(folder.engine), xb::r4success);
    t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    QCOMPARE(xb::d4go(t, 1), xb::r4success);
    QCOMPARE(trimmed(xb::d4field(t, "IMAGE_DESC")), std::string("changed"));
  }

  // A walk that changes every record of a group (the Library Manager's
  // renumbering) touches the file at the flush, not at each move: a lock,
  // stats, reads and a write per record made the walk twice as slow.
  void walkOfChangesWrittenAtTheFlush() {
    constexpr int Items = 40;
    Folder folder;
    xb::Table* t = folder.createDtl();
    for (int i = 0; i < Items; ++i) QVERIFY(appendItem(t, 2, i));
    // Gets the appended records out of the way, or their writes would be counted with those of the
    // walk.
    QCOMPARE(xb::d4flush(t), xb::r4success);
    xb::d4tagSelect(t, xb::d4tag(t, "GROUP_KEY"));
    xb::Field* number = xb::d4field(t, "ITEM_NBR");

    xb::code4failIoAt(0);  // counts the file writes from here
    int n = 0;
    for (int rc = xb::d4seekDouble(t, 2); rc == xb::r4success; rc = xb::d4seekNextDouble(t, 2))
      xb::f4assignLong(number, 100 + n++);
    QCOMPARE(n, Items);
    // All 40 changes are still in memory although the walk has moved off every changed record.
    QCOMPARE(xb::code4ioCount(), 0L);
    QCOMPARE(xb::d4flush(t), xb::r4success);
    // Fewer than 10 writes for 40 records, so neighbouring records have to go out together. One
    // write per record would fail.
    QVERIFY2(xb::code4ioCount() < Items / 4, qPrintable(QString::number(xb::code4ioCount())));

    QCOMPARE(xb::d4close(t), xb::r4success);
    t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    for (long r = 1; r <= Items; ++r) {
      QCOMPARE(xb::d4go(t, r), xb::r4success);
      // The walk gave 100 to the first record and went up by one, so record r holds 99 + r; record
      // 40 holds 139.
      QCOMPARE(xb::f4int(xb::d4field(t, "ITEM_NBR")), 99 + static_cast<int>(r));
    }
  }

  void bytesOnDisk() {
    Folder folder;
    const std::string path = makeSmallTable(folder);
    QVERIFY(!path.empty());
    const QByteArray b = readBytes(path);
    // Three descriptors of 32 bytes, plus 32 bytes of fixed header and one terminator: 129.
    const int headerLength = 32 * 3 + 33;
    // The deletion flag and the three fields: 17. The whole file is then 129 + 2 * 17 + 1 = 164
    // bytes.
    const int recordLength = 1 + 3 + 5 + 8;
    QCOMPARE(b.size(), headerLength + 2 * recordLength + 1);
    QCOMPARE(static_cast<std::uint8_t>(b[0]), 0x03);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The year is stored as years since 1900, the way tm_year counts: 2026 is 126. From 128 on a
    // signed char would read as negative, hence the cast.
    QCOMPARE(static_cast<int>(static_cast<std::uint8_t>(b[1])), local.tm_year);
    // tm_mon counts from 0, the file from 1.
    QCOMPARE(static_cast<int>(b[2]), local.tm_mon + 1);
    QCOMPARE(static_cast<int>(b[3]), local.tm_mday);
    QCOMPARE(u32(b, 4), 2u);
    QCOMPARE(u16(b, 8), headerLength);
    QCOMPARE(u16(b, 10), recordLength);
    for (int i = 12; i < 28; ++i) QCOMPARE(static_cast<int>(b[i]), 0);
    QCOMPARE(static_cast<int>(b[28]), 0);
    QCOMPARE(static_cast<int>(b[29]), 0x03);
    // Descriptors: name NUL-padded and upper-cased, type, length, decimals.
    QCOMPARE(b.mid(32, 11), QByteArray("NUM\0\0\0\0\0\0\0\0", 11));
    // Descriptor i begins at 32 + 32 * i, so the three are at 32, 64 and 96. Within one, the type
    // is at 11, the length at 16 and the decimals at 17.
    QCOMPARE(b[32 + 11], 'N');
    QCOMPARE(static_cast<int>(b[32 + 16]), 3);
    QCOMPARE(b.mid(64, 11), QByteArray("NAME\0\0\0\0\0\0\0", 11));
    QCOMPARE(b[64 + 11], 'C');
    QCOMPARE(static_cast<int>(b[64 + 16]), 5);
    QCOMPARE(static_cast<int>(b[64 + 17]), 0);
    QCOMPARE(b[96 + 11], 'D');
    QCOMPARE(static_cast<int>(b[96 + 16]), 8);
    QCOMPARE(static_cast<int>(b[headerLength - 1]), 0x0D);
    // Records: flag, numbers right-aligned, text blank-padded; end mark.
    QCOMPARE(b.mid(headerLength, recordLength), QByteArray("   5AB   20260102"));
    // The asterisk marks the deleted record. Its data stays in place, since deleting does not
    // remove anything until a pack.
    QCOMPARE(b.mid(headerLength + recordLength, recordLength), QByteArray("*-12AB   20260102"));
    QCOMPARE(static_cast<int>(b[b.size() - 1]), 0x1A);
  }

  // Each row starts from a record whose ITEM_NBR is 7, so a refused number is recognised by the
  // old "   7" still being there.
  void assignments_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("error");
    QTest::newRow("numeric with leading blank") << "ITEM_NBR"
                                                << " 5"
                                                << "   5" << 0;
    QTest::newRow("numeric full width") << "ITEM_NBR"
                                        << "9999"
                                        << "9999" << 0;
    QTest::newRow("numeric negative") << "X"
                                      << "-40"
                                      << "   -40" << 0;
    // A number that does not fit is refused whole. Cutting 12345 to four digits would leave a
    // different, believable number.
    QTest::newRow("numeric too wide") << "ITEM_NBR"
                                      << "12345"
                                      << "   7" << xb::e4param;
    QTest::newRow("numeric not a number") << "ITEM_NBR"
                                          << "1a"
                                          << "   7" << xb::e4param;
    // Empty text is no error for a number: it blanks the field, which then reads as 0.
    QTest::newRow("numeric empty") << "ITEM_NBR"
                                   << ""
                                   << "    " << 0;
    QTest::newRow("character padded") << "IMAGE_NAME"
                                      << "NOSE.BMP"
                                      << "NOSE.BMP    " << 0;
    // Text is treated differently from numbers: 16 characters are cut to the 12 that fit, without
    // an error.
    QTest::newRow("character cut") << "IMAGE_NAME"
                                   << "ABCDEFGHIJKLMNOP"
                                   << "ABCDEFGHIJKL" << 0;
    QTest::newRow("character keeps blanks") << "IMAGE_NAME"
                                            << " A"
                                            << " A          " << 0;
  }

  void assignments() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(int, error);
    Folder folder;
    xb::Table* t = folder.createDtl();
    QVERIFY(t);
    QVERIFY(appendItem(t, 0, 7));
    xb::Field* f = xb::d4field(t, field.toLatin1().constData());
    QVERIFY(f);
    // Clears whatever building the record may have left, so the code read next comes from this
    // assignment.
    xb::code4errorReset(folder.engine);
    xb::f4assignN(f, text.toStdString());
    QCOMPARE(xb::code4errorCode(folder.engine), error);
    QCOMPARE(QString::fromStdString(xb::f4str(f)), stored);
    // A refused assignment must not leave the record in a state that cannot be written.
    QCOMPARE(xb::d4flush(t), xb::r4success);
  }

  void longAssignment() {
    Folder folder;
    xb::Table* t = folder.createDtl();
    QVERIFY(appendItem(t, 0, 0));
    // The sign counts towards the width: -12345 takes all six columns of X.
    xb::f4assignLong(xb::d4field(t, "X"), -12345);
    QCOMPARE(xb::f4str(xb::d4field(t, "X")), std::string("-12345"));
    QCOMPARE(xb::f4long(xb::d4field(t, "X")), -12345L);
    // Seven digits are refused just as for text, and the previous value stays.
    xb::f4assignLong(xb::d4field(t, "X"), 1234567);
    QCOMPARE(xb::code4errorCode(folder.engine), xb::e4param);
    QCOMPARE(xb::f4long(xb::d4field(t, "X")), -12345L);
  }

  // A new table has no current record, so there is nothing to assign to. The error must not turn
  // into a record: the flush finds no change and the count stays 0.
  void assignWithoutRecordFails() {
    Folder folder;
    xb::Table* t = folder.createDtl();
    QVERIFY(xb::d4eof(t));
    xb::f4assignN(xb::d4field(t, "ITEM_NBR"), " 1");
    QCOMPARE(xb::code4errorCode(folder.engine), xb::e4record);
    QCOMPARE(xb::d4flush(t), xb::r4success);
    QCOMPARE(xb::d4recCount(t), 0L);
  }

  void createRefuses_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("error");
    // The descriptor gives a name 11 bytes including its closing NUL, so ten characters is the
    // longest that fits and this has eleven.
    QTest::newRow("name too long") << "ELEVENCHARS"
                                   << "C" << 5 << "" << xb::e4param;
    QTest::newRow("unknown type") << "A"
                                  << "M" << 10 << "" << xb::e4param;
    QTest::newRow("character too long") << "A"
                                        << "C" << 255 << "" << xb::e4param;
    QTest::newRow("date not 8") << "A"
                                << "D" << 6 << "" << xb::e4param;
    // The first of the rows where the field itself is valid and the tag is at fault: they expect
    // e4expr instead of e4param.
    QTest::newRow("expression garbage") << "A"
                                        << "N" << 3 << "STR(A,3" << xb::e4expr;
    QTest::newRow("expression unknown field") << "A"
                                              << "N" << 3 << "B" << xb::e4expr;
    QTest::newRow("STR of character") << "A"
                                      << "C" << 3 << "STR(A,3)" << xb::e4expr;
    QTest::newRow("STR without width") << "A"
                                       << "N" << 3 << "STR(A)" << xb::e4expr;
    QTest::newRow("trailing plus") << "A"
                                   << "N" << 3 << "STR(A,3)+" << xb::e4expr;
  }

  void createRefuses() {
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(int, length);
    QFETCH(QString, expression);
    QFETCH(int, error);
    Folder folder;
    std::vector<xb::TagInfo> tags;
    // Rows without an expression create no tag, so what is refused there can only be the field.
    if (!expression.isEmpty()) tags.push_back({"T", expression.toStdString()});
    xb::Table* t = xb::d4create(folder.engine, folder.path("BAD.DBF"),
                                {{name.toStdString(), type.toLatin1()[0], length, 0}}, tags);
    QVERIFY(!t);
    QCOMPARE(xb::code4errorCode(folder.engine), error);
    QVERIFY(!xb::code4errorText(folder.engine).empty());
  }

  void expressionGrammar_data() {
    QTest::addColumn<QString>("expression");
    // Covers case, blanks around names, commas and the plus, and blanks at both ends, all in one
    // accepted expression.
    QTest::newRow("lower case and blanks") << " str( group_nbr , 3 ) + Str(ITEM_NBR,3) ";
    QTest::newRow("single field") << "group_nbr";
  }

  void expressionGrammar() {
    QFETCH(QString, expression);
    Folder folder;
    auto def = schema::groupDtl();
    xb::Table* t = xb::d4create(folder.engine, folder.dtlPath(), def.fields, {{"K", expression.toStdString()}});
    QVERIFY2(t, xb::code4errorText(folder.engine).c_str());
    // The text comes back exactly as given, blanks and case included, while the tag made as K is
    // found as k.
    QCOMPARE(QString(xb::t4expr(xb::d4tag(t, "k"))), expression);
  }

  // The fault's text selects the damage in badFiles. It has to match there exactly, or the file
  // stays intact and opens.
  void badFiles_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("truncated header") << "truncated header";
    QTest::newRow("truncated descriptors") << "truncated descriptors";
    QTest::newRow("count beyond file") << "count beyond file";
    QTest::newRow("huge count") << "huge count";
    QTest::newRow("unknown field type") << "unknown field type";
    QTest::newRow("header length short") << "header length short";
    QTest::newRow("header length one more") << "header length one more";
    QTest::newRow("header length beyond file") << "header length beyond file";
    QTest::newRow("record length off") << "record length off";
    QTest::newRow("no terminator") << "no terminator";
    QTest::newRow("version") << "version";
    QTest::newRow("empty file") << "empty file";
  }

  void badFiles() {
    QFETCH(QString, fault);
    Folder folder;
    const std::string path = makeSmallTable(folder);
    QByteArray b = readBytes(path);
    const int headerLength = 32 * 3 + 33;
    // Shorter than the 32 bytes of fixed header.
    if (fault == "truncated header") b.truncate(20);
    // Ends inside the second descriptor, which runs from byte 64 to 95.
    if (fault == "truncated descriptors") b.truncate(70);
    // One record more than the two in the file.
    if (fault == "count beyond file") putU32(b, 4, 3);
    // Multiplied by a record length of 17 this wraps in 32 bits, so a size check done in that
    // width could take the count for a small one.
    if (fault == "huge count") putU32(b, 4, 0xFFFFFFFFu);
    if (fault == "unknown field type") b[64 + 11] = 'X';
    // 97 bytes, what a table of two fields would have, though the third descriptor is still there.
    if (fault == "header length short") putU16(b, 8, headerLength - 32);
    // 130 leaves no whole number of descriptors: 130 - 33 is 97, not a multiple of 32.
    if (fault == "header length one more") putU16(b, 8, headerLength + 1);
    if (fault == "header length beyond file") putU16(b, 8, 60000);
    // One less than the flag and the field lengths add up to. Believing it would shift every
    // record after the first by a byte.
    if (fault == "record length off") putU16(b, 10, 16);
    if (fault == "no terminator") b[headerLength - 1] = ' ';
    if (fault == "version") b[0] = 0x04;
    if (fault == "empty file") b.clear();
    QVERIFY(writeBytes(path, b));
    QVERIFY(!xb::d4open(folder.engine, path));
    // The file exists and can be read, so the fault is in its data; a missing file gives e4open
    // instead.
    QCOMPARE(xb::code4errorCode(folder.engine), xb::e4data);
    QVERIFY(!xb::code4errorText(folder.engine).empty());
  }

  void missingFileIsOpenError() {
    Folder folder;
    QVERIFY(!xb::d4open(folder.engine, folder.path("NONE.DBF")));
    QCOMPARE(xb::code4errorCode(folder.engine), xb::e4open);
  }

  void missingEndMarkIsFine() {
    Folder folder;
    const std::string path = makeSmallTable(folder);
    QByteArray b = readBytes(path);
    // Takes off the final 0x1A and nothing else.
    b.chop(1);
    QVERIFY(writeBytes(path, b));
    xb::Table* t = xb::d4open(folder.engine, path);
    QVERIFY2(t, xb::code4errorText(folder.engine).c_str());
    QCOMPARE(xb::d4recCount(t), 2L);
    xb::d4appendStart(t, 0);
    xb::d4blank(t);
    xb::f4assignLong(xb::d4field(t, "NUM"), 7);
    QCOMPARE(xb::d4append(t), xb::r4success);
    QCOMPARE(xb::d4close(t), xb::r4success);
    const QByteArray after = readBytes(path);
    // Three records of 17 after the 129 bytes of header, and the end mark once more: 181. The
    // append puts back the mark that the file came without.
    QCOMPARE(after.size(), 32 * 3 + 33 + 3 * 17 + 1);
    QCOMPARE(u32(after, 4), 3u);
    QCOMPARE(static_cast<int>(after[after.size() - 1]), 0x1A);
  }

  // Records beyond the count are hidden, and an append overwrites them.
  void countBelowRecordsHidesExtras() {
    Folder folder;
    const std::string path = makeSmallTable(folder);
    QByteArray b = readBytes(path);
    // The second record's bytes stay in the file; just the count in the header goes down to 1.
    putU32(b, 4, 1);
    QVERIFY(writeBytes(path, b));
    xb::Table* t = xb::d4open(folder.engine, path);
    QVERIFY(t);
    QCOMPARE(xb::d4recCount(t), 1L);
    // The step past record 1 has to report the end by the count, not by how many bytes follow.
    QCOMPARE(xb::d4skip(t, 1), xb::r4eof);
  }
};

QTEST_GUILESS_MAIN(TestXbaseFormat)
#include "test_xbase_format.moc"
