// SPDX-License-Identifier: GPL-3.0-or-later
// The splash screen through the program's own first-window wiring: its
// animation, the title tune's loop, the hidden main window, Start, and the
// artwork check that stops the program.
#include "FakePlatform.h"
#include "FixtureApp.h"
#include "MainWindowControls.h"
#include "ReferencePictures.h"

#include "app/BSXModule.h"
#include "compose/MainWindowHooks.h"
#include "compose/frmBSXMain.h"
#include "files/PictureFiles.h"
#include "model/CompositionState.h"
#include "present/frmSplash.h"
#include "raster/BsnFormat.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Checks the splash screen by making the program's own first-window call on a fake platform that
// records messages and music commands, then comparing pixels, window states and that record with
// what is expected. SplashRun lays out a fresh application folder, shows the screen, and on its
// way out resets the state that outlives a window: the composition, the hooks and the main window.
// Expected pictures are cut from the built data folder, not from the copy a test may have spoiled.
// Tests of refused artwork work without SplashRun, one catching the error in this process and one
// running the whole program.
const QString DataDir = QStringLiteral(BSXDATA_DIR "/");

// Copies the built data folder into the application folder, then lets the
// test spoil one file.
bool layOutData(const QString& app, const std::function<void(const QString& data)>& spoil = {}) {
  // The folder must end in a slash, as the name is simply appended. QFile::copy does not
  // overwrite, so a file of the same name already there makes the whole layout fail.
  const QString data = app + QStringLiteral("BSXDATA/");
  QDir().mkpath(data);
  for (const QString& name : QDir(DataDir).entryList(QDir::Files))
    if (!QFile::copy(DataDir + name, data + name)) return false;
  // Runs after all files are copied, so the spoiled file is the only difference from the built
  // data.
  if (spoil) spoil(data);
  return true;
}

// One program start: fake platform, fixture library with its data folder,
// and the first window as the program shows it.
struct SplashRun {
  // Any failure on the way leaves splash null, which ok() reports; a test must check ok() before
  // it uses splash, image() or shown(). The demo flag is cleared first because composition() is
  // shared by all tests in the process.
  SplashRun() {
    if (!app.ok() || !layOutData(app.folder())) return;
    composition().startupDemo = 0;
    BSXModule::subShowFirstWindow();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* s = qobject_cast<frmSplash*>(w)) splash = s;
  }
  // The windows go first, while the fake platform and the fixture folder still exist, since
  // members are destroyed only after this body. After Start the splash pointer is already null and
  // deleting it does nothing. Deferred deletions are sent by hand, then hooks and demo flags are
  // reset for the next test.
  ~SplashRun() {
    delete splash.data();
    delete frmBSXMain::instance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mainWindowHooks() = MainWindowHooks{};
    composition().demoRunning = 0;
    composition().startupDemo = 0;
  }
  bool ok() const { return app.ok() && splash; }
  QLabel* image(const char* name) const { return splash->findChild<QLabel*>(QLatin1String(name)); }
  // Converted to the format cellOf() uses, because images in different formats compare unequal
  // even with the same pixels.
  QImage shown(const char* name) const { return image(name)->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }

  // Declared first, so it is in place before the application folder is built and is the last
  // member to go.
  FakePlatform fake;
  FixtureApp app;
  QPointer<frmSplash> splash;
};

// Cuts cell n from a strip, counted from 0 along each row and then down. With 2 rows, 4 columns
// and cells of 50 by 50, n = 6 is column 2 of row 1 and starts at (100, 50). With one column n is
// simply the row.
QImage cellOf(const char* file, int rows, int columns, int n) {
  const QImage strip = QImage(DataDir + QLatin1String(file)).convertToFormat(QImage::Format_RGB32);
  const int w = strip.width() / columns, h = strip.height() / rows;
  return strip.copy((n % columns) * w, (n / columns) * h, w, h);
}

