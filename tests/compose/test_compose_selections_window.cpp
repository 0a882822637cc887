// SPDX-License-Identifier: GPL-3.0-or-later
// The selection window on the fixture library, driven through its real
// controls: the column and its highlight, scrolling, the three ways out and
// what each does to the composition.
#include "../paint/PaintSession.h"
#include "LibMgrControls.h"
#include "LibraryEdits.h"
#include "MainWindowControls.h"

#include "app/BSXModule.h"
#include "compose/PictureBox.h"
#include "compose/frmSelections.h"
#include "compose/frmSelectionsSlot.h"
#include "library/EngineCheck.h"
#include "model/ComposeGlobals.h"
#include "paint/Repaint.h"
#include "raster/ColorRef.h"
#include "raster/ItemKey.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <random>

using namespace painttest;

namespace {

// Both points serve as click positions on picImageWindow and as pixel positions in the reference
// fills, so widget coordinates and picture pixels must stay one to one.
const QPoint FaceInside(202, 120);
const QPoint Outside(3, 3);

// Changes the item count of one group; the other groups keep the counts FixtureOptions starts
// with. The tests use it to get columns shorter than, equal to and longer than the four slots.
FixtureOptions withCount(int group, int count) {
  FixtureOptions options;
  options.itemCounts[static_cast<size_t>(group)] = count;
  return options;
}

// The group is set in the composition before load(), since that is how the window learns what to
// show. open() returns at once, so a test can drive the window from its own code. The result is a
// QPointer because the window deletes itself after closing, and the tests wait for it to turn
// null.
QPointer<frmSelections> openFor(Session& s, int group) {
  composition().currentGroup = static_cast<short>(group);
  frmSelections* window = frmSelections::load(*s.form);
  window->open();
  return window;
}

// Reads the item's picture afresh from the fixture library on disk, so the reference does not
// depend on the window's cache. It goes through rgb32 because QImage equality also compares the
// pixel format.
QImage itemPicture(const Session& s, int group, int item) {
  return rgb32(QImage(s.library() + QStringLiteral("PICS/") + FixtureLibrary::item(group, item).picName));
}

// The items the four slots show, -1 for a blank slot, -2 for one that matches no item.
QList<int> shownItems(const Session& s, const frmSelections& w, int group, int count) {
  QList<int> items;
  for (const frmSelectionsSlot* slot : controls(&w).picSelection) {
    // The blank test comes before the lookup: the file of a damaged item may load as a null image
    // too, and a blank slot could then pass for that item.
    if (slot->picture().isNull()) {
      items << -1;
      continue;
    }
    int found = -2;
    // The search stops at the first match, so two items with equal pictures would both be reported
    // as the lower index. The fixture pictures of a group have to differ for this to tell items
    // apart.
    for (int k = 0; k < count && found == -2; ++k)
      if (slot->picture() == itemPicture(s, group, k)) found = k;
    items << found;
  }
  return items;
}

// Lists four consecutive items from top, with -1 from the first index that is not below count. Top
// 0 of 3 items gives 0, 1, 2, -1; top 6 of 10 gives 6, 7, 8, 9.
QList<int> expectedColumn(int top, int count) {
  QList<int> items;
  for (int k = top; k < top + 4; ++k) items << (k < count ? k : -1);
  return items;
}

// What a screen reader calls the four slots, and what it should: the
// description of the item a slot shows, nothing for a blank one.
QStringList slotNames(const frmSelections& w) {
  QStringList names;
  for (frmSelectionsSlot* slot : controls(&w).picSelection)
    names << QAccessible::queryAccessibleInterface(slot)->text(QAccessible::Name);
  return names;
}

// Takes a list in the form expectedColumn builds. A blank slot yields a null QString, which
// compares equal to an empty one, so either form of no name passes.
QStringList expectedNames(const QList<int>& items, int group) {
  QStringList names;
  for (int k : items) names << (k < 0 ? QString() : FixtureLibrary::item(group, k).description);
  return names;
}

// The marked that carry the dotted blue rectangle.
QList<int> highlighted(const frmSelections& w) {
  // A list rather than one index: a highlight left behind on the slot it moved from shows up as a
  // second entry and fails the comparison with a single slot.
  QList<int> marked;
  for (int i = 0; i < frmSelections::SlotCount; ++i) {
    const QImage& surface = controls(&w).picSelection[static_cast<size_t>(i)]->surface();
    // Two points on the slot's diagonal, near opposite corners, must both have the highlight
    // colour, so that a single pixel of that colour in an item picture is not taken for the
    // rectangle.
    if (surface.pixel(1, 1) == frmSelectionsSlot::HighlightColor &&
        surface.pixel(67, 67) == frmSelectionsSlot::HighlightColor)
      marked << i;
  }
  return marked;
}

// Sends the space-separated keys in order; an empty string sends none. "PD D D PU" is a page down,
// two steps down and a page up. A key has to be in the table below to be found.
void press(QWidget* target, const QString& keys) {
  static const QHash<QString, Qt::Key> names = {{"D", Qt::Key_Down},      {"U", Qt::Key_Up},
                                                {"PD", Qt::Key_PageDown}, {"PU", Qt::Key_PageUp},
                                                {"Home", Qt::Key_Home},   {"End", Qt::Key_End}};
  for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) QTest::keyClick(target, names.value(key));
}

