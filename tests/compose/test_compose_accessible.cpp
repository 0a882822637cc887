// SPDX-License-Identifier: GPL-3.0-or-later
// The main window to assistive technology and the keyboard: the group
// buttons, the paint button and the picture window are named, described and
// pressable through the accessibility interface, as a screen reader or switch
// access uses them; Tab reaches the buttons, a mark shows the focus and Space
// or Return presses the focused one.
#include "FakePlatform.h"
#include "FixtureApp.h"
#include "MainWindowControls.h"

#include "compose/MainWindowHooks.h"
#include "compose/PictureBox.h"
#include "compose/frmBSXMain.h"
#include "model/CompositionState.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

namespace {

// One command the hooks saw. The hooks set in init() fill what with "selections", "paint" or
// "picture"; where is filled by the picture hook and stays a null point for the other two.
struct Pressed {
  QString what;
  QPoint where;
};

// Qt makes the interface on the first query, caches it and owns it, so callers must not delete it.
QAccessibleInterface* accessible(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

// Turns the control column of the data tables into a widget. For "group 3" the section after the
// blank is "3", which gives picOptionButton[3]. Text without a number there converts to 0 and so
// selects group 0, which is why the tables must spell the names exactly.
PictureBox* controlNamed(const MainWindowControls& c, const QString& control) {
  return control == "paint"     ? c.picPaintButton
         : control == "picture" ? c.picImageWindow
                                : c.picOptionButton[control.section(' ', 1).toUInt()];
}

// The buttons in the order Tab takes them.
QList<QWidget*> tabOrder(const MainWindowControls& c) {
  // The group buttons come in array order and the paint button is appended last, so order.last()
  // is the paint button wherever the tests use this list.
  QList<QWidget*> order(c.picOptionButton.begin(), c.picOptionButton.end());
  order << c.picPaintButton;
  return order;
}

// The key goes to whichever widget has the focus at the moment of the call, so repeated calls walk
// along the chain. The window must be active first, since focusWidget() is null while no widget of
// the program has the focus.
void tab(Qt::Key key = Qt::Key_Tab) { QTest::keyClick(QApplication::focusWidget(), key); }

// The pixels where two grabs of the same size differ.
QList<QPoint> differences(const QImage& a, const QImage& b) {
  QList<QPoint> points;
  // The loops take their limits from a alone and read b at the same positions, so b must not be
  // smaller than a.
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) points << QPoint(x, y);
  return points;
}

// QRect::right() and bottom() are the last pixels inside the rectangle. For a 5 by 5 rectangle at
// (10, 10), (14, 12) is on the outline, (12, 12) is inside it and (15, 12) fails contains().
bool onOutline(const QRect& r, QPoint p) {
  return r.contains(p) && (p.x() == r.left() || p.x() == r.right() || p.y() == r.top() || p.y() == r.bottom());
}

}  // namespace

// Qt Test runs init() and cleanup() around each data row, so every row gets its own platform,
// library and window. The tests press through QAccessible or with key events, then read what the
// hooks wrote to pressed_ and afterCommands_, the texts in fake_->messages, and the global
// composition().
class TestComposeAccessible : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void namesDescriptionsRoles_data();
  void namesDescriptionsRoles();
  void pressActions_data();
  void pressActions();
  void pressDuringTheDemoStopsIt();
  void tabReachesEveryButtonInOrder();
  void focusMarkOnlyInsideThePicture();
  void focusMarkFollowsTheKeyboard();
  void keysPress_data();
  void keysPress();
  void heldKeyPressesOnce();

 private:
  void showActive();
  QImage surface() const;
  // Counts runs of the afterCommand hook, which the tests expect once per press even when the
  // press ended in a message or stopped the demo.
  int afterCommands_ = 0;

  // Made before the fixture and reset after it, so that the fake platform is there for the
  // fixture's whole life.
  std::unique_ptr<FakePlatform> fake_;
  std::unique_ptr<FixtureApp> app_;
  // Becomes null by itself when the window is destroyed, so the delete in cleanup() cannot hit a
  // window that has already gone.
  QPointer<frmBSXMain> form_;
  QList<Pressed> pressed_;
};

void TestComposeAccessible::init() {
  fake_ = std::make_unique<FakePlatform>();
  app_ = std::make_unique<FixtureApp>();
  // A failed check in init() makes Qt Test leave out the test function, so the tests can use form_
  // without checking it.
  QVERIFY2(app_->ok(), qPrintable(app_->error()));
  pressed_.clear();
  afterCommands_ = 0;
  // This is a reference to the program's shared hooks, not a copy: what is assigned here stays in
  // force until cleanup() puts an empty set in its place. Each lambda just records its call, so a
  // test can tell which command a press reached.
  MainWindowHooks& hooks = mainWindowHooks();
  hooks.showSelections = [this](frmBSXMain&) { pressed_ << Pressed{"selections", {}}; };
  hooks.picPaintButton_Click = [this](frmBSXMain&) { pressed_ << Pressed{"paint", {}}; };
  hooks.picImageWindow_MouseDown = [this](frmBSXMain&, int x, int y) { pressed_ << Pressed{"picture", {x, y}}; };
  hooks.afterCommand = [this](frmBSXMain&) { ++afterCommands_; };
  form_ = frmBSXMain::loadMainWindow();
  form_->show();
}

