// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes the engine writes for a fixed run of operations, held to digests
// taken from an engine known to be right: a faster pack, key or sort must not
// change one byte of a table or its index. And the keys of STR() and numeric
// tags against the plain conversion of their field texts, for texts no
// assignment makes but another program's file may hold.
#include "KeyExpression.h"
#include "NumericText.h"
#include "XbaseFixture.h"

#include <cstring>
#include <random>

using namespace fixture;

namespace {

// FNV-1a 64 over the bytes, the table's update date (bytes 1 to 3) left out.
QString digest(const QByteArray& bytes, bool table) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (int i = 0; i < bytes.size(); ++i) {
    const bool date = table && i >= 1 && i <= 3;
    h = (h ^ (date ? 0u : static_cast<std::uint8_t>(bytes[i]))) * 0x100000001b3ull;
  }
  return QString::number(h, 16).rightJustified(16, QLatin1Char('0'));
}

// Both files after one step, as "dbf-digest bxi-digest".
QString files(const Folder& folder, const char* dbf, const char* bxi) {
  return digest(readBytes(folder.path(dbf)), true) + QLatin1Char(' ') + digest(readBytes(folder.path(bxi)), false);
}

bool appendOdd(xb::Table* t, const char* a, const char* b, const char* text) {
  if (xb::d4appendStart(t, 0) != xb::r4success) return false;
  xb::d4blank(t);
  xb::f4assignN(xb::d4field(t, "A"), a);
  xb::f4assignN(xb::d4field(t, "B"), b);
  xb::f4assign(xb::d4field(t, "LONGTEXT"), text);
  return xb::d4append(t) == xb::r4success;
}

// A record's numeric field texts put into the file as another program may
// have written them: no assignment takes these.
void patchRecord(QByteArray& file, int record, const QByteArray& a, const QByteArray& b) {
  const int headerLength = u16(file, 8);
  const int recordLength = u16(file, 10);
  const int at = headerLength + (record - 1) * recordLength;
  file.replace(at + 1, 6, a);
  file.replace(at + 7, 8, b);
}

}  // namespace

class TestXbaseWritten : public QObject {
  Q_OBJECT

 private slots:
  // The Library Manager's steps on an item table whose records are not in
  // key order: appends, a change, delete, pack, the renumbering walk, flush,
  // reindex, the one-commit delete, an append after it.
  void itemTableSteps() {
    Folder folder;
    xb::Table* t = folder.createDtl();
    QVERIFY(t);
    QStringList got;
    const auto step = [&] { got << files(folder, "GROUPDTL.DBF", "GROUPDTL.BXI"); };
    const int groups[] = {3, 1, 3, 0, 1, 3, 2, 3, 1, 0, 3, 3};
    int next[4] = {};
    for (int g : groups) QVERIFY(appendItem(t, g, next[g]++));
    QCOMPARE(xb::d4flush(t), xb::r4success);
    step();
    QCOMPARE(xb::d4go(t, 5), xb::r4success);
    xb::f4assignN(xb::d4field(t, "ITEM_NBR"), "-7");
    xb::f4assignN(xb::d4field(t, "IMAGE_DESC"), "moved to the front of group 1");
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    QCOMPARE(xb::d4seek(t, key(3, 2)), xb::r4success);
    QCOMPARE(xb::d4delete(t), xb::r4success);
    QCOMPARE(xb::d4pack(t), xb::r4success);
    step();
    xb::d4tagSelect(t, xb::d4tag(t, "GROUP_KEY"));
    int n = 0;
    for (int rc = xb::d4seekDouble(t, 3); rc == xb::r4success; rc = xb::d4seekNextDouble(t, 3))
      xb::f4assignN(xb::d4field(t, "ITEM_NBR"), " " + std::to_string(n++));
    QCOMPARE(n, 5);
    QCOMPARE(xb::d4flush(t), xb::r4success);
    step();
    QCOMPARE(xb::d4reindex(t), xb::r4success);
    step();
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    QCOMPARE(xb::d4seek(t, key(1, 2)), xb::r4success);
    QCOMPARE(xb::d4delete(t), xb::r4success);
    QCOMPARE(xb::d4packWith(t,
                            [](xb::Table* copy) {
                              xb::d4tagSelect(copy, xb::d4tag(copy, "GROUP_KEY"));
                              int m = 0;
                              for (int rc = xb::d4seekDouble(copy, 1); rc == xb::r4success;
                                   rc = xb::d4seekNextDouble(copy, 1))
                                xb::f4assignN(xb::d4field(copy, "ITEM_NBR"), " " + std::to_string(m++));
                              return appendItem(copy, 0, 9) ? xb::r4success : xb::r4error;
                            }),
             xb::r4success);
    step();
    QVERIFY(appendItem(t, 2, 5));
    QCOMPARE(xb::d4close(t), xb::r4success);
    step();
    const QStringList want = {
        QStringLiteral("eac1a2152b81f9e4 f35739f54f58f3d5"), QStringLiteral("e2d9d6d46a68b469 0280d43d5220d524"),
        QStringLiteral("bc0d4f0a19d01f6a 3c4185bdcbdf3558"), QStringLiteral("bc0d4f0a19d01f6a 3c4185bdcbdf3558"),
        QStringLiteral("e0ee9195f185d431 80951e17e3093ec2"), QStringLiteral("f6ec2d7ac90e2f4a a990768d86401efe"),
    };
    QCOMPARE(got, want);
  }

