// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the data folder as the program reads them: exact sizes,
// the file formats the loaders expect, strips whose cells are drawn, differ
// and loop, backgrounds that match the windows, a pointer whose hot spot is
// its tip.
#include "compose/WindowLook.h"
#include "present/ArtworkCheck.h"

#include <QFile>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

QString dataFile(const QString& name) { return QStringLiteral(BSXDATA_DIR "/") + name; }

QImage load(const QString& name) {
  QImage image(dataFile(name));
  return image.convertToFormat(QImage::Format_ARGB32);
}

int maxChannel(QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}); }
int minChannel(QRgb p) { return std::min({qRed(p), qGreen(p), qBlue(p)}); }

QRect cellRect(QSize size, int rows, int cols, int n) {
  const int w = size.width() / cols, h = size.height() / rows;
  return QRect((n % cols) * w, (n / cols) * h, w, h);
}

// Sum of absolute channel differences between two cells of a strip.
double cellDifference(const QImage& img, QRect a, QRect b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = img.pixel(a.x() + x, a.y() + y), q = img.pixel(b.x() + x, b.y() + y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return sum;
}

// Share of a rectangle's pixels that are not (nearly) black.
double drawnShare(const QImage& img, QRect r) {
  int drawn = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) drawn += maxChannel(img.pixel(x, y)) > 40;
  return double(drawn) / (r.width() * r.height());
}

// The brightest pixel on the outermost ring of a rectangle.
int brightestOnEdge(const QImage& img, QRect r) {
  int m = 0;
  for (int x = r.left(); x <= r.right(); ++x)
    m = std::max({m, maxChannel(img.pixel(x, r.top())), maxChannel(img.pixel(x, r.bottom()))});
  for (int y = r.top(); y <= r.bottom(); ++y)
    m = std::max({m, maxChannel(img.pixel(r.left(), y)), maxChannel(img.pixel(r.right(), y))});
  return m;
}

int bmpBitsPerPixel(const QString& name) {
  QFile f(dataFile(name));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray head = f.read(30);
  if (head.size() < 30 || !head.startsWith("BM")) return -1;
  return quint8(head[28]) | (quint8(head[29]) << 8);
}

}  // namespace

class TestBsxdataPictures : public QObject {
  Q_OBJECT

 private slots:
  void sizes_data();
  void sizes();
  void stripCellsAreDrawn_data();
  void stripCellsDifferAndLoop_data() { stripCellsAreDrawn_data(); }
  void stripDrawingStaysInsideCells_data() { stripCellsAreDrawn_data(); }
  void stripCellsAreDrawn();
  void stripCellsDifferAndLoop();
  void stripDrawingStaysInsideCells();
  void buttonPictures_data();
  void buttonPictures();
  void pngsHaveAlpha_data();
  void pngsHaveAlpha();
  void pointerHotSpotIsTheTip();
};

void TestBsxdataPictures::sizes_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::newRow("TOON0") << "TOON0.BMP" << 200 << 100;
  QTest::newRow("BUMBLE0") << "BUMBLE0.BMP" << 220 << 280;
  QTest::newRow("SNOOT0") << "SNOOT0.BMP" << 170 << 240;
  QTest::newRow("SWHEAD0") << "SWHEAD0.BMP" << 176 << 128;
  QTest::newRow("LOGO") << "LOGO.BMP" << 67 << 67;
  QTest::newRow("PAINT") << "PAINT.BMP" << 67 << 67;
  QTest::newRow("POINTER") << "POINTER.PNG" << 32 << 32;
  QTest::newRow("BSX") << "BSX.PNG" << 64 << 64;
}

void TestBsxdataPictures::sizes() {
  QFETCH(QString, name);
  QFETCH(int, width);
  QFETCH(int, height);
  QVERIFY2(QFile::exists(dataFile(name)), qPrintable(dataFile(name)));
  const QImage image(dataFile(name));
  QVERIFY(!image.isNull());
  QCOMPARE(image.size(), QSize(width, height));
  if (name.endsWith(QLatin1String(".BMP"))) {
    const int bits = bmpBitsPerPixel(name);
    QVERIFY2(bits == 24 || bits == 8, qPrintable(QStringLiteral("%1 bits a pixel").arg(bits)));
  } else {
    QFile f(dataFile(name));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8));
  }
}

void TestBsxdataPictures::stripCellsAreDrawn_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("cols");
  QTest::newRow("TOON0") << "TOON0.BMP" << 2 << 4;
  QTest::newRow("BUMBLE0") << "BUMBLE0.BMP" << 4 << 1;
  QTest::newRow("SNOOT0") << "SNOOT0.BMP" << 4 << 1;
  QTest::newRow("SWHEAD0") << "SWHEAD0.BMP" << 4 << 1;
}

void TestBsxdataPictures::stripCellsAreDrawn() {
  QFETCH(QString, name);
  QFETCH(int, rows);
  QFETCH(int, cols);
  const QImage img = load(name);
  QVERIFY(!img.isNull());
  for (int n = 0; n < rows * cols; ++n) {
    const QRect r = cellRect(img.size(), rows, cols, n);
    const double share = drawnShare(img, r);
    // A title word or the figure covers a good part of its cell, not all of it:
    // the windows are black and the cells sit on them.
    QVERIFY2(share > 0.12 && share < 0.85, qPrintable(QStringLiteral("cell %1: %2 drawn").arg(n).arg(share)));
    // Colourful: some pixels are strongly saturated.
    int saturated = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QRgb p = img.pixel(x, y);
        saturated += maxChannel(p) > 180 && maxChannel(p) - minChannel(p) > 120;
      }
    QVERIFY2(saturated > r.width() * r.height() / 40, qPrintable(QStringLiteral("cell %1 is dull").arg(n)));
  }
}

