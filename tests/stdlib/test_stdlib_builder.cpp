// SPDX-License-Identifier: GPL-3.0-or-later
// The library builder on a small source folder of its own: what it writes,
// which faulty sources it refuses, and that a failed build leaves the old
// library in place.
#include "ItemRaster.h"
#include "LibraryBuilder.h"
#include "LibraryReader.h"
#include "LibrarySources.h"

#include "core/ErrorReport.h"
#include "raster/ItemScaling.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The test data root comes from the environment variable BSX_TEST_DATA. If it is unset the path
// collapses to "/lib", and the tests then fail at loading or copying.
QString sourceDir() { return qEnvironmentVariable("BSX_TEST_DATA") + "/lib"; }

// Copies the files below `from`, keeping their relative paths, so that a test can damage its own
// copy and leave the shared source folder alone. Empty folders are not carried over. QFile::copy
// does not overwrite, so a target file that already exists makes the result false.
bool copyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = to + "/" + QDir(from).relativeFilePath(file);
    // QFile::copy does not create folders, so the parent is made first; mkpath also succeeds when
    // the folder is already there.
    if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target)) return false;
  }
  return true;
}

// Replaces each occurrence of `from`, case-sensitively, and rewrites the file in place. The file
// is opened without text mode, so line endings stay as they are and a pattern ending in "\n"
// matches only at the end of a line.
bool replaceIn(const QString& path, const QString& from, const QString& to) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QString text = QString::fromUtf8(file.readAll());
  file.close();
  // Text that is not found counts as failure. Without this, a row whose pattern no longer matches
  // the source would go on to test an undamaged copy.
  if (!text.contains(from)) return false;
  text.replace(from, to);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(text.toUtf8()) >= 0;
}

// An image without pixels also passes, so the caller compares the size first.
bool onlyBlackAndWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // QImage::pixel returns opaque pixels with alpha 0xFF; the mask leaves only red, green and
      // blue to compare.
      const QRgb p = image.pixel(x, y) & 0xFFFFFF;
      if (p != 0 && p != 0xFFFFFF) return false;
    }
  return true;
}

}  // namespace

// Each test works in a temporary folder of its own or only reads the source folder, so the tests
// do not depend on their order.
class TestStdlibBuilder : public QObject {
  Q_OBJECT

 private slots:
  void buildsLibrary();
  void shortGroupsOnlyWarnUnlessStrict();
  void refusesFaultySources_data();
  void refusesFaultySources();
  void failedBuildKeepsOldLibrary();
  void rebuildLeavesNoStaleFiles();
};