bool buttonShows(const Session& s, int group, int item) {
  const QImage& shown = controls(s.form).picOptionButton[static_cast<size_t>(group)]->image();
  const QImage pic = itemPicture(s, group, item);
  // Only the area the item picture covers, from the top left corner, is compared; what the button
  // shows beyond it does not count.
  return shown.copy(pic.rect()) == pic;
}

// Shortcuts go to the active window only. The main window's own activation
// may still be on its way when the selection window opens: let it land first.
bool activate(Session& s, QWidget* w) {
  if (!QTest::qWaitForWindowActive(s.form)) return false;
  w->activateWindow();
  // Processes events until the window is active or the wait times out. A timeout gives false,
  // which callers must check before they send shortcuts.
  return QTest::qWaitFor([&] { return QApplication::activeWindow() == w; });
}

// What a cancelled selection must leave alone: the chosen items, the picture and the seven group
// button faces. The paint points are not part of it, so a test that cares compares them
// separately.
struct Snapshot {
  CurrentItems items;
  QImage picture;
  std::array<QImage, 7> buttons;
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const Session& s) {
  // copy() gives the snapshot pixels of its own, so drawing on the live picture afterwards cannot
  // change what it is compared with. The buttons are copied for the same reason.
  Snapshot shot{composition().currentItems, s.form->pictureImage().copy(), {}};
  for (int g = 0; g < 7; ++g)
    shot.buttons[static_cast<size_t>(g)] = controls(s.form).picOptionButton[static_cast<size_t>(g)]->image().copy();
  return shot;
}

// The slow reference of the picture the model describes: the current items
// ANDed onto the template, then each paint point flooded where its pixel still
// shows the colour it replaced.
QImage expectedOfModel() {
  QList<QPair<int, int>> groupItems;
  // Groups are added in ascending order, and a negative item index means the group has nothing
  // chosen.
  for (int g = 0; g < 7; ++g)
    if (composition().currentItems[static_cast<size_t>(g)].item >= 0)
      groupItems << qMakePair(g, int(composition().currentItems[static_cast<size_t>(g)].item));
  QImage expected = expectedPicture(groupItems);
  // The points are replayed in their stored order because each fill changes the pixels the next
  // one checks. Of two clicks on one spot, white to red and then red to green, the second matches
  // only once the first has been filled.
  for (const PaintPoint& point : paint::validPoints(paintState())) {
    const QPoint at(point.x, point.y);
    // The bounds check must come first: a pixel outside the picture cannot be read. A point whose
    // pixel has another colour by now is passed over, not filled.
    if (expected.valid(at) && raster::colorref::fromQRgb(expected.pixel(at)) == point.surfaceColor)
      expected = referenceFill(expected, at, raster::colorref::toQRgb(point.paintColor));
  }
  return expected;
}

}  // namespace

// Each test builds its own Session and judges the window by what its slots, scroll bar and
// highlight show and by what it leaves in the composition and the main picture. A test with a
// _data partner runs once per row, with a new Session for each row.
class SelectionsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void layout();
  void opensOnItemZero_data();
  void opensOnItemZero();
  void countsAreTheOwners();
  void scrolling_data();
  void scrolling();
  void dragRunsScrollLogic();
  void slotClickTakesItem_data();
  void slotClickTakesItem();
  void selectTakesHighlighted_data();
  void selectTakesHighlighted();
  void cancelChangesNothing_data();
  void cancelChangesNothing();
  void escapeDoesNothing();
  void emptySlotChangesNothing();
  void choosingRedrawsAndRepaints();
  void randomPicksDrawTheWholePicture_data();
  void randomPicksDrawTheWholePicture();
  void badPictureReported_data();
  void badPictureReported();
  void badPictureFurtherDown_data();
  void badPictureFurtherDown();
  void openedByMainWindow_data();
  void openedByMainWindow();
};

