// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: its text, the scroll drawn into the text box, its timers and
// the ways it closes, on the real window.
#include "AboutBoxControls.h"
#include "FakePlatform.h"
#include "FixtureApp.h"
#include "MainWindowControls.h"

#include "app/CommandHooks.h"
#include "compose/MainWindowHooks.h"
#include "compose/PictureBox.h"
#include "compose/frmBSXMain.h"
#include "core/ErrorReport.h"
#include "model/CompositionState.h"
#include "present/AboutScroll.h"
#include "present/frmInfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Drives the real frmInfo window by calling its timer handlers directly, then compares the images
// it draws with ones built here from the text and the artwork strips. Session sets up a fake
// platform, a fixture folder with a copy of the data files and a loaded box; tests set
// frmInfo::state() before a tick to choose what is drawn. That state is not held by the box
// object, so it carries over from one box to the next and is reset before each test. The fake
// platform records messages and music calls, which tests read to show that nothing was reported or
// that the tune was handled in order.
constexpr int LineCount = 81;
constexpr int BoxHeight = frmInfo::Layout::picAbout.height();

// The data folder as the build makes it, copied into the fixture's.
bool copyDataFolder(const QString& app) {
  const QDir from(QStringLiteral(BSXDATA_DIR));
  const QStringList names = from.entryList(QDir::Files);
  for (const QString& name : names)
    if (!QFile::copy(from.filePath(name), app + QStringLiteral("BSXDATA/") + name)) return false;
  // An empty source folder counts as a failure, so a test cannot go on without artwork.
  // QFile::copy does not overwrite, so a file already present in the target makes the copy fail
  // too.
  return !names.isEmpty();
}

// One program run: the fixture application with its data folder, and the
// box loaded over nothing and shown.
struct Session {
  // change: what to do to the data folder (path ends in "/") before the box loads.
  explicit Session(const std::function<void(const QString&)>& change = {}) {
    // On failure the box stays null and ok() returns false, which is why each test checks ok()
    // before it touches the box.
    if (!app.ok() || !copyDataFolder(app.folder())) return;
    if (change) change(data());
    box = std::make_unique<frmInfo>();
    box->Form_Load();
    box->show();
  }
  bool ok() const { return box != nullptr; }
  QString data() const { return app.folder() + QStringLiteral("BSXDATA/"); }

  // Members are destroyed in reverse order: the box goes first, while the fixture application and
  // the fake platform still exist.
  FakePlatform fake;
  FixtureApp app;
  std::unique_ptr<frmInfo> box;
};

// Cell n of a data-folder strip of cells w x h, columns wide, cut here.
QImage stripCell(const QString& file, int columns, QSize cell, int n) {
  // Reads the source folder, not the fixture's copy, so a test that alters the copy does not alter
  // the expected picture. With 4 columns of 50 x 50 cells, cell 5 is cut at x = 5 % 4 * 50 = 50
  // and y = 5 / 4 * 50 = 50.
  const QImage strip = QImage(QStringLiteral(BSXDATA_DIR "/") + file).convertToFormat(QImage::Format_RGB32);
  return strip.copy(QRect(QPoint(n % columns * cell.width(), n / columns * cell.height()), cell));
}

QImage shown(const QLabel* area) { return area->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }

// A line as it looks printed alone in a band of a fresh black box.
QImage lineAlone(const QString& line) {
  QImage band(frmInfo::Layout::picAbout.width(), present::about::WipeHeight, QImage::Format_RGB32);
  band.fill(Qt::black);
  present::about::printBand(band, frmInfo::textPen(), 0, line);
  return band;
}

// Whether band i of the box's image shows line, over the rows the band owns
// inside the box (the next band's wipe starts 20 rows down).
bool bandShows(const QImage& box, int band, int offset, const QString& line) {
  const QImage alone = lineAlone(line);
  // The top can be negative for band 0. At offset -7 it is -7, so the loop starts at box row 0 and
  // compares it with row 7 of the line drawn alone.
  const int top = present::about::BandPitch * band + offset;
  for (int y = std::max(0, top); y < std::min(BoxHeight, top + present::about::BandPitch); ++y)
    for (int x = 0; x < box.width(); ++x)
      if (box.pixel(x, y) != alone.pixel(x, y - top)) return false;
  return true;
}