  // Numeric and character tags over texts of every shape a file may hold,
  // keys longer than a short string, equal keys and STR() overflow; the
  // index is rebuilt from the file at the open and by d4reindex.
  void oddFieldTexts() {
    Folder folder;
    xb::Table* t = xb::d4create(
        folder.engine, folder.path("ODD.DBF"), {{"A", 'N', 6, 0}, {"B", 'N', 8, 2}, {"LONGTEXT", 'C', 24, 0}},
        {{"BYA", "A"}, {"BYB", "B"}, {"BYSTR", "STR(A,3)+STR(B,5)"}, {"BYTEXT", "LONGTEXT"}, {"NARROW", "STR(B,2)"}});
    QVERIFY2(t, xb::code4errorText(folder.engine).c_str());
    const char* texts[] = {"zebra crossing at dusk", "apple", "apple", "", "Zebra crossing at dawn!!"};
    for (int i = 0; i < 20; ++i)
      QVERIFY(
          appendOdd(t, std::to_string((i * 37) % 11 - 5).c_str(), std::to_string(i * 1.25 - 7).c_str(), texts[i % 5]));
    QCOMPARE(xb::d4close(t), xb::r4success);
    QStringList got;
    got << files(folder, "ODD.DBF", "ODD.BXI");

    QByteArray file = readBytes(folder.path("ODD.DBF"));
    const std::vector<std::pair<QByteArray, QByteArray>> raw = {
        {"    -0", "   -0.00"}, {"  007 ", "+5      "}, {"      ", "        "}, {QByteArray(6, '\0'), "  1e3   "},
        {"12a   ", "-       "}, {"-12345", "  999.50"}, {"999999", " -99.49 "}, {"  -  5", "   .5   "},
        {"   1.5", "  -0.5  "}, {"  2.5 ", "12345.67"},
    };
    for (std::size_t i = 0; i < raw.size(); ++i)
      patchRecord(file, 2 * static_cast<int>(i) + 1, raw[i].first, raw[i].second);
    QVERIFY(writeBytes(folder.path("ODD.DBF"), file));
    t = xb::d4open(folder.engine, folder.path("ODD.DBF"));
    QVERIFY(t);
    QCOMPARE(xb::d4flush(t), xb::r4success);
    got << files(folder, "ODD.DBF", "ODD.BXI");
    QCOMPARE(xb::d4reindex(t), xb::r4success);
    got << files(folder, "ODD.DBF", "ODD.BXI");
    QCOMPARE(xb::d4go(t, 4), xb::r4success);
    QCOMPARE(xb::d4delete(t), xb::r4success);
    QCOMPARE(xb::d4pack(t), xb::r4success);
    QCOMPARE(xb::d4close(t), xb::r4success);
    got << files(folder, "ODD.DBF", "ODD.BXI");
    const QStringList want = {
        QStringLiteral("20d21a0d66175d4a 398d01b6c9fb2f7f"),
        QStringLiteral("7226820a6966c5bb 296926f6df197357"),
        QStringLiteral("7226820a6966c5bb 296926f6df197357"),
        QStringLiteral("19f774a8dd4cacdd 8a5339d47cd233d1"),
    };
    QCOMPARE(got, want);
  }

