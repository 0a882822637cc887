// SPDX-License-Identifier: GPL-3.0-or-later
// The AND overlay and the drag's plain copy cut a rectangle at the edges of
// both images: each case is checked pixel by pixel against a walk that asks
// of every pixel whether it lies on both images.
#include "raster/AndOverlay.h"
#include "raster/ItemDrag.h"

#include <QRandomGenerator>
#include <QTest>

#include <functional>

namespace {

using PixelOp = std::function<QRgb(QRgb target, QRgb source)>;

// Distinct pixels, so that a copy from the wrong place shows.
QImage pattern(QSize size, quint32 seed) {
  // The factors 37 and 59 are odd, so red repeats only after 256 columns and green after 256 rows;
  // in the smaller images used here the two together identify a pixel's place. The seed shifts
  // both: pixel (0, 0) is (11, 11, 0) with seed 11 and (200, 200, 0) with seed 200.
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      image.setPixel(x, y, qRgb(int((x * 37u + seed) & 0xFF), int((y * 59u + seed) & 0xFF), int((x ^ y) & 0xFF)));
  return image;
}

QImage expected(QImage target, const QImage& source, QPoint destination, QRect sourceRect, const PixelOp& op) {
  // right() and bottom() are inclusive. For a width of 0 right() is left() - 1, so the inner loop
  // does not run and the target comes back unchanged.
  for (int y = sourceRect.top(); y <= sourceRect.bottom(); ++y)
    for (int x = sourceRect.left(); x <= sourceRect.right(); ++x) {
      // The destination is where the rectangle's own corner goes, even when that corner is off the
      // source. With a corner of (-3, -2) and a destination of (10, 10), source pixel (0, 0) lands
      // on (13, 12).
      const QPoint to = destination + QPoint(x, y) - sourceRect.topLeft();
      if (source.rect().contains(x, y) && target.rect().contains(to))
        target.setPixel(to, op(target.pixel(to), source.pixel(x, y)));
    }
  return target;
}

// Random bits under the given colour table, seeded for the case: rows of
// mostly zeros and of mostly ones by turns, so that whole bytes of either
// come up (a byte of white pixels leaves the target alone).
QImage twoColour(QSize size, QImage::Format format, QRgb zero, QRgb one, quint32 seed) {
  // Every pixel is written below, but the padding bits at the end of each row are not, so no
  // result may depend on them.
  QImage image(size, format);
  image.setColorTable({zero, one});
  QRandomGenerator random(seed);
  // One pixel in six, on average, departs from its row's main value. Eight in a row agree with it
  // about 23 times in 100, so both uniform and mixed bytes turn up.
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, random.bounded(6) == 0 ? 1 - y % 2 : y % 2);
  return image;
}

// Every byte of an RGB32 image's pixels, the unused alpha too, which an
// image comparison does not look at.
QByteArray pixelBytes(const QImage& image) {
  QByteArray bytes;
  // Takes four bytes a pixel, so the image must have a 32-bit format; a one-bit image would be
  // read past the end of its rows.
  for (int y = 0; y < image.height(); ++y)
    bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype{image.width()} * 4);
  return bytes;
}

}  // namespace

class TestImagingOverlay : public QObject {
  Q_OBJECT

 private slots:
  void clippedAtBothEdges_data();
  void clippedAtBothEdges();
  void twoColourAsItsRgb32_data();
  void twoColourAsItsRgb32();
};