// The bands with at least one row inside the box.
int visibleBands(int offset) {
  // Counting stops at the first band that starts at or below the bottom edge, so a lower offset
  // can bring one more band into view.
  int n = 0;
  while (n < present::about::BandCount && present::about::BandPitch * n + offset < BoxHeight) ++n;
  return n;
}

// Lines are padded to a fixed length, so an empty line is a run of blanks and isEmpty() alone
// would not find it.
bool hasInk(const QString& line) { return !line.trimmed().isEmpty(); }

}  // namespace

class AboutTest : public QObject {
  Q_OBJECT

 private slots:
  // The scroll position and animation cells outlive a box, so without this reset a test would
  // start where the one before it stopped.
  void init() { frmInfo::state() = {}; }
  // Takes out the hooks that openedFromHelpAbout() installs, so they do not reach later tests.
  void cleanup() { mainWindowHooks() = MainWindowHooks{}; }

  void textLines();
  void textFitsTheBox();
  void bandsShowTheirLines_data();
  void bandsShowTheirLines();
  void scrollSteps();
  void lastOffsetShowsTheNextTopLine();
  void scrollTimer();
  void failedTickHoldsTheTimer();
  void reopening();
  void animationCells();
  void musicLoops();
  void missingArtwork_data();
  void missingArtwork();
  void closing_data();
  void closing();
  void layout();
  void openedFromHelpAbout_data();
  void openedFromHelpAbout();
};

void AboutTest::textLines() {
  Session s;
  QVERIFY(s.ok());
  const QStringList& text = s.box->aboutText();
  QCOMPARE(text.size(), LineCount);
  QCOMPARE(frmInfo::state().lineCount, short(LineCount));
  for (const QString& line : text) QCOMPARE(line.size(), present::about::LineLength);

  // Paragraph lengths, empty lines between them.
  QList<int> paragraphs, gaps;
  for (int i = 0; i < text.size();) {
    const bool ink = hasInk(text[i]);
    int j = i;
    while (j < text.size() && hasInk(text[j]) == ink) ++j;
    (ink ? paragraphs : gaps).append(j - i);
    i = j;
  }
  QCOMPARE(paragraphs, (QList<int>{3, 5, 10, 5, 4, 7, 2, 3, 12, 8, 4, 3}));
  QCOMPARE(gaps, (QList<int>{2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}));

  const QList<QPair<int, QString>> quoted{{2, "Bumblesnoot is a cartooning program that"},
                                          {3, "will exercise your imagination for hours at a"},
                                          {4, "time."},
                                          {42, "Like Bumblesnoot, the Library Manager is"},
                                          {43, "very easy to use."}};
  for (const auto& [index, words] : quoted) QCOMPARE(text[index].trimmed(), words);
}

void AboutTest::textFitsTheBox() {
  Session s;
  QVERIFY(s.ok());
  const QFontMetrics metrics(frmInfo::textPen().font);
  for (const QString& line : s.box->aboutText()) {
    // Only the words have to fit; the padding around them is left out of the measurement.
    const QString words = line.trimmed();
    QVERIFY2(metrics.horizontalAdvance(words) <= frmInfo::Layout::picAbout.width(), qPrintable(words));
  }
}

void AboutTest::bandsShowTheirLines_data() {
  QTest::addColumn<int>("topLine");
  QTest::addColumn<int>("offset");
  QTest::newRow("last line on top") << 80 << 0;
  QTest::newRow("first line on top") << 0 << 0;
  QTest::newRow("wrap at the bottom") << 76 << -7;
  QTest::newRow("middle, lowest offset") << 40 << -20;
  QTest::newRow("second last") << 79 << -13;
}