  // Each key a tag builds equals the plain conversion of the field's text:
  // the text read as a number (blanks, garbage: 0), for STR() rounded and
  // right-aligned or asterisks. Random texts of the characters numbers are
  // made of, and a table of the shapes that matter.
  void keysAgreeWithPlainConversion() {
    using xb::detail::KeyExpression;
    using xb::detail::NumericText;
    constexpr int Width = 20;
    const std::vector<xb::detail::FieldDef> fields = {{"A", 'N', Width, 0, 1}};
    KeyExpression number, str4, str1, str20;
    std::string error;
    QVERIFY(number.parse("A", fields, error));
    QVERIFY(str4.parse("STR(A,4)", fields, error));
    QVERIFY(str1.parse("STR(A,1)", fields, error));
    QVERIFY(str20.parse("STR(A,20)", fields, error));
    std::vector<std::string> texts = {"",
                                      "0",
                                      "-0",
                                      "000000007",
                                      "  -000000",
                                      "123456789",
                                      "-12345678",
                                      "9999",
                                      "10000",
                                      "-999 ",
                                      "-1000 ",
                                      "+12",
                                      "1.5",
                                      "2.5",
                                      "-2.5",
                                      "0.49",
                                      "-",
                                      "12a",
                                      "1e3",
                                      "inf",
                                      "nan",
                                      "--5",
                                      "+-5",
                                      ".5",
                                      "5.",
                                      "1 2",
                                      "++",
                                      "99999999.",
                                      "999999999999999",
                                      "-999999999999999",
                                      "1000000000000000",
                                      "9007199254740993",
                                      "12345678901234567890",
                                      "-1234567890123456789",
                                      "99999999999999999999"};
    for (std::string& text : texts) text = std::string(Width - text.size(), ' ') + text;
    std::mt19937 random(7);
    const char alphabet[] = " 0123456789-+.\0e";
    for (int i = 0; i < 20000; ++i) {
      std::string text(Width, ' ');
      for (std::size_t k = random() % (Width + 1); k < Width; ++k) text[k] = alphabet[random() % 16];
      texts.push_back(text);
    }
    // Whole numbers as fields hold them, some with a sign, leading zeros or trailing blanks and NULs.
    for (int i = 0; i < 20000; ++i) {
      std::string whole = random() % 3 == 0 ? "-" : "";
      const std::size_t digits = random() % 19;
      for (std::size_t k = 0; k < digits; ++k) whole += static_cast<char>('0' + random() % (k < 2 ? 2 : 10));
      const std::size_t tail = random() % 3;
      const std::size_t room = Width - std::min<std::size_t>(Width, whole.size() + tail);
      std::string text = std::string(room, random() % 4 == 0 ? '\0' : ' ') + whole + std::string(tail, '\0');
      texts.push_back(text.substr(0, Width));
    }
    for (const std::string& text : texts) {
      const std::string record = " " + text;
      const auto* bytes = reinterpret_cast<const unsigned char*>(record.data());
      const double value = NumericText::toDouble(text);
      const double key = number.numericKey(bytes);
      QVERIFY2(std::memcmp(&key, &value, sizeof key) == 0, text.c_str());
      QCOMPARE(str4.characterKey(bytes), NumericText::str(value, 4));
      QCOMPARE(str1.characterKey(bytes), NumericText::str(value, 1));
      QCOMPARE(str20.characterKey(bytes), NumericText::str(value, 20));
    }
  }
};

QTEST_GUILESS_MAIN(TestXbaseWritten)
#include "test_xbase_written.moc"