void SelectionsWindowTest::layout() {
  Session s;
  QVERIFY2(s.app.ok(), qPrintable(s.app.error()));
  QPointer<frmSelections> w = openFor(s, 0);
  QCOMPARE(w->windowTitle(), QStringLiteral("Select Image..."));
  QVERIFY(w->isModal());
  QCOMPARE(w->size(), frmSelections::Layout::Client);
  // Slots are 71 high but only 70 apart, so neighbours share a border row: slot 0 covers rows 28
  // to 98 and slot 1 starts at 98.
  for (int i = 0; i < 4; ++i)
    QCOMPARE(controls(w).picSelection[static_cast<size_t>(i)]->geometry(), QRect(29, 28 + 70 * i, 71, 71));
  QCOMPARE(controls(w).vsbScrollBar->geometry(), QRect(108, 19, 15, 297));
  QCOMPARE(controls(w).btnSelect->geometry(), QRect(144, 24, 49, 25));
  QCOMPARE(controls(w).btnCancel->geometry(), QRect(142, 64, 51, 23));
  QCOMPARE(controls(w).btnSelect->text(), QStringLiteral("&Select"));
  QCOMPARE(controls(w).btnCancel->text(), QStringLiteral("&Cancel"));
  QVERIFY(controls(w).btnSelect->isDefault());

  // One set round the column: step 2, heights 4h + 2, 4h + 6, 4h + 10, border growth 3.
  const FrameSet& set = w->frameSet();
  // With h = 71 the heights are 286, 290 and 294. Each rectangle starts 2 pixels further out than
  // the one inside it, and the border adds 3 to the outer size: 83 + 3 = 86 and 294 + 3 = 297.
  QCOMPARE(set.inner(), QRect(27, 26, 75, 286));
  QCOMPARE(set.middle(), QRect(25, 24, 79, 290));
  QCOMPARE(set.outer(), QRect(23, 22, 83, 294));
  QCOMPARE(set.border(), QRect(21, 20, 86, 297));
  // Grabs the window as painted, to check that the frames are drawn where the rectangles say. Row
  // 150 crosses the left edges beside slot 1; column 60 crosses the bottom edges below slot 3,
  // whose last row is 308.
  const QImage shown = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(QColor(shown.pixel(29, 150)), QColor(Qt::black));  // the slot's own border
  QCOMPARE(QColor(shown.pixel(28, 150)), QColor(Qt::green));
  QCOMPARE(QColor(shown.pixel(27, 150)), QColor(Qt::green));
  QCOMPARE(QColor(shown.pixel(25, 150)), QColor(Qt::blue));
  QCOMPARE(QColor(shown.pixel(23, 150)), QColor(Qt::red));
  QCOMPARE(QColor(shown.pixel(60, 310)), QColor(Qt::green));
  QCOMPARE(QColor(shown.pixel(60, 315)), QColor(Qt::red));
  // The highlight as the screen shows it: dotted blue on slot 0.
  QCOMPARE(QColor(shown.pixel(29 + 1 + 1, 28 + 1 + 1)), QColor(Qt::blue));
  // Three pixels along the same line is a gap between the dots, which tells a dotted rectangle
  // from a solid one.
  QCOMPARE(QColor(shown.pixel(29 + 1 + 4, 28 + 1 + 1)), QColor(Qt::white));
  w->btnCancel_Click();
}

// The scroll range is the item count as the window it opens over last counted
// it, not another window's.
void SelectionsWindowTest::countsAreTheOwners() {
  Session s(withCount(0, 6));
  QVERIFY(s.app.ok());
  frmBSXMain other;  // never loaded: it has counted no items
  composition().currentGroup = 0;
  QPointer<frmSelections> w = frmSelections::load(other);
  QCOMPARE(w->parentWidget(), &other);
  // With no items counted, the maximum stays at 0 instead of becoming count - 1 = -1, although the
  // library on disk has six items in this group.
  QCOMPARE(controls(w).vsbScrollBar->maximum(), 0);
  w->btnCancel_Click();
  w = openFor(s, 0);
  QCOMPARE(controls(w).vsbScrollBar->maximum(), 5);
  w->btnCancel_Click();
}

void SelectionsWindowTest::opensOnItemZero_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("pageStep");
  // The counts lie on both sides of the four slots: a column with blanks, one exactly full, and
  // ones that must scroll. The page step is the number of slots in use, so 3 items give 3 and 10
  // give 4.
  for (int n : {1, 3, 4, 5, 10}) QTest::addRow("%d items", n) << n << std::min(n, 4);
}

void SelectionsWindowTest::opensOnItemZero() {
  QFETCH(int, count);
  QFETCH(int, pageStep);
  Session s(withCount(0, count));
  QVERIFY(s.app.ok());
  // Makes the last item the current one, so that for more than one item a window that opened on
  // the current item would fail the checks below.
  Globals::subLoadItem(0, count - 1, true, true);  // the current item does not matter
  QPointer<frmSelections> w = openFor(s, 0);
  QCOMPARE(shownItems(s, *w, 0, count), expectedColumn(0, count));
  QCOMPARE(slotNames(*w), expectedNames(expectedColumn(0, count), 0));
  QCOMPARE(highlighted(*w), QList<int>{0});
  QVERIFY(!w->firstActivation());
  QCOMPARE(controls(w).vsbScrollBar->value(), 0);
  QCOMPARE(controls(w).vsbScrollBar->maximum(), count - 1);
  QCOMPARE(controls(w).vsbScrollBar->singleStep(), 1);
  QCOMPARE(controls(w).vsbScrollBar->pageStep(), pageStep);
  QCOMPARE(w->bottomItem(), short(std::min(count, 4) - 1));
  // The cache counts every item as soon as the window is open, even where pictures below the first
  // four are yet to be read. picItems holds one entry more than that, always null at the end: 10
  // items give 11 entries.
  QCOMPARE(w->cacheCount(), short(count));
  QCOMPARE(w->picItems().size(), size_t(count + 1));
  QVERIFY(w->picItems().back().isNull());
  QVERIFY(s.fake.messages.isEmpty());
  w->btnCancel_Click();
}

