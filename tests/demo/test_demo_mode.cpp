// SPDX-License-Identifier: GPL-3.0-or-later
// Demo mode: the draw of the faces over many runs of a seeded generator, and
// the procedures on the real main window over a fixture library.
#include "FakePlatform.h"
#include "FindControl.h"
#include "FixtureApp.h"
#include "MainWindowControls.h"
#include "ReferencePictures.h"

#include "app/CommandHooks.h"
#include "compose/MainWindowHooks.h"
#include "compose/PictureBox.h"
#include "compose/frmBSXMain.h"
#include "core/Folders.h"
#include "demo/DemoMode.h"
#include "files/PictureHistory.h"
#include "library/ItemImages.h"
#include "model/ComposeGlobals.h"
#include "model/CompositionState.h"
#include "paint/PaintState.h"
#include "raster/AndOverlay.h"
#include "raster/ColorRef.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <map>
#include <set>

namespace {

// One application with its main window for the length of a test. The composition, the hooks and
// the demo's generator are global, so the destructor puts back the state that would leak into the
// next test.
struct DemoRun {
  explicit DemoRun(const FixtureOptions& options = {}) : app(options) {
    // Leaves `form` null, so ok() is false and the test stops before it uses the window.
    if (!app.ok()) return;
    installPaintCommands();
    installDemoMode();
    // With 0 a stop keeps the face on show; firstStopBareLaterStopsKeepFace sets -1 to get the
    // other way.
    composition().startupDemo = 0;
    form = frmBSXMain::loadMainWindow();
    form->show();
  }
  ~DemoRun() {
    // The window goes first, while the hooks it may call are still set; `app` and `fake` are
    // destroyed only after this body. The hooks are then emptied, and each new run installs them
    // again.
    delete form.data();
    mainWindowHooks() = MainWindowHooks{};
    composition().demoRunning = 0;
    composition().startupDemo = 0;
  }
  bool ok() const { return app.ok() && form; }
  // A deep copy, so a picture kept for later comparison does not change when the window draws
  // again.
  QImage picture() const { return form->pictureImage().copy(); }
  // The expected picture of the current items.
  QImage expected() const {
    // Pairs of group and item in group order. A group with item -1 shows nothing and is left out.
    QList<QPair<int, int>> items;
    for (int g = 0; g < 7; ++g)
      if (composition().currentItems[size_t(g)].item >= 0)
        items.append({g, composition().currentItems[size_t(g)].item});
    return reference::fixturePicture(items);
  }
  QImage buttonPicture(int group) const {
    // Brought to one pixel format, as images in different formats do not compare equal by their
    // pixels alone.
    return raster::toRgb32(controls(form).picOptionButton[size_t(group)]->picture());
  }
  QImage pic(int group, int item) const {
    return library::loadLibraryBitmap(BSXModule::folders().pics, FixtureLibrary::item(group, item).picName);
  }
  MainWindowControls c() const { return controls(form); }
  QTimer* timer() const { return form->findChild<QTimer*>(QStringLiteral("tmrDemoTimer")); }
  // Runs the timer's procedure directly, so a test gets its next face without waiting for the
  // interval.
  void tick() { mainWindowHooks().tmrDemoTimer_Timer(*form); }
  void start() { mainWindowHooks().subStartDemo(*form); }
  void stop() { form->subStopDemo(); }

  // The order of these members counts: the fake is in place before the application is built, and
  // is destroyed after it.
  FakePlatform fake;
  FixtureApp app;
  QPointer<frmBSXMain> form;
};

}  // namespace

class TestDemoMode : public QObject {
  Q_OBJECT

 private slots:
  void faceDraws_data();
  void faceDraws();
  void groupsDrawApart();
  void startFromMenuDiscardsPicture();
  void faceEveryThreeSeconds();
  void emptyLibraryShowsBareTemplate();
  void stops_data();
  void stops();
  void firstStopBareLaterStopsKeepFace();
  void failedFaceStillGoesOn();
  void surpriseObeysTheGroupRules();
  void surpriseIsOneUndoStepWithPaintKept();
  void surpriseNotWhileDemoRuns();
};

