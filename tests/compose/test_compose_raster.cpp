// SPDX-License-Identifier: GPL-3.0-or-later
// Frame-set geometry and drawing, the redraw of the current items and the
// Parts menu captions, on plain images and values.
#include "raster/FrameSet.h"
#include "raster/PartsMenu.h"
#include "raster/Redraw.h"

#include <QPainter>
#include <QTest>

#include <random>

namespace {

// Opaque RGB32, the same format as patterned(), because QImage's == is false for images of
// different formats.
QImage solid(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// A picture with a distinct value in every pixel, so a wrong offset shows.
QImage patterned(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  // Red tells the column and green the row. 7 and 5 are odd, so their multiples masked to a byte
  // do not repeat within 256 pixels: column 37 gives 259 & 0xFF = 3, and no other column below 256
  // does.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, (x + y) & 0xFF));
  return image;
}

// A black-on-white item with a pattern of lines.
QImage item(int w, int h) {
  QImage image = solid(w, h, qRgb(255, 255, 255));
  // The black first row and column mark the item's edges, and the slanted lines, through (3, 1)
  // and (1, 2) for example, show a shift inside it.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x == 0 || y == 0 || (x + 2 * y) % 5 == 0) image.setPixel(x, y, qRgb(0, 0, 0));
  return image;
}

// The expected result, pixel by pixel, without the code under test.
QImage reference(const QImage& background, const CurrentItems& items, const std::array<QImage, 7>& holders) {
  // A deep copy, so the caller's background stays as it is for the next comparison.
  QImage out = background.copy();
  for (size_t g = 0; g < 7; ++g) {
    const CurrentItem& c = items[g];
    // A negative number means the group has no current item, whatever its place, size or holder
    // image say.
    if (c.item < 0) continue;
    // A width or height of zero or less runs no pass, so such an item draws nothing.
    for (int sy = 0; sy < c.h; ++sy)
      for (int sx = 0; sx < c.w; ++sx) {
        const int dx = c.x + sx, dy = c.y + sy;
        // Clips on both sides: the item's size may exceed the holder's image, and its place may
        // lie partly or wholly off the picture. A null holder has no valid pixel and so draws
        // nothing.
        if (!holders[g].valid(sx, sy) || !out.valid(dx, dy)) continue;
        // AND keeps the background under white and gives black under black, so where items overlap
        // the lines of both remain and the order of the groups does not matter. The OR keeps the
        // pixel opaque.
        out.setPixel(dx, dy, (out.pixel(dx, dy) & holders[g].pixel(sx, sy)) | 0xFF000000u);
      }
  }
  return out;
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. The tests share no fields; each builds
// its own pictures.
class ComposeRasterTest : public QObject {
  Q_OBJECT

 private slots:
  void frameSetGeometry_data();
  void frameSetGeometry();
  void frameSetBandsTouch();
  void redrawItems_data();
  void redrawItems();
  void redrawStartsFromBackground();
  void clearWithoutBackground();
  void redrawOfChangesEqualsWhole_data();
  void redrawOfChangesEqualsWhole();
  void redrawOfChangesRefused_data();
  void redrawOfChangesRefused();
  void partsCaptions_data();
  void partsCaptions();
};

void ComposeRasterTest::frameSetGeometry_data() {
  QTest::addColumn<QRect>("control");
  QTest::addColumn<int>("step");
  QTest::addColumn<int>("growth");
  QTest::addColumn<QRect>("inner");
  QTest::addColumn<QRect>("middle");
  QTest::addColumn<QRect>("outer");
  QTest::addColumn<QRect>("border");
  // Each frame is the previous rectangle moved out by the step on all sides: 21 - 3 = 18 and 71 +
  // 2 * 3 = 77. The border starts 2 pixels before the outer frame and is larger by the growth: 12
  // - 2 = 10 and 89 + 4 = 93.
  QTest::newRow("main window button") << QRect(21, 20, 71, 71) << 3 << 4 << QRect(18, 17, 77, 77)
                                      << QRect(15, 14, 83, 83) << QRect(12, 11, 89, 89) << QRect(10, 9, 93, 93);
  QTest::newRow("picture window") << QRect(120, 19, 405, 388) << 3 << 4 << QRect(117, 16, 411, 394)
                                  << QRect(114, 13, 417, 400) << QRect(111, 10, 423, 406) << QRect(109, 8, 427, 410);
  // With growth 3 the border is not centred. The outer frame covers columns 23 to 105 and the
  // border 21 to 106, so there is a free column on the left but none on the right.
  QTest::newRow("other windows") << QRect(29, 28, 71, 71) << 2 << 3 << QRect(27, 26, 75, 75) << QRect(25, 24, 79, 79)
                                 << QRect(23, 22, 83, 83) << QRect(21, 20, 86, 86);
}

void ComposeRasterTest::frameSetGeometry() {
  QFETCH(QRect, control);
  QFETCH(int, step);
  QFETCH(int, growth);
  const FrameSet set = FrameSet::around(control, step, growth);
  QFETCH(QRect, inner);
  QFETCH(QRect, middle);
  QFETCH(QRect, outer);
  QFETCH(QRect, border);
  QCOMPARE(set.inner(), inner);
  QCOMPARE(set.middle(), middle);
  QCOMPARE(set.outer(), outer);
  QCOMPARE(set.border(), border);
  QCOMPARE(set.lineWidth(), step);
}

void ComposeRasterTest::frameSetBandsTouch() {
  // Drawn on white so the black border and the gaps are visible.
  QImage image = solid(120, 120, qRgb(255, 255, 255));
  // The same values as the "main window button" row, so the rectangles listed there give the pixel
  // positions expected below.
  const FrameSet set = FrameSet::around(QRect(21, 20, 71, 71), 3, 4);
  {
    // The block ends the painter before the pixels are read.
    QPainter painter(&image);
    set.paint(painter);
  }
  // From the control outwards the bands are green, blue and red, each 3 pixels wide with no gap
  // between them, then one white pixel and the black border. The control covers columns 21 to 91
  // and must stay unpainted.
  const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0), red = qRgb(255, 0, 0), green = qRgb(0, 255, 0),
             blue = qRgb(0, 0, 255);
  // Along the middle row from left to right, and along the middle column from top to bottom.
  const QList<QPair<int, QRgb>> row = {{9, white},  {10, black}, {11, white},  {12, red},    {14, red},
                                       {15, blue},  {17, blue},  {18, green},  {20, green},  {21, white},
                                       {91, white}, {92, green}, {94, green},  {95, blue},   {97, blue},
                                       {98, red},   {100, red},  {101, white}, {102, black}, {103, white}};
  for (const auto& [x, colour] : row) QCOMPARE(QColor(image.pixel(x, 50)), QColor(colour));
  // The control starts one pixel higher than it lies to the right, at 20 against 21, so each
  // position here is one less than its counterpart in the row.
  const QList<QPair<int, QRgb>> column = {{8, white},  {9, black},  {10, white}, {11, red},    {13, red},
                                          {14, blue},  {17, green}, {19, green}, {20, white},  {90, white},
                                          {91, green}, {97, red},   {99, red},   {100, white}, {101, black}};
  for (const auto& [y, colour] : column) QCOMPARE(QColor(image.pixel(50, y)), QColor(colour));
  // The border is one pixel wide all round: its corners are on it.
  QCOMPARE(QColor(image.pixel(10, 9)), QColor(black));
  // The last pixel of the border is 10 + 93 - 1 = 102 across and 9 + 93 - 1 = 101 down.
  QCOMPARE(QColor(image.pixel(102, 101)), QColor(black));
  QCOMPARE(QColor(image.pixel(11, 10)), QColor(white));
}

void ComposeRasterTest::redrawItems_data() {
  QTest::addColumn<int>("x");
  QTest::addColumn<int>("y");
  QTest::addColumn<int>("w");
  QTest::addColumn<int>("h");
  QTest::newRow("inside") << 30 << 40 << 25 << 18;
  // Ten columns and seven rows fall off the picture, so the first visible pixel must come from
  // (10, 7) of the item, not from its corner.
  QTest::newRow("beyond left and top") << -10 << -7 << 25 << 18;
  QTest::newRow("beyond right and bottom") << 90 << 70 << 25 << 18;
  QTest::newRow("part of the image") << 5 << 5 << 10 << 6;
  // The holder's image is only 25 by 18, so the rest of the 40 by 40 area must keep the
  // background.
  QTest::newRow("larger than the image") << 5 << 5 << 40 << 40;
  QTest::newRow("width 0") << 5 << 5 << 0 << 18;
  QTest::newRow("height 0") << 5 << 5 << 25 << 0;
  QTest::newRow("negative size") << 5 << 5 << -3 << 18;
  QTest::newRow("wholly outside") << 200 << 5 << 25 << 18;
}

void ComposeRasterTest::redrawItems() {
  QFETCH(int, x);
  QFETCH(int, y);
  QFETCH(int, w);
  QFETCH(int, h);
  const QImage background = patterned(100, 80);
  std::array<QImage, 7> holders;
  holders[2] = item(25, 18);
  holders[5] = item(12, 9);
  CurrentItems items{};
  items[2] = {0, short(x), short(y), short(w), short(h)};
  // This item overlaps group 2 in no row, and shows that a later group is still drawn when group 2
  // has nothing to draw.
  items[5] = {3, 50, 10, 12, 9};

  QImage picture;
  // The picture is still null here, so clearing must also give it the size of the background.
  raster::clearToBackground(picture, background, qRgb(255, 255, 255));
  raster::drawCurrentItems(picture, items, holders);
  QCOMPARE(picture, reference(background, items, holders));
  // An empty or negative size must look the same as having no current item at all.
  if (w <= 0 || h <= 0) {
    items[2].item = -1;
    QCOMPARE(picture, reference(background, items, holders));
  }
}

void ComposeRasterTest::redrawStartsFromBackground() {
  const QImage background = patterned(60, 50);
  std::array<QImage, 7> holders;
  holders[0] = item(20, 20);
  CurrentItems items{};
  items[0] = {0, 5, 5, 20, 20};
  QImage picture;
  raster::clearToBackground(picture, background, 0);
  raster::drawCurrentItems(picture, items, holders);
  // A second item of the same group replaces the first; the holder's old
  // image is not drawn for a group without a current item.
  holders[0] = item(10, 10);
  items[0] = {1, 30, 30, 10, 10};
  items[1] = {-1, 0, 0, 20, 20};
  holders[1] = item(20, 20);
  // Drawing only darkens pixels, so without this clearing the first item's lines would remain.
  raster::clearToBackground(picture, background, 0);
  raster::drawCurrentItems(picture, items, holders);
  QCOMPARE(picture, reference(background, items, holders));
  // The first item had its black corner at (5, 5), where the background is not black.
  QCOMPARE(picture.pixel(5, 5), background.pixel(5, 5));
}

void ComposeRasterTest::clearWithoutBackground() {
  // With a null background the picture must keep its own size and take the given colour in every
  // pixel.
  QImage picture = patterned(30, 20);
  raster::clearToBackground(picture, QImage(), qRgb(255, 255, 255));
  QCOMPARE(picture, solid(30, 20, qRgb(255, 255, 255)));
}

void ComposeRasterTest::redrawOfChangesEqualsWhole_data() {
  QTest::addColumn<unsigned>("seed");
  QTest::addColumn<int>("maxChanged");
  // One group at a time as a pick changes it, or several at once as a face of the demo.
  QTest::newRow("one group, seed 1") << 1u << 1;
  QTest::newRow("one group, seed 2") << 2u << 1;
  QTest::newRow("up to three groups") << 3u << 3;
  QTest::newRow("up to seven groups") << 4u << 7;
}

void ComposeRasterTest::redrawOfChangesEqualsWhole() {
  QFETCH(unsigned, seed);
  QFETCH(int, maxChanged);
  // A fixed seed repeats the same run, though uniform_int_distribution may give other numbers with
  // another standard library.
  std::mt19937 random(seed);
  const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const QImage background = patterned(100, 80);
  // Shared by several groups, and one group's image replaced by an equal copy.
  std::vector<QImage> pool = {item(25, 18), item(12, 9), item(40, 30), item(7, 60), item(110, 5), QImage()};
  std::array<QImage, 7> holders;
  CurrentItems items{};
  QImage picture;
  raster::clearToBackground(picture, background, 0);
  raster::drawCurrentItems(picture, items, holders);
  raster::DrawnPicture drawn;
  drawn.record(picture, background, items, holders);

  // The picture is never cleared between steps, so a leftover from one step can still show in a
  // later one.
  for (int step = 0; step < 300; ++step) {
    const int changes = between(0, maxChanged);  // none: the same item picked again
    for (int c = 0; c < changes; ++c) {
      const auto g = static_cast<size_t>(between(0, 6));
      // The draw goes from 0 to 4, so the default case, a wholly new item, comes up two times in
      // five.
      switch (between(0, 4)) {
        case 0:
          items[g].item = -1;
          break;
        case 1:  // the same place, another image
          holders[g] = between(0, 1) ? pool[static_cast<size_t>(between(0, 5))] : holders[g].copy();
          break;
        case 2:  // another number only
          // The number is never negative here, so this also brings back a group switched off by
          // case 0, at its old place with its present image.
          items[g].item = short(between(0, 9));
          break;
        default:
          // The ranges reach past all edges of the 100 by 80 picture, and the sizes include
          // negative, zero and larger than some of the images.
          items[g] = {short(between(0, 9)), short(between(-30, 110)), short(between(-30, 90)), short(between(-2, 45)),
                      short(between(-2, 65))};
          holders[g] = pool[static_cast<size_t>(between(0, 5))];
      }
    }
    // Nothing calls record() inside the loop, so each successful redraw must itself leave the
    // record ready for the next step.
    QVERIFY(drawn.redrawChanged(picture, background, items, holders));
    if (picture != reference(background, items, holders)) QFAIL(qPrintable(QStringLiteral("step %1").arg(step)));
  }
}

void ComposeRasterTest::redrawOfChangesRefused_data() {
  QTest::addColumn<QString>("meanwhile");
  QTest::newRow("nothing recorded") << "forget";
  QTest::newRow("a pixel set") << "pixel";
  QTest::newRow("a painter's fill") << "painter";
  QTest::newRow("a write through bits()") << "bits";
  QTest::newRow("the picture replaced by an equal copy") << "copy";
  QTest::newRow("another background of the same pixels") << "background";
}

void ComposeRasterTest::redrawOfChangesRefused() {
  QFETCH(QString, meanwhile);
  QImage background = patterned(60, 50);
  std::array<QImage, 7> holders;
  holders[1] = item(20, 20);
  CurrentItems items{};
  items[1] = {0, 5, 5, 20, 20};
  QImage picture;
  raster::clearToBackground(picture, background, 0);
  raster::drawCurrentItems(picture, items, holders);
  raster::DrawnPicture drawn;
  if (meanwhile != "forget") drawn.record(picture, background, items, holders);

  if (meanwhile == "pixel") {
    picture.setPixel(40, 40, qRgb(255, 0, 0));
  } else if (meanwhile == "painter") {
    QPainter painter(&picture);
    painter.fillRect(QRect(30, 30, 5, 5), Qt::green);
  } else if (meanwhile == "bits") {
    // Writes straight into the pixel memory, without setPixel() or a painter.
    reinterpret_cast<QRgb*>(picture.bits())[0] = qRgb(0, 0, 255);
  } else if (meanwhile == "copy") {
    picture = picture.copy();
  } else if (meanwhile == "background") {
    // The pixels are equal but the image is another one, and that alone must lead to a refusal.
    background = background.copy();
  }
  items[1] = {1, 30, 20, 20, 20};
  // A deep copy taken after the disturbance, to show that a refused call leaves the picture
  // untouched.
  const QImage before = picture.copy();
  QVERIFY(!drawn.redrawChanged(picture, background, items, holders));
  QCOMPARE(picture, before);

  // A whole redraw recorded again lets the next one redraw only what changed.
  raster::clearToBackground(picture, background, 0);
  raster::drawCurrentItems(picture, items, holders);
  drawn.record(picture, background, items, holders);
  items[1] = {2, 10, 25, 20, 20};
  QVERIFY(drawn.redrawChanged(picture, background, items, holders));
  // The comparison also covers the item's former place at (30, 20), which must show the background
  // again.
  QCOMPARE(picture, reference(background, items, holders));
}

void ComposeRasterTest::partsCaptions_data() {
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QStringList>("captions");
  // Ears: E is taken by Eyes and A by Hat, so its key is its third letter.
  QTest::newRow("shared first letters") << QStringList{"Hair", "Hat", "Eyes", "Ears"}
                                        << QStringList{"&Hair", "H&at", "&Eyes", "Ea&rs"};
  // The third name has both letters taken, whatever their case, and stays without a key. The
  // fourth still gets C, so one failure does not stop the rest.
  QTest::newRow("only taken letters") << QStringList{"Ab", "Ba", "ab", "Cab"}
                                      << QStringList{"&Ab", "&Ba", "ab", "&Cab"};
  // The first name takes A. The second finds A taken and uses the blank; the third then gets B,
  // which is still free. An empty name gives an empty caption.
  QTest::newRow("blank counts, case does not")
      << QStringList{"a b", "A B", "ab ", ""} << QStringList{"&a b", "A& B", "a&b ", ""};
  // An ampersand in the name is not doubled.
  QTest::newRow("ampersand kept") << QStringList{"R&D"} << QStringList{"&R&D"};
}

void ComposeRasterTest::partsCaptions() {
  QFETCH(QStringList, names);
  QFETCH(QStringList, captions);
  const std::vector<QString> list(names.begin(), names.end());
  const std::vector<QString> got = raster::partsCaptions(list);
  // Comparing whole lists checks the number and order of the captions too.
  QCOMPARE(QStringList(got.begin(), got.end()), captions);
}

// Supplies main(). The .moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(ComposeRasterTest)
#include "test_compose_raster.moc"
