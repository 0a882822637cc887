// SPDX-License-Identifier: GPL-3.0-or-later
// The item editor's pure parts: the drag's rules and its two-rectangle step
// against a whole redraw, the names it proposes and stores, and the item
// images it takes as they are or converts.
#include "core/ErrorReport.h"
#include "libmgr/ItemImage.h"
#include "libmgr/ItemNames.h"
#include "raster/ItemDrag.h"

#include <QBuffer>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// The same seed gives the same picture on each run, so a failing comparison can be repeated.
// Pixels are opaque black or opaque white and nothing else, which keeps the AND of two pictures
// black and white as well. bounded(100) yields 0 to 99, so a blackPercent of 30 blackens about
// three pixels in ten.
QImage randomPicture(QSize size, quint32 seed, int blackPercent) {
  QRandomGenerator random(seed);
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      image.setPixel(x, y, int(random.bounded(100)) < blackPercent ? 0xFF000000u : 0xFFFFFFFFu);
  return image;
}

// The template with the image ANDed at position, pixel by pixel.
QImage expectedLayer(const QImage& clean, const QImage& image, QPoint position) {
  // Starting from the clean template on each call keeps this result free of anything an earlier
  // drag step did to the layer under test.
  QImage out = clean.copy();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // Image pixels that land off the template are dropped. At position (-10, -5) the image's
      // pixel (10, 5) lands on (0, 0), and the columns and rows before it are skipped. Where both
      // lie, black wins and white lets the template through; the alpha byte stays 0xFF because
      // both pictures are opaque.
      const QPoint p = position + QPoint(x, y);
      if (out.rect().contains(p)) out.setPixel(p, out.pixel(p) & image.pixel(x, y));
    }
  return out;
}

// The bit count of a BMP sits at offset 28: 14 bytes of file header, then 14 bytes into the info
// header, low byte first. The bytes must reach at least to offset 29, as nothing here checks the
// length.
int bitsPerPixel(const QByteArray& bmp) { return qFromLittleEndian<quint16>(bmp.constData() + 28); }

// The format is passed by name, so what is written does not depend on the extension in the path.
bool writeImage(const QImage& image, const QString& path, const char* format) { return image.save(path, format); }

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table first, and the
// slot of the same name then runs once for each row.
class EditorHelpersTest : public QObject {
  Q_OBJECT

 private slots:
  void pressInsideOnly_data();
  void pressInsideOnly();
  void dragFollowsPointerFromPress();
  void dragStepMatchesWholeRedraw();
  void loadFilter_data();
  void loadFilter();
  void proposedName_data();
  void proposedName();
  void picName_data();
  void picName();
  void fittedAndNumberedNames_data();
  void fittedAndNumberedNames();
  void freeNames_data();
  void freeNames();
  void twoColourBitmapKept();
  void otherPicturesConverted_data();
  void otherPicturesConverted();
  void noPictureRefused();
};

// A 30 x 40 image at (10, 20) covers columns 10 to 39 and rows 20 to 59. A press starts a drag
// when it is strictly greater than the image's corner and strictly less than the corner plus the
// size, so column 10 is out, 11 and 39 are in, and 40 is out.
void EditorHelpersTest::pressInsideOnly_data() {
  QTest::addColumn<QPoint>("image");
  QTest::addColumn<QPoint>("press");
  QTest::addColumn<bool>("starts");
  const QPoint at(10, 20);  // 30 x 40
  QTest::addRow("left edge") << at << QPoint(10, 30) << false;
  QTest::addRow("just inside left") << at << QPoint(11, 30) << true;
  QTest::addRow("last column") << at << QPoint(39, 30) << true;
  QTest::addRow("x0 + w") << at << QPoint(40, 30) << false;
  QTest::addRow("top edge") << at << QPoint(20, 20) << false;
  QTest::addRow("just inside top") << at << QPoint(20, 21) << true;
  QTest::addRow("last row") << at << QPoint(20, 59) << true;
  QTest::addRow("y0 + h") << at << QPoint(20, 60) << false;
  QTest::addRow("left of it") << at << QPoint(2, 30) << false;
  // With its corner at (-25, -35) the image ends before column 5 and row 5, so the template's own
  // corner (0, 0) is well inside the image and does start a drag. The excluded edge belongs to the
  // image, not to the template.
  QTest::addRow("image off the top-left") << QPoint(-25, -35) << QPoint(0, 0) << true;
}