// In each row value = top + slot. The rows differ in how a step that leaves the column is met: by
// moving the highlight, by shifting the column, or by both at the end of the list.
void SelectionsWindowTest::scrolling_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("top");
  QTest::addColumn<int>("slot");
  QTest::newRow("1 item, down") << 1 << "D D" << 0 << 0 << 0;
  QTest::newRow("3 items, down past the end") << 3 << "D D D D" << 2 << 0 << 2;
  QTest::newRow("4 items, page down") << 4 << "PD" << 3 << 0 << 3;
  QTest::newRow("4 items, down twice and up") << 4 << "D D U" << 1 << 0 << 1;
  QTest::newRow("5 items, down to slot 3") << 5 << "D D D" << 3 << 0 << 3;
  QTest::newRow("5 items, down to item 4") << 5 << "D D D D" << 4 << 1 << 3;
  QTest::newRow("5 items, down 4 and up 4") << 5 << "D D D D U U U U" << 0 << 0 << 0;
  // Three steps take the highlight to slot 3; the other two shift the column to 1-4 and 2-5 while
  // the highlight stays there.
  QTest::newRow("10 items, down 5") << 10 << "D D D D D" << 5 << 2 << 3;
  QTest::newRow("10 items, page down") << 10 << "PD" << 4 << 4 << 0;
  // The second page lands on 8. A column starting there would run past item 9, so it stops at 6-9
  // and the highlight goes to slot 8 - 6 = 2.
  QTest::newRow("10 items, page down twice") << 10 << "PD PD" << 8 << 6 << 2;
  // Going back up keeps the highlight on slot 2, so value 4 gives top 4 - 2 = 2, not the column
  // 4-7 the first page down had shown.
  QTest::newRow("10 items, page down twice, up once") << 10 << "PD PD PU" << 4 << 2 << 2;
  QTest::newRow("10 items, 4-7 at slot 2, page up") << 10 << "PD D D PU" << 2 << 0 << 2;
  QTest::newRow("10 items, up from 6-9 to 5-8") << 10 << "PD PD U U U" << 5 << 5 << 0;
  QTest::newRow("10 items, end") << 10 << "End" << 9 << 6 << 3;
  QTest::newRow("10 items, end and home") << 10 << "End Home" << 0 << 0 << 0;
}

void SelectionsWindowTest::scrolling() {
  QFETCH(int, count);
  QFETCH(QString, keys);
  QFETCH(int, value);
  QFETCH(int, top);
  QFETCH(int, slot);
  Session s(withCount(0, count));
  QVERIFY(s.app.ok());
  QPointer<frmSelections> w = openFor(s, 0);
  press(controls(w).vsbScrollBar, keys);
  QCOMPARE(controls(w).vsbScrollBar->value(), value);
  QCOMPARE(w->topItem(), short(top));
  QCOMPARE(w->highlightSlot(), short(slot));
  QCOMPARE(w->lastScrollValue(), short(value));
  // The rule that ties the window together: the scroll value is the index of the highlighted item.
  // If it broke, Select would take another item than the one marked.
  QCOMPARE(value - w->topItem(), int(w->highlightSlot()));
  QCOMPARE(shownItems(s, *w, 0, count), expectedColumn(top, count));
  QCOMPARE(slotNames(*w), expectedNames(expectedColumn(top, count), 0));
  QCOMPARE(highlighted(*w), QList<int>{slot});
  QVERIFY(s.fake.messages.isEmpty());
  w->btnCancel_Click();
}

void SelectionsWindowTest::dragRunsScrollLogic() {
  Session s(withCount(0, 10));
  QVERIFY(s.app.ok());
  QPointer<frmSelections> w = openFor(s, 0);
  controls(w).vsbScrollBar->setSliderDown(true);
  // Value 5 lies outside 0-3 and the column 5-8 still fits in ten items, so the column starts at 5
  // with the highlight on slot 0.
  controls(w).vsbScrollBar->setValue(5);
  QCOMPARE(w->topItem(), short(5));  // the column follows the thumb while it moves
  QCOMPARE(highlighted(*w), QList<int>{0});
  controls(w).vsbScrollBar->setValue(9);
  controls(w).vsbScrollBar->setSliderDown(false);  // the release repeats the step in place
  // From 5-8 the value 9 gives the last column, 6-9, with slot 3 marked. The repeated step on
  // release starts from value 9 and must leave all of this as it is.
  QCOMPARE(w->topItem(), short(6));
  QCOMPARE(w->highlightSlot(), short(3));
  QCOMPARE(highlighted(*w), QList<int>{3});
  QCOMPARE(shownItems(s, *w, 0, 10), expectedColumn(6, 10));
  w->btnCancel_Click();
}

