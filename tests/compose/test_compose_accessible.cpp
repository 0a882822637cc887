// The main window to assistive technology: the group buttons, the paint
// button and the picture window are named, described and pressable through
// the accessibility interface, as a screen reader or switch access uses them.
#include "FakePlatform.h"
#include "FixtureApp.h"
#include "MainWindowControls.h"

#include "compose/MainWindowHooks.h"
#include "compose/PictureBox.h"
#include "compose/frmBSXMain.h"
#include "model/CompositionState.h"

#include <QAccessible>
#include <QPointer>
#include <QTest>

namespace {

struct Pressed {
  QString what;
  QPoint where;
};

QAccessibleInterface* accessible(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

}  // namespace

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

 private:
  std::unique_ptr<FakePlatform> fake_;
  std::unique_ptr<FixtureApp> app_;
  QPointer<frmBSXMain> form_;
  QList<Pressed> pressed_;
};

void TestComposeAccessible::init() {
  fake_ = std::make_unique<FakePlatform>();
  app_ = std::make_unique<FixtureApp>();
  QVERIFY2(app_->ok(), qPrintable(app_->error()));
  pressed_.clear();
  MainWindowHooks& hooks = mainWindowHooks();
  hooks.showSelections = [this](frmBSXMain&) { pressed_ << Pressed{"selections", {}}; };
  hooks.picPaintButton_Click = [this](frmBSXMain&) { pressed_ << Pressed{"paint", {}}; };
  hooks.picImageWindow_MouseDown = [this](frmBSXMain&, int x, int y) { pressed_ << Pressed{"picture", {x, y}}; };
  form_ = frmBSXMain::loadMainWindow();
  form_->show();
}

void TestComposeAccessible::cleanup() {
  mainWindowHooks() = MainWindowHooks{};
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
  for (int i = 0; i < 7; ++i)
    QTest::addRow("group %d", i) << QString("group %1").arg(i) << groups[i]
                                 << "Click Here To Display " + groups[i] + " Selections" << int(QAccessible::Button);
  QTest::newRow("paint") << "paint"
                         << "Paint"
                         << "Click Here To Select A Paint Color" << int(QAccessible::Button);
  QTest::newRow("picture") << "picture"
                           << "Picture"
                           << "Select A Color And Click Here To Paint Picture" << int(QAccessible::Graphic);
}

void TestComposeAccessible::namesDescriptionsRoles() {
  QFETCH(QString, control);
  QFETCH(QString, name);
  QFETCH(QString, description);
  QFETCH(int, role);
  const MainWindowControls c = controls(form_);
  PictureBox* box = control == "paint"     ? c.picPaintButton
                    : control == "picture" ? c.picImageWindow
                                           : c.picOptionButton[control.section(' ', 1).toUInt()];
  QAccessibleInterface* iface = accessible(box);
  QVERIFY(iface);
  QCOMPARE(iface->text(QAccessible::Name), name);
  QCOMPARE(iface->text(QAccessible::Description), description);
  QCOMPARE(int(iface->role()), role);
  QVERIFY(iface->actionInterface());
  QCOMPARE(iface->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
  // Reachable from the window down.
  QAccessibleInterface* parent = iface->parent();
  while (parent && parent->object() != form_) parent = parent->parent();
  QVERIFY(parent);
}

void TestComposeAccessible::pressActions_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("what");  // the command it ran, "" for none
  QTest::addColumn<QString>("message");
  QTest::newRow("a group with items") << "group 0"
                                      << "selections"
                                      << "";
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

void TestComposeAccessible::pressActions() {
  QFETCH(QString, control);
  QFETCH(QString, what);
  QFETCH(QString, message);
  const MainWindowControls c = controls(form_);
  PictureBox* box = control == "paint"     ? c.picPaintButton
                    : control == "picture" ? c.picImageWindow
                                           : c.picOptionButton[control.section(' ', 1).toUInt()];
  accessible(box)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCOMPARE(pressed_.size(), what.isEmpty() ? 0 : 1);
  if (!what.isEmpty()) QCOMPARE(pressed_[0].what, what);
  QCOMPARE(fake_->messages.size(), message.isEmpty() ? 0 : 1);
  if (!message.isEmpty()) QCOMPARE(fake_->messages[0].text, message);
  if (control.startsWith("group")) QCOMPARE(composition().currentGroup, short(control.section(' ', 1).toShort()));
  // The picture is pressed in its middle, as a click there paints.
  if (control == "picture") QCOMPARE(pressed_[0].where, QPoint(202, 193));
}

void TestComposeAccessible::pressDuringTheDemoStopsIt() {
  const MainWindowControls c = controls(form_);
  for (PictureBox* box : {c.picOptionButton[0], c.picPaintButton, c.picImageWindow}) {
    composition().demoRunning = -1;
    pressed_.clear();
    accessible(box)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!composition().isDemoRunning());
    QCOMPARE(pressed_.size(), 0);  // the press only stopped it
  }
}

QTEST_MAIN(TestComposeAccessible)
#include "test_compose_accessible.moc"
