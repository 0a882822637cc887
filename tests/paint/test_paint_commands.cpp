// SPDX-License-Identifier: GPL-3.0-or-later
// The paint button, the paint click and the replay, through the real main
// window on the fixture library.
#include "MainWindowControls.h"
#include "PaintSession.h"

#include "compose/PictureBox.h"
#include "model/ComposeGlobals.h"
#include "paint/Repaint.h"
#include "raster/ColorRef.h"

#include <QTest>

using namespace painttest;

namespace {

const QPoint FaceInside(202, 120);  // the white inside of the face outline
// Not (0, 0): QTest takes a null position for the widget's centre.
const QPoint Outside(3, 3);         // the white round the face
const QPoint NoseCorner(167, 178);  // inside the face; the nose item's black corner

// Converted to RGB32 because comparing two QImages fails on a difference of format alone, whatever
// their pixels, and the pictures it is held against are 32-bit.
QImage shown(PictureBox* box) { return box->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The answer goes into the queue before the click: the dialog opens and is answered within
// mouseClick, so there is no moment in between to supply it.
void choose(Session& s, const QColor& color) {
  s.fake.colorAnswers.enqueue(color);
  QTest::mouseClick(controls(s.form).picPaintButton, Qt::LeftButton);
}

// The position is in the picture box's own coordinates, which the tests take as pixel coordinates
// of the picture too. The click has been handled in full when this returns.
void paintAt(Session& s, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  QTest::mouseClick(controls(s.form).picImageWindow, button, {}, at);
}

}  // namespace

// Every test starts a Session of its own, whose destructor resets the paint state, the demo flag
// and the window hooks. A new test should do the same, or the points it leaves would reach the
// next row.
class PaintCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void clickFillsRegion_data();
  void clickFillsRegion();
  void clickOnPaintColourStoresNothing_data();
  void clickOnPaintColourStoresNothing();
  void fullListWarns_data();
  void fullListWarns();
  void colourDialog();
  void demoStopsInstead_data();
  void demoStopsInstead();
  void replayReproducesOverpainting();
  void replaySkipsCoveredPoints();
  void replayOfDamagedList_data();
  void replayOfDamagedList();
};

void PaintCommandsTest::clickFillsRegion_data() {
  QTest::addColumn<Qt::MouseButton>("button");
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<QColor>("color");
  // Three different bytes show up a swapped channel. Red is the low byte of a colour reference, so
  // this colour is stored as 0x00123456.
  QTest::newRow("left, inside") << Qt::LeftButton << FaceInside << QColor(0x56, 0x34, 0x12);
  QTest::newRow("right, outside") << Qt::RightButton << Outside << QColor(255, 0, 0);
  QTest::newRow("middle, on the outline") << Qt::MiddleButton << QPoint(202, 50) << QColor(0, 0, 254);
}

// Follows one click through everything it touches: the pixels, the window on screen, and the point
// kept for the replay.
void PaintCommandsTest::clickFillsRegion() {
  QFETCH(Qt::MouseButton, button);
  QFETCH(QPoint, at);
  QFETCH(QColor, color);
  Session s;
  QVERIFY2(s.app.ok(), qPrintable(s.app.error()));
  choose(s, color);
  const quint32 paint = raster::colorref::fromRgb(color.red(), color.green(), color.blue());
  QCOMPARE(paintState().paintColor, paint);

  // A deep copy, as the click changes the window's picture and the fill has to be computed from
  // the pixels before it.
  const QImage before = s.form->pictureImage().copy();
  // Read before the click, since afterwards this pixel has the paint colour. The stored point must
  // hold the old colour, which the replay compares with the pixel it finds.
  const quint32 surface = raster::colorref::fromQRgb(before.pixel(at));
  paintAt(s, at, button);

  const QImage expected = referenceFill(before, at, color.rgb());
  QCOMPARE(s.form->pictureImage(), expected);
  // Without this, a fill that changes nothing in either picture would pass.
  QVERIFY(expected != before);
  QCOMPARE(shown(controls(s.form).picImageWindow), expected);  // refreshed
  QCOMPARE(paintState().pointCount, short(1));
  QCOMPARE(paintState().points[0], (PaintPoint{short(at.x()), short(at.y()), paint, surface}));
  QVERIFY(s.fake.messages.isEmpty());
}

void PaintCommandsTest::clickOnPaintColourStoresNothing_data() {
  QTest::addColumn<bool>("paintFirst");
  QTest::newRow("white on white") << false;
  QTest::newRow("red on red") << true;
}

