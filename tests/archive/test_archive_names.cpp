// SPDX-License-Identifier: GPL-3.0-or-later
// The rules on entry names and on the archive's entry list.
#include "EntryCheck.h"

#include <QTest>

using bsxarc::EntryInfo;
using bsxarc::EntryKind;

// Checks from tables of cases how an entry name is accepted and normalised, which name is the
// marker, whether a whole entry list is acceptable, and where an entry lands. Each _data slot
// fills a table, and Qt Test runs the slot of the matching name once per row. QFETCH finds a
// column by name and type, so both must agree with addColumn. Refusals are marked in the data, by
// an empty expected name or an index of -1. The metatype declaration lets a vector of entries be a
// column.
Q_DECLARE_METATYPE(std::vector<bsxarc::EntryInfo>)

class TestArchiveNames : public QObject {
  Q_OBJECT

 private slots:
  void names_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QByteArray>("expected");  // empty: refused

    QTest::newRow("plain file") << QByteArray("GROUPHDR.DBF") << false << QByteArray("GROUPHDR.DBF");
    QTest::newRow("nested file") << QByteArray("PICS/BEARD39.PIC") << false << QByteArray("PICS/BEARD39.PIC");
    // A folder may carry one trailing slash, which is dropped, so both spellings of IMAGES give
    // the same name.
    QTest::newRow("folder with slash") << QByteArray("IMAGES/") << true << QByteArray("IMAGES");
    QTest::newRow("folder without slash") << QByteArray("IMAGES") << true << QByteArray("IMAGES");
    // Dots are refused only when "." or ".." is a whole component; "a..b" and "..c" are ordinary
    // names.
    QTest::newRow("dots inside a name") << QByteArray("a..b/..c") << false << QByteArray("a..b/..c");
    QTest::newRow("hidden name") << QByteArray(".x") << false << QByteArray(".x");
    QTest::newRow("file with slash") << QByteArray("PICS/") << false << QByteArray();
    // Only one slash may go; the second leaves an empty component, as in "a//b".
    QTest::newRow("folder with two slashes") << QByteArray("IMAGES//") << true << QByteArray();
    QTest::newRow("empty") << QByteArray("") << false << QByteArray();
    QTest::newRow("root folder") << QByteArray("/") << true << QByteArray();
    QTest::newRow("absolute") << QByteArray("/abs/evil") << false << QByteArray();
    QTest::newRow("parent") << QByteArray("../evil") << false << QByteArray();
    QTest::newRow("parent inside") << QByteArray("a/../../evil") << false << QByteArray();
    // This would still resolve to the root itself, yet it is refused: a ".." component is not
    // resolved, wherever it stands.
    QTest::newRow("parent at end") << QByteArray("a/..") << true << QByteArray();
    QTest::newRow("dot") << QByteArray("./evil") << false << QByteArray();
    QTest::newRow("lone dot folder") << QByteArray(".") << true << QByteArray();
    QTest::newRow("empty component") << QByteArray("a//b") << false << QByteArray();
    // On Unix a backslash is an ordinary character in a file name, but this name must be refused
    // all the same.
    QTest::newRow("backslash parent") << QByteArray("..\\evil") << false << QByteArray();
    QTest::newRow("control character") << QByteArray("a\nb") << false << QByteArray();
    QTest::newRow("delete character") << QByteArray("a\x7f") << false << QByteArray();
    // 255 bytes is the usual limit for one component on Linux file systems, so this row and the
    // next sit on both sides of it.
    QTest::newRow("component of 255") << QByteArray(255, 'x') << false << QByteArray(255, 'x');
    QTest::newRow("component of 256") << QByteArray(256, 'x') << false << QByteArray();
  }
  void names() {
    QFETCH(QByteArray, raw);
    QFETCH(bool, folder);
    QFETCH(QByteArray, expected);
    std::string normalised, why;
    const bool ok =
        bsxarc::checkEntryName(std::string_view(raw.constData(), size_t(raw.size())), folder, &normalised, &why);
    // An empty expected name means refusal, and a refusal must also give a reason in why.
    QCOMPARE(ok, !expected.isEmpty());
    if (ok)
      QCOMPARE(QByteArray::fromStdString(normalised), expected);
    else
      QVERIFY(!why.empty());
  }

  // The match ignores case but covers the whole path: the folder must be PICS and nothing may
  // follow the extension.
  void marker_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("marker");
    QTest::newRow("upper") << "PICS/BEARD39.PIC" << true;
    QTest::newRow("lower") << "pics/beard39.pic" << true;
    QTest::newRow("mixed") << "Pics/Beard39.Pic" << true;
    QTest::newRow("other folder") << "IMAGES/BEARD39.PIC" << false;
    QTest::newRow("top level") << "BEARD39.PIC" << false;
    QTest::newRow("other beard") << "PICS/BEARD38.PIC" << false;
    QTest::newRow("longer") << "PICS/BEARD39.PICX" << false;
  }
  void marker() {
    QFETCH(QString, name);
    QFETCH(bool, marker);
    QCOMPARE(bsxarc::isMarker(name.toStdString()), marker);
  }

  void lists_data() {
    QTest::addColumn<std::vector<EntryInfo>>("entries");
    QTest::addColumn<bool>("flatten");
    QTest::addColumn<int>("markerIndex");  // -1: refused

    // Short makers for the rows below: f gives a file of size 1, d a folder of size 0.
    auto f = [](const char* n) { return EntryInfo{n, EntryKind::File, 1}; };
    auto d = [](const char* n) { return EntryInfo{n, EntryKind::Folder, 0}; };
    const EntryInfo m = f("PICS/BEARD39.PIC");

    // The index counts folder entries too: IMAGES 0, IMAGES/A.BMP 1, PICS 2, marker 3.
    QTest::newRow("library") << std::vector{d("IMAGES"), f("IMAGES/A.BMP"), d("PICS"), m, f("PICS/Z.PIC")} << false
                             << 3;
    // PICS has no entry of its own here; a file's parent folder need not be listed.
    QTest::newRow("folders implied") << std::vector{f("A.DBF"), m} << false << 1;
    // A repeated folder is harmless, unlike a repeated file, and still takes up an index.
    QTest::newRow("folder twice") << std::vector{d("PICS"), d("PICS"), m} << false << 2;
    QTest::newRow("no marker") << std::vector{f("A.DBF"), f("PICS/Z.PIC")} << false << -1;
    QTest::newRow("marker as folder") << std::vector{d("PICS/BEARD39.PIC"), f("A.DBF")} << false << -1;
    QTest::newRow("special file") << std::vector{m, EntryInfo{"FIFO", EntryKind::Other, 0}} << false << -1;
    QTest::newRow("file twice") << std::vector{f("A.DBF"), f("A.DBF"), m} << false << -1;
    // Names that differ only in case count as the same file, so A.DBF and a.dbf clash.
    QTest::newRow("file twice, other case") << std::vector{f("A.DBF"), f("a.dbf"), m} << false << -1;
    QTest::newRow("marker twice, other case") << std::vector{m, f("pics/beard39.pic")} << false << -1;
    // The marker needs PICS as a folder, so a file of that name cannot stand beside it.
    QTest::newRow("file where a folder goes") << std::vector{f("PICS"), m} << false << -1;
    QTest::newRow("file where a folder goes, other case") << std::vector{f("pics"), m} << false << -1;
    QTest::newRow("folder where a file goes") << std::vector{d("A.DBF"), f("A.DBF"), m} << false << -1;
    // The index refers to the list as given: PICS is dropped when flattening but still counts,
    // which puts the marker at 2.
    QTest::newRow("flattened") << std::vector{d("PICS"), f("IMAGES/A.BMP"), m} << true << 2;
    // Both files would land at A.PIC once their folders are gone.
    QTest::newRow("flattened clash") << std::vector{f("IMAGES/A.PIC"), f("PICS/A.PIC"), m} << true << -1;
    QTest::newRow("flattened marker clash") << std::vector{f("BEARD39.PIC"), m} << true << -1;
    // The same list as the row above passes when folders are kept, since the two paths then
    // differ.
    QTest::newRow("flattened, no clash without") << std::vector{f("BEARD39.PIC"), m} << false << 1;
  }
  void lists() {
    QFETCH(std::vector<EntryInfo>, entries);
    QFETCH(bool, flatten);
    QFETCH(int, markerIndex);
    // No row expects 999, so an accepted list whose index was never written fails the comparison.
    std::size_t index = 999;
    std::string error;
    const bool ok = bsxarc::checkEntryList(entries, flatten, &index, &error);
    QCOMPARE(ok, markerIndex >= 0);
    if (ok)
      QCOMPARE(int(index), markerIndex);
    else
      QVERIFY(!error.empty());
  }

  void destinations_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("flatten");
    QTest::addColumn<QString>("destination");
    QTest::newRow("kept") << "PICS/A.PIC" << false << false << "PICS/A.PIC";
    QTest::newRow("flattened") << "PICS/A.PIC" << false << true << "A.PIC";
    QTest::newRow("deep flattened") << "A/B/C.PIC" << false << true << "C.PIC";
    QTest::newRow("top flattened") << "A.DBF" << false << true << "A.DBF";
    QTest::newRow("folder kept") << "PICS" << true << false << "PICS";
    // Flattening leaves no place for folders, which shows as an empty destination.
    QTest::newRow("folder dropped") << "PICS" << true << true << "";
  }
  void destinations() {
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(bool, flatten);
    QFETCH(QString, destination);
    // The size plays no part in these rows, so it is 0 even for files.
    EntryInfo e{name.toStdString(), folder ? EntryKind::Folder : EntryKind::File, 0};
    QCOMPARE(QString::fromStdString(bsxarc::destinationOf(e, flatten)), destination);
  }
};

QTEST_GUILESS_MAIN(TestArchiveNames)
#include "test_archive_names.moc"
