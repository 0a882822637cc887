// SPDX-License-Identifier: GPL-3.0-or-later
// Item picture scaling: geometry of both methods, the squeeze searches, the
// BLACKONWHITE stretch and Enhance, checked on returned rectangles and pixels.
#include "raster/ItemScaling.h"
#include "raster/Rounding.h"

#include <QTest>

#include <utility>
#include <vector>

using namespace raster::scaling;

namespace {

using Ranges = std::vector<std::pair<int, int>>;

// White w x h image with every pixel of the given column ranges black.
QImage columnImage(int w, int h, const Ranges& blackColumns, QImage::Format format = QImage::Format_RGB32) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (const auto& [first, last] : blackColumns)
    for (int x = first; x <= last; ++x)
      for (int y = 0; y < h; ++y) image.setPixel(x, y, qRgb(0, 0, 0));
  return image.convertToFormat(format);
}

QImage blackImage(int w, int h) { return columnImage(w, h, {{0, w - 1}}); }

// The sample that is black exactly on the given rectangles.
QImage expectedSample(const std::vector<QRect>& black) {
  QImage sample = blankSample();
  for (const QRect& r : black)
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) sample.setPixel(x, y, qRgb(0, 0, 0));
  return sample;
}

// Every pixel of a sample is pure black or pure white.
QString firstDifference(const QImage& actual, const QImage& expected) {
  if (actual.size() != expected.size()) return QStringLiteral("size differs");
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x)
      if (isBlack(actual.pixel(x, y)) != isBlack(expected.pixel(x, y)))
        return QStringLiteral("pixel (%1, %2) is %3")
            .arg(x)
            .arg(y)
            .arg(isBlack(actual.pixel(x, y)) ? "black" : "white");
  return {};
}

// A sample thickened by hand: black where the thin one is black at the pixel
// or at the neighbours (dx, 0), (0, dy), (dx, dy).
QImage thickened(const QImage& thin, int dx, int dy) {
  QImage out = blankSample();
  auto blackAt = [&thin](int x, int y) { return thin.valid(x, y) && isBlack(thin.pixel(x, y)); };
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      if (blackAt(x, y) || blackAt(x + dx, y) || blackAt(x, y + dy) || blackAt(x + dx, y + dy))
        out.setPixel(x, y, qRgb(0, 0, 0));
  return out;
}

}  // namespace

class TestImagingScaling : public QObject {
  Q_OBJECT

 private slots:
  void rounding_data();
  void rounding();
  void normalGeometry_data();
  void normalGeometry();
  void workedExample();
  void squeezeSearches_data();
  void squeezeSearches();
  void halfColumnProbe();
  void onlyExactBlackIsALine();
  void reductionKeepsThinLines_data();
  void reductionKeepsThinLines();
  void enlargementRepeatsPixels();
  void enhance_data();
  void enhance();
  void enhanceOnHalfPixelPosition();
  void degenerateImages_data();
  void degenerateImages();
};

void TestImagingScaling::rounding_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<int>("expected");
  QTest::newRow("16.5") << 16.5 << 16;
  QTest::newRow("17.5") << 17.5 << 18;
  QTest::newRow("22.2") << 22.2 << 22;
  QTest::newRow("25.6") << 25.6 << 26;
  QTest::newRow("0.5") << 0.5 << 0;
  QTest::newRow("-0.5") << -0.5 << 0;
  QTest::newRow("-1.5") << -1.5 << -2;
  QTest::newRow("-2.6") << -2.6 << -3;
}

void TestImagingScaling::rounding() {
  QFETCH(double, value);
  QFETCH(int, expected);
  QCOMPARE(raster::roundHalfEven(value), expected);
}

void TestImagingScaling::normalGeometry_data() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QRect>("source");
  QTest::addColumn<QRect>("destination");
  QTest::newRow("100x100 square") << QSize(100, 100) << QRect(0, 0, 98, 98) << QRect(3, 3, 64, 64);
  QTest::newRow("100x50 wide") << QSize(100, 50) << QRect(0, 0, 98, 48) << QRect(3, 19, 64, 32);
  QTest::newRow("50x100 tall") << QSize(50, 100) << QRect(0, 0, 48, 98) << QRect(19, 3, 32, 64);
  QTest::newRow("40x30 not enlarged") << QSize(40, 30) << QRect(0, 0, 38, 28) << QRect(15, 20, 40, 30);
  QTest::newRow("50x50 small, not square row") << QSize(50, 50) << QRect(0, 0, 48, 48) << QRect(10, 10, 50, 50);
  QTest::newRow("37x20 half to even") << QSize(37, 20) << QRect(0, 0, 35, 18) << QRect(16, 25, 37, 20);
  QTest::newRow("64x10 not small") << QSize(64, 10) << QRect(0, 0, 62, 8) << QRect(3, 30, 64, 10);
  QTest::newRow("405x388 wide, rounded height") << QSize(405, 388) << QRect(0, 0, 403, 386) << QRect(3, 4, 64, 61);
}