void TestDemoMode::faceDraws_data() {
  QTest::addColumn<demo::Counts>("counts");
  QTest::newRow("standard-like") << demo::Counts{13, 5, 3, 2, 7, 4, 9};
  QTest::newRow("one item each") << demo::Counts{1, 1, 1, 1, 1, 1, 1};
  // A count of 0 and a count of -1 both mean a group without items, which must draw -1 on every
  // face.
  QTest::newRow("empty groups") << demo::Counts{0, 3, 0, -1, 0, 2, 0};
  QTest::newRow("large groups") << demo::Counts{999, 40, 2, 3, 4, 5, 17};
}

void TestDemoMode::faceDraws() {
  QFETCH(demo::Counts, counts);
  // A fixed seed gives the same numbers on every run, so the limits below do not fail now and then
  // by chance.
  std::mt19937 random(20261220);
  constexpr int Faces = 20000;
  std::array<std::map<int, int>, 7> seen;
  for (int f = 0; f < Faces; ++f) {
    const demo::Face face = demo::drawFace(counts, random);
    // Counts how often each number came; the key -1 collects the faces on which the group showed
    // nothing.
    for (int g = 0; g < 7; ++g) ++seen[size_t(g)][face[size_t(g)]];
  }
  for (int g = 0; g < 7; ++g) {
    const int n = counts[size_t(g)];
    // In groups 0 and 6 a multiple of four means no item. With 13 items, the draws 0, 4, 8 and 12
    // leave group 0 bare on about 4 of 13 faces, and with a single item the group is always bare.
    const bool skipsFours = g == 0 || g == 6;
    const auto& s = seen[size_t(g)];
    int shown = 0;
    for (int item = 0; item < n; ++item) {
      const bool allowed = !(skipsFours && item % 4 == 0);
      const int times = s.count(item) ? s.at(item) : 0;
      shown += times;
      if (!allowed) {
        QVERIFY2(times == 0, qPrintable(QStringLiteral("group %1 showed item %2").arg(g).arg(item)));
        continue;
      }
      // Uniform over 0 to n-1: each number near Faces / n (the large group only checks that it appears).
      const double expected = double(Faces) / n;
      // For 13 items about 1538 draws each are expected and 231 more or fewer are allowed; for 40
      // items it is 500 and 75. With 999 items only about 20 remain, too few for a limit of 15
      // percent.
      if (expected >= 200)
        QVERIFY2(std::abs(times - expected) < 0.15 * expected,
                 qPrintable(QStringLiteral("group %1 item %2: %3 of %4").arg(g).arg(item).arg(times).arg(expected)));
      else if (n < 100)
        QVERIFY2(times > 0, qPrintable(QStringLiteral("group %1 never showed item %2").arg(g).arg(item)));
    }
    const int none = s.count(-1) ? s.at(-1) : 0;
    // Holds only if every draw was an item from 0 to n-1 or -1, so a number out of range would
    // show here.
    QCOMPARE(shown + none, Faces);
    if (n <= 0) QCOMPARE(none, Faces);
    // Without the rule of four, a group that has items always shows one.
    if (n > 0 && !skipsFours) QCOMPARE(none, 0);
  }
}

void TestDemoMode::groupsDrawApart() {
  // Each group draws on its own: five groups of eight agree on one face in
  // about 1 of 4096, not on every face as one draw reused for all would.
  std::mt19937 random(7);
  int same = 0;
  for (int f = 0; f < 4000; ++f) {
    const demo::Face face = demo::drawFace({8, 8, 8, 8, 8, 8, 8}, random);
    // Groups 0 and 6 are left out because they turn multiples of four into -1. The other five
    // agree by chance once in 8 * 8 * 8 * 8 faces, so about one match is expected in 4000 and the
    // limit of 10 leaves room.
    if (face[1] == face[2] && face[2] == face[3] && face[3] == face[4] && face[4] == face[5]) ++same;
  }
  QVERIFY2(same < 10, qPrintable(QString::number(same)));
}

