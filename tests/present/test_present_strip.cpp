// SPDX-License-Identifier: GPL-3.0-or-later
// Picture strips: which pixels cell n is, and a tick on a strip that cannot
// give the cell.
#include "FakePlatform.h"
#include "FixtureApp.h"
#include "present/PictureStrip.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A bitmap of rows x columns cells of w x h, each filled with the colour that
// encodes its cell number, with its top-left pixel marked white so that an
// off-by-one cut shows.
QImage numberedStrip(int rows, int columns, int w, int h) {
  QImage image(columns * w, rows * h, QImage::Format_RGB32);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int n = r * columns + c;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(c * w + x, r * h + y, qRgb(10 * n, 100, 200 - n));
      image.setPixel(c * w, r * h, qRgb(255, 255, 255));
    }
  return image;
}

}  // namespace

class TestPresentStrip : public QObject {
  Q_OBJECT

 private slots:
  void cells_data();
  void cells();
  void missingCells_data();
  void missingCells();
  void loadsBitmapFile();
  void tickPassesQuietlyOnlyForStrips();
};

void TestPresentStrip::cells_data() {
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("columns");
  QTest::addColumn<int>("n");
  QTest::addColumn<QPoint>("corner");
  // The figure: 2 x 4 cells of 50 x 50, left to right along the top row first.
  QTest::newRow("figure first") << 2 << 4 << 0 << QPoint(0, 0);
  QTest::newRow("figure end of top row") << 2 << 4 << 3 << QPoint(150, 0);
  QTest::newRow("figure start of second row") << 2 << 4 << 4 << QPoint(0, 50);
  QTest::newRow("figure last") << 2 << 4 << 7 << QPoint(150, 50);
  // A title word: cells stacked in one column.
  QTest::newRow("column second") << 4 << 1 << 1 << QPoint(0, 50);
  QTest::newRow("column last") << 4 << 1 << 3 << QPoint(0, 150);
  QTest::newRow("row of cells") << 1 << 3 << 2 << QPoint(100, 0);
}

void TestPresentStrip::cells() {
  QFETCH(int, rows);
  QFETCH(int, columns);
  QFETCH(int, n);
  QFETCH(QPoint, corner);
  const QImage picture = numberedStrip(rows, columns, 50, 50);
  PictureStrip strip(rows, columns);
  strip.setPicture(picture);
  QCOMPARE(strip.cellCount(), rows * columns);
  const QImage cell = strip.cell(n);
  QCOMPARE(cell.size(), QSize(50, 50));
  QCOMPARE(cell, picture.copy(QRect(corner, QSize(50, 50))));
  QCOMPARE(cell.pixel(0, 0), qRgb(255, 255, 255));
  QCOMPARE(cell.pixel(49, 49), qRgb(10 * n, 100, 200 - n));
}

void TestPresentStrip::missingCells_data() {
  QTest::addColumn<bool>("withPicture");
  QTest::addColumn<int>("n");
  QTest::newRow("no picture") << false << 0;
  QTest::newRow("below the first") << true << -1;
  QTest::newRow("one past the last") << true << 8;
  QTest::newRow("far outside") << true << 32767;
}

void TestPresentStrip::missingCells() {
  QFETCH(bool, withPicture);
  QFETCH(int, n);
  PictureStrip strip(2, 4);
  if (withPicture) strip.setPicture(numberedStrip(2, 4, 50, 50));
  try {
    strip.cell(n);
    QFAIL("cell() gave a picture");
  } catch (const BsxError& e) {
    QCOMPARE(e.code(), err::PictureStrip);
    QCOMPARE(e.code(), 32021);
  }
}

void TestPresentStrip::loadsBitmapFile() {
  QTemporaryDir dir;
  const QString bmp = dir.filePath(QStringLiteral("TOON0.BMP"));
  QVERIFY(numberedStrip(2, 4, 50, 50).save(bmp, "BMP"));
  PictureStrip strip(2, 4);
  strip.load(bmp);
  QCOMPARE(strip.cellSize(), QSize(50, 50));
  QCOMPARE(strip.cell(5).pixel(10, 10), qRgb(50, 100, 195));

  // A file that is not a picture leaves the strip empty.
  const QString bad = dir.filePath(QStringLiteral("BAD.BMP"));
  QFile f(bad);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("BM not really");
  f.close();
  QVERIFY_THROWS_EXCEPTION(BsxError, strip.load(bad));
  QVERIFY(!strip.hasPicture());
}

void TestPresentStrip::tickPassesQuietlyOnlyForStrips() {
  FakePlatform fake;
  FixtureApp app;  // the error log that a reported failure goes to
  QVERIFY2(app.ok(), qPrintable(app.error()));
  PictureStrip empty(2, 4);
  QVERIFY(!stripTick("frmSplash.Timer1_Timer()", [&] { empty.cell(0); }));
  QVERIFY(fake.messages.isEmpty());

  QVERIFY(!stripTick("frmSplash.Timer1_Timer()",
                     [] { raiseError(err::InvalidPicture, QStringLiteral("Invalid picture")); }));
  QCOMPARE(fake.messages.size(), 1);
  QVERIFY(fake.messages[0].text.contains(QStringLiteral("frmSplash.Timer1_Timer()")));
  QVERIFY(fake.messages[0].text.contains(QStringLiteral("481")));

  QVERIFY(stripTick("frmSplash.Timer1_Timer()", [] {}));
  QCOMPARE(fake.messages.size(), 1);
}

QTEST_MAIN(TestPresentStrip)
#include "test_present_strip.moc"