void TestImagingScaling::normalGeometry() {
  QFETCH(QSize, size);
  QFETCH(QRect, source);
  QFETCH(QRect, destination);

  const ScaledItem scaled = subNormalScale(blackImage(size.width(), size.height()), false);
  QCOMPARE(scaled.pieces.size(), size_t(1));
  QCOMPARE(scaled.pieces[0].source, source);
  QCOMPARE(scaled.pieces[0].drawn, destination);
  QCOMPARE(scaled.sample.size(), QSize(SampleSize, SampleSize));
  QCOMPARE(scaled.sample.format(), QImage::Format_RGB32);
  // A black image fills exactly its destination.
  QCOMPARE(firstDifference(scaled.sample, expectedSample({destination})), QString());
}

void TestImagingScaling::workedExample() {
  const QImage item = columnImage(128, 40, {{0, 39}, {88, 127}}, QImage::Format_MonoLSB);
  const ScaledItem scaled = subSqueezeScale(item, false);

  const std::vector<std::pair<double, bool>> left{{32, true}, {48, false}, {40, false},
                                                  {36, true}, {38, true},  {39, true}};
  const std::vector<std::pair<double, bool>> right{{96, true},  {80, false}, {88, true},
                                                   {84, false}, {86, false}, {87, false}};
  QCOMPARE(scaled.search.left.size(), left.size());
  for (size_t i = 0; i < left.size(); ++i) {
    QCOMPARE(scaled.search.left[i].position, left[i].first);
    QCOMPARE(scaled.search.left[i].black, left[i].second);
  }
  QCOMPARE(scaled.search.right.size(), right.size());
  for (size_t i = 0; i < right.size(); ++i) {
    QCOMPARE(scaled.search.right[i].position, right[i].first);
    QCOMPARE(scaled.search.right[i].black, right[i].second);
  }
  QCOMPARE(scaled.search.d, 39.0);
  QCOMPARE(scaled.search.e, 87.0);

  QCOMPARE(scaled.pieces.size(), size_t(2));
  QCOMPARE(scaled.pieces[0].source, QRect(0, 0, 47, 38));
  QCOMPARE(scaled.pieces[0].destination, QRectF(3, 22.2, 32, 25.6));
  QCOMPARE(scaled.pieces[0].drawn, QRect(3, 22, 32, 26));
  QCOMPARE(scaled.pieces[1].source, QRect(77, 0, 49, 38));
  QCOMPARE(scaled.pieces[1].destination, QRectF(35, 22.2, 32, 25.6));
  QCOMPARE(scaled.pieces[1].drawn, QRect(35, 22, 32, 26));

  // Left piece: source columns 0..39 of 47 are black and land on 0..26 of 32.
  // Right piece: its 11 white columns (77..87) of 49 land on 0..6 of 32.
  QCOMPARE(firstDifference(scaled.sample, expectedSample({QRect(3, 22, 27, 26), QRect(42, 22, 25, 26)})), QString());
}

void TestImagingScaling::squeezeSearches_data() {
  QTest::addColumn<QImage>("item");
  QTest::addColumn<double>("d");
  QTest::addColumn<double>("e");
  QTest::addColumn<QRect>("leftSource");
  QTest::addColumn<QRect>("rightSource");
  QTest::newRow("worked example") << columnImage(128, 40, {{0, 39}, {88, 127}}) << 39.0 << 87.0 << QRect(0, 0, 47, 38)
                                  << QRect(77, 0, 49, 38);
  // No gap: the pieces overlap and 16 middle columns are drawn twice.
  QTest::newRow("every column black") << blackImage(128, 40) << 63.0 << 65.0 << QRect(0, 0, 71, 38)
                                      << QRect(55, 0, 71, 38);
  QTest::newRow("left half empty") << columnImage(128, 40, {{64, 127}}) << 1.0 << 65.0 << QRect(0, 0, 9, 38)
                                   << QRect(55, 0, 71, 38);
  // Probes on half columns; the source edges they give are rounded.
  QTest::newRow("half-column probes") << columnImage(40, 21, {{2, 8}, {30, 37}}) << 9.5 << 29.5 << QRect(0, 0, 18, 19)
                                      << QRect(20, 0, 18, 19);
  // Too narrow for any probe: d = 0 and e keeps d.
  QTest::newRow("two columns") << blackImage(2, 30) << 0.0 << 0.0 << QRect(0, 0, 8, 28) << QRect(-10, 0, 10, 28);
}