void AboutTest::bandsShowTheirLines() {
  QFETCH(int, topLine);
  QFETCH(int, offset);
  Session s;
  QVERIFY(s.ok());
  const QStringList& text = s.box->aboutText();
  // A tick draws at the position found in the state and moves on afterwards, so setting the state
  // here decides which frame the next call draws.
  frmInfo::state().scroll = {short(topLine), short(offset)};
  controls(s.box.get()).picAbout->image().fill(Qt::green);  // whatever the last frame left: the bands wipe it all
  s.box->Timer2_Timer();
  QVERIFY(s.fake.messages.isEmpty());
  const QImage& shown = controls(s.box.get()).picAbout->image();

  // A shift of 1 gives the line after the right one, used below as a deliberate mismatch.
  auto lineOf = [&](int band, int shift) { return text[(topLine + band + shift) % LineCount]; };
  for (int band = 0; band < present::about::BandCount; ++band)
    QCOMPARE(present::about::bandLine(text, LineCount, topLine, band), lineOf(band, 0));
  // Neighbouring lines can both be blank and look the same, so it is enough that one visible band
  // differs from its shifted line.
  bool inked = false, shiftedDiffers = false;
  for (int band = 0; band < visibleBands(offset); ++band) {
    QVERIFY2(bandShows(shown, band, offset, lineOf(band, 0)), qPrintable(QString::number(band)));
    inked |= hasInk(lineOf(band, 0));
    shiftedDiffers |= !bandShows(shown, band, offset, lineOf(band, 1));
  }
  // The comparison can tell one line from the next.
  QVERIFY(inked);
  QVERIFY(shiftedDiffers);
}

void AboutTest::scrollSteps() {
  Session s;
  QVERIFY(s.ok());
  frmInfo::State& st = frmInfo::state();
  st.scroll = {5, 0};
  for (int tick = 1; tick <= 20; ++tick) {
    s.box->Timer2_Timer();
    QCOMPARE(st.scroll, (present::about::ScrollPosition{5, short(-tick)}));
  }
  s.box->Timer2_Timer();
  QCOMPARE(st.scroll, (present::about::ScrollPosition{6, 0}));

  // After the last line comes line 0.
  st.scroll = {80, -20};
  s.box->Timer2_Timer();
  QCOMPARE(st.scroll, (present::about::ScrollPosition{0, 0}));
  QVERIFY(s.fake.messages.isEmpty());
}

void AboutTest::lastOffsetShowsTheNextTopLine() {
  Session s;
  QVERIFY(s.ok());
  frmInfo::state().scroll = {11, -20};
  s.box->Timer2_Timer();
  const QImage last = controls(s.box.get()).picAbout->image().copy();
  // Clearing the box makes sure the second frame is really drawn and not left over from the first.
  controls(s.box.get()).picAbout->cls();
  frmInfo::state().scroll = {12, 0};
  s.box->Timer2_Timer();
  QCOMPARE(controls(s.box.get()).picAbout->image(), last);
}

void AboutTest::scrollTimer() {
  Session s;
  QVERIFY(s.ok());
  QVERIFY(controls(s.box.get()).Timer2->isActive());
  QCOMPARE(controls(s.box.get()).Timer2->interval(), frmInfo::FirstScrollMs);
  QVERIFY(controls(s.box.get()).Timer1->isActive());
  QCOMPARE(controls(s.box.get()).Timer1->interval(), frmInfo::AnimationMs);

  // Events run only once the frame is drawn and the timer set going again.
  bool seen = false;
  const QImage before = controls(s.box.get()).picAbout->image().copy();
  // The fake platform calls this from inside the tick, which lets the test look at the box halfway
  // through the handler. A QVERIFY here returns only from the lambda, though its failure is still
  // recorded.
  s.fake.onProcessEvents = [&] {
    seen = true;
    QVERIFY(controls(s.box.get()).Timer2->isActive());
    QCOMPARE(controls(s.box.get()).Timer2->interval(), frmInfo::ScrollMs);
    QVERIFY(controls(s.box.get()).picAbout->image() != before);
  };
  s.box->Timer2_Timer();
  // Without this, a tick that never processed events would pass with the checks above not run.
  QVERIFY(seen);
  QCOMPARE(controls(s.box.get()).Timer2->interval(), frmInfo::ScrollMs);
}

void AboutTest::failedTickHoldsTheTimer() {
  Session s;
  QVERIFY(s.ok());
  frmInfo::state().lineCount = LineCount + 1;  // a line the text lacks
  frmInfo::state().scroll = {75, -4};
  s.box->Timer2_Timer();
  QCOMPARE(s.fake.messages.size(), 1);
  QCOMPARE(s.fake.messages[0].text, reportErrorMessage(err::SubscriptRange, errorText(err::SubscriptRange),
                                                       QStringLiteral("frmAbout.Timer2_Timer()")));
  QVERIFY(!controls(s.box.get()).Timer2->isActive());
  QCOMPARE(frmInfo::state().scroll, (present::about::ScrollPosition{75, -4}));
}