// Loads the small source folder, builds it, and then judges the result only from what is on disk:
// the two templates, the tables as LibraryReader returns them, and each item's image and picture.
void TestStdlibBuilder::buildsLibrary() {
  QTemporaryDir temp;
  const QString out = temp.filePath("BSXLIB");
  const LibrarySources sources = LibrarySources::load(sourceDir());
  QVERIFY2(sources.ok(), qPrintable(sources.errors().join('\n')));
  QStringList errors;
  QVERIFY2(LibraryBuilder::build(sources, out, &errors), qPrintable(errors.join('\n')));
  // After a successful build no sibling folder BSXLIB.new may remain.
  QVERIFY(!QFileInfo::exists(out + ".new"));

  for (const char* name : {"RTIMAGE.BMP", "DTIMAGE.BMP"}) {
    const QString path = out + "/IMAGES/" + name;
    QCOMPARE(ItemRaster::bmpBitDepth(path), 1);
    const QImage image(path);
    QCOMPARE(image.size(), QSize(405, 388));
    // The head outline's left edge at (84, 200) is drawn, its middle is not.
    QVERIFY(raster::scaling::isBlack(image.pixel(84, 200)));
    // Column 202 is the middle of the 405 columns 0 to 404.
    QVERIFY(!raster::scaling::isBlack(image.pixel(202, 200)));
  }

  const LibraryContents contents = LibraryReader::read(out);
  QCOMPARE(contents.groups.size(), 7);
  const QStringList names{"Hair", "Eyes", "Noses", "Mouths", "Ears", "Eyebrows", "Beards"};
  for (int g = 0; g < 7; ++g) {
    QCOMPARE(contents.groups[g].number, g);
    QCOMPARE(contents.groups[g].name, names[g]);
  }
  // QCOMPARE wants both sides to have the same type, hence the long literals here and the explicit
  // QString around the names below.
  QCOMPARE(contents.ctlRecords, 1L);
  QCOMPARE(contents.rtImage, QString("RTIMAGE.BMP"));
  QCOMPARE(contents.dtImage, QString("DTIMAGE.BMP"));
  QCOMPARE(contents.errorLogRecords, 0L);

  // Hair has two items and Beards one, so with items ordered by group, index 1 is the second hair
  // item and index 7, the last, is the only beard.
  QCOMPARE(contents.items.size(), 8);
  const LibraryItem& band = contents.items[1];
  QCOMPARE(band.group, 0);
  QCOMPARE(band.item, 1);
  QCOMPARE(QRect(band.x, band.y, band.w, band.h), QRect(142, 60, 120, 40));
  QCOMPARE(band.imageName, QString("HAIR01.BMP"));
  QCOMPARE(band.picName, QString("HAIR01.PIC"));
  QCOMPARE(band.description, QString("Band"));
  QCOMPARE(contents.items[7].imageName, QString("BEARD00.BMP"));
  QCOMPARE(contents.items[7].group, 6);

  for (const SourceGroup& group : sources.groups()) {
    for (const SourceItem& item : group.items) {
      const QString imagePath = out + "/IMAGES/" + item.imageName();
      const QString picPath = out + "/PICS/" + item.picName();
      QCOMPARE(ItemRaster::bmpBitDepth(imagePath), 1);
      QCOMPARE(ItemRaster::bmpBitDepth(picPath), 1);
      const QImage image(imagePath);
      // The format is named because the suffix .PIC does not say that the content is a BMP.
      const QImage pic(picPath, "BMP");
      QCOMPARE(image.size(), QSize(item.width, item.height));
      QCOMPARE(pic.size(), QSize(67, 67));
      // One bit per pixel only limits the picture to two palette entries; this checks that those
      // in use are really black and white.
      QVERIFY(onlyBlackAndWhite(pic));
      // The expected picture is scaled from the image just read back from the library, not from
      // the drawing, so the stored image and the stored picture must agree with each other.
      const QImage expected = raster::scaling::scaleItem(image, item.squeeze, item.enhance).sample;
      // QImage's comparison treats different formats as unequal, so the 1-bit picture is first
      // converted to the RGB32 of the sample.
      QCOMPARE(pic.convertToFormat(QImage::Format_RGB32), expected);
    }
  }
  // A stroke of the band (4 wide at x = 4) is black, the band's inside white.
  const QImage band01(out + "/IMAGES/HAIR01.BMP");
  QVERIFY(raster::scaling::isBlack(band01.pixel(4, 20)));
  // (60, 20) is the centre of the 120 x 40 image.
  QVERIFY(!raster::scaling::isBlack(band01.pixel(60, 20)));
}

// The same folder is loaded twice. By default a group with too few items gives a warning and ok()
// stays true; with the second argument true the shortage becomes an error. The eight items leave
// all seven groups short, which matches the seven errors expected.
void TestStdlibBuilder::shortGroupsOnlyWarnUnlessStrict() {
  const LibrarySources relaxed = LibrarySources::load(sourceDir());
  QVERIFY(relaxed.ok());
  QVERIFY(relaxed.warnings().join('\n').contains("group 0 (Hair) has 2 items, at least 20 needed"));
  QVERIFY(relaxed.warnings().join('\n').contains("group 6 (Beards) has 1 items, at least 40 needed"));

  const LibrarySources strict = LibrarySources::load(sourceDir(), true);
  QVERIFY(!strict.ok());
  QCOMPARE(strict.errors().size(), 7);
}