void TestImagingScaling::squeezeSearches() {
  QFETCH(QImage, item);
  QFETCH(double, d);
  QFETCH(double, e);
  QFETCH(QRect, leftSource);
  QFETCH(QRect, rightSource);

  const ScaledItem scaled = subSqueezeScale(item, false);
  QCOMPARE(scaled.search.d, d);
  QCOMPARE(scaled.search.e, e);
  QCOMPARE(scaled.pieces.size(), size_t(2));
  QCOMPARE(scaled.pieces[0].source, leftSource);
  QCOMPARE(scaled.pieces[1].source, rightSource);
  // Each piece gets exactly half of the destination width.
  QCOMPARE(scaled.pieces[0].destination.width(), scaled.pieces[1].destination.width());
  QCOMPARE(scaled.pieces[1].destination.x(), scaled.pieces[0].destination.right());
}

void TestImagingScaling::halfColumnProbe() {
  const QImage item = columnImage(20, 5, {{10, 10}});
  QVERIFY(columnHasBlack(item, 10));
  QVERIFY(columnHasBlack(item, 10.5));  // between 10 and 11: reads 10
  QVERIFY(!columnHasBlack(item, 9.5));
  QVERIFY(!columnHasBlack(item, 11));
  QVERIFY(!columnHasBlack(item, -1));
  QVERIFY(!columnHasBlack(item, 20));
}

void TestImagingScaling::onlyExactBlackIsALine() {
  QImage item = columnImage(20, 5, {});
  item.setPixel(3, 4, qRgb(0, 0, 1));
  item.setPixel(4, 4, qRgb(0, 0, 0));
  QVERIFY(!columnHasBlack(item, 3));
  QVERIFY(columnHasBlack(item, 4));  // found on the last row
}

void TestImagingScaling::reductionKeepsThinLines_data() {
  QTest::addColumn<QPoint>("pixel");  // the one black pixel of a 200 x 200 image, or -1 for a full line
  QTest::addColumn<QPoint>("expected");
  // Source 198 wide onto 64: column j lands on 3 + floor(j * 64 / 198).
  QTest::newRow("vertical line at 0") << QPoint(0, -1) << QPoint(3, -1);
  QTest::newRow("vertical line at 101") << QPoint(101, -1) << QPoint(35, -1);
  QTest::newRow("vertical line at 197, last kept") << QPoint(197, -1) << QPoint(66, -1);
  QTest::newRow("horizontal line at 57") << QPoint(-1, 57) << QPoint(-1, 21);
  QTest::newRow("single dot") << QPoint(150, 7) << QPoint(51, 5);
  QTest::newRow("dot in the trimmed column") << QPoint(198, 50) << QPoint(-2, -2);
}

void TestImagingScaling::reductionKeepsThinLines() {
  QFETCH(QPoint, pixel);
  QFETCH(QPoint, expected);
  QImage item(200, 200, QImage::Format_RGB32);
  item.fill(Qt::white);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if ((pixel.x() < 0 || x == pixel.x()) && (pixel.y() < 0 || y == pixel.y())) item.setPixel(x, y, qRgb(0, 0, 0));

  const ScaledItem scaled = subNormalScale(item, false);
  std::vector<QRect> black;
  if (expected.x() != -2) {
    const QRect columns = expected.x() < 0 ? QRect(3, 0, 64, 1) : QRect(expected.x(), 0, 1, 1);
    const QRect rows = expected.y() < 0 ? QRect(0, 3, 1, 64) : QRect(0, expected.y(), 1, 1);
    black.push_back(QRect(columns.left(), rows.top(), columns.width(), rows.height()));
  }
  QCOMPARE(firstDifference(scaled.sample, expectedSample(black)), QString());
}