// Focus and key tests need the active window. QVERIFY returns from this helper alone, so when
// activation fails the test is marked as failed but its remaining lines still run.
void TestComposeAccessible::showActive() {
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_));
}

// The client area is rendered into an image without the menu bar. Converting to one fixed format
// lets two grabs be compared pixel by pixel whatever format the platform's pixmaps have.
QImage TestComposeAccessible::surface() const {
  return form_->centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void TestComposeAccessible::cleanup() {
  // The hooks go first, since they capture this object and would otherwise stay set while the
  // window is taken down. The window goes next, before the fixture and the platform it was loaded
  // on.
  mainWindowHooks() = MainWindowHooks{};
  // The composition is global and outlives the window, so a demo flag left at -1 would turn the
  // first press of the next row into one that stops a demo.
  composition().demoRunning = 0;
  delete form_.data();
  app_.reset();
  fake_.reset();
}

void TestComposeAccessible::namesDescriptionsRoles_data() {
  QTest::addColumn<QString>("control");  // "group N", "paint", "picture"
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("description");
  QTest::addColumn<int>("role");
  const QStringList groups{"Hair", "Eyes", "Noses", "Mouths", "Ears", "Eyebrows", "Beards"};
  // Row 0 becomes "group 0", "Hair" and "Click Here To Display Hair Selections". The role is
  // stored as an int because that is the column's type, and the test converts the interface's role
  // in the same way.
  for (int i = 0; i < 7; ++i)
    QTest::addRow("group %d", i) << QString("group %1").arg(i) << groups[i]
                                 << "Click Here To Display " + groups[i] + " Selections" << int(QAccessible::Button);
  QTest::newRow("paint") << "paint"
                         << "Paint"
                         << "Click Here To Select A Paint Color" << int(QAccessible::Button);
  // The picture has the role of a graphic rather than a button, yet the test still expects a press
  // action on it.
  QTest::newRow("picture") << "picture"
                           << "Picture"
                           << "Select A Color And Click Here To Paint Picture" << int(QAccessible::Graphic);
}

void TestComposeAccessible::namesDescriptionsRoles() {
  QFETCH(QString, control);
  QFETCH(QString, name);
  QFETCH(QString, description);
  QFETCH(int, role);
  PictureBox* box = controlNamed(controls(form_), control);
  QAccessibleInterface* iface = accessible(box);
  QVERIFY(iface);
  QCOMPARE(iface->text(QAccessible::Name), name);
  QCOMPARE(iface->text(QAccessible::Description), description);
  QCOMPARE(int(iface->role()), role);
  QVERIFY(iface->actionInterface());
  // value(0) gives an empty string for an empty list, so a control without actions fails the
  // comparison instead of reading past the end. Press has to be the first action offered.
  QCOMPARE(iface->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
  // Reachable from the window down.
  QAccessibleInterface* parent = iface->parent();
  while (parent && parent->object() != form_) parent = parent->parent();
  // The loop above climbs until it meets the main window or runs out of parents. A null pointer
  // here means that the chain ended without passing the window, so a reader starting at the window
  // could not count on finding the control.
  QVERIFY(parent);
}

void TestComposeAccessible::pressActions_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("what");  // the command it ran, "" for none
  QTest::addColumn<QString>("message");
  QTest::newRow("a group with items") << "group 0"
                                      << "selections"
                                      << "";
  // Group 3 has no items in the fixture, so the press must end in the message and the selections
  // hook must not run.
  QTest::newRow("an empty group") << "group 3"
                                  << ""
                                  << "This group does not have any items that can be selected.";
  QTest::newRow("paint") << "paint"
                         << "paint"
                         << "";
  QTest::newRow("picture") << "picture"
                           << "picture"
                           << "";
}

// Presses through the interface without any mouse event. The picture needs a position all the
// same: it is 405 by 388, so its middle is (404 / 2, 387 / 2) = (202, 193) in whole numbers, and
// that is what the hook must receive.
void TestComposeAccessible::pressActions() {
  QFETCH(QString, control);
  QFETCH(QString, what);
  QFETCH(QString, message);
  PictureBox* box = controlNamed(controls(form_), control);
  accessible(box)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // The size is compared before the first entry is read. QCOMPARE leaves the function on a
  // mismatch, so pressed_[0] below is not reached with an empty list; the messages are checked in
  // the same order.
  QCOMPARE(pressed_.size(), what.isEmpty() ? 0 : 1);
  if (!what.isEmpty()) QCOMPARE(pressed_[0].what, what);
  QCOMPARE(fake_->messages.size(), message.isEmpty() ? 0 : 1);
  if (!message.isEmpty()) QCOMPARE(fake_->messages[0].text, message);
  QCOMPARE(afterCommands_, 1);  // as after a click
  // The group becomes current even when it is empty: "group 3" must leave 3 in currentGroup
  // although no selections were shown.
  if (control.startsWith("group")) QCOMPARE(composition().currentGroup, short(control.section(' ', 1).toShort()));
  // The picture is pressed in its middle, as a click there paints.
  if (control == "picture") QCOMPARE(pressed_[0].where, QPoint(202, 193));
}

void TestComposeAccessible::pressDuringTheDemoStopsIt() {
  const MainWindowControls c = controls(form_);
  // One control of each kind is enough here. The flag and the record are set again on each round
  // because the press before has already stopped the demo.
  for (PictureBox* box : {c.picOptionButton[0], c.picPaintButton, c.picImageWindow}) {
    composition().demoRunning = -1;
    pressed_.clear();
    accessible(box)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!composition().isDemoRunning());
    QCOMPARE(pressed_.size(), 0);  // the press only stopped it
  }
}

