// SPDX-License-Identifier: GPL-3.0-or-later
// The program's check that a data file is its own.
#include "FileBytes.h"
#include "present/ArtworkCheck.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString dataFile(const QString& name) { return QStringLiteral(BSXDATA_DIR "/") + name; }

const QStringList kNames = {"TOON0.BMP",   "BUMBLE0.BMP", "SNOOT0.BMP",  "SWHEAD0.BMP", "LOGO.BMP",   "PAINT.BMP",
                            "POINTER.PNG", "BSX.PNG",     "qxtune1.mid", "qxtune2.mid", "qxtune4.mid"};

}  // namespace

class TestBsxdataCheck : public QObject {
  Q_OBJECT

 private slots:
  void tableListsTheDataFolder();
  void acceptsBuiltFile_data();
  void acceptsBuiltFile();
  void nameMatchIgnoresCase();
  void refusesChanges_data();
  void refusesChanges();
  void refusesUnknownAndMissing_data();
  void refusesUnknownAndMissing();
};

void TestBsxdataCheck::tableListsTheDataFolder() {
  QSet<QString> inTable;
  for (const ArtworkDigest& d : artworkDigests()) {
    QCOMPARE(qstrlen(d.sha256), size_t(64));
    inTable.insert(QString::fromLatin1(d.name));
  }
  const QStringList onDisk = QDir(QStringLiteral(BSXDATA_DIR)).entryList(QDir::Files);
  QCOMPARE(inTable, QSet<QString>(onDisk.begin(), onDisk.end()));
  for (const QString& name : kNames) QVERIFY2(inTable.contains(name), qPrintable(name));
}

void TestBsxdataCheck::acceptsBuiltFile_data() {
  QTest::addColumn<QString>("name");
  for (const QString& name : kNames) QTest::newRow(qPrintable(name)) << name;
}

void TestBsxdataCheck::acceptsBuiltFile() {
  QFETCH(QString, name);
  QVERIFY(artworkIsOurs(dataFile(name)));
  QVERIFY(artworkBytesAreOurs(name, fileBytes(dataFile(name))));
}

void TestBsxdataCheck::nameMatchIgnoresCase() {
  // The splash screen asks for "BSXDATA\" and "bsxdata\" names alike.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  for (const QString& name : kNames) {
    const QByteArray bytes = fileBytes(dataFile(name));
    for (const QString& variant : {name.toLower(), name.toUpper()}) {
      const QString path = dir.filePath(variant);
      QVERIFY(writeFileBytes(path, bytes));
      QVERIFY2(artworkIsOurs(path), qPrintable(variant));
      QFile::remove(path);
    }
  }
}

void TestBsxdataCheck::refusesChanges_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("change");
  for (const QString& name : {QStringLiteral("TOON0.BMP"), QStringLiteral("SWHEAD0.BMP"), QStringLiteral("qxtune4.mid"),
                              QStringLiteral("POINTER.PNG")}) {
    for (const char* change : {"first byte", "middle byte", "last byte", "cut short", "one byte more", "empty"})
      QTest::newRow(qPrintable(name + QLatin1Char(' ') + QLatin1String(change))) << name << QString::fromLatin1(change);
  }
}

void TestBsxdataCheck::refusesChanges() {
  QFETCH(QString, name);
  QFETCH(QString, change);
  QByteArray bytes = fileBytes(dataFile(name));
  QVERIFY(!bytes.isEmpty());
  if (change == QLatin1String("first byte")) bytes[0] = char(bytes[0] ^ 1);
  if (change == QLatin1String("middle byte")) bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x80);
  if (change == QLatin1String("last byte")) bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] + 1);
  if (change == QLatin1String("cut short")) bytes.chop(1);
  if (change == QLatin1String("one byte more")) bytes.append('\0');
  if (change == QLatin1String("empty")) bytes.clear();
  QTemporaryDir dir;
  const QString path = dir.filePath(name);
  QVERIFY(writeFileBytes(path, bytes));
  QVERIFY(!artworkIsOurs(path));
  QVERIFY(!artworkBytesAreOurs(name, bytes));
}

void TestBsxdataCheck::refusesUnknownAndMissing_data() {
  QTest::addColumn<QString>("copyAs");  // a built file copied under this name; empty: no file
  QTest::addColumn<QString>("path");
  QTest::newRow("unknown name") << "OTHER.BMP"
                                << "OTHER.BMP";
  QTest::newRow("name with a suffix") << "TOON0.BMP.bak"
                                      << "TOON0.BMP.bak";
  QTest::newRow("another file's name") << "SNOOT0.BMP"
                                       << "SNOOT0.BMP";
  QTest::newRow("missing file") << ""
                                << "TOON0.BMP";
  QTest::newRow("a folder by that name") << ""
                                         << "dir/TOON0.BMP";
}

void TestBsxdataCheck::refusesUnknownAndMissing() {
  QFETCH(QString, copyAs);
  QFETCH(QString, path);
  QTemporaryDir dir;
  // The copies hold TOON0.BMP's bytes; for "SNOOT0.BMP" that is the wrong picture.
  if (!copyAs.isEmpty())
    QVERIFY(writeFileBytes(dir.filePath(copyAs), fileBytes(dataFile(QStringLiteral("TOON0.BMP")))));
  if (path.startsWith(QLatin1String("dir/"))) QVERIFY(QDir(dir.path()).mkpath(path));
  QVERIFY(!artworkIsOurs(dir.filePath(path)));
  QVERIFY(artworkDigest(QStringLiteral("OTHER.BMP")).isEmpty());
}

QTEST_GUILESS_MAIN(TestBsxdataCheck)
#include "test_bsxdata_check.moc"
