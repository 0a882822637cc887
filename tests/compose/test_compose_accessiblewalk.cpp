// SPDX-License-Identifier: GPL-3.0-or-later
// Every window as a screen reader walks it: nothing a person can press or
// focus is left without a name.
#include "AccessibleWalk.h"
#include "FakePlatform.h"
#include "FixedEditorHost.h"
#include "FixtureApp.h"

#include "compose/MainWindowHooks.h"
#include "compose/frmBSXMain.h"
#include "compose/frmSelections.h"
#include "files/frmPrtBanner.h"
#include "libmgr/frmLibMgr.h"
#include "libmgr/frmSelectImage.h"
#include "model/CompositionState.h"
#include "present/frmInfo.h"
#include "present/frmSplash.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A missing child gives null instead of a crash, so the caller can report it with QVERIFY.
QAccessibleInterface* accessibleChild(QWidget* window, const char* name) {
  auto* child = window->findChild<QWidget*>(QLatin1String(name));
  return child ? QAccessible::queryAccessibleInterface(child) : nullptr;
}

}  // namespace

// Each data row names a window; open() builds and shows it over a fresh fixture, and the helpers
// from AccessibleWalk.h go through its interfaces. Unlike the main window, the other windows are
// made on demand, so cleanup() finds them through windows_.
class TestComposeAccessibleWalk : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void noUnnamedControl_data();
  void noUnnamedControl();
  void labelsNameTheirControls_data();
  void labelsNameTheirControls();
  void aboutTextIsTheBoxDescription();

 private:
  // The window named, loaded and shown; deleted in cleanup.
  QWidget* open(const QString& window);

  std::unique_ptr<FakePlatform> fake_;
  std::unique_ptr<FixtureApp> app_;
  QPointer<frmBSXMain> form_;
  // Handed to the item editor by open(). As a member it outlives the editor, which cleanup()
  // deletes.
  FixedEditorHost host_;
  // The printing window is given the address of this image, so the image must stay alive until
  // that window is gone; a local in open() would end too early.
  QImage picture_{10, 10, QImage::Format_RGB32};
  // Guarded pointers, because a listed window may already have been destroyed, for example
  // together with its parent. Deleting the null pointer that is left does nothing.
  QList<QPointer<QWidget>> windows_;
};

void TestComposeAccessibleWalk::init() {
  fake_ = std::make_unique<FakePlatform>();
  app_ = std::make_unique<FixtureApp>();
  QVERIFY2(app_->ok(), qPrintable(app_->error()));
  form_ = frmBSXMain::loadMainWindow();
}

void TestComposeAccessibleWalk::cleanup() {
  // Windows opened over the main window go before it. In the "main window" row the list holds the
  // main window itself; deleting it here sets form_ to null, so the later delete has no effect.
  for (const QPointer<QWidget>& w : windows_) delete w.data();
  windows_.clear();
  delete form_.data();
  mainWindowHooks() = MainWindowHooks{};
  composition().demoRunning = 0;
  app_.reset();
  fake_.reset();
}

// A name that no branch knows gives null and leaves nothing to clean up. The tests check for that,
// so a misspelt row fails instead of walking nothing.
QWidget* TestComposeAccessibleWalk::open(const QString& window) {
  QWidget* w = nullptr;
  if (window == "main window") {
    w = form_;
  } else if (window == "selection window") {
    // The current group is global, so it is set to one that has items in the fixture before the
    // selection window loads.
    composition().currentGroup = 0;
    w = frmSelections::load(*form_);
  } else if (window == "Library Manager") {
    w = frmLibMgr::showLibraryManager(*form_);
  } else if (window == "item editor") {
    w = frmSelectImage::load(host_, form_).data();
  } else if (window == "About box") {
    auto* box = new frmInfo(form_);
    // Form_Load is called by hand after construction and before the window is shown.
    box->Form_Load();
    w = box;
  } else if (window == "splash screen") {
    w = new frmSplash(frmSplash::MainWindow{}, QString());  // its controls, without the artwork
  } else if (window == "printing status window") {
    w = new frmPrtBanner(&picture_, form_);
  }
  if (w) {
    windows_ << w;
    w->show();
  }
  return w;
}