void TestDemoMode::startFromMenuDiscardsPicture() {
  DemoRun run;
  QVERIFY(run.ok());
  // An item on the face, a paint colour and a painted point give the start something to discard.
  Globals::subLoadItem(0, 1, true, true);
  Globals::subRedraw();
  paintState().paintColor = 0x000000FF;
  run.form->picImageWindow_MouseDown(Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QCOMPARE(paintState().pointCount, short(1));

  // Goes through the menu action, as a user would, and not through the start hook the other tests
  // call.
  run.c().OPTIONSDEMOMODE->trigger();
  QVERIFY(run.fake.messages.isEmpty());  // no question
  QVERIFY(composition().isDemoRunning());
  QCOMPARE(paintState().pointCount, short(0));
  QCOMPARE(paintState().paintColor, 0x00FFFFFFu);
  for (const CurrentItem& c : composition().currentItems) QCOMPARE(c.item, short(-1));
  QCOMPARE(run.picture(), reference::fixturePicture({}));
  QCOMPARE(run.buttonPicture(0), run.pic(0, 0));
  QCOMPARE(run.c().fldMsgLine->text(), QStringLiteral("Click Mouse To Stop Demo"));
  // The first face is due after 10 ms; each face then sets the interval to 3000.
  QCOMPARE(run.timer()->interval(), 10);
  QVERIFY(run.timer()->isActive());
  // The tune is opened but nothing has been replayed yet; stops() shows the replay once it ends.
  QCOMPARE(run.fake.musicLog, QStringList{"open qxtune2.mid"});

  // The menus of the demo: About, Exit and Demo Mode itself stay.
  for (QAction* a : {run.c().FILENEW, run.c().FILEOPEN, run.c().FILESAVE, run.c().FILEPRINT, run.c().FILEPRINTSETUP,
                     run.c().EDITMENU->menuAction(), run.c().PARTSMENU->menuAction(), run.c().OPTIONSLIBRARYMANAGER})
    QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
  for (QAction* a : {run.c().HELPABOUT, run.c().FILEEXIT, run.c().OPTIONSDEMOMODE})
    QVERIFY2(a->isEnabled(), qPrintable(a->text()));
  QVERIFY(run.c().OPTIONSDEMOMODE->isChecked());

  // The menu command again stops it.
  run.c().OPTIONSDEMOMODE->trigger();
  QVERIFY(!composition().isDemoRunning());
  QVERIFY(run.c().FILENEW->isEnabled() && run.c().PARTSMENU->menuAction()->isEnabled());
  QVERIFY(!run.c().OPTIONSDEMOMODE->isChecked());
  QCOMPARE(run.fake.musicLog.last(), QStringLiteral("close"));
}

void TestDemoMode::faceEveryThreeSeconds() {
  DemoRun run;
  QVERIFY(run.ok());
  run.start();
  // Seeded so that the twelve faces below, made by hand, are the same on each run.
  demo::generator().seed(3);
  QImage previous;
  int changes = 0;
  for (int f = 0; f < 12; ++f) {
    run.tick();
    QCOMPARE(run.timer()->interval(), 3000);
    QVERIFY(run.timer()->isActive());
    // The expected picture is built from the items the tick left in the composition, so this shows
    // that drawing and state agree without knowing the faces beforehand.
    QCOMPARE(run.picture(), run.expected());
    // The first face is compared with a null image and so counts as a change. Later faces may
    // repeat, so only half of the twelve have to differ.
    if (run.picture() != previous) ++changes;
    previous = run.picture();
    QCOMPARE(run.buttonPicture(0), run.pic(0, 0));  // the buttons wait for the stop
  }
  QVERIFY(changes >= 6);
  QCOMPARE(paintState().pointCount, short(0));
  QVERIFY(run.fake.messages.isEmpty());

  // The window's own timer makes the first face after 10 ms.
  run.start();
  QTRY_COMPARE_WITH_TIMEOUT(run.timer()->interval(), 3000, 2000);
}

void TestDemoMode::emptyLibraryShowsBareTemplate() {
  FixtureOptions options;
  // With no items anywhere every draw is -1, so each face is the bare template, and that is no
  // error to report.
  options.itemCounts = {0, 0, 0, 0, 0, 0, 0};
  DemoRun run(options);
  QVERIFY(run.ok());
  run.start();
  for (int f = 0; f < 3; ++f) {
    run.tick();
    QCOMPARE(run.picture(), reference::fixturePicture({}));
  }
  QVERIFY(run.fake.messages.isEmpty());
}

// Each name is matched as text in stops(), where the last branch takes whatever the others did
// not, so a new row needs a branch there.
void TestDemoMode::stops_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("group button") << "group button";
  QTest::newRow("Parts menu") << "Parts menu";
  QTest::newRow("paint button") << "paint button";
  QTest::newRow("picture") << "picture";
}