// With nothing chosen the paint colour is white, so the first row clicks white on white and
// expects the count to stay 0. The second row fills the face red first and expects it to stay 1.
void PaintCommandsTest::clickOnPaintColourStoresNothing() {
  QFETCH(bool, paintFirst);
  Session s;
  QVERIFY(s.app.ok());
  if (paintFirst) {
    choose(s, Qt::red);
    paintAt(s, FaceInside);
  }
  const short count = paintState().pointCount;
  const QImage before = s.form->pictureImage().copy();
  // Ten pixels right and down, at (212, 130), is another pixel of the same region. What counts is
  // the colour under the click, not whether the same spot was clicked before.
  paintAt(s, FaceInside + QPoint(10, 10));
  QCOMPARE(paintState().pointCount, count);
  QCOMPARE(s.form->pictureImage(), before);
  QVERIFY(s.fake.messages.isEmpty());
}

void PaintCommandsTest::fullListWarns_data() {
  QTest::addColumn<bool>("onPaintColour");
  QTest::newRow("another colour") << false;
  QTest::newRow("the paint colour") << true;
}

// Fills the list to its limit, then clicks once more. The refused click must leave list and
// picture alone and give exactly one message.
void PaintCommandsTest::fullListWarns() {
  QFETCH(bool, onPaintColour);
  Session s;
  QVERIFY(s.app.ok());
  // Every click on a pixel of another colour uses up a point.
  for (int i = 0; i < PaintState::MaxPoints; ++i) {
    // Even clicks paint red and odd ones blue, so each finds the colour of the one before: red on
    // white at 0, blue on red at 1, and blue on red again at 99. The colour is set directly, which
    // spares a hundred dialogs.
    paintState().paintColor = i % 2 ? raster::colorref::fromRgb(0, 0, 255) : raster::colorref::fromRgb(255, 0, 0);
    paintAt(s, FaceInside);
  }
  QCOMPARE(paintState().pointCount, short(100));
  const auto points = paintState().points;
  const QImage before = s.form->pictureImage().copy();
  QCOMPARE(QColor(before.pixel(FaceInside)), QColor(Qt::blue));

  // Blue on blue would store nothing while there is room, yet the warning is expected here too: a
  // full list is reported before the colours are compared.
  paintState().paintColor = onPaintColour ? raster::colorref::fromRgb(0, 0, 255) : raster::colorref::fromRgb(0, 255, 0);
  paintAt(s, FaceInside);
  QCOMPARE(s.fake.messages.size(), 1);
  QCOMPARE(
      s.fake.messages[0].text,
      QStringLiteral("The maximum number of paint points have been used. No more colors can be used on this picture."));
  QCOMPARE(s.fake.messages[0].caption, QStringLiteral("Warning..."));
  QCOMPARE(s.fake.messages[0].buttons, Platform::Buttons::Ok);
  QCOMPARE(s.fake.messages[0].icon, Platform::Icon::None);
  QCOMPARE(paintState().pointCount, short(100));
  QCOMPARE(paintState().points, points);
  QCOMPARE(s.form->pictureImage(), before);
}

void PaintCommandsTest::colourDialog() {
  Session s;
  QVERIFY(s.app.ok());
  choose(s, QColor(10, 20, 30));
  // 10, 20, 30 is 0x0A, 0x14, 0x1E, and with blue in the high place and red in the low one that
  // gives 0x001E140A.
  QCOMPARE(paintState().paintColor, 0x001E140Au);
  s.fake.colorAnswers.enqueue(std::nullopt);  // cancelled
  QTest::mouseClick(controls(s.form).picPaintButton, Qt::LeftButton);
  QCOMPARE(paintState().paintColor, 0x001E140Au);
  // Each dialog starts from the paint colour of the moment.
  QCOMPARE(s.fake.initialColors, (QList<QColor>{QColor(255, 255, 255), QColor(10, 20, 30)}));
  QVERIFY(s.fake.messages.isEmpty());
}

void PaintCommandsTest::demoStopsInstead_data() {
  QTest::addColumn<bool>("paintButton");
  QTest::newRow("paint button") << true;
  QTest::newRow("picture") << false;
}

// While the demo runs, a click on the button or the picture only ends it. The click is used up, so
// neither a dialog nor a fill may follow.
void PaintCommandsTest::demoStopsInstead() {
  QFETCH(bool, paintButton);
  Session s;
  QVERIFY(s.app.ok());
  paintState().paintColor = raster::colorref::fromRgb(255, 0, 0);
  // Queued so that a dialog opened by mistake would turn the paint colour green and be noticed
  // below.
  s.fake.colorAnswers.enqueue(QColor(Qt::green));
  const QImage before = s.form->pictureImage().copy();
  composition().demoRunning = -1;
  if (paintButton)
    QTest::mouseClick(controls(s.form).picPaintButton, Qt::LeftButton);
  else
    paintAt(s, FaceInside);
  QCOMPARE(composition().demoRunning, short(0));
  // The fake notes the starting colour of each dialog, so an empty list means none was opened.
  QVERIFY(s.fake.initialColors.isEmpty());
  QCOMPARE(paintState().paintColor, raster::colorref::fromRgb(255, 0, 0));
  QCOMPARE(paintState().pointCount, short(0));
  QCOMPARE(s.form->pictureImage(), before);
}