void TestComposeAccessibleWalk::noUnnamedControl_data() {
  QTest::addColumn<QString>("window");
  // A walk that found no controls would also find none without a name, so each row sets a lower
  // limit. For the main window it is 9 + 5 = 14: seven group buttons, paint button and picture,
  // then the five menus from File to Help.
  QTest::addColumn<int>("atLeast");  // pressable or focusable objects the walk must meet
  // The main window: seven group buttons, the paint button, the picture and the menus.
  QTest::newRow("main window") << "main window" << 9 + 5;
  QTest::newRow("selection window") << "selection window" << 3;
  QTest::newRow("Library Manager") << "Library Manager" << 6;
  QTest::newRow("item editor") << "item editor" << 6;
  QTest::newRow("About box") << "About box" << 1;
  QTest::newRow("splash screen") << "splash screen" << 1;
  // Zero sets no minimum for this window, but whatever the walk does meet must still have a name.
  QTest::newRow("printing status window") << "printing status window" << 0;
}

void TestComposeAccessibleWalk::noUnnamedControl() {
  QFETCH(QString, window);
  QFETCH(int, atLeast);
  QWidget* w = open(window);
  QVERIFY(w);
  QVERIFY2(reachableControls(w) >= atLeast, qPrintable(QString::number(reachableControls(w))));
  // The names found are joined into the failure text, so one run lists all the gaps of the window.
  const QStringList unnamed = unnamedControls(w);
  QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
}

// Each row pairs a caption with the control it stands for, both given by object name, and the name
// a screen reader should then read.
void TestComposeAccessibleWalk::labelsNameTheirControls_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("name");
  QTest::newRow("item list") << "Library Manager"
                             << "lblItem"
                             << "lstItem"
                             << "Item";
  QTest::newRow("group list") << "Library Manager"
                              << "lblGroup1"
                              << "cmbGroup"
                              << "Group";
  QTest::newRow("item name") << "item editor"
                             << "lblImageName"
                             << "fldImageName"
                             << "Image Name";
}

void TestComposeAccessibleWalk::labelsNameTheirControls() {
  QFETCH(QString, window);
  QFETCH(QString, label);
  QFETCH(QString, control);
  QFETCH(QString, name);
  QWidget* w = open(window);
  QVERIFY(w);
  auto* caption = w->findChild<QLabel*>(label);
  auto* field = w->findChild<QWidget*>(control);
  QVERIFY(caption && field);
  // The buddy is the link Qt uses to relate a label to its control.
  QCOMPARE(caption->buddy(), field);
  // A drop-down list reads as its entry; its open list carries the caption.
  auto* combo = qobject_cast<QComboBox*>(field);
  // A drop-down list is asked through the view of its open list, and other controls are asked
  // directly. "cmbGroup" takes the first way, "lstItem" and "fldImageName" take the second unless
  // they are drop-down lists too.
  QCOMPARE(QAccessible::queryAccessibleInterface(combo ? combo->view() : field)->text(QAccessible::Name), name);
  // The caption as the screen reader relates it: it labels the control.
  bool labels = false;
  // A label may have several relations, so one whose object is this control is enough. The pair's
  // first part is the interface at the other end.
  for (const auto& relation : QAccessible::queryAccessibleInterface(caption)->relations(QAccessible::Labelled))
    labels = labels || relation.first->object() == field;
  QVERIFY(labels);
}

void TestComposeAccessibleWalk::aboutTextIsTheBoxDescription() {
  QWidget* w = open("About box");
  QVERIFY(w);
  QAccessibleInterface* box = accessibleChild(w, "picAbout");
  QVERIFY(box);
  const QString text = box->text(QAccessible::Description);
  // Whole sentences, as the scrolling box shows them line by line.
  QVERIFY2(text.contains(
               QStringLiteral("Bumblesnoot is a cartooning program that will exercise your imagination for hours at a "
                              "time.\n\nIt is made for children from the age of two.")),
           qPrintable(text));
  QVERIFY(text.contains(QStringLiteral("countries.")));
  // The text must begin and end with words, so blank lines that pad the box at the top or bottom
  // must not get into the description.
  QVERIFY(!text.startsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\n')));
  // Lines joined into sentences must be separated by one blank; two in a row would mean that a
  // line's own blank was kept beside the joining one.
  QVERIFY(!text.contains(QStringLiteral("  ")));
}

QTEST_MAIN(TestComposeAccessibleWalk)
#include "test_compose_accessiblewalk.moc"