void TestComposeAccessible::tabReachesEveryButtonInOrder() {
  showActive();
  const QList<QWidget*> order = tabOrder(controls(form_));
  // From the window as it opens, Tab comes to every button.
  QList<QWidget*> reached;
  // The starting focus is not fixed, so this part checks which widgets are reached and not their
  // order. There are as many Tabs as buttons, so reaching all of them also proves that no Tab was
  // spent on another widget or on the same button twice.
  for (int i = 0; i < order.size(); ++i) {
    tab();
    reached << QApplication::focusWidget();
  }
  for (QWidget* button : order) QVERIFY2(reached.contains(button), qPrintable(button->objectName()));
  // Down the left column, down the right one, the paint button, and round.
  order[0]->setFocus(Qt::OtherFocusReason);
  // The index runs up to order.size() itself, and the remainder turns that last step into 0. With
  // eight buttons the eighth Tab must come back to order[0].
  for (int i = 1; i <= order.size(); ++i) {
    tab();
    QCOMPARE(QApplication::focusWidget(), order[i % order.size()]);
  }
  // The loop ended on order[0], so one step backwards has to wrap round to the paint button.
  tab(Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), order.last());
}

void TestComposeAccessible::focusMarkOnlyInsideThePicture() {
  showActive();
  const MainWindowControls c = controls(form_);
  const QList<QWidget*> order = tabOrder(c);
  // Focus given with the mouse reason shows no mark, so the picture grabbed next is free of marks.
  // It also puts the focus on the last button, which makes the first Tab of the loop land on
  // order[0].
  order.last()->setFocus(Qt::MouseFocusReason);
  const QImage before = surface();
  for (QWidget* widget : order) {
    tab();
    auto* box = static_cast<PictureBox*>(widget);
    QCOMPARE(QApplication::focusWidget(), widget);
    QVERIFY(box->focusMarkShown());
    const QImage after = surface();
    // Each grab is compared with the unmarked one, not with the previous round. A mark left on the
    // button before would therefore show up as changed pixels away from the present outline and
    // fail the check.
    const QList<QPoint> changed = differences(before, after);
    // Without this check, a button that drew nothing would pass the loop over the changed pixels,
    // since that loop would have no points to test.
    QVERIFY(!changed.isEmpty());
    // The mark is an outline inside the picture: the frames, the border and
    // the rest of the picture stay as they were.
    const QRect mark = box->focusMarkRect().translated(box->pos());
    for (QPoint p : changed) QVERIFY2(onOutline(mark, p), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    // Black and white in turn, so it shows on any picture.
    const QPoint corner = mark.topLeft();
    // Two neighbours must differ and the corner must be pure black or pure white.
    QVERIFY(after.pixel(corner) != after.pixel(corner + QPoint(1, 0)));
    QVERIFY(QList<QRgb>({qRgb(0, 0, 0), qRgb(255, 255, 255)}).contains(after.pixel(corner)));
  }
  // Leaving the buttons takes the mark away.
  order.last()->clearFocus();
  // The whole client area must equal the first grab, which also shows that no button kept a trace
  // of its mark.
  QCOMPARE(surface(), before);
}

void TestComposeAccessible::focusMarkFollowsTheKeyboard() {
  showActive();
  const MainWindowControls c = controls(form_);
  PictureBox* button = c.picOptionButton[2];
  // A click gives the focus without the mark; a key shows it.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(35, 35));
  QCOMPARE(QApplication::focusWidget(), button);
  QVERIFY(!button->focusMarkShown());
  pressed_.clear();
  // The button already has the focus from the click, so the key itself must bring the mark; no
  // change of focus takes place here.
  QTest::keyClick(button, Qt::Key_Space);
  QVERIFY(button->focusMarkShown());
  // Another window in front and back again: the mark comes back with the focus.
  QWidget other;
  other.show();
  other.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&other));
  // The mark goes when the window is no longer active, although the button stays the one that gets
  // the focus back.
  QVERIFY(!button->focusMarkShown());
  showActive();
  QCOMPARE(QApplication::focusWidget(), button);
  QVERIFY(button->focusMarkShown());
}