void TestImagingScaling::enlargementRepeatsPixels() {
  // 40 x 30 is drawn at its size from a 38 x 28 source: some pixels repeat.
  QImage item = columnImage(40, 30, {});
  item.setPixel(0, 0, qRgb(0, 0, 0));    // destination 0 and 1 on both axes show it
  item.setPixel(37, 27, qRgb(0, 0, 0));  // only the last destination pixel shows it
  item.setPixel(39, 10, qRgb(0, 0, 0));  // trimmed away
  const ScaledItem scaled = subNormalScale(item, false);
  QCOMPARE(scaled.pieces[0].drawn, QRect(15, 20, 40, 30));
  QCOMPARE(firstDifference(scaled.sample, expectedSample({QRect(15, 20, 2, 2), QRect(54, 49, 1, 1)})), QString());
}

void TestImagingScaling::enhance_data() {
  QTest::addColumn<QImage>("item");
  QTest::addColumn<bool>("squeeze");
  QImage diagonal = columnImage(150, 120, {});
  for (int i = 0; i < 120; ++i) diagonal.setPixel(i, i, qRgb(0, 0, 0));
  QImage dot = columnImage(30, 30, {});
  dot.setPixel(12, 12, qRgb(0, 0, 0));
  QTest::newRow("normal, diagonal line") << diagonal << false;
  QTest::newRow("normal, single dot") << dot << false;
  QTest::newRow("normal, black square") << blackImage(100, 100) << false;
  // Whole-number positions: dw/2 = 32, a = 3, b = 22.2 rounds both ways to 22 and 21.
  QTest::newRow("squeeze, worked example") << columnImage(128, 40, {{0, 39}, {88, 127}}) << true;
}

void TestImagingScaling::enhance() {
  QFETCH(QImage, item);
  QFETCH(bool, squeeze);
  const QImage thin = scaleItem(item, squeeze, false).sample;
  const QImage thick = scaleItem(item, squeeze, true).sample;
  QCOMPARE(firstDifference(thick, thickened(thin, 1, 1)), QString());
  // Rebuilt from scratch each time: thin again after thick, and thick again.
  QCOMPARE(scaleItem(item, squeeze, false).sample, thin);
  QCOMPARE(scaleItem(item, squeeze, true).sample, thick);
}

void TestImagingScaling::enhanceOnHalfPixelPosition() {
  // g = 40, H = 21: b = 24.5 rounds to 24, and so does b - 1 = 23.5, so the
  // upward copies land on the piece's own rows and only the left ones thicken.
  const QImage item = columnImage(40, 21, {{2, 8}, {30, 37}});
  const ScaledItem thin = subSqueezeScale(item, false);
  QCOMPARE(thin.pieces[0].destination, QRectF(15, 24.5, 20, 21));
  QCOMPARE(thin.pieces[0].drawn, QRect(15, 24, 20, 21));
  QCOMPARE(thin.pieces[1].drawn, QRect(35, 24, 20, 21));
  const QImage thick = subSqueezeScale(item, true).sample;
  QCOMPARE(firstDifference(thick, thickened(thin.sample, 1, 0)), QString());
  for (int x = 0; x < SampleSize; ++x) QVERIFY(!isBlack(thick.pixel(x, 23)));
}

void TestImagingScaling::degenerateImages_data() {
  QTest::addColumn<QImage>("item");
  QTest::addColumn<bool>("blankNormal");  // the sample must stay white
  QTest::addColumn<bool>("blankSqueeze");
  QTest::newRow("null") << QImage() << true << true;
  QTest::newRow("1x1") << blackImage(1, 1) << true << true;
  QTest::newRow("2x2") << blackImage(2, 2) << true << true;
  QTest::newRow("3x3") << blackImage(3, 3) << false << false;
  // Width 64/300 rounds to 0; the squeeze's left piece is 8 columns wide.
  QTest::newRow("1x300") << blackImage(1, 300) << true << false;
  QTest::newRow("300x1") << blackImage(300, 1) << true << true;
  QTest::newRow("2000x3") << blackImage(2000, 3) << true << true;  // height 64*3/2000 rounds to 0
  QTest::newRow("12x1000") << blackImage(12, 1000) << false << false;
}

void TestImagingScaling::degenerateImages() {
  QFETCH(QImage, item);
  QFETCH(bool, blankNormal);
  QFETCH(bool, blankSqueeze);
  for (bool squeeze : {false, true}) {
    for (bool enhance : {false, true}) {
      const ScaledItem scaled = scaleItem(item, squeeze, enhance);
      QCOMPARE(scaled.sample.size(), QSize(SampleSize, SampleSize));
      const bool blank = squeeze ? blankSqueeze : blankNormal;
      QCOMPARE(scaled.sample == blankSample(), blank);
    }
  }
}

QTEST_GUILESS_MAIN(TestImagingScaling)
#include "test_raster_scaling.moc"
