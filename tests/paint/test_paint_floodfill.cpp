// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReferencePictures.h"

#include "raster/FloodFill.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Paints small pictures with raster::floodFillSurface and with a separate reference fill, and
// requires the two results to match pixel for pixel. The pictures are built in code from white and
// black, so a failing row can be repeated without any file. The routine's return value is checked
// as well: it must equal the number of pixels that changed. Two further tests cover calls that
// must leave the picture alone and one very long winding region.
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Red = 0xFFFF0000;

QImage referenceFill(const QImage& image, QPoint start, QRgb surface, QRgb fill) {
  return reference::fill(image, start, surface, fill);
}

QImage blank(int w, int h, QRgb colour = White) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// A one-pixel corridor winding through the whole image: the deepest region there is.
QImage serpentine(int w, int h) {
  QImage image = blank(w, h, Black);
  for (int y = 0; y < h; y += 2) {
    for (int x = 0; x < w; ++x) image.setPixel(x, y, White);
    // The opening between two white rows alternates sides: row 1 opens at x = w - 1, row 3 at x =
    // 0, so the path has to cross each white row in full.
    if (y + 1 < h) image.setPixel((y / 2) % 2 == 0 ? w - 1 : 0, y + 1, White);
  }
  return image;
}

// A fixed seed gives the same picture on each run. bounded(100) yields 0 to 99, so a blackPercent
// of 20 blackens about one pixel in five.
QImage noise(int w, int h, quint32 seed, int blackPercent) {
  QRandomGenerator random(seed);
  QImage image = blank(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (int(random.bounded(100)) < blackPercent) image.setPixel(x, y, Black);
  return image;
}

}  // namespace

class TestFloodFill : public QObject {
  Q_OBJECT
 private slots:
  void matchesReference_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QPoint>("start");
    QImage ring = blank(40, 30);
    for (int x = 10; x < 30; ++x) ring.setPixel(x, 8, Black), ring.setPixel(x, 21, Black);
    for (int y = 8; y < 22; ++y) ring.setPixel(10, y, Black), ring.setPixel(29, y, Black);
    QTest::newRow("inside a closed ring") << ring << QPoint(20, 15);
    QTest::newRow("outside a closed ring") << ring << QPoint(0, 0);
    QImage diagonal = blank(20, 20);
    for (int i = 0; i < 20; ++i) diagonal.setPixel(i, i, Black);
    QTest::newRow("a diagonal line stops a 4-connected fill") << diagonal << QPoint(19, 0);
    QTest::newRow("serpentine corridor") << serpentine(101, 81) << QPoint(0, 0);
    QTest::newRow("sparse noise") << noise(97, 63, 7, 20) << QPoint(48, 31);
    QTest::newRow("dense noise") << noise(97, 63, 11, 45) << QPoint(1, 1);
    // (10, 10) lies on the ring's left side, so the surface colour becomes Black and the outline
    // itself is filled.
    QTest::newRow("start on a line") << ring << QPoint(10, 10);
    QTest::newRow("one-pixel image") << blank(1, 1) << QPoint(0, 0);
    // The ring picture is 40 wide, so x = 40 is the first column outside it.
    QTest::newRow("start outside the image") << ring << QPoint(40, 5);
    // Teeth force the fill to turn back into rows it came from.
    QImage comb = blank(63, 40);
    for (int x = 2; x < 63; x += 3)
      for (int y = 0; y < 35; ++y) comb.setPixel(x, y, Black);
    QTest::newRow("comb, start in a gap") << comb << QPoint(0, 0);
    QTest::newRow("comb, start below the teeth") << comb << QPoint(31, 38);
    QImage upright = comb.mirrored(false, true);
    QTest::newRow("comb upside down") << upright << QPoint(60, 39);
    QTest::newRow("picture-size noise near the threshold") << noise(405, 388, 3, 38) << QPoint(200, 190);
    QTest::newRow("picture-size noise, start at the edge") << noise(405, 388, 5, 30) << QPoint(404, 387);
  }
  void matchesReference() {
    QFETCH(QImage, image);
    QFETCH(QPoint, start);
    // pixel() needs a position inside the image, so an outside start takes White as its surface.
    const QRgb surface = image.rect().contains(start) ? image.pixel(start) : White;
    const QImage expected = referenceFill(image, start, surface, Red);
    QImage actual = image.copy();
    const qsizetype filled = raster::floodFillSurface(actual, start, surface, Red);
    QCOMPARE(actual, expected);
    qsizetype changed = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) changed += image.pixel(x, y) != actual.pixel(x, y);
    // Red occurs in none of the input pictures, so each filled pixel counts as a change.
    QCOMPARE(filled, changed);
  }

  void refusesWhatIsNoFill() {
    QImage image = blank(10, 10);
    // Fill colour equal to the surface would loop forever in a naive fill.
    QCOMPARE(raster::floodFillSurface(image, {5, 5}, White, White), qsizetype(0));
    // Start pixel of another colour than the surface given.
    QCOMPARE(raster::floodFillSurface(image, {5, 5}, Black, Red), qsizetype(0));
    QCOMPARE(image, blank(10, 10));
  }

  void fillsALargePictureWithoutRecursion() {
    QImage image = serpentine(405, 388);
    // The corridor is one connected region, so all its white pixels must be filled: 194 rows of
    // 405 plus 194 openings, 78764 in total.
    const qsizetype whites = [&] {
      qsizetype n = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == White;
      return n;
    }();
    QCOMPARE(raster::floodFillSurface(image, {0, 0}, White, Red), whites);
  }
};

QTEST_APPLESS_MAIN(TestFloodFill)
#include "test_paint_floodfill.moc"