void SelectionsWindowTest::slotClickTakesItem_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<int>("slot");
  QTest::addColumn<int>("item");
  // The item taken is top plus the clicked slot, 5 + 2 = 7. The next row has the highlight on
  // another slot and expects the same item, so the highlight must have no say in a click.
  QTest::newRow("column 5-8, highlight on slot 0") << 10 << "PD PD U U U" << 2 << 7;
  QTest::newRow("column 5-8, highlight on slot 1") << 10 << "PD PD U U U D" << 2 << 7;
  QTest::newRow("first column") << 3 << "" << 1 << 1;
  QTest::newRow("highlight elsewhere") << 3 << "D D" << 0 << 0;
}

void SelectionsWindowTest::slotClickTakesItem() {
  QFETCH(int, count);
  QFETCH(QString, keys);
  QFETCH(int, slot);
  QFETCH(int, item);
  Session s(withCount(0, count));
  QVERIFY(s.app.ok());
  QPointer<frmSelections> w = openFor(s, 0);
  press(controls(w).vsbScrollBar, keys);
  QTest::mouseClick(controls(w).picSelection[static_cast<size_t>(slot)], Qt::LeftButton);

  const FixtureItem it = FixtureLibrary::item(0, item);
  // The choice stores the item's place and size along with its index, so all five fields are
  // compared.
  QCOMPARE(composition().currentItems[0],
           (CurrentItem{short(item), short(it.x), short(it.y), short(it.w), short(it.h)}));
  QVERIFY(buttonShows(s, 0, item));
  QCOMPARE(s.form->pictureImage(), expectedPicture({{0, item}}));
  QVERIFY(w);
  // The window is hidden at once but deleted later, when events are processed. Its cache can
  // therefore still be examined here, and the wait for the null pointer has to come after that.
  QVERIFY(!w->isVisible());
  QCOMPARE(w->picItems().size(), size_t(1));  // the cache went with the window
  QTRY_VERIFY(w.isNull());
  QVERIFY(s.fake.messages.isEmpty());
}

void SelectionsWindowTest::selectTakesHighlighted_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("button") << "button";
  QTest::newRow("Enter") << "enter";
  QTest::newRow("Alt+S") << "alt";
}

void SelectionsWindowTest::selectTakesHighlighted() {
  QFETCH(QString, how);
  Session s;  // group 4 has 5 items
  QVERIFY(s.app.ok());
  QPointer<frmSelections> w = openFor(s, 4);
  QVERIFY(activate(s, w));
  // The highlighted slot is 3 but the item is 4, so a Select that took the slot number for the
  // item would be caught.
  press(controls(w).vsbScrollBar, "D D D D");  // item 4, the column at 1-4
  // The keys go to the scroll bar, not to the button: Enter has to reach Select as the default
  // button, and Alt+S as its access key.
  if (how == "button")
    QTest::mouseClick(controls(w).btnSelect, Qt::LeftButton);
  else if (how == "enter")
    QTest::keyClick(controls(w).vsbScrollBar, Qt::Key_Return);
  else
    QTest::keyClick(controls(w).vsbScrollBar, Qt::Key_S, Qt::AltModifier);
  // An access key presses its button as a short animated click.
  QTRY_COMPARE(composition().currentItems[4].item, short(4));
  QVERIFY(buttonShows(s, 4, 4));
  QCOMPARE(s.form->pictureImage(), expectedPicture({{4, 4}}));
  QTRY_VERIFY(w.isNull());
}

void SelectionsWindowTest::cancelChangesNothing_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("button") << "button";
  QTest::newRow("Alt+C") << "alt";
  QTest::newRow("closed by the window system") << "close";
  QTest::newRow("right click on a slot, then the button") << "right";
}

void SelectionsWindowTest::cancelChangesNothing() {
  QFETCH(QString, how);
  Session s;
  QVERIFY(s.app.ok());
  // An item and a paint fill are put in place first, so that there is something to lose; on an
  // empty picture a stray redraw could go unnoticed. The snapshot must come after both.
  Globals::subLoadItem(4, 1, true, true);
  Globals::subRedraw();
  paintState().paintColor = raster::colorref::fromRgb(255, 0, 0);
  QTest::mouseClick(controls(s.form).picImageWindow, Qt::LeftButton, {}, FaceInside);
  const Snapshot before = snapshot(s);
  const PaintState paint = paintState();

  QPointer<frmSelections> w = openFor(s, 4);
  QVERIFY(activate(s, w));
  // Moves the highlight to item 3 while item 1 is the current one, so a way out that took the
  // highlighted item would show.
  press(controls(w).vsbScrollBar, "D D D");
  if (how == "alt") {
    QTest::keyClick(controls(w).vsbScrollBar, Qt::Key_C, Qt::AltModifier);
  } else if (how == "close") {
    w->close();
  } else {
    // A right click on a slot must neither choose nor close, and the row then goes on to leave by
    // the button like the first one.
    if (how == "right") {
      QTest::mouseClick(controls(w).picSelection[1], Qt::RightButton);
      QVERIFY(w->isVisible());
    }
    QTest::mouseClick(controls(w).btnCancel, Qt::LeftButton);
  }
  // The window may already be deleted when this is polled, so a null pointer counts as closed, and
  // the cache is checked only if the window still exists.
  QTRY_VERIFY(!w || !w->isVisible());
  if (w) QCOMPARE(w->picItems().size(), size_t(1));
  QVERIFY(snapshot(s) == before);
  QCOMPARE(paintState().points, paint.points);
  QCOMPARE(paintState().pointCount, paint.pointCount);
  QTRY_VERIFY(w.isNull());
  QVERIFY(s.fake.messages.isEmpty());
}