// Flips the lowest bit of the middle byte and keeps the file's length, so only a check of the
// contents can notice. The file must not be empty. The seek is needed because reading left the
// position at the end, where the write would append.
void spoilByte(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite)) return;
  QByteArray bytes = f.readAll();
  bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
  f.seek(0);
  f.write(bytes);
}

}  // namespace

class TestPresentSplash : public QObject {
  Q_OBJECT

 private slots:
  void window();
  void animationCells();
  void tickWithoutStripPassesQuietly();
  void mainWindowHiddenUntilStart();
  void musicCommandsInOrder();
  void readsTheDataFolderItIsGiven();
  void startUpPictureInsteadOfTheDemo_data();
  void startUpPictureInsteadOfTheDemo();
  void startUpChildLock();
  void artworkRefused_data();
  void artworkRefused();
  void programEndsOnForeignArtwork();
};

void TestPresentSplash::window() {
  SplashRun run;
  QVERIFY(run.ok());
  frmSplash& s = *run.splash;
  QVERIFY(s.isVisible());
  QCOMPARE(s.size(), QSize(371, 401));
  QVERIFY(s.windowFlags() & Qt::FramelessWindowHint);
  QCOMPARE(s.windowType(), Qt::SplashScreen);  // no caption bar, no task-bar entry
  QCOMPARE(s.timer()->interval(), 200);
  QVERIFY(s.timer()->isActive());
  auto* start = s.findChild<QPushButton*>(QStringLiteral("cmdStart"));
  QCOMPARE(start->text(), QStringLiteral("&Start"));
  QCOMPARE(start->geometry(), QRect(147, 365, 72, 21));
  QCOMPARE(start->cursor().shape(), Qt::BitmapCursor);  // the data folder's pointer
  QCOMPARE(s.findChild<QLabel*>(QStringLiteral("Label1_1"))->text(), QStringLiteral("presents"));

  // Black, with the red frame three pixels wide inside its rectangle.
  const QImage grab = s.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(grab.pixel(0, 200), qRgb(0, 0, 0));
  // Along y = 200 the left stroke covers x 2 to 4 and the right one ends at 368, so the points 5
  // and 369 checked below are black again.
  for (QPoint p : {QPoint(2, 200), QPoint(4, 200), QPoint(368, 200), QPoint(200, 0), QPoint(200, 398)})
    QCOMPARE(grab.pixel(p), qRgb(255, 0, 0));
  QCOMPARE(grab.pixel(5, 200), qRgb(0, 0, 0));
  QCOMPARE(grab.pixel(369, 200), qRgb(0, 0, 0));
  // The first frame is on screen before the first tick.
  QCOMPARE(grab.copy(QRect(152, 162, 50, 50)), cellOf("TOON0.BMP", 2, 4, 0));
  QCOMPARE(grab.copy(QRect(69, 90, 220, 70)), cellOf("BUMBLE0.BMP", 4, 1, 0));
  QCOMPARE(grab.copy(QRect(93, 218, 170, 60)), cellOf("SNOOT0.BMP", 4, 1, 0));
}

// Calls the timer procedure directly, and no events are handled inside the loop, so the running
// timer cannot slip in a tick. Twenty ticks take the eight figure cells round twice and the four
// title cells round five times; tick 13, for example, shows figure 5 and title 1.
void TestPresentSplash::animationCells() {
  SplashRun run;
  QVERIFY(run.ok());
  for (int tick = 1; tick <= 20; ++tick) {
    run.splash->Timer1_Timer();
    const int figure = tick % 8, title = tick % 4;
    QCOMPARE(run.shown("Image1"), cellOf("TOON0.BMP", 2, 4, figure));
    QCOMPARE(run.shown("Image2"), cellOf("BUMBLE0.BMP", 4, 1, title));
    QCOMPARE(run.shown("Image3"), cellOf("SNOOT0.BMP", 4, 1, title));
  }
  // Each image area takes its picture's size with its corner where it was laid out.
  QCOMPARE(run.image("Image1")->geometry(), QRect(152, 162, 50, 50));
  QCOMPARE(run.image("Image2")->geometry(), QRect(69, 90, 220, 70));
  QCOMPARE(run.image("Image3")->geometry(), QRect(93, 218, 170, 60));
  QVERIFY(run.fake.messages.isEmpty());

  // The real timer drives the same procedure.
  const int before = run.splash->figureCell();
  // Waiting handles events, so the timer can fire now. Any change of cell will do, as the number
  // of ticks that pass is not fixed.
  QTRY_VERIFY_WITH_TIMEOUT(run.splash->figureCell() != before, 3000);
}

