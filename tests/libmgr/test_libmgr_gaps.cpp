// SPDX-License-Identifier: GPL-3.0-or-later
// The gap check on drawings made to show each case, and on every part of the
// standard library, where nothing may be flagged.
#include "libmgr/GapCheck.h"

#include <QDir>
#include <QPainter>
#include <QTest>

using libmgr::findGaps;

namespace {

// The ring spans 25 to 95 both ways, which leaves white on all sides of it in a 120 pixel image.
constexpr QPoint Centre{60, 60};
constexpr int Radius = 35;

QImage blank() {
  QImage image(120, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// The pen is centred on the radius, so a wider line grows both inwards and outwards. Without
// antialiasing, which is off by default, the pixels are pure black or white.
void ring(QImage& image, QPoint centre, int radius, int width) {
  QPainter p(&image);
  p.setPen(QPen(Qt::black, width));
  p.drawEllipse(centre, radius, radius);
}

// Cuts an opening of height pixels through the ring's right-hand side.
void openRight(QImage& image, int height) {
  // Covers x 89 to 100 around the outline at 95, enough for the 3 px pen, and height rows from the
  // centre line down.
  QPainter p(&image);
  p.fillRect(QRect(Centre.x() + Radius - 6, Centre.y(), 12, height), Qt::white);
}

}  // namespace

class GapCheckTest : public QObject {
  Q_OBJECT

 private slots:
  // near is compared only when one gap is expected, so the other rows leave it at QPoint().
  void drawings_data() {
    QTest::addColumn<QImage>("drawing");
    QTest::addColumn<int>("gaps");
    QTest::addColumn<QPoint>("near");  // where the one gap must be

    const QPoint right = Centre + QPoint(Radius, 0);
    // Six rows that pin the limit for both line widths: openings of 1 and 2 px count as a gap, one
    // of 3 px does not.
    for (int width : {1, 3})
      for (int opening : {1, 2, 3}) {
        QImage image = blank();
        ring(image, Centre, Radius, width);
        openRight(image, opening);
        QTest::addRow("ring %d px, opening %d", width, opening) << image << (opening <= 2 ? 1 : 0) << right;
      }
    {
      QImage image = blank();
      ring(image, Centre, Radius, 2);
      QTest::newRow("closed ring") << image << 0 << QPoint();
    }
    {
      QImage image = blank();
      QPainter p(&image);
      p.setPen(QPen(Qt::black, 2));
      // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so this runs
      // from 200 to 340 degrees through the bottom.
      p.drawArc(QRect(20, 20, 80, 80), 200 * 16, 140 * 16);  // a smile
      // Painting ends here so that the painter is no longer active on the image when it is copied
      // into the row.
      p.end();
      QTest::newRow("open arc") << image << 0 << QPoint();
    }
    {
      // Two eyes touching nothing, one of them with a gap at its top.
      QImage image = blank();
      ring(image, {30, 60}, 15, 2);
      ring(image, {90, 60}, 15, 2);
      QPainter p(&image);
      // The right ring's top lies at y 45; this column, one pixel wide from y 40 to 49, cuts right
      // through its outline.
      p.fillRect(QRect(90, 40, 1, 10), Qt::white);
      p.end();
      QTest::newRow("one of two rings open") << image << 1 << QPoint(90, 45);
    }
    {
      // A line inside a shape that stops short of the outline lets no colour out.
      QImage image = blank();
      ring(image, Centre, Radius, 2);
      QPainter p(&image);
      p.setPen(QPen(Qt::black, 2));
      p.drawLine(Centre.x(), Centre.y() - Radius, Centre.x(), Centre.y() + Radius);
      // Breaks the divider over 2 rows, an opening that would be flagged in the outline. Here both
      // sides of it lie within the closed ring, so none is expected.
      p.fillRect(QRect(Centre.x() - 3, Centre.y(), 6, 2), Qt::white);
      p.end();
      QTest::newRow("divided ring, divider open") << image << 0 << QPoint();
    }
    QTest::newRow("empty") << blank() << 0 << QPoint();
    // A null image has no pixels or size at all, unlike the white one above.
    QTest::newRow("null") << QImage() << 0 << QPoint();
  }

  void drawings() {
    QFETCH(QImage, drawing);
    QFETCH(int, gaps);
    QFETCH(QPoint, near);
    const auto found = findGaps(drawing);
    QCOMPARE(int(found.size()), gaps);
    // The distance is horizontal plus vertical, so 4 px leaves some room for where the centre is
    // put. found[0] exists because the size comparison above ends the test on a mismatch.
    if (gaps == 1) QVERIFY2((found[0].centre() - near).manhattanLength() <= 4, "the gap is marked where it is");
  }

  // The same kind of opening in an image of one bit per pixel, where colours come from a table and
  // not from the pixel itself.
  void monochromeBitmapsAsLoaded() {
    QImage image = blank();
    ring(image, Centre, Radius, 1);
    openRight(image, 1);
    QCOMPARE(findGaps(image.convertToFormat(QImage::Format_Mono)).size(), size_t(1));
  }

  void standardLibraryHasNoFalseAlarm() {
    const QDir images(QStringLiteral(BSX_STDLIB_DIR "/IMAGES"));
    const QStringList names = images.entryList({QStringLiteral("*.BMP")}, QDir::Files);
    // A wrong folder gives an empty list, and the loop would then pass without looking at a single
    // part.
    QVERIFY(names.size() > 50);
    // Names are gathered first so that one failure lists all the flagged parts.
    QStringList flagged;
    for (const QString& name : names) {
      const QImage part(images.filePath(name));
      QVERIFY2(!part.isNull(), qPrintable(name));
      if (!findGaps(part).empty()) flagged << name;
    }
    QVERIFY2(flagged.isEmpty(), qPrintable(flagged.join(QLatin1Char(' '))));
  }

  void ringsAreRedAroundTheGap() {
    QImage image = blank();
    ring(image, Centre, Radius, 2);
    openRight(image, 2);
    const auto gaps = findGaps(image);
    QCOMPARE(gaps.size(), size_t(1));
    QImage target(200, 200, QImage::Format_RGB32);
    target.fill(Qt::white);
    // Gaps are in the drawing's coordinates and markGaps shifts them: one near (95, 60) is marked
    // near (135, 90) on the target.
    const QPoint offset(40, 30);
    libmgr::markGaps(target, gaps, offset);
    const QPoint c = gaps[0].centre() + offset;
    QCOMPARE(target.pixel(c), qRgb(255, 255, 255));  // a ring, not a blot
    int red = 0;
    // A row through the centre crosses the ring once on the left and once on the right, hence at
    // least two red pixels within 12 px. The colour limits let slightly blended pixels count.
    for (int dx = -12; dx <= 12; ++dx)
      if (qRed(target.pixel(c.x() + dx, c.y())) > 200 && qGreen(target.pixel(c.x() + dx, c.y())) < 80) ++red;
    QVERIFY(red >= 2);
  }
};

// Painting shapes into a QImage needs no window system, so the test runs without a display.
QTEST_GUILESS_MAIN(GapCheckTest)
#include "test_libmgr_gaps.moc"