void TestComposeAccessible::keysPress_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("demo");
  QTest::addColumn<QString>("what");  // the command it ran, "" for none
  QTest::addColumn<QString>("message");
  QTest::newRow("group, Space") << "group 0" << int(Qt::Key_Space) << false << "selections"
                                << "";
  // The Return and Enter rows use other groups than the Space row, so a handler that worked for
  // one group or one key alone would not pass.
  QTest::newRow("group, Return") << "group 6" << int(Qt::Key_Return) << false << "selections"
                                 << "";
  QTest::newRow("group, keypad Enter") << "group 1" << int(Qt::Key_Enter) << false << "selections"
                                       << "";
  QTest::newRow("empty group") << "group 3" << int(Qt::Key_Space) << false << ""
                               << "This group does not have any items that can be selected.";
  QTest::newRow("paint, Space") << "paint" << int(Qt::Key_Space) << false << "paint"
                                << "";
  QTest::newRow("paint, Return") << "paint" << int(Qt::Key_Return) << false << "paint"
                                 << "";
  // A key that presses nothing. The test makes an exception for Key_A: no command, no afterCommand
  // call and no check of the current group.
  QTest::newRow("a letter") << "group 0" << int(Qt::Key_A) << false << ""
                            << "";
  // In the demo rows both expected texts are empty: the key neither runs the command nor brings a
  // message.
  QTest::newRow("group in the demo") << "group 0" << int(Qt::Key_Space) << true << ""
                                     << "";
  QTest::newRow("paint in the demo") << "paint" << int(Qt::Key_Return) << true << ""
                                     << "";
}

void TestComposeAccessible::keysPress() {
  QFETCH(QString, control);
  QFETCH(int, key);
  QFETCH(bool, demo);
  QFETCH(QString, what);
  QFETCH(QString, message);
  showActive();
  PictureBox* box = controlNamed(controls(form_), control);
  box->setFocus(Qt::TabFocusReason);
  // The flag is a number, with -1 for running and 0 for stopped. It is set after the focus has
  // moved, so that the key click is what meets the running demo.
  composition().demoRunning = demo ? -1 : 0;
  // keyClick sends a press and a release. Both are needed, since Space acts when the key goes up.
  QTest::keyClick(box, Qt::Key(key));
  QCOMPARE(pressed_.size(), what.isEmpty() ? 0 : 1);
  if (!what.isEmpty()) QCOMPARE(pressed_[0].what, what);
  QCOMPARE(fake_->messages.size(), message.isEmpty() ? 0 : 1);
  if (!message.isEmpty()) QCOMPARE(fake_->messages[0].text, message);
  QVERIFY(!composition().isDemoRunning());  // a press in the demo only stops it
  // A press that did nothing but stop the demo, or that met an empty group, still counts as one
  // command.
  QCOMPARE(afterCommands_, key == Qt::Key_A ? 0 : 1);
  if (control.startsWith("group") && key != Qt::Key_A)
    QCOMPARE(composition().currentGroup, short(control.section(' ', 1).toShort()));
}

// The events are built by hand because keyClick cannot set the auto-repeat flag, which is what
// tells a repeated release from the real one. The sequence is one press, five release and press
// pairs marked as repeats, then one release without the mark.
void TestComposeAccessible::heldKeyPressesOnce() {
  showActive();
  PictureBox* button = controls(form_).picPaintButton;
  button->setFocus(Qt::TabFocusReason);
  QKeyEvent first(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(button, &first);
  for (int i = 0; i < 5; ++i) {
    // The desktop repeats a held key as release and press pairs.
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(button, &up);
    QApplication::sendEvent(button, &down);
  }
  QCOMPARE(pressed_.size(), 0);  // nothing yet: the press comes when the key goes up
  QKeyEvent last(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(button, &last);
  // Exactly one press after six releases, so the five marked as repeats were ignored.
  QCOMPARE(pressed_.size(), 1);
  QCOMPARE(pressed_[0].what, QStringLiteral("paint"));
}

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(TestComposeAccessible)
#include "test_compose_accessible.moc"