void TestDemoMode::stops() {
  QFETCH(QString, how);
  DemoRun run;
  QVERIFY(run.ok());
  run.start();
  run.tick();
  // Ends the tune while the demo still runs. The demo must play it again from the start, which
  // gives the "done" and "play 0" in the log before the stop closes it.
  run.fake.musicPlayer()->complete();
  if (how == "group button")
    QTest::mousePress(run.c().picOptionButton[2], Qt::LeftButton);
  else if (how == "Parts menu")
    run.form->PartsOption_Click(4);
  else if (how == "paint button")
    QTest::mouseClick(run.c().picPaintButton, Qt::LeftButton);
  else
    QTest::mousePress(run.c().picImageWindow, Qt::LeftButton, {}, QPoint(200, 200));
  QVERIFY(!composition().isDemoRunning());
  QVERIFY(!run.timer()->isActive());
  QVERIFY(run.c().fldMsgLine->text().isEmpty());
  QCOMPARE(run.fake.musicLog, (QStringList{"open qxtune2.mid", "done", "play 0", "close"}));
  QVERIFY(run.fake.messages.isEmpty());  // the press only stopped the demo
  // For the picture row this shows that the press was used up by the stop and painted nothing.
  QCOMPARE(paintState().pointCount, short(0));
}

void TestDemoMode::firstStopBareLaterStopsKeepFace() {
  FixtureOptions options;
  options.itemCounts = {6, 2, 1, 3, 5, 2, 3};
  DemoRun run(options);
  QVERIFY(run.ok());
  // A fixed seed, so that the face after two ticks is known to show something; the check before
  // the stop relies on it.
  demo::generator().seed(11);
  composition().startupDemo = -1;  // as the splash screen leaves it
  run.start();
  run.tick();
  run.tick();
  QVERIFY(run.picture() != reference::fixturePicture({}));
  run.stop();
  // The first stop clears the flag, so the way back to the bare template is taken only once.
  QCOMPARE(composition().startupDemo, short(0));
  for (const CurrentItem& c : composition().currentItems) QCOMPARE(c.item, short(-1));
  QCOMPARE(run.picture(), reference::fixturePicture({}));
  for (int g = 0; g < 7; ++g) QCOMPARE(run.buttonPicture(g), run.pic(g, 0));

  for (int round = 0; round < 3; ++round) {
    run.start();
    run.tick();
    // Copies taken before the stop, so that they can be compared with what the stop leaves.
    const CurrentItems face = composition().currentItems;
    const QImage shown = run.picture();
    run.stop();
    QCOMPARE(composition().currentItems, face);
    QCOMPARE(run.picture(), shown);
    for (int g = 0; g < 7; ++g) {
      const short item = face[size_t(g)].item;
      // The stop brings the buttons up to date with the face. A bare group shows its item 0, which
      // exists here as every group has at least one item.
      QCOMPARE(run.buttonPicture(g), run.pic(g, item >= 0 ? item : 0));
    }
  }
}

void TestDemoMode::failedFaceStillGoesOn() {
  FixtureOptions options;
  options.itemCounts = {0, 1, 0, 0, 0, 0, 0};  // every face shows item 0 of group 1
  DemoRun run(options);
  QVERIFY(run.ok());
  // Removed only after the application has started, so the library still lists the item and the
  // failure comes when the face is drawn.
  QVERIFY(QFile::remove(BSXModule::folders().images + FixtureLibrary::item(1, 0).imageName));
  run.start();
  run.tick();
  QVERIFY(!run.fake.messages.isEmpty());
  QVERIFY(composition().isDemoRunning());
  // The next face is planned although this one failed, so a missing image does not end the demo.
  QCOMPARE(run.timer()->interval(), 3000);
  QVERIFY(run.timer()->isActive());
}