void EditorHelpersTest::pressInsideOnly() {
  QFETCH(QPoint, image);
  QFETCH(QPoint, press);
  QFETCH(bool, starts);
  // The size is fixed here because the rows above were worked out for 30 x 40.
  QCOMPARE(raster::itemdrag::pressStartsDrag(image, QSize(30, 40), press), starts);
}

void EditorHelpersTest::dragFollowsPointerFromPress() {
  // Where the image lands depends on the press and the pointer only, never on the path between.
  const QPoint image(50, 60), origin(70, 75);
  // The new place is the old place plus pointer minus press: 50 + 80 - 70 = 60 and 60 + 70 - 75 =
  // 55.
  QCOMPARE(raster::itemdrag::dragPosition(image, origin, QPoint(80, 70)), QPoint(60, 55));
  QCOMPARE(raster::itemdrag::dragPosition(image, origin, origin), image);
  // Nothing holds the image inside the template: 50 - 10 - 70 = -30 and 60 - 40 - 75 = -55 are
  // valid places.
  QCOMPARE(raster::itemdrag::dragPosition(image, origin, QPoint(-10, -40)), QPoint(-30, -55));
}

// Checks the cheap drag step against a redraw of the whole layer. The step is not given the clean
// template, so what it puts back at the old place has to come from the patch.
void EditorHelpersTest::dragStepMatchesWholeRedraw() {
  const QImage clean = randomPicture(QSize(97, 83), 7, 30);
  const QImage image = randomPicture(QSize(31, 23), 11, 20);
  // Layer, patch and from must agree before the first step: the image drawn at (0, 0), the clean
  // pixels from under it in the patch, and from at (0, 0). A patch taken elsewhere would be put
  // back in the wrong place.
  QImage layer = expectedLayer(clean, image, QPoint(0, 0));
  QImage patch(image.size(), QImage::Format_RGB32);
  raster::itemdrag::takePatch(patch, clean, QPoint(0, 0));

  // A walk through the inside, across every edge, wholly off and back.
  const QList<QPoint> walk = {{5, 4},    {6, 4},     {40, 30},  {80, 70}, {90, 80}, {120, 120}, {-10, -5},
                              {-31, 10}, {-40, -40}, {20, -22}, {66, 60}, {66, 61}, {0, 0},     {33, 33}};
  QPoint from(0, 0);
  // The stops include the borderline ones. At (-31, 10) the 31 pixel wide image is just off the
  // left side, at (20, -22) its last row alone is visible, and at (66, 60) it fits exactly into
  // the corner, as 66 + 31 = 97 and 60 + 23 = 83. The pair (66, 60), (66, 61) moves by one row, so
  // old and new place overlap.
  for (const QPoint& to : walk) {
    const QImage before = layer.copy();
    const auto changed = raster::itemdrag::dragStep(layer, patch, image, from, to);
    QCOMPARE(layer, expectedLayer(clean, image, to));
    // A caller repaints just the returned rectangles, so a pixel that changed outside both would
    // stay stale on the screen.
    for (int y = 0; y < layer.height(); ++y)
      for (int x = 0; x < layer.width(); ++x)
        if (!changed[0].contains(x, y) && !changed[1].contains(x, y) && layer.pixel(x, y) != before.pixel(x, y))
          QFAIL(qPrintable(QStringLiteral("(%1, %2) changed outside the two rectangles").arg(x).arg(y)));
    // The first rectangle is the place left, the second the place taken, both clipped to the
    // layer. At (80, 70) that leaves 17 x 13 pixels; at (120, 120) nothing is left and the
    // rectangle is empty.
    QCOMPARE(changed[0], QRect(from, image.size()).intersected(layer.rect()));
    QCOMPARE(changed[1], QRect(to, image.size()).intersected(layer.rect()));
    // The next step has to start where this one drew, because that is where the patch now belongs.
    from = to;
  }
}

void EditorHelpersTest::loadFilter_data() {
  QTest::addColumn<QString>("group");
  QTest::addColumn<QString>("filter");
  QTest::addRow("Eyes") << "Eyes"
                        << "Images (*.bmp);;Eyes (eyes*.bmp);;All Files (*.*)";
  // Group names can arrive padded with blanks. The padding must reach neither the label nor the
  // pattern, or the pattern would match no file.
  QTest::addRow("Noses, blank padded") << "Noses               "
                                       << "Images (*.bmp);;Noses (noses*.bmp);;All Files (*.*)";
}