void AboutTest::reopening() {
  FakePlatform fake;
  FixtureApp app;
  QVERIFY(app.ok() && copyDataFolder(app.folder()));
  present::about::ScrollPosition left;
  {
    frmInfo box;
    box.Form_Load();
    box.show();
    frmInfo::state().scroll = {30, 0};
    // From {30, 0}, 21 ticks lead to {31, 0} and the other four to {31, -4}.
    for (int tick = 0; tick < 25; ++tick) box.Timer2_Timer();
    for (int tick = 0; tick < 3; ++tick) box.Timer1_Timer();
    left = frmInfo::state().scroll;
    QCOMPARE(left, (present::about::ScrollPosition{31, -4}));
    box.cmdAction_Click(0);
  }
  frmInfo box;
  box.Form_Load();
  QCOMPARE(frmInfo::state().scroll, (present::about::ScrollPosition{0, left.pixelOffset}));
  QCOMPARE(frmInfo::state().figureCell, short(0));
  QCOMPARE(frmInfo::state().headingCell, short(3));
  box.Timer2_Timer();
  // Line 2 is the first with words: band 2 at the kept offset.
  QVERIFY(bandShows(controls(&box).picAbout->image(), 2, left.pixelOffset, box.aboutText()[2]));
  box.Timer1_Timer();
  // An animation tick shows the cell held in the state before moving on, so the first tick after
  // loading shows cells 0 and 3.
  QCOMPARE(shown(controls(&box).Image1), stripCell(frmInfo::FigureFile, 4, {50, 50}, 0));
  QCOMPARE(shown(controls(&box).Image2), stripCell(frmInfo::HeadingFile, 1, {176, 32}, 3));
  QVERIFY(fake.messages.isEmpty());
}

void AboutTest::animationCells() {
  Session s;
  QVERIFY(s.ok());
  frmInfo& box = *s.box;
  frmInfo::state().headingCell = 2;  // as a previous opening left it
  for (int tick = 0; tick < 10; ++tick) {
    box.Timer1_Timer();
    // The figure has 8 cells and starts at 0; the heading has 4 and starts at the 2 set above. Ten
    // ticks take both past their wrap: the heading is back at 0 on tick 2, the figure on tick 8.
    const int figure = tick % 8, heading = (2 + tick) % 4;
    QCOMPARE(shown(controls(&box).Image1), stripCell(frmInfo::FigureFile, 4, {50, 50}, figure));
    QCOMPARE(shown(controls(&box).Image2), stripCell(frmInfo::HeadingFile, 1, {176, 32}, heading));
  }
  QCOMPARE(controls(&box).Image1->geometry(), frmInfo::Layout::Image1);
  QCOMPARE(controls(&box).Image2->geometry(), frmInfo::Layout::Image2);
  QVERIFY(s.fake.messages.isEmpty());
}

void AboutTest::musicLoops() {
  Session s;
  QVERIFY(s.ok());
  FakeMusicPlayer* player = s.fake.musicPlayer();
  QVERIFY(player);
  QCOMPARE(QFileInfo(player->path), QFileInfo(s.data() + frmInfo::TuneFile));
  // Loading the box only opens the tune. Playing waits for the player's done notice, and each
  // later notice starts it again from 0.
  QCOMPARE(s.fake.musicLog, QStringList{"open qxtune4.mid"});
  player->complete();  // the open is done: the tune starts
  player->complete();  // the tune has ended: it starts again
  QTest::mouseClick(controls(s.box.get()).cmdAction0, Qt::LeftButton);
  QCOMPARE(s.fake.musicLog, (QStringList{"open qxtune4.mid", "done", "play 0", "done", "play 0", "close"}));
}

void AboutTest::missingArtwork_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("remove");  // else the file's bytes are changed
  QTest::newRow("figure missing") << frmInfo::FigureFile << true;
  QTest::newRow("heading not ours") << frmInfo::HeadingFile << false;
  QTest::newRow("tune missing") << frmInfo::TuneFile << true;
}