void TestImagingOverlay::clippedAtBothEdges_data() {
  QTest::addColumn<QSize>("targetSize");
  QTest::addColumn<QSize>("sourceSize");
  QTest::addColumn<QRect>("sourceRect");
  QTest::addColumn<QPoint>("destination");
  QTest::newRow("inside both") << QSize(40, 30) << QSize(12, 9) << QRect(2, 1, 8, 6) << QPoint(5, 7);
  QTest::newRow("source rect left and above the source")
      << QSize(40, 30) << QSize(12, 9) << QRect(-3, -2, 8, 6) << QPoint(10, 10);
  QTest::newRow("source rect past the source's far edges")
      << QSize(40, 30) << QSize(12, 9) << QRect(6, 5, 20, 20) << QPoint(1, 2);
  // Source columns 5 to 11 and rows 4 to 8 remain, and land on columns 0 to 6 and rows 0 to 4.
  QTest::newRow("left and above the target") << QSize(40, 30) << QSize(12, 9) << QRect(0, 0, 12, 9) << QPoint(-5, -4);
  QTest::newRow("past the target's far edges") << QSize(40, 30) << QSize(12, 9) << QRect(0, 0, 12, 9) << QPoint(34, 25);
  // Source pixel (x, y) goes to (x + 1, y + 1), so columns 0 to 8 and rows 0 to 6 are drawn, and
  // the target's first row and column stay as they were.
  QTest::newRow("cut by both on every side") << QSize(10, 8) << QSize(12, 9) << QRect(-2, -3, 20, 20) << QPoint(-1, -2);
  // Column 40 is the first one beyond a target 40 wide, so nothing may be drawn; the next row does
  // the same at the source's edge, where column 12 is one too far.
  QTest::newRow("off the target") << QSize(40, 30) << QSize(12, 9) << QRect(0, 0, 12, 9) << QPoint(40, 0);
  QTest::newRow("off the source") << QSize(40, 30) << QSize(12, 9) << QRect(12, 0, 4, 4) << QPoint(0, 0);
  // Only the source's last pixel, (11, 8), is left, and it lands on (0, 0).
  QTest::newRow("one pixel at the target's corner")
      << QSize(40, 30) << QSize(12, 9) << QRect(0, 0, 12, 9) << QPoint(-11, -8);
  // 53 is no multiple of 4, 8 or 16, so a loop that takes that many pixels a turn has some left
  // over.
  QTest::newRow("rows longer than one turn of the loop")
      << QSize(80, 30) << QSize(53, 9) << QRect(0, 0, 53, 9) << QPoint(3, 4);
  QTest::newRow("empty rectangle") << QSize(40, 30) << QSize(12, 9) << QRect(3, 3, 0, 5) << QPoint(0, 0);
}

void TestImagingOverlay::clippedAtBothEdges() {
  QFETCH(QSize, targetSize);
  QFETCH(QSize, sourceSize);
  QFETCH(QRect, sourceRect);
  QFETCH(QPoint, destination);
  const QImage target = pattern(targetSize, 11), source = pattern(sourceSize, 200);

  // Each operation starts from its own copy, since target must stay untouched as the input of
  // expected().
  QImage anded = target;
  raster::andOverlay(anded, source, destination, sourceRect);
  QCOMPARE(anded, expected(target, source, destination, sourceRect, [](QRgb t, QRgb s) { return t & s; }));

  QImage copied = target;
  raster::itemdrag::copyRect(copied, destination, source, sourceRect);
  QCOMPARE(copied, expected(target, source, destination, sourceRect, [](QRgb, QRgb s) { return s; }));
}