// Parts > Surprise Me over many faces: the demo's rules per group, the
// picture of the items drawn, and their buttons.
void TestDemoMode::surpriseObeysTheGroupRules() {
  FixtureOptions options;
  options.itemCounts = {6, 2, 1, 0, 5, 2, 3};
  DemoRun run(options);
  QVERIFY(run.ok());
  QAction* surprise = findControl<QAction>(run.form, QStringLiteral("PARTSSURPRISE"));
  QCOMPARE(surprise->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
  std::array<std::map<int, int>, 7> seen;
  // The largest group has 6 items, so each is expected about 50 times in 300 faces and none should
  // be missing from the sets compared below.
  for (int face = 0; face < 300; ++face) {
    surprise->trigger();
    for (int g = 0; g < 7; ++g) {
      const int item = composition().currentItems[size_t(g)].item;
      ++seen[size_t(g)][item];
      // An empty group shows its default button: item 0's picture.
      if (g != 3) QCOMPARE(run.buttonPicture(g), run.pic(g, std::max(item, 0)));
    }
    // The full picture is compared on six of the faces: 0, 50, 100, 150, 200 and 250.
    if (face % 50 == 0) QCOMPARE(run.picture(), run.expected());
  }
  // Group 0 has six items: 0 and 4 turn into -1, which leaves 1, 2, 3 and 5. Group 6 has three,
  // where only 0 does so. Group 3 is empty and gives only -1.
  const std::array<std::set<int>, 7> allowed{
      {{-1, 1, 2, 3, 5}, {0, 1}, {0}, {-1}, {0, 1, 2, 3, 4}, {0, 1}, {-1, 1, 2}}};
  for (int g = 0; g < 7; ++g) {
    std::set<int> items;
    for (const auto& [item, n] : seen[size_t(g)]) items.insert(item);
    QCOMPARE(items, allowed[size_t(g)]);  // each allowed one comes, no other
  }
  QCOMPARE(run.buttonPicture(3), run.form->logoPicture());
}

void TestDemoMode::surpriseIsOneUndoStepWithPaintKept() {
  DemoRun run;
  QVERIFY(run.ok());
  // DemoRun installs only the paint and demo commands; this test also needs those behind undo and
  // redo.
  installFileCommands();
  const QPoint outside(3, 3);  // the white round every face
  paintState().paintColor = raster::colorref::fromRgb(0, 200, 0);
  run.form->picImageWindow_MouseDown(Qt::LeftButton, Qt::NoModifier, outside);
  // The mouse procedure is called directly, so the painted point is recorded as an undo step by
  // hand.
  files::recordPictureStep();
  const QImage painted = run.picture();

  findControl<QAction>(run.form, QStringLiteral("PARTSSURPRISE"))->trigger();
  // Unlike the start of the demo, this command keeps the painted points and lays them over the new
  // face.
  QCOMPARE(paintState().pointCount, short(1));
  QCOMPARE(run.picture().pixel(outside), qRgb(0, 200, 0));
  QImage expected = run.expected();
  // The picture of the drawn items, filled again from the same point, is what the kept paint must
  // give.
  expected = reference::fill(expected, outside, qRgb(0, 200, 0));
  QCOMPARE(run.picture(), expected);

  QVERIFY(files::pictureHistory().canUndo());
  // One undo brings back the painted picture, so all the groups changed in a single step. A second
  // takes back the paint click, after which nothing is left to undo.
  run.form->EDITUNDO_Click();
  QCOMPARE(run.picture(), painted);
  run.form->EDITUNDO_Click();  // the step before: the paint click
  QVERIFY(!files::pictureHistory().canUndo());
  // Two redos go forward through the paint click and the new face and must end at the same
  // picture, without drawing items afresh.
  run.form->EDITREDO_Click();
  run.form->EDITREDO_Click();
  QCOMPARE(run.picture(), expected);
}

void TestDemoMode::surpriseNotWhileDemoRuns() {
  DemoRun run;
  QVERIFY(run.ok());
  run.start();
  run.tick();
  const QImage face = run.picture();
  const auto items = composition().currentItems;
  QAction* surprise = findControl<QAction>(run.form, QStringLiteral("PARTSSURPRISE"));
  QVERIFY(!surprise->isEnabled());
  // Called directly, past the disabled menu action, so the procedure itself must refuse while the
  // demo runs.
  run.form->PARTSSURPRISE_Click();
  QCOMPARE(run.picture(), face);
  // The items are compared besides the picture, since they could change without the window being
  // redrawn.
  for (int g = 0; g < 7; ++g) QCOMPARE(composition().currentItems[size_t(g)].item, items[size_t(g)].item);
  run.stop();
  QVERIFY(surprise->isEnabled());
}

QTEST_MAIN(TestDemoMode)
#include "test_demo_mode.moc"