// The box opens with what it has: the rest animates, the text scrolls, and
// nothing is reported.
void AboutTest::missingArtwork() {
  QFETCH(QString, file);
  QFETCH(bool, remove);
  Session s([&](const QString& data) {
    QFile f(data + file);
    if (remove) {
      QVERIFY(f.remove());
    } else {
      // One appended byte is enough for the box to refuse the heading, whose label then stays
      // without a picture.
      QVERIFY(f.open(QIODevice::Append));
      f.write("x");
    }
  });
  QVERIFY(s.ok());
  frmInfo& box = *s.box;
  for (int tick = 0; tick < 3; ++tick) box.Timer1_Timer();
  box.Timer2_Timer();
  // Each label must lack its picture exactly when its own file was spoilt, so one bad file may not
  // take the other's artwork with it.
  QCOMPARE(controls(&box).Image1->pixmap().isNull(), file == frmInfo::FigureFile);
  QCOMPARE(controls(&box).Image2->pixmap().isNull(), file == frmInfo::HeadingFile);
  if (file != frmInfo::FigureFile) QCOMPARE(frmInfo::state().figureCell, short(3));
  QVERIFY(bandShows(controls(&box).picAbout->image(), 2, 0, box.aboutText()[2]));
  // The log is the same for the missing tune: the box still asks the player to open it and leaves
  // the failure to the player.
  QCOMPARE(s.fake.musicLog, QStringList{"open qxtune4.mid"});
  QVERIFY(s.fake.messages.isEmpty());
}

void AboutTest::closing_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("OK clicked") << "click";
  QTest::newRow("Enter on the default button") << "enter";
  QTest::newRow("Escape") << "escape";
  QTest::newRow("close request") << "close";
}

void AboutTest::closing() {
  QFETCH(QString, how);
  Session s;
  QVERIFY(s.ok());
  frmInfo& box = *s.box;
  // One tick of each timer puts artwork and text on show first, so the null pixmaps checked below
  // mean that closing released them.
  box.Timer1_Timer();
  box.Timer2_Timer();
  if (how == "click")
    QTest::mouseClick(controls(&box).cmdAction0, Qt::LeftButton);
  else if (how == "enter")
    QTest::keyClick(&box, Qt::Key_Return);
  else if (how == "escape")
    QTest::keyClick(&box, Qt::Key_Escape);
  else
    box.close();
  QVERIFY(!box.isVisible());
  QVERIFY(!controls(&box).Timer1->isActive());
  QVERIFY(!controls(&box).Timer2->isActive());
  QVERIFY(controls(&box).Image1->pixmap().isNull());
  QVERIFY(controls(&box).Image2->pixmap().isNull());
  QVERIFY(!box.holdsArtwork());
  QCOMPARE(s.fake.musicLog.last(), QStringLiteral("close"));
  QVERIFY(s.fake.messages.isEmpty());
}