void TestBsxdataPictures::stripCellsDifferAndLoop() {
  QFETCH(QString, name);
  QFETCH(int, rows);
  QFETCH(int, cols);
  const QImage img = load(name);
  const int cells = rows * cols;
  QList<double> steps;  // difference from each cell to the next, the last to the first included
  for (int n = 0; n < cells; ++n) {
    for (int m = n + 1; m < cells; ++m)
      QVERIFY2(cellDifference(img, cellRect(img.size(), rows, cols, n), cellRect(img.size(), rows, cols, m)) > 0,
               qPrintable(QStringLiteral("cells %1 and %2 are the same").arg(n).arg(m)));
    steps << cellDifference(img, cellRect(img.size(), rows, cols, n),
                            cellRect(img.size(), rows, cols, (n + 1) % cells));
  }
  // A loop that joins up: going from the last cell back to the first is no
  // bigger a jump than the steps within the animation.
  const double within = *std::max_element(steps.begin(), steps.end() - 1);
  QVERIFY2(steps.last() <= 1.5 * within,
           qPrintable(QStringLiteral("wrap-around step %1, largest step %2").arg(steps.last()).arg(within)));
  // Every step moves something visibly.
  const double cellPixels = img.width() / cols * (img.height() / rows);
  for (int n = 0; n < cells; ++n)
    QVERIFY2(steps[n] / cellPixels > 3.0, qPrintable(QStringLiteral("step %1 hardly changes").arg(n)));
}

void TestBsxdataPictures::stripDrawingStaysInsideCells() {
  QFETCH(QString, name);
  QFETCH(int, rows);
  QFETCH(int, cols);
  const QImage img = load(name);
  // A drawing cut off by its cell's edge shows a hard line on the window;
  // faint anti-aliasing at the edge is all that is allowed.
  for (int n = 0; n < rows * cols; ++n) {
    const int edge = brightestOnEdge(img, cellRect(img.size(), rows, cols, n));
    QVERIFY2(edge < 96, qPrintable(QStringLiteral("cell %1 touches its edge (%2)").arg(n).arg(edge)));
  }
}

void TestBsxdataPictures::buttonPictures_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("LOGO") << "LOGO.BMP";
  QTest::newRow("PAINT") << "PAINT.BMP";
}

void TestBsxdataPictures::buttonPictures() {
  QFETCH(QString, name);
  const QImage img = load(name);
  // White like the button, with the drawing away from the border.
  for (const QPoint p : {QPoint(0, 0), QPoint(66, 0), QPoint(0, 66), QPoint(66, 66)})
    QCOMPARE(img.pixel(p) & 0xFFFFFF, 0xFFFFFFu);
  int drawn = 0, coloured = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y);
      drawn += minChannel(p) < 200;
      coloured += maxChannel(p) - minChannel(p) > 120;
    }
  QVERIFY2(drawn > 67 * 67 / 5, qPrintable(QString::number(drawn)));
  QVERIFY2(coloured > 67 * 67 / 10, qPrintable(QString::number(coloured)));
}

void TestBsxdataPictures::pngsHaveAlpha_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("POINTER") << "POINTER.PNG";
  QTest::newRow("BSX") << "BSX.PNG";
}

void TestBsxdataPictures::pngsHaveAlpha() {
  QFETCH(QString, name);
  const QImage raw(dataFile(name));
  QVERIFY(raw.hasAlphaChannel());
  const QImage img = raw.convertToFormat(QImage::Format_ARGB32);
  const int last = img.width() - 1;
  for (const QPoint p : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
    QCOMPARE(qAlpha(img.pixel(p)), 0);
  int opaque = 0, clear = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      opaque += qAlpha(img.pixel(x, y)) == 255;
      clear += qAlpha(img.pixel(x, y)) == 0;
    }
  const int all = img.width() * img.height();
  QVERIFY2(opaque > all / 5 && clear > all / 5,
           qPrintable(QStringLiteral("%1 opaque, %2 clear").arg(opaque).arg(clear)));
}

void TestBsxdataPictures::pointerHotSpotIsTheTip() {
  const QImage img = load(QStringLiteral("POINTER.PNG"));
  const int hx = compose::kPointerHotSpotX, hy = compose::kPointerHotSpotY;
  QVERIFY(QRect(0, 0, 32, 32).contains(hx, hy));
  // The tip is drawn at the hot spot ...
  int around = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (QRect(0, 0, 32, 32).contains(hx + dx, hy + dy))
        around = std::max(around, qAlpha(img.pixel(hx + dx, hy + dy)));
  QVERIFY2(around >= 200, qPrintable(QString::number(around)));
  // ... and nothing of the pointer lies beyond it: no solid pixel above its row.
  for (int y = 0; y < hy; ++y)
    for (int x = 0; x < 32; ++x)
      QVERIFY2(qAlpha(img.pixel(x, y)) < 128, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

QTEST_GUILESS_MAIN(TestBsxdataPictures)
#include "test_bsxdata_pictures.moc"