void TestPresentSplash::tickWithoutStripPassesQuietly() {
  SplashRun run;
  QVERIFY(run.ok());
  run.splash->Timer1_Timer();
  // The first tick brought the pictures to cell 1. With this strip empty, the second tick must set
  // the figure to cell 2 and then give up without a message.
  run.splash->strip(frmSplash::Title1Strip).clear();
  run.splash->Timer1_Timer();
  QVERIFY(run.fake.messages.isEmpty());
  // The figure got its cell before the title's strip failed.
  QCOMPARE(run.shown("Image1"), cellOf("TOON0.BMP", 2, 4, 2));
  // The title word keeps its picture from the tick before instead of going blank.
  QCOMPARE(run.shown("Image2"), cellOf("BUMBLE0.BMP", 4, 1, 1));
}

void TestPresentSplash::mainWindowHiddenUntilStart() {
  SplashRun run;
  QVERIFY(run.ok());
  frmBSXMain* form = frmBSXMain::instance();
  QVERIFY(form);  // loaded while the splash screen loads
  QVERIFY(!form->isVisible());
  QVERIFY(run.splash->mainWindowLoaded());
  // SplashRun set this to 0, so the -1 was set while the splash screen was shown. It only marks
  // the demo as wanted; the demo starts with the click below.
  QCOMPARE(composition().startupDemo, short(-1));
  QVERIFY(!composition().isDemoRunning());

  QTest::mouseClick(run.splash->findChild<QPushButton*>(QStringLiteral("cmdStart")), Qt::LeftButton);
  // The test runs no event loop of its own here, so the deferred deletion has to be delivered
  // before the pointer can be seen to clear.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(run.splash.isNull());  // closed and gone
  QCOMPARE(frmBSXMain::instance(), form);
  QVERIFY(form->isVisible());
  QVERIFY(composition().isDemoRunning());
  QCOMPARE(controls(form).fldMsgLine->text(), QStringLiteral("Click Mouse To Stop Demo"));
  QVERIFY(form->findChild<QTimer*>(QStringLiteral("tmrDemoTimer"))->isActive());
  QVERIFY(run.fake.messages.isEmpty());
}