// Each row describes one edit to a fresh copy of the sources and a fragment of the error it must
// cause. `file` is relative to the source root. The patterns depend on the exact text of the test
// data, so a change there may need a change here.
void TestStdlibBuilder::refusesFaultySources_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("from");  // empty: the file is deleted
  QTest::addColumn<QString>("to");
  QTest::addColumn<QString>("message");
  // Renumbering the second hair item from 01 to 02 leaves 00 followed by 02.
  QTest::newRow("gap in the numbering") << "hair/items.txt"
                                        << "01|142"
                                        << "02|142"
                                        << "out of sequence: expected 01";
  QTest::newRow("missing drawing") << "hair/HAIR01.svg"
                                   << ""
                                   << ""
                                   << "HAIR01.svg is missing";
  QTest::newRow("fractional width") << "hair/HAIR01.svg"
                                    << "width=\"120\""
                                    << "width=\"120.5\""
                                    << "whole pixels";
  // A missing height must give the same complaint as a fractional width.
  QTest::newRow("no height") << "hair/HAIR01.svg"
                             << "height=\"40\""
                             << ""
                             << "whole pixels";
  // The pattern matches the opening tag only, since the closing tag has a slash after its bracket.
  // The file is left with bare text where its root element should start.
  QTest::newRow("not XML") << "noses/NOSE00.svg"
                           << "<svg"
                           << "svg"
                           << "not XML";
  QTest::newRow("unknown scale") << "noses/items.txt"
                                 << "normal"
                                 << "sideways"
                                 << "scale \"sideways\"";
  // 18.2 must be refused, not rounded or cut to 18.
  QTest::newRow("X not a number") << "noses/items.txt"
                                  << "|182|"
                                  << "|18.2|"
                                  << "whole numbers";
  // HAIRSTYLE has nine letters, so it breaks the limit of eight even before the two digits of the
  // item number are added.
  QTest::newRow("stem too long for 8.3") << "groups.txt"
                                         << "|HAIR|"
                                         << "|HAIRSTYLE|"
                                         << "stem \"HAIRSTYLE\"";
  // The newline ties the pattern to the last field of the line, and the lower case keeps it off
  // the stem HAIR.
  QTest::newRow("folder outside the art") << "groups.txt"
                                          << "|hair\n"
                                          << "|../hair\n"
                                          << "plain lower-case name";
  // The pattern includes the newline, so the whole line goes and no blank line is left behind.
  QTest::newRow("six groups") << "groups.txt"
                              << "6|Beards|BEARD|beards\n"
                              << ""
                              << "6 groups listed, 7 needed";
  QTest::newRow("groups out of order") << "groups.txt"
                                       << "1|Eyes"
                                       << "2|Eyes"
                                       << "group number must be 1";
  // Rows of a 50 pixel high image run from 0 to 49, so y = 50 is the first value outside, while x
  // = 20 stays valid.
  QTest::newRow("point outside the image") << "noses/items.txt"
                                           << "20,35"
                                           << "20,50"
                                           << "outside the 40 x 50 image";
  // 41 letters are one more than the limit.
  QTest::newRow("description too long") << "noses/items.txt"
                                        << "Pointy nose" << QString(41, 'n') << "longer than 40";
  QTest::newRow("description outside Windows-1252")
      << "noses/items.txt"
      << "Pointy nose" << QString::fromUtf8("Nose \u4e00") << "outside Windows-1252";
  QTest::newRow("template of another size") << "template/RTIMAGE.svg"
                                            << "width=\"405\""
                                            << "width=\"400\""
                                            << "is 400 x 388";
  QTest::newRow("design-time template missing") << "template/DTIMAGE.svg"
                                                << ""
                                                << ""
                                                << "DTIMAGE.svg: is missing";
  // Image names are the stem plus the item number, so two groups with the stem HAIR would both
  // claim HAIR00.BMP.
  QTest::newRow("stem used twice") << "groups.txt"
                                   << "|EYES|"
                                   << "|HAIR|"
                                   << "stem HAIR is used twice";
}