void EditorHelpersTest::loadFilter() {
  QFETCH(QString, group);
  QFETCH(QString, filter);
  const QList<libmgr::FilterEntry> entries = libmgr::loadFilter(group);
  QCOMPARE(entries.size(), 3);
  // The middle entry is the group's own. Its pattern is the trimmed name in lower case, so Eyes
  // gives eyes*.bmp, while the label keeps its capital.
  QCOMPARE(entries[1].pattern, group.trimmed().toLower() + QStringLiteral("*.bmp"));
  QCOMPARE(libmgr::dialogFilter(entries), filter);
}

// The proposed name is the file name without extension and trailing digits, put in
// capital-then-lower case, followed by the item number. EAR12.BMP as item 3 loses the 12 and
// becomes Ear 3.
void EditorHelpersTest::proposedName_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("name");
  QTest::addRow("MOUTH.BMP as 0") << "MOUTH.BMP"
                                  << "0"
                                  << "Mouth 0";
  QTest::addRow("EAR12.BMP as 3") << "EAR12.BMP"
                                  << "3"
                                  << "Ear 3";
  QTest::addRow("EYES as 1") << "EYES"
                             << "1"
                             << "Eyes 1";
  // Blanks around the item number are trimmed, so the name has a single space and none at its end.
  QTest::addRow("EYES03.BMP as 4") << "EYES03.BMP"
                                   << " 4 "
                                   << "Eyes 4";
}

void EditorHelpersTest::proposedName() {
  QFETCH(QString, file);
  QFETCH(QString, item);
  QFETCH(QString, name);
  QCOMPARE(libmgr::proposedName(file, item), name);
}

// The name is cut at its first dot and .PIC is added in capitals whatever the case of the rest.
// A.B.BMP therefore becomes A.PIC, not A.B.PIC.
void EditorHelpersTest::picName_data() {
  QTest::addColumn<QString>("image");
  QTest::addColumn<QString>("pic");
  QTest::addRow("EYES03.BMP") << "EYES03.BMP"
                              << "EYES03.PIC";
  QTest::addRow("first dot") << "A.B.BMP"
                             << "A.PIC";
  QTest::addRow("no dot") << "EYES"
                          << "EYES.PIC";
  QTest::addRow("case kept") << "eyes.bmp"
                             << "eyes.PIC";
}

void EditorHelpersTest::picName() {
  QFETCH(QString, image);
  QFETCH(QString, pic);
  QCOMPARE(libmgr::picNameFor(image), pic);
}

void EditorHelpersTest::fittedAndNumberedNames_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("number");  // 0: only fitted
  QTest::addColumn<QString>("result");
  QTest::addRow("fits") << "EYES03.BMP" << 0 << "EYES03.BMP";
  // The limit is 12 characters. The four of .BMP are kept and the stem is cut to the eight that
  // remain.
  QTest::addRow("too long") << "my_tablet_drawing.BMP" << 0 << "my_table.BMP";
  QTest::addRow("backslash") << "a\\b.bmp" << 0 << "a_b.bmp";
  QTest::addRow("double dot") << "x..y.bmp" << 0 << "x.y.bmp";
  // A character the code page cannot hold becomes an underscore, as a backslash does.
  QTest::addRow("outside the code page") << QStringLiteral("\u773c.BMP") << 0 << "_.BMP";
  QTest::addRow("numbered") << "EYES03.BMP" << 1 << "EYES031.BMP";
  // EYES03 has room for one more digit, but BEARD039 already fills its eight places. The number
  // then replaces the end of the stem: BEARD03 plus 1, or BEARD0 plus 12 in the next row.
  QTest::addRow("8.3 stays 8.3") << "BEARD039.BMP" << 1 << "BEARD031.BMP";
  QTest::addRow("two digits") << "BEARD039.BMP" << 12 << "BEARD012.BMP";
  // The number goes before the first dot because picture names are cut there. A2.B.BMP leads to
  // A2.PIC, whereas a number after the B would leave the picture name at A.PIC and clash again.
  QTest::addRow("before the first dot") << "A.B.BMP" << 2 << "A2.B.BMP";
}

void EditorHelpersTest::fittedAndNumberedNames() {
  QFETCH(QString, name);
  QFETCH(int, number);
  QFETCH(QString, result);
  QCOMPARE(number == 0 ? libmgr::fitName(name, 12) : libmgr::numberedName(name, number, 12), result);
}