// Each complete() logs "done" and reports the pending command finished, whether an open or a play,
// and the program must answer with "play 0". Three calls on the title tune therefore give one
// start and two repeats. Start must close that tune before it opens the demo's.
void TestPresentSplash::musicCommandsInOrder() {
  SplashRun run;
  QVERIFY(run.ok());
  QCOMPARE(run.fake.musicLog, QStringList{"open qxtune1.mid"});
  QCOMPARE(run.fake.musicPlayers.size(), 1);
  FakeMusicPlayer* title = run.fake.musicPlayer();
  // With the trailing slash, QFileInfo takes BSXDATA as part of the path and not as a file name,
  // so both sides name the folder itself.
  QCOMPARE(QFileInfo(title->path).absolutePath() + '/', QFileInfo(run.app.folder() + "BSXDATA/").absolutePath() + '/');
  title->complete();  // the open: the tune starts
  title->complete();  // the end of the tune: it starts again
  title->complete();

  QTest::mouseClick(run.splash->findChild<QPushButton*>(QStringLiteral("cmdStart")), Qt::LeftButton);
  FakeMusicPlayer* demo = run.fake.musicPlayer();
  QVERIFY(demo && demo != title);
  demo->complete();
  demo->complete();
  // Pressing the mouse in the picture ends the demo, which gives the last "close" in the log.
  frmBSXMain::instance()->picImageWindow_MouseDown(Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  QCOMPARE(run.fake.musicLog, (QStringList{"open qxtune1.mid", "done", "play 0", "done", "play 0", "done", "play 0",
                                           "close", "open qxtune2.mid", "done", "play 0", "done", "play 0", "close"}));
}

void TestPresentSplash::readsTheDataFolderItIsGiven() {
  FakePlatform fake;
  FixtureApp app;  // its own data folder left without artwork
  QVERIFY(app.ok());
  QTemporaryDir elsewhere;
  const QString root = elsewhere.path() + '/';
  QVERIFY(layOutData(root));
  // Owned here because there is no SplashRun. Declared last, it is deleted before the temporary
  // folder and the fake platform.
  std::unique_ptr<frmSplash> splash(frmSplash::showSplash({}, root + "BSXDATA/"));
  QVERIFY(splash->isVisible());
  QCOMPARE(fake.musicLog, QStringList{"open qxtune1.mid"});
  QCOMPARE(QFileInfo(fake.musicPlayer()->path), QFileInfo(root + "BSXDATA/qxtune1.mid"));
  QVERIFY(fake.messages.isEmpty());
}

// `bumblesnoot FILE.bsn`: Start shows the picture with its name in the
// caption, and the start-up demo does not draw over it; a file that is no
// picture gets Open's message instead.
void TestPresentSplash::startUpPictureInsteadOfTheDemo_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QStringList>("messages");
  raster::bsn::Picture picture;
  // Each place holds the number of its item, or -1 for none: items 1, 0 and 3 in places 0, 2 and
  // 4, the same pairs the expected picture is built from.
  picture.items = {1, -1, 0, -1, 3, -1, -1};
  // The file name itself contains [*], which Qt reads in a window title as the mark for unsaved
  // changes. Doubled, it stands for the plain characters.
  QTest::newRow("a picture") << raster::bsn::encode(picture) << "Bumblesnoot (face [*][*].bsn)" << QStringList{};
  // The length is given because the second byte is zero, and without it the array would end there.
  QTest::newRow("not a picture") << QByteArray("\x10\x00 notes", 8) << "Bumblesnoot (Untitled.bsn)"
                                 << QStringList{files::NotBsnText};
}

void TestPresentSplash::startUpPictureInsteadOfTheDemo() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, caption);
  QFETCH(QStringList, messages);
  QTemporaryDir elsewhere;
  const QString path = elsewhere.filePath("face [*].bsn");
  files::writeWholeFile(path, bytes);
  // Must be set before the run and cleared after Start, since it is kept outside the windows and
  // would carry over into the next test.
  BSXModule::setStartUpPicture(path);
  SplashRun run;
  QVERIFY(run.ok());
  QVERIFY(!frmBSXMain::instance()->isVisible());  // not before Start

  QTest::mouseClick(run.splash->findChild<QPushButton*>(QStringLiteral("cmdStart")), Qt::LeftButton);
  BSXModule::setStartUpPicture(QString());
  frmBSXMain* form = frmBSXMain::instance();
  // Showing the splash screen without a picture leaves -1 here; with one, the demo must not be
  // wanted, running or heard.
  QCOMPARE(composition().startupDemo, short(0));
  QVERIFY(form->isVisible());
  QVERIFY(!composition().isDemoRunning());
  QVERIFY(!form->findChild<QTimer*>(QStringLiteral("tmrDemoTimer"))->isActive());
  QCOMPARE(run.fake.musicLog.filter("qxtune2"), QStringList{});
  QCOMPARE(form->windowTitle(), caption);
  QStringList shown;
  for (const ShownMessage& m : run.fake.messages) shown << m.text;
  QCOMPARE(shown, messages);
  // No message means the picture was loaded; after a refusal the window must still show the empty
  // one.
  const QImage expected =
      messages.isEmpty() ? reference::fixturePicture({{0, 1}, {2, 0}, {4, 3}}) : reference::fixturePicture({});
  QCOMPARE(form->pictureImage().convertToFormat(QImage::Format_RGB32), expected);
}