void SelectionsWindowTest::escapeDoesNothing() {
  Session s;
  QVERIFY(s.app.ok());
  const Snapshot before = snapshot(s);
  QPointer<frmSelections> w = openFor(s, 4);
  QVERIFY(activate(s, w));
  // Escape rejects a QDialog by default. It is sent to the child and to the window itself, since
  // either could be where the key arrives.
  QTest::keyClick(controls(w).vsbScrollBar, Qt::Key_Escape);
  QTest::keyClick(w, Qt::Key_Escape);
  QVERIFY(w);
  QVERIFY(w->isVisible());
  // Five items and the null end entry: the cache is still whole, so the window was not closed and
  // merely left visible.
  QCOMPARE(w->picItems().size(), size_t(6));
  QVERIFY(snapshot(s) == before);
  w->btnCancel_Click();
}

void SelectionsWindowTest::emptySlotChangesNothing() {
  Session s;  // group 1 has 2 items
  QVERIFY(s.app.ok());
  const Snapshot before = snapshot(s);
  QPointer<frmSelections> w = openFor(s, 1);
  QCOMPARE(shownItems(s, *w, 1, 2), (QList<int>{0, 1, -1, -1}));
  // A click on a blank slot chooses nothing, yet it closes the window, as the wait at the end
  // shows.
  QTest::mouseClick(controls(w).picSelection[3], Qt::LeftButton);
  QVERIFY(snapshot(s) == before);
  QVERIFY(s.fake.messages.isEmpty());
  QTRY_VERIFY(w.isNull());
}