void EditorHelpersTest::freeNames_data() {
  QTest::addColumn<QString>("wanted");
  QTest::addColumn<bool>("writesImage");
  QTest::addColumn<QStringList>("images");  // other items' image names
  QTest::addColumn<QStringList>("pics");    // other items' picture names
  QTest::addColumn<QStringList>("onDisk");  // files in IMAGES and PICS
  QTest::addColumn<QString>("image");
  QTest::addColumn<QString>("pic");
  // The wanted name is on disk but belongs to no item, and chooseNames still gives it. A numbered
  // name is treated differently: EYES001.BMP on disk is passed over further down.
  QTest::addRow("free") << "EYES09.BMP" << true << QStringList{"EYES00.BMP"} << QStringList{"EYES00.PIC"}
                        << QStringList{"EYES09.BMP"} << "EYES09.BMP"
                        << "EYES09.PIC";
  QTest::addRow("image taken") << "EYES00.BMP" << true << QStringList{"EYES00.BMP"} << QStringList{"EYES00.PIC"}
                               << QStringList{} << "EYES001.BMP"
                               << "EYES001.PIC";
  QTest::addRow("taken in other case") << "eyes00.bmp" << true << QStringList{"EYES00.BMP"} << QStringList{"EYES00.PIC"}
                                       << QStringList{} << "eyes001.bmp"
                                       << "eyes001.PIC";
  // A.BMP itself is free, but its picture name A.PIC is not. Image and picture are numbered
  // together so that their stems stay the same.
  QTest::addRow("only the picture taken")
      << "A.BMP" << true << QStringList{"A.GIF"} << QStringList{"A.PIC"} << QStringList{} << "A1.BMP"
      << "A1.PIC";
  QTest::addRow("numbered name on disk") << "EYES00.BMP" << true << QStringList{"EYES00.BMP"}
                                         << QStringList{"EYES00.PIC"} << QStringList{"EYES001.BMP"} << "EYES002.BMP"
                                         << "EYES002.PIC";
  // When the image is not written, its name stays although another item has it, and the picture
  // alone gets a number.
  QTest::addRow("image used as it is") << "EYES00.BMP" << false << QStringList{"EYES00.BMP"}
                                       << QStringList{"EYES00.PIC"} << QStringList{} << "EYES00.BMP"
                                       << "EYES001.PIC";
  QTest::addRow("a template") << "DTIMAGE.BMP" << true << QStringList{"DTIMAGE.BMP"} << QStringList{}
                              << QStringList{"DTIMAGE.BMP"} << "DTIMAGE1.BMP"
                              << "DTIMAGE1.PIC";
}

void EditorHelpersTest::freeNames() {
  QFETCH(QString, wanted);
  QFETCH(bool, writesImage);
  QFETCH(QStringList, images);
  QFETCH(QStringList, pics);
  QFETCH(QStringList, onDisk);
  QFETCH(QString, image);
  QFETCH(QString, pic);
  libmgr::TakenNames taken;
  // The sets hold names in upper case, and the rows are converted to match. Names that differ in
  // case alone then count as the same, as the row with eyes00.bmp expects.
  for (const QString& name : images) taken.images.insert(name.toUpper());
  for (const QString& name : pics) taken.pics.insert(name.toUpper());
  // One list stands in for both folders, so a name in it counts as present in IMAGES and in PICS.
  // The lambda refers to onDisk, which has to outlive taken.
  auto exists = [&](const QString& name) { return onDisk.contains(name, Qt::CaseInsensitive); };
  taken.imageFileExists = exists;
  taken.picFileExists = exists;
  const libmgr::ItemNames names = libmgr::chooseNames(wanted, writesImage, taken, 12, 12);
  QCOMPARE(names.image, image);
  QCOMPARE(names.pic, pic);
}

void EditorHelpersTest::twoColourBitmapKept() {
  QTemporaryDir dir;
  QImage mono(21, 13, QImage::Format_MonoLSB);
  // Index 0 is black and index 1 is white, so fill(1) gives a white picture and setPixel with 0
  // draws on it.
  mono.setColorTable({0xFF000000u, 0xFFFFFFFFu});
  mono.fill(1);
  // The diagonal wraps at the bottom: column 13 is back in row 0. A width of 21 is no multiple of
  // 8, so the rows in the file end in unused bits that must not show up as pixels.
  for (int x = 0; x < 21; ++x) mono.setPixel(x, x % 13, 0);
  const QString path = dir.filePath(QStringLiteral("EYES07.BMP"));
  QVERIFY(writeImage(mono, path, "BMP"));
  const libmgr::LoadedImage loaded = libmgr::loadItemImage(path);
  // A file that is already in two colours is used as it is. The unset flag and the empty bytes say
  // that there is nothing new to store.
  QVERIFY(!loaded.converted);
  QVERIFY(loaded.bytes.isEmpty());
  QCOMPARE(loaded.image, mono.convertToFormat(QImage::Format_RGB32));
}

