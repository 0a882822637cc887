// SPDX-License-Identifier: GPL-3.0-or-later
// The AND overlay and the drag's plain copy cut a rectangle at the edges of
// both images: each case is checked pixel by pixel against a walk that asks
// of every pixel whether it lies on both images.
#include "raster/AndOverlay.h"
#include "raster/ItemDrag.h"

#include <QTest>

#include <functional>

namespace {

using PixelOp = std::function<QRgb(QRgb target, QRgb source)>;

// Distinct pixels, so that a copy from the wrong place shows.
QImage pattern(QSize size, quint32 seed) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      image.setPixel(x, y, qRgb(int((x * 37u + seed) & 0xFF), int((y * 59u + seed) & 0xFF), int((x ^ y) & 0xFF)));
  return image;
}

QImage expected(QImage target, const QImage& source, QPoint destination, QRect sourceRect, const PixelOp& op) {
  for (int y = sourceRect.top(); y <= sourceRect.bottom(); ++y)
    for (int x = sourceRect.left(); x <= sourceRect.right(); ++x) {
      const QPoint to = destination + QPoint(x, y) - sourceRect.topLeft();
      if (source.rect().contains(x, y) && target.rect().contains(to))
        target.setPixel(to, op(target.pixel(to), source.pixel(x, y)));
    }
  return target;
}

}  // namespace

class TestImagingOverlay : public QObject {
  Q_OBJECT

 private slots:
  void clippedAtBothEdges_data();
  void clippedAtBothEdges();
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
  QTest::newRow("left and above the target") << QSize(40, 30) << QSize(12, 9) << QRect(0, 0, 12, 9) << QPoint(-5, -4);
  QTest::newRow("past the target's far edges") << QSize(40, 30) << QSize(12, 9) << QRect(0, 0, 12, 9) << QPoint(34, 25);
  QTest::newRow("cut by both on every side") << QSize(10, 8) << QSize(12, 9) << QRect(-2, -3, 20, 20) << QPoint(-1, -2);
  QTest::newRow("off the target") << QSize(40, 30) << QSize(12, 9) << QRect(0, 0, 12, 9) << QPoint(40, 0);
  QTest::newRow("off the source") << QSize(40, 30) << QSize(12, 9) << QRect(12, 0, 4, 4) << QPoint(0, 0);
  QTest::newRow("one pixel at the target's corner")
      << QSize(40, 30) << QSize(12, 9) << QRect(0, 0, 12, 9) << QPoint(-11, -8);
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

  QImage anded = target;
  raster::andOverlay(anded, source, destination, sourceRect);
  QCOMPARE(anded, expected(target, source, destination, sourceRect, [](QRgb t, QRgb s) { return t & s; }));

  QImage copied = target;
  raster::itemdrag::copyRect(copied, destination, source, sourceRect);
  QCOMPARE(copied, expected(target, source, destination, sourceRect, [](QRgb, QRgb s) { return s; }));
}

QTEST_MAIN(TestImagingOverlay)
#include "test_raster_overlay.moc"