void SelectionsWindowTest::choosingRedrawsAndRepaints() {
  Session s;
  QVERIFY(s.app.ok());
  // Two fills are made before the pick, so the pick has to redraw the items and then repaint both
  // points.
  paintState().paintColor = raster::colorref::fromRgb(255, 0, 0);
  QTest::mouseClick(controls(s.form).picImageWindow, Qt::LeftButton, {}, FaceInside);
  paintState().paintColor = raster::colorref::fromRgb(0, 255, 0);
  QTest::mouseClick(controls(s.form).picImageWindow, Qt::LeftButton, {}, Outside);
  QPointer<frmSelections> w = openFor(s, 0);
  QTest::mouseClick(controls(w).picSelection[2], Qt::LeftButton);

  // The item goes in first because the fills must stop at its lines; filling before it would give
  // another picture.
  QImage expected = expectedPicture({{0, 2}});
  expected = referenceFill(expected, FaceInside, QColor(Qt::red).rgb());
  expected = referenceFill(expected, Outside, QColor(Qt::green).rgb());
  QCOMPARE(s.form->pictureImage(), expected);
  QCOMPARE(controls(s.form).picImageWindow->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
  QVERIFY(buttonShows(s, 0, 2));
  // Repainting replays the two points and must not record them again as new ones.
  QCOMPARE(paintState().pointCount, short(2));
  QVERIFY(s.fake.messages.isEmpty());
}

// A fixed seed repeats the same walk with the same standard library, so a failing step number can
// be reached again.
void SelectionsWindowTest::randomPicksDrawTheWholePicture_data() {
  QTest::addColumn<unsigned>("seed");
  QTest::newRow("seed 1") << 1u;
  QTest::newRow("seed 2") << 2u;
  QTest::newRow("seed 3") << 3u;
}

// A pick redraws only the places of the group's old and new item while the
// picture holds the last redraw: after any mix of picks, paint clicks and new
// pictures, each pick leaves the picture a whole redraw and repaint would.
void SelectionsWindowTest::randomPicksDrawTheWholePicture() {
  QFETCH(unsigned, seed);
  std::mt19937 random(seed);
  const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const std::array<QRgb, 3> colours = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
  Session s;  // groups of 3, 2, 1, 0, 5, 2 and 1 items; their places overlap
  QVERIFY(s.app.ok());
  for (int step = 0; step < 60; ++step) {
    // Mostly picks: once painted, a picture is redrawn whole until a new one starts.
    const int what = between(0, 19);
    // Of twenty equally likely values, 0 and 1 start a new picture, 2 paints and the other
    // seventeen pick an item.
    if (what <= 1) {
      s.form->newPicture();
      continue;
    }
    if (what == 2) {
      paintState().paintColor = raster::colorref::fromQRgb(colours[static_cast<size_t>(between(0, 2))]);
      QTest::mouseClick(controls(s.form).picImageWindow, Qt::LeftButton, {}, QPoint(between(0, 404), between(0, 387)));
      continue;
    }
    int group = between(0, 5);
    // Maps 0-5 to the groups 0, 1, 2, 4, 5 and 6, leaving out group 3.
    if (group >= 3) ++group;  // the empty group opens no window
    QPointer<frmSelections> w = openFor(s, group);
    press(controls(w).vsbScrollBar, QStringLiteral("D ").repeated(between(0, 4)));
    // The slot may be blank in a short group. Then the model does not change, and the picture must
    // still match it.
    QTest::mouseClick(controls(w).picSelection[static_cast<size_t>(between(0, 3))], Qt::LeftButton);
    if (s.form->pictureImage() != expectedOfModel()) QFAIL(qPrintable(QStringLiteral("step %1").arg(step)));
    // The old window must be gone before the next step opens another.
    QTRY_VERIFY(w.isNull());
  }
  QCOMPARE(controls(s.form).picImageWindow->grab().toImage().convertToFormat(QImage::Format_RGB32),
           s.form->pictureImage());
  QVERIFY(s.fake.messages.isEmpty());
}

void SelectionsWindowTest::badPictureReported_data() {
  QTest::addColumn<QString>("picName");  // empty: the file is removed
  QTest::addColumn<QString>("content");  // empty: the name is left as it is
  QTest::addColumn<int>("cut");          // bytes cut off the end of the real picture
  QTest::newRow("missing file") << ""
                                << "" << 0;
  QTest::newRow("not a picture") << ""
                                 << "not a bitmap" << 0;
  QTest::newRow("cut short by a byte") << ""
                                       << "" << 1;
  QTest::newRow("cut short by rows") << ""
                                     << "" << 100;
  QTest::newRow("parent folder") << "../OUTSIDE.PIC"
                                 << "" << 0;
  QTest::newRow("slash") << "SUB/OUTSIDE.PIC"
                         << "" << 0;
  QTest::newRow("backslash") << "SUB\\OUTSIDE.PIC"
                             << "" << 0;
}

void SelectionsWindowTest::badPictureReported() {
  QFETCH(QString, picName);
  QFETCH(QString, content);
  QFETCH(int, cut);
  Session s;  // group 4 has 5 items; item 2 is damaged
  QVERIFY(s.app.ok());
  const QString pics = s.library() + QStringLiteral("PICS/");
  const QString own = pics + FixtureLibrary::item(4, 2).picName;
  // Real pictures where a path would lead, so a window that follows one shows it.
  QVERIFY(QFile::copy(own, s.library() + QStringLiteral("OUTSIDE.PIC")));
  QVERIFY(QDir().mkpath(pics + QStringLiteral("SUB")));
  QVERIFY(QFile::copy(own, pics + QStringLiteral("SUB/OUTSIDE.PIC")));
  // The damage comes after the copies above, which need the picture whole. A row does one kind: a
  // new name wins, then a cut, then removal when there is no content, and otherwise the file is
  // overwritten.
  if (!picName.isEmpty()) {
    setItemField(4, 2, "PIC_NAME", picName);
  } else if (cut > 0) {
    QFile file(own);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.resize(file.size() - cut));
  } else if (content.isEmpty()) {
    QVERIFY(QFile::remove(own));
  } else {
    QFile file(own);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content.toLatin1());
  }

  // Item 2 is among the first four, so its failure is reported while the window opens, before any
  // event is processed here.
  QPointer<frmSelections> w = openFor(s, 4);
  QCOMPARE(s.fake.messages.size(), 1);
  QVERIFY2(s.fake.messages[0].text.contains(QStringLiteral("frmSelections.subLoadPics()")),
           qPrintable(s.fake.messages[0].text));
  // The cache ends at the first bad picture: items 3 and 4 have good files but stay blank as well.
  QCOMPARE(w->cacheCount(), short(2));
  QCOMPARE(shownItems(s, *w, 4, 5), (QList<int>{0, 1, -1, -1}));
  QCOMPARE(highlighted(*w), QList<int>{0});

  // Still usable: scrolling over the items without pictures shows them blank.
  press(controls(w).vsbScrollBar, "End");
  // The scroll range still covers all five items, so End goes to value 4 with the column 1-4 and
  // marks slot 3, blank as it is.
  QCOMPARE(w->topItem(), short(1));
  QCOMPARE(shownItems(s, *w, 4, 5), (QList<int>{1, -1, -1, -1}));
  QCOMPARE(slotNames(*w), expectedNames({1, -1, -1, -1}, 4));  // no name for a picture not shown
  QCOMPARE(highlighted(*w), QList<int>{3});
  press(controls(w).vsbScrollBar, "Home");
  QCOMPARE(shownItems(s, *w, 4, 5), (QList<int>{0, 1, -1, -1}));
  // Scrolling away and back over the bad item does not report it again.
  QCOMPARE(s.fake.messages.size(), 1);
  QTest::mouseClick(controls(w).picSelection[1], Qt::LeftButton);
  QCOMPARE(composition().currentItems[4].item, short(1));
  QTRY_VERIFY(w.isNull());
}