void EditorHelpersTest::otherPicturesConverted_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QByteArray>("format");
  QTest::addColumn<QString>("stored");
  QTest::addRow("24-bit bitmap") << "face.bmp" << QByteArray("BMP") << "face.bmp";
  // A bitmap keeps its name, while another format gets the extension .BMP, since what is stored is
  // a bitmap.
  QTest::addRow("PNG with transparency") << "tablet.png" << QByteArray("PNG") << "tablet.BMP";
}

void EditorHelpersTest::otherPicturesConverted() {
  QFETCH(QString, file);
  QFETCH(QByteArray, format);
  QFETCH(QString, stored);
  QTemporaryDir dir;
  // Columns of grey 0..255; the PNG also has a transparent stripe of black, which shows white.
  QImage picture(256, 8, QImage::Format_ARGB32);
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 8; ++y) picture.setPixel(x, y, qRgba(x, x, x, 255));
  const bool alpha = format == "PNG";
  if (alpha)
    for (int x = 0; x < 256; ++x) picture.setPixel(x, 7, qRgba(0, 0, 0, 0));
  const QString path = dir.filePath(file);
  // Converting to RGB32 first takes the alpha channel out, so the BMP row is tested without any
  // transparency.
  QVERIFY(writeImage(alpha ? picture : picture.convertToFormat(QImage::Format_RGB32), path, format));

  const libmgr::LoadedImage loaded = libmgr::loadItemImage(path);
  QVERIFY(loaded.converted);
  QCOMPARE(libmgr::bitmapName(file), stored);
  for (int x = 0; x < 256; ++x) {
    // The cut lies at half brightness with no dithering: grey 127 becomes black and grey 128
    // white.
    QCOMPARE(loaded.image.pixel(x, 0), x < 128 ? 0xFF000000u : 0xFFFFFFFFu);
    // In the PNG row 7 is black with alpha 0 and has to come out white all along. In the bitmap
    // row 7 is like any other row and follows the same cut.
    QCOMPARE(loaded.image.pixel(x, 7), alpha || x >= 128 ? 0xFFFFFFFFu : 0xFF000000u);
  }
  // What is stored is a two-colour bitmap of the same pixels.
  QCOMPARE(loaded.bytes.left(2), QByteArray("BM"));
  QCOMPARE(bitsPerPixel(loaded.bytes), 1);
  QImage reread;
  // Reading the stored bytes back proves that file and preview hold the same pixels, so what the
  // user sees is what is saved.
  QVERIFY(reread.loadFromData(loaded.bytes, "BMP"));
  QCOMPARE(reread.convertToFormat(QImage::Format_RGB32), loaded.image);
}

void EditorHelpersTest::noPictureRefused() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("NOTES.BMP"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("these are not pixels\n");
  file.close();
  try {
    libmgr::loadItemImage(path);
    // Reaching this line means no error was thrown. QFAIL records the failure and leaves the test.
    QFAIL("a text file was taken as a picture");
  } catch (const BsxError& e) {
    QCOMPARE(e.code(), 481);
  }

  // A two-colour bitmap cut short: Qt reads it, the editor must not.
  QImage mono(64, 64, QImage::Format_MonoLSB);
  mono.setColorTable({0xFF000000u, 0xFFFFFFFFu});
  mono.fill(1);
  const QString whole = dir.filePath(QStringLiteral("EYES08.BMP"));
  QVERIFY(writeImage(mono, whole, "BMP"));
  QFile cut(whole);
  QVERIFY(cut.open(QIODevice::ReadWrite));
  // A row of 64 pixels at one bit takes 8 bytes, so losing 40 bytes removes five whole rows. The
  // headers stay intact and still promise 64 rows.
  QVERIFY(cut.resize(cut.size() - 40));
  cut.close();
  try {
    libmgr::loadItemImage(whole);
    QFAIL("a bitmap cut short was taken as a whole picture");
  } catch (const BsxError& e) {
    QCOMPARE(e.code(), 481);
  }
}

QTEST_MAIN(EditorHelpersTest)
#include "test_editor_helpers.moc"