// `bumblesnoot --child-lock`: Start shows the main window locked, the demo running in it.
void TestPresentSplash::startUpChildLock() {
  BSXModule::setStartUpChildLock(true);
  SplashRun run;
  QVERIFY(run.ok());
  QTest::mouseClick(run.splash->findChild<QPushButton*>(QStringLiteral("cmdStart")), Qt::LeftButton);
  BSXModule::setStartUpChildLock(false);
  frmBSXMain* form = frmBSXMain::instance();
  QVERIFY(form->isVisible());
  QVERIFY(form->childLock().locked());
  QVERIFY(form->windowState() & Qt::WindowFullScreen);
  QVERIFY(composition().isDemoRunning());
  // close() returns false when the window refuses, as it must while locked.
  QVERIFY(!form->close());
  form->childLock().unlock();
}

void TestPresentSplash::artworkRefused_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("remove");
  QTest::addColumn<QString>("says");
  QTest::newRow("figure missing") << "TOON0.BMP" << true << "missing";
  QTest::newRow("first title word changed") << "BUMBLE0.BMP" << false << "not the one Bumblesnoot was installed with";
  QTest::newRow("second title word changed") << "SNOOT0.BMP" << false << "not the one Bumblesnoot was installed with";
}

void TestPresentSplash::artworkRefused() {
  QFETCH(QString, file);
  QFETCH(bool, remove);
  QFETCH(QString, says);
  FakePlatform fake;
  FixtureApp app;
  QVERIFY(app.ok());
  QVERIFY(layOutData(app.folder(), [&](const QString& data) {
    if (remove)
      QFile::remove(data + file);
    else
      spoilByte(data + file);
  }));
  // Set to 0 so that the check at the end can tell that the error came before the demo was marked
  // as wanted.
  composition().startupDemo = 0;
  // Start-up's own guard turns this into its message; here the raise itself.
  try {
    BSXModule::subShowFirstWindow();
    QFAIL("the splash screen loaded on foreign artwork");
  } catch (const BsxError& e) {
    QVERIFY2(e.text().contains(file) && e.text().contains(says), qPrintable(e.text()));
  }
  for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
  QVERIFY(!frmBSXMain::instance());  // the main window is never loaded
  QCOMPARE(composition().startupDemo, short(0));
  QVERIFY(fake.musicLog.isEmpty());
  // Done by hand, as no SplashRun is there to reset the hooks.
  mainWindowHooks() = MainWindowHooks{};
}

void TestPresentSplash::programEndsOnForeignArtwork() {
  // The whole program: the start-up message names the file, and the exit status says it failed.
  QTemporaryDir dir;
  const QString app = dir.path() + '/';
  QVERIFY(FixtureLibrary::buildAppFolder(app));
  QVERIFY(layOutData(app, [](const QString& data) { spoilByte(data + "SNOOT0.BMP"); }));
  QProcess program;
  program.setWorkingDirectory(app);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // The messages are read from standard error below, so the run needs nobody to answer a dialog.
  env.insert("BSX_MESSAGES_TO_STDERR", "1");
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(BSX_PROGRAM), {});
  QVERIFY(program.waitForFinished(30000));
  const QString err = QString::fromLocal8Bit(program.readAllStandardError());
  // Tells a deliberate exit with a failure status from a crash, which could also give a code other
  // than 0.
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QVERIFY2(program.exitCode() != 0, qPrintable(err));
  QVERIFY2(err.contains("An unexpected error occurred in subroutine BSXModule.Main()"), qPrintable(err));
  QVERIFY2(err.contains("SNOOT0.BMP is not the one Bumblesnoot was installed with"), qPrintable(err));
}

QTEST_MAIN(TestPresentSplash)
#include "test_present_splash.moc"