void SelectionsWindowTest::badPictureFurtherDown_data() {
  QTest::addColumn<bool>("scroll");
  QTest::newRow("found while the window is idle") << false;
  QTest::newRow("found when scrolled into view") << true;
}

// A picture below the first four is read after the window opens; its failure
// ends the cache there as if it had been found at once, and is reported once.
void SelectionsWindowTest::badPictureFurtherDown() {
  QFETCH(bool, scroll);
  Session s(withCount(0, 10));
  QVERIFY(s.app.ok());
  QFile file(s.library() + QStringLiteral("PICS/") + FixtureLibrary::item(0, 6).picName);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("not a bitmap");
  // Closing writes the content out, so the window reads the damaged file and not an empty one.
  file.close();

  QPointer<frmSelections> w = openFor(s, 0);
  QCOMPARE(shownItems(s, *w, 0, 10), (QList<int>{0, 1, 2, 3}));
  QVERIFY(s.fake.messages.isEmpty());
  // End brings up the column 6-9, which needs item 6 at once instead of leaving it to the idle
  // reading.
  if (scroll) press(controls(w).vsbScrollBar, "End");
  QTRY_COMPARE(s.fake.messages.size(), 1);
  QVERIFY2(s.fake.messages[0].text.contains(QStringLiteral("frmSelections.subLoadPics()")),
           qPrintable(s.fake.messages[0].text));
  // Items 0 to 5 stay, and the null end entry makes seven. The column 6-9 is then blank
  // throughout.
  QCOMPARE(w->cacheCount(), short(6));
  QCOMPARE(w->picItems().size(), size_t(7));
  press(controls(w).vsbScrollBar, "End");
  QCOMPARE(shownItems(s, *w, 0, 10), (QList<int>{-1, -1, -1, -1}));
  press(controls(w).vsbScrollBar, "Home");
  QCOMPARE(shownItems(s, *w, 0, 10), (QList<int>{0, 1, 2, 3}));
  // When End reaches item 6 early, items 4 and 5 may not have been read yet. The failure must not
  // stop them from being filled in, so this is polled until all six match.
  const auto cachedBeforeIt = [&] {
    for (int k = 0; k < 6; ++k)
      if (rgb32(w->picItems()[static_cast<size_t>(k)]) != itemPicture(s, 0, k)) return false;
    return true;
  };
  QTRY_VERIFY(cachedBeforeIt());
  // Gives the idle reading time to run on, so that a second report would be there to count.
  QTest::qWait(20);
  QCOMPARE(s.fake.messages.size(), 1);
  w->btnCancel_Click();
}

void SelectionsWindowTest::openedByMainWindow_data() {
  QTest::addColumn<bool>("menu");
  QTest::newRow("group button") << false;
  QTest::newRow("Parts menu") << true;
}

void SelectionsWindowTest::openedByMainWindow() {
  QFETCH(bool, menu);
  Session s;
  QVERIFY(s.app.ok());
  QString title;
  int group = -1;
  // The window runs modally: drive it from inside its own event loop, once it is up.
  QTimer driver;
  driver.setInterval(10);
  // Each tick does nothing until the window is up and visible. The timer stops before the window
  // is driven, so no later tick can drive it twice.
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* w = qobject_cast<frmSelections*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible()) return;
    driver.stop();
    title = w->windowTitle();
    group = composition().currentGroup;
    // One step down marks slot 1 while the click goes to slot 2, so item 2 can only come from the
    // click.
    press(controls(w).vsbScrollBar, "D");
    QTest::mouseClick(controls(w).picSelection[2], Qt::LeftButton);
  });
  driver.start();
  QTimer::singleShot(5000, [] {  // a failure above must not leave the test waiting
    if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) w->done(0);
  });
  // Either call returns only once the modal window has closed, so the driver must be running
  // before it. If the driver never found the window, title stays empty and group -1, and the
  // checks below fail.
  if (menu)
    controls(s.form).PartsOption[4]->trigger();
  else
    QTest::mouseClick(controls(s.form).picOptionButton[4], Qt::LeftButton);
  QCOMPARE(title, QStringLiteral("Select Image..."));
  QCOMPARE(group, 4);
  QCOMPARE(composition().currentItems[4].item, short(2));
  QVERIFY(buttonShows(s, 4, 2));
  QCOMPARE(s.form->pictureImage(), expectedPicture({{4, 2}}));
  QVERIFY(s.fake.messages.isEmpty());
}

QTEST_MAIN(SelectionsWindowTest)
#include "test_compose_selections_window.moc"