// Damages a copy of the sources as the row says, then checks two stages: loading must report the
// fault, and the builder must refuse the same sources without creating the output folder.
void TestStdlibBuilder::refusesFaultySources() {
  QFETCH(QString, file);
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(QString, message);
  QTemporaryDir temp;
  const QString art = temp.filePath("art");
  QVERIFY(copyTree(sourceDir(), art));
  // An empty `from` stands for deleting the file, because replaceIn needs some text to look for.
  if (from.isEmpty())
    QVERIFY(QFile::remove(art + "/" + file));
  else
    QVERIFY(replaceIn(art + "/" + file, from, to));

  const LibrarySources sources = LibrarySources::load(art);
  QVERIFY(!sources.ok());
  // Only one fragment has to appear in the joined errors, since a single edit may cause further
  // messages.
  QVERIFY2(sources.errors().join('\n').contains(message), qPrintable(sources.errors().join('\n')));
  QStringList errors;
  QVERIFY(!LibraryBuilder::build(sources, temp.filePath("BSXLIB"), &errors));
  QVERIFY(!QFileInfo::exists(temp.filePath("BSXLIB")));
}

// Builds a good library, breaks one drawing in the copied art and builds again to the same place.
// The second build must fail and the first library must still be complete and readable.
void TestStdlibBuilder::failedBuildKeepsOldLibrary() {
  QTemporaryDir temp;
  const QString art = temp.filePath("art");
  const QString out = temp.filePath("BSXLIB");
  QVERIFY(copyTree(sourceDir(), art));
  QStringList errors;
  QVERIFY(LibraryBuilder::build(LibrarySources::load(art), out, &errors));

  // A drawing with nothing black passes the checks of the sources but not the build.
  QVERIFY(replaceIn(art + "/noses/NOSE00.svg", "stroke=\"black\"", "stroke=\"white\""));
  const LibrarySources broken = LibrarySources::load(art);
  // The sources have to load without errors here; otherwise the build would be refused up front,
  // which refusesFaultySources already covers.
  QVERIFY(broken.ok());
  QVERIFY(!LibraryBuilder::build(broken, out, &errors));
  QVERIFY(errors.join('\n').contains("NOSE00.svg: draws nothing black"));
  QVERIFY(!QFileInfo::exists(out + ".new"));
  QVERIFY(QFileInfo::exists(out + "/IMAGES/NOSE00.BMP"));
  QCOMPARE(LibraryReader::read(out).items.size(), 8);
}

// Plants a file that no source item accounts for and builds again over the same folder. Its
// disappearance shows that the old contents are replaced as a whole, not merely overwritten name
// by name.
void TestStdlibBuilder::rebuildLeavesNoStaleFiles() {
  QTemporaryDir temp;
  const QString out = temp.filePath("BSXLIB");
  QStringList errors;
  QVERIFY(LibraryBuilder::build(LibrarySources::load(sourceDir()), out, &errors));
  QFile stale(out + "/IMAGES/HAIR99.BMP");
  QVERIFY(stale.open(QIODevice::WriteOnly));
  // Closed before the rebuild, because on Windows an open file can block the removal or renaming
  // of its folder.
  stale.close();
  QVERIFY(LibraryBuilder::build(LibrarySources::load(sourceDir()), out, &errors));
  QVERIFY(!QFileInfo::exists(out + "/IMAGES/HAIR99.BMP"));
  QVERIFY(!QFileInfo::exists(out + ".old"));
}

QTEST_MAIN(TestStdlibBuilder)
#include "test_stdlib_builder.moc"