// Paints the same pixel twice, so that the order of the replay matters: the blue point was laid on
// red and matches only once the red point has been filled again.
void PaintCommandsTest::replayReproducesOverpainting() {
  Session s;
  QVERIFY(s.app.ok());
  choose(s, Qt::red);
  paintAt(s, FaceInside);
  choose(s, Qt::blue);
  paintAt(s, FaceInside);
  choose(s, Qt::green);
  paintAt(s, Outside);
  const QImage painted = s.form->pictureImage().copy();
  QCOMPARE(paintState().points[1].surfaceColor, raster::colorref::fromRgb(255, 0, 0));

  Globals::subRedraw();
  // The redraw alone gives the bare picture, so what is seen after the repaint comes from the
  // stored points and not from paint left over.
  QCOMPARE(s.form->pictureImage(), expectedPicture({}));
  Globals::subRepaint();
  QCOMPARE(s.form->pictureImage(), painted);
  QCOMPARE(shown(controls(s.form).picImageWindow), painted);
  // The replay fills without storing. If it added points, each redraw would use up more of the
  // 100.
  QCOMPARE(paintState().pointCount, short(3));
}

void PaintCommandsTest::replaySkipsCoveredPoints() {
  Session s;
  QVERIFY(s.app.ok());
  choose(s, Qt::red);
  // Stored with white as its surface, since no nose is loaded yet.
  paintAt(s, NoseCorner);
  choose(s, Qt::green);
  paintAt(s, Outside);

  // The nose's outline now covers the first point's pixel.
  Globals::subLoadItem(2, 0, true, false);
  // Draws the picture anew with the nose, so the first point's pixel is now black where white was
  // stored. The replay passes over that point and still fills the second, whose surface is white
  // as before.
  Globals::subRedraw();
  Globals::subRepaint();
  const QImage expected = referenceFill(expectedPicture({{2, 0}}), Outside, QColor(Qt::green).rgb());
  QCOMPARE(QColor(expected.pixel(NoseCorner)), QColor(Qt::black));
  QCOMPARE(s.form->pictureImage(), expected);
  // A skipped point stays in the list and is not dropped.
  QCOMPARE(paintState().pointCount, short(2));
  QVERIFY(s.fake.messages.isEmpty());
}

void PaintCommandsTest::replayOfDamagedList_data() {
  QTest::addColumn<short>("count");
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<quint32>("surface");
  QTest::addColumn<bool>("filled");
  // A count past the end of the list must not stop the valid first point from being filled.
  QTest::newRow("count above 100") << short(150) << FaceInside << raster::colorref::White << true;
  QTest::newRow("negative count") << short(-3) << FaceInside << raster::colorref::White << false;
  // The pixel must be found to lie outside the picture before its colour is read for the
  // comparison.
  QTest::newRow("point left of the picture") << short(1) << QPoint(-1, 10) << raster::colorref::White << false;
  QTest::newRow("point below the picture") << short(1) << QPoint(10, 5000) << raster::colorref::White << false;
  // Compared as stored: no pixel reads back with a high byte.
  QTest::newRow("surface with a high byte") << short(1) << FaceInside << quint32(0x01FFFFFF) << false;
}

void PaintCommandsTest::replayOfDamagedList() {
  QFETCH(short, count);
  QFETCH(QPoint, at);
  QFETCH(quint32, surface);
  QFETCH(bool, filled);
  Session s;
  QVERIFY(s.app.ok());
  // As a damaged picture file could leave the list.
  paintState().points[0] = {short(at.x()), short(at.y()), raster::colorref::fromRgb(255, 0, 0), surface};
  paintState().pointCount = count;
  Globals::subRedraw();
  Globals::subRepaint();
  const QImage plain = expectedPicture({});
  // The reference fill is worked out only for a row that expects one, so the points outside the
  // picture never reach it.
  QCOMPARE(s.form->pictureImage(), filled ? referenceFill(plain, at, QColor(Qt::red).rgb()) : plain);
  QVERIFY(s.fake.messages.isEmpty());
}

// Needs the full application object, as the tests create and click real widgets.
QTEST_MAIN(PaintCommandsTest)
#include "test_paint_commands.moc"