void TestImagingOverlay::twoColourAsItsRgb32_data() {
  QTest::addColumn<QImage::Format>("format");
  QTest::addColumn<QRgb>("zero");
  QTest::addColumn<QRgb>("one");
  QTest::addColumn<QSize>("sourceSize");
  QTest::addColumn<QRect>("sourceRect");
  QTest::addColumn<QPoint>("destination");
  // The colours for bit 0 and bit 1. White leaves a target pixel alone under AND and black clears
  // it; the other colours change only some of its bits.
  struct Table {
    const char* name;
    QRgb zero, one;
  };
  const Table tables[] = {
      {"black on white", qRgb(0, 0, 0), qRgb(255, 255, 255)},
      {"reversed", qRgb(255, 255, 255), qRgb(0, 0, 0)},
      {"two colours", qRgb(200, 40, 90), qRgb(30, 250, 120)},
      {"white and a colour", qRgb(255, 255, 255), qRgb(10, 128, 250)},
      {"translucent entries", qRgba(90, 20, 200, 0), qRgba(255, 255, 255, 100)},
      {"one colour twice", qRgb(0, 0, 0), qRgb(0, 0, 0)},
  };
  // The places are meant for the 80 x 30 target made in the test: another size there would move
  // the edges that (70, 25) and (80, 0) are chosen for.
  struct Place {
    const char* name;
    QSize sourceSize;
    QRect sourceRect;
    QPoint destination;
  };
  // The widths and starts vary where a row begins and ends within a byte. 67 pixels are eight
  // bytes and three bits; from bit 13 for 19 ends exactly at bit 32; and a destination of -11
  // makes bit 11, the fourth of the second byte, the first one drawn.
  const Place places[] = {
      {"whole, 67 wide", {67, 9}, {0, 0, 67, 9}, {5, 3}},
      {"one pixel wide", {1, 5}, {0, 0, 1, 5}, {2, 2}},
      {"7 wide", {7, 4}, {0, 0, 7, 4}, {1, 1}},
      {"8 wide", {8, 4}, {0, 0, 8, 4}, {0, 0}},
      {"33 wide from bit 3", {33, 6}, {3, 1, 30, 5}, {10, 2}},
      {"from bit 13 for 19", {64, 3}, {13, 0, 19, 3}, {0, 0}},
      {"left and above the target", {45, 12}, {0, 0, 45, 12}, {-11, -5}},
      {"past the target's far edges", {45, 12}, {0, 0, 45, 12}, {70, 25}},
      {"source rect before the source", {45, 12}, {-9, -3, 30, 10}, {4, 4}},
      {"source rect past the source", {45, 12}, {20, 6, 40, 40}, {1, 1}},
      {"cut on every side", {100, 40}, {-3, -2, 120, 50}, {-7, -9}},
      {"off the target", {20, 5}, {0, 0, 20, 5}, {80, 0}},
  };
  // Mono keeps the leftmost pixel in a byte's highest bit and MonoLSB in its lowest, so each place
  // is tried in both bit orders: 2 x 6 x 12 = 144 rows.
  for (const QImage::Format format : {QImage::Format_Mono, QImage::Format_MonoLSB})
    for (const Table& t : tables)
      for (const Place& p : places)
        QTest::addRow("%s, %s, %s", format == QImage::Format_Mono ? "Mono" : "MonoLSB", t.name, p.name)
            << format << t.zero << t.one << p.sourceSize << p.sourceRect << p.destination;
}

void TestImagingOverlay::twoColourAsItsRgb32() {
  QFETCH(QImage::Format, format);
  QFETCH(QRgb, zero);
  QFETCH(QRgb, one);
  QFETCH(QSize, sourceSize);
  QFETCH(QRect, sourceRect);
  QFETCH(QPoint, destination);
  const QImage target = pattern(QSize(80, 30), 7);
  // The row's name is the seed, so the bits vary between rows but a failing row can be run again
  // alone with the same picture.
  const QImage source =
      twoColour(sourceSize, format, zero, one, static_cast<quint32>(qHash(QByteArray(QTest::currentDataTag()))));
  QVERIFY(raster::isTwoColour(source));

  QImage anded = target;
  raster::andOverlay(anded, source, destination, sourceRect);
  // Qt's own conversion serves as the reference, both for the overlay's source and for toRgb32()
  // below.
  const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
  const QImage wanted = expected(target, rgb, destination, sourceRect, [](QRgb t, QRgb s) { return t & s; });
  QCOMPARE(anded, wanted);
  // setPixel() stores 0xFF in the unused byte of an RGB32 pixel, so the overlay must leave 0xFF
  // there too, even under the translucent colour table.
  QCOMPARE(pixelBytes(anded), pixelBytes(wanted));

  const QImage converted = raster::toRgb32(source);
  QCOMPARE(converted, rgb);
  QCOMPARE(pixelBytes(converted), pixelBytes(rgb));

  // Into the buffer of the picture before, but never into one another image shares.
  QImage before = raster::toRgb32(twoColour(sourceSize, format, one, zero, 5));
  // The first holds the same buffer as before, the second a deep copy to compare it with later.
  const QImage shared = before, sharedPixels = before.copy();
  raster::toRgb32Into(before, source);
  QCOMPARE(pixelBytes(before), pixelBytes(rgb));
  QCOMPARE(shared, sharedPixels);
  // Nothing else shares the buffer of before by now, and constBits() does not detach, so the
  // address can be compared after the next conversion.
  const uchar* buffer = before.constBits();
  raster::toRgb32Into(before, twoColour(sourceSize, format, one, zero, 5));
  QCOMPARE(before.constBits(), buffer);
  // The same seed and swapped colours as for the first picture, so the reused buffer must hold
  // that picture again.
  QCOMPARE(before, sharedPixels);
}

QTEST_MAIN(TestImagingOverlay)
#include "test_raster_overlay.moc"