void AboutTest::layout() {
  Session s;
  QVERIFY(s.ok());
  frmInfo& box = *s.box;
  QCOMPARE(box.windowTitle(), QStringLiteral("Bumblesnoot Information"));
  QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
  QCOMPARE(box.size(), frmInfo::Layout::Client);
  QCOMPARE(controls(&box).picAbout->geometry(), frmInfo::Layout::picAbout);
  QVERIFY(!controls(&box).picAbout->isEnabled());
  QVERIFY(controls(&box).cmdAction0->isDefault());
  QCOMPARE(controls(&box).cmdAction0->text(), QStringLiteral("&Ok"));

  // Three outlines, three pixels wide, with black between them.
  const QImage shot = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QList<QPair<QPoint, QRgb>> pixels{
      {{0, 0}, qRgb(0, 0, 0)},       {{1, 200}, qRgb(255, 0, 0)},   {{3, 200}, qRgb(255, 0, 0)},
      {{4, 200}, qRgb(0, 0, 0)},     {{6, 200}, qRgb(0, 255, 0)},   {{8, 200}, qRgb(0, 255, 0)},
      {{10, 200}, qRgb(0, 0, 255)},  {{12, 200}, qRgb(0, 0, 255)},  {{13, 200}, qRgb(0, 0, 0)},
      {{200, 1}, qRgb(255, 0, 0)},   {{402, 200}, qRgb(255, 0, 0)}, {{200, 449}, qRgb(255, 0, 0)},
      {{200, 444}, qRgb(0, 255, 0)}, {{392, 200}, qRgb(0, 0, 255)}};
  for (const auto& [at, colour] : pixels)
    QVERIFY2(shot.pixel(at) == colour, qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
}

void AboutTest::openedFromHelpAbout_data() {
  QTest::addColumn<bool>("demo");
  QTest::newRow("picture") << false;
  QTest::newRow("demo running") << true;
}

void AboutTest::openedFromHelpAbout() {
  QFETCH(bool, demo);
  FakePlatform fake;
  FixtureApp app;
  QVERIFY(app.ok() && copyDataFolder(app.folder()));
  installAboutCommand();
  installDemoMode();
  composition().startupDemo = 0;
  std::unique_ptr<frmBSXMain> form(frmBSXMain::loadMainWindow());
  // The unique_ptr owns the window; with delete-on-close left on, closing it would lead to a
  // second delete.
  form->setAttribute(Qt::WA_DeleteOnClose, false);
  form->show();
  auto* demoTimer = form->findChild<QTimer*>(QStringLiteral("tmrDemoTimer"));
  QVERIFY(demoTimer);
  if (demo) {
    mainWindowHooks().subStartDemo(*form);
    mainWindowHooks().tmrDemoTimer_Timer(*form);  // the first face
    // The demo timer keeps running, but its next tick is a minute away, so the picture can be
    // compared before and after the box.
    demoTimer->setInterval(60 * 1000);            // and no other while the test looks
  }
  const QImage picture = form->pictureImage().copy();

  QString title;
  QPoint centre, screenCentre;
  bool moved = false, demoTimerRan = false;
  QTimer driver;
  driver.setInterval(10);
  QImage firstFrame;
  // Triggering the menu command does not return while the modal box is open, so the checks on the
  // open box run from this timer inside the box's own event loop. The first pass that finds the
  // box visible records its title, place and first frame; later passes wait until the text has
  // moved and then click the button.
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* box = qobject_cast<frmInfo*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    // A null firstFrame means that nothing has been recorded yet.
    if (firstFrame.isNull()) {
      title = box->windowTitle();
      centre = box->frameGeometry().center();
      screenCentre = box->screen()->geometry().center();
      firstFrame = controls(box).picAbout->image().copy();
      demoTimerRan = demoTimer->isActive();
      return;
    }
    if (controls(box).picAbout->image() == firstFrame) return;
    moved = true;
    // Stopped before the click, so no further pass runs while the box is closing.
    driver.stop();
    QTest::mouseClick(controls(box).cmdAction0, Qt::LeftButton);
  });
  driver.start();
  QTimer::singleShot(5000, [] {  // a failure above must not leave the test waiting
    // Ends the modal loop if the text never moves; moved is then still false and the test fails
    // instead of hanging.
    if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) w->done(0);
  });
  controls(form.get()).HELPABOUT->trigger();
  QCOMPARE(title, QStringLiteral("Bumblesnoot Information"));
  // One pixel of difference is allowed, since centring an odd size in an even one, or the reverse,
  // has to round.
  QVERIFY((centre - screenCentre).manhattanLength() <= 1);
  QVERIFY(moved);
  QVERIFY(!QApplication::activeModalWidget());
  QCOMPARE(form->pictureImage(), picture);
  // The demo runs on under the box and after it, with its own tune.
  QCOMPARE(demoTimerRan, demo);
  QCOMPARE(demoTimer->isActive(), demo);
  QCOMPARE(composition().isDemoRunning(), demo);
  QCOMPARE(fake.musicLog.contains(QStringLiteral("open qxtune2.mid")), demo);
  // A second close in the log would mean that the demo's tune had been closed along with the
  // box's.
  QCOMPARE(fake.musicLog.count(QStringLiteral("close")), 1);  // the box's
  QVERIFY(fake.messages.isEmpty());
  composition().demoRunning = 0;
}

QTEST_MAIN(AboutTest)
#include "test_present_about.moc"
