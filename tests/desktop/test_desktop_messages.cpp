// SPDX-License-Identifier: GPL-3.0-or-later
// Real message boxes of the Library Manager and the item editor, on a real
// desktop: each belongs to a visible window of the program, answering it
// leaves the program running, and the main window comes back unchanged.
#include "DesktopSession.h"

#include "app/BSXModule.h"
#include "compose/frmBSXMain.h"
#include "core/ProgramTitle.h"
#include "libmgr/DeleteItem.h"
#include "libmgr/frmLibMgr.h"
#include "libmgr/frmSelectImage.h"
#include "library/LibraryTables.h"
#include "model/ComposeGlobals.h"

#include "MainWindowControls.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <vector>

// Drives the Library Manager, the item editor and the main window with clicks, keys and menu
// triggers, then checks the boxes seen, the picture and how the program ended. A Scenario pairs an
// Act with the answers to queue and the box texts to expect; the Act runs inside
// DesktopSession::runProgram, while the session's BoxAnswerer answers boxes from its timer.
// Answers, file names and whenShown handlers must be in place before the click that needs them.
// Results leave the script through captured locals and are checked after the loop, because a
// failed QVERIFY returns only from the lambda it stands in.
Q_DECLARE_METATYPE(DesktopSession::Exit)

namespace {

using Button = QMessageBox::StandardButton;

constexpr int Ears = 4;  // the fixture's group with five items
// Rows count from 0, so the fifth item is row 4.
constexpr int LastEar = 4;

// A missing button fails the test with its object name as the message. The failed check returns
// only from this helper, so the caller's next statement still runs.
void click(const QWidget& window, const char* name) {
  auto* button = control<QAbstractButton>(window, name);
  QVERIFY2(button, name);
  QTest::mouseClick(button, Qt::LeftButton);
}

// The group and the entry chosen as the user chooses them.
void chooseItem(const QWidget& manager, int group, int item) {
  auto* groups = control<QComboBox>(manager, "cmbGroup");
  auto* items = control<QListWidget>(manager, "lstItem");
  QVERIFY(groups && items);
  groups->setCurrentIndex(group);
  QListWidgetItem* entry = items->item(item);
  QVERIFY(entry);
  // List entries are not widgets, so the click goes to the viewport at the centre of the entry's
  // rectangle. The comparison below confirms that the click really selected that row.
  QTest::mouseClick(items->viewport(), Qt::LeftButton, Qt::NoModifier, items->visualItemRect(entry).center());
  QCOMPARE(items->currentRow(), item);
}

// Another program on the same library deletes an item behind the window's back.
void deleteBehindTheBack(int group, int item) { QVERIFY(libmgr::deleteItem(BSXModule::groupDtl(), group, item)); }

// Takes the description from the fixture library, so the expected text follows the fixture's data.
QString deleteQuestion(int group, int item) {
  return QStringLiteral("Are you sure you want to delete ") + FixtureLibrary::item(group, item).description +
         QStringLiteral(" ?");
}

// A null image stands for "no picture": the file then gets plain text, which still exists and can
// be opened but does not decode. Returns the path, or an empty string when writing failed.
QString writeFile(const QString& path, const QImage& image) {
  if (!image.isNull()) return image.save(path, "BMP") ? path : QString();
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write("this is no picture") < 0) return {};
  return path;
}

// What one scenario does in the open Library Manager.
using Act = void (*)(DesktopSession&, QWidget& manager);

// Serves both the Yes and the No scenario; the queued answer alone decides which way the deletion
// goes.
void deleteAnswered(DesktopSession&, QWidget& manager) {
  chooseItem(manager, Ears, 2);
  click(manager, "btnDelete");
}

// The order matters: the row is chosen while the record still exists, and the list is not
// refreshed after the deletion, so btnDelete acts on an entry whose record has gone.
void deleteGoneMeanwhile(DesktopSession&, QWidget& manager) {
  chooseItem(manager, Ears, LastEar);
  deleteBehindTheBack(Ears, LastEar);
  click(manager, "btnDelete");
}

// Adds a picture the way a user would: btnAdd opens the editor, btnLoad takes the queued file, and
// a name is typed before btnSave. With an unreadable file the save step is skipped if btnSave is
// disabled, and btnExit is clicked either way so that the editor does not stay open.
void addThroughEditor(DesktopSession& session, QWidget& manager, const QImage& image) {
  const QString file = writeFile(session.folder() + QStringLiteral("loaded.bmp"), image);
  QVERIFY(!file.isEmpty());
  // Registered before btnAdd is clicked, since the handler has to run from the event loop that
  // shows the editor. The file name is captured by value because the handler runs later from a
  // timer.
  whenShown<frmSelectImage>([&session, file](frmSelectImage& editor) {
    session.platform.fileAnswers.enqueue(file);
    click(editor, "btnLoad");
    if (auto* save = control<QPushButton>(editor, "btnSave"); save && save->isEnabled()) {
      auto* name = control<QLineEdit>(editor, "fldImageName");
      // Selecting the old text first makes the typed name replace it instead of adding to it; the
      // expected message begins with exactly "Bird".
      name->selectAll();
      QTest::keyClicks(name, QStringLiteral("Bird"));
      click(editor, "btnSave");
    }
    click(editor, "btnExit");
  });
  click(manager, "btnAdd");
}

void addItem(DesktopSession& session, QWidget& manager) {
  addThroughEditor(session, manager, FixtureLibrary::itemImage(Ears, 0));
}

// The null QImage makes writeFile produce the text file.
void loadNoPicture(DesktopSession& session, QWidget& manager) { addThroughEditor(session, manager, QImage()); }

// Saves without editing anything. Unlike addThroughEditor it never clicks btnExit, so it relies on
// the save to end the editor.
void changeItem(DesktopSession&, QWidget& manager) {
  chooseItem(manager, Ears, 1);
  whenShown<frmSelectImage>([](frmSelectImage& editor) { click(editor, "btnSave"); });
  click(manager, "btnChange");
}

// No whenShown handler is registered here: the expected result is a message box in place of the
// editor, and the BoxAnswerer deals with that.
void changeGoneBeforeOpen(DesktopSession&, QWidget& manager) {
  chooseItem(manager, Ears, LastEar);
  deleteBehindTheBack(Ears, LastEar);
  click(manager, "btnChange");
}

// The record disappears while the editor is already open on it, so opening succeeds and only the
// save meets the missing record.
void changeGoneBeforeSave(DesktopSession&, QWidget& manager) {
  chooseItem(manager, Ears, LastEar);
  whenShown<frmSelectImage>([](frmSelectImage& editor) {
    deleteBehindTheBack(Ears, LastEar);
    click(editor, "btnSave");
  });
  click(manager, "btnChange");
}

// One row of the message test. Boxes beyond the queued answers get Ok, so answers may be shorter
// than texts: "delete answered No" queues one No for the question, and the "Delete request
// cancelled." box that follows gets Ok.
struct Scenario {
  const char* name;
  Act act;
  std::vector<Button> answers;
  QStringList texts;  // each box's text begins with its entry
};

const std::vector<Scenario>& scenarios() {
  // Built on the first call and kept for the whole run, so references to its entries stay valid.
  // The order of texts is the order in which the boxes must appear.
  static const std::vector<Scenario> all{
      {"delete answered No", deleteAnswered, {Button::No}, {deleteQuestion(Ears, 2), "Delete request cancelled."}},
      {"delete answered Yes", deleteAnswered, {Button::Yes}, {deleteQuestion(Ears, 2)}},
      {"delete of a record gone meanwhile",
       deleteGoneMeanwhile,
       {Button::Yes},
       {deleteQuestion(Ears, LastEar), "Could not locate record to be deleted."}},
      {"item added", addItem, {}, {"Bird added to library."}},
      {"load of a file that is no picture",
       loadNoPicture,
       {},
       {"An unexpected error occurred in subroutine frmSelectImage.btnLoad_Click()."}},
      {"item changed", changeItem, {}, {FixtureLibrary::item(Ears, 1).description + " updated in library."}},
      {"change of an item gone before the editor opens", changeGoneBeforeOpen, {}, {"Unable to locate selected image"}},
      {"change of an item gone before its save",
       changeGoneBeforeSave,
       {},
       {"Unable to locate image record in library. Changes were unsuccessful."}},
  };
  return all;
}

// How wide the window manager drew the caption's text: the columns of the
// title bar, between the window icon and the three buttons, with pixels far
// from their row's background. Read from the screen once the window is active
// and framed.
// The caption's ink as the window manager drew it; on a busy machine the
// frame can take a while to be drawn.
int titleInkWidthNow(QWidget& window) {
  const QRect frame = frameOf(window);
  // The title bar's height, which also serves as the width of the icon and of each button. With a
  // frame top of 100 and a client top of 130, bar is 30: the scan starts 30 pixels in from the
  // left and ends 90 short of the right.
  const int bar = window.geometry().top() - frame.top();
  const QImage shot = window.screen()->grabWindow(0).toImage();
  const int left = frame.left() + bar;
  const int right = frame.right() - 3 * bar;
  // Starting past opposite ends makes an empty scan recognisable: without ink, last stays below
  // first and the result is 0.
  int first = right + 1;
  int last = left - 1;
  // Two rows at the top and two at the bottom are left out, which keeps the frame's edge lines
  // from counting as ink.
  for (int y = frame.top() + 2; y < frame.top() + bar - 2; ++y) {
    QList<int> greys;
    for (int x = left; x <= right; ++x) greys << qGray(shot.pixel(x, y));
    std::sort(greys.begin(), greys.end());
    // The median grey of the row is its background as long as text covers less than half of it.
    // Taking it per row copes with a title bar shaded from top to bottom.
    const int background = greys.value(greys.size() / 2);
    for (int x = left; x <= right; ++x)
      if (std::abs(qGray(shot.pixel(x, y)) - background) > 60) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  }
  return last >= first ? last - first + 1 : 0;
}

// Returns -1 when the window does not become active and framed within 20 seconds, and 0 when no
// two successive measurements agree in that time. Both differ from a real width, which is at least
// 1.
int titleInkWidth(QWidget& window) {
  window.activateWindow();
  if (!QTest::qWaitFor([&] { return window.isActiveWindow() && framed(window); }, 20000)) return -1;
  int ink = 0;
  // Measured until two looks agree: the frame is drawn by another process.
  const bool settled = QTest::qWaitFor(
      [&] {
        QTest::qWait(150);
        const int now = titleInkWidthNow(window);
        // A width of 0 is not accepted as settled, since it may only mean that the caption has not
        // been drawn yet.
        const bool same = now > 0 && now == ink;
        ink = now;
        return same;
      },
      20000);
  return settled ? ink : 0;
}

}  // namespace

class DesktopMessagesTest : public QObject {
  Q_OBJECT

 private slots:
  void libraryManagerMessagesKeepTheProgram_data();
  void libraryManagerMessagesKeepTheProgram();
  void anOwnerlessWindowClosingKeepsTheProgram();
  void aBoxIsWideEnoughForItsTitle();
  void theMainWindowEndsTheProgram_data();
  void theMainWindowEndsTheProgram();
};

// The column holds an index into scenarios(), so Scenario itself needs no metatype declaration.
void DesktopMessagesTest::libraryManagerMessagesKeepTheProgram_data() {
  QTest::addColumn<int>("scenario");
  for (size_t i = 0; i < scenarios().size(); ++i) QTest::newRow(scenarios()[i].name) << static_cast<int>(i);
}

void DesktopMessagesTest::libraryManagerMessagesKeepTheProgram() {
  QFETCH(int, scenario);
  const Scenario& s = scenarios()[static_cast<size_t>(scenario)];
  DesktopSession session;
  QVERIFY(session.ok());
  // Queued before the program runs, because a box takes whatever is at the head of the queue when
  // it is answered.
  for (Button b : s.answers) session.boxes.answers.enqueue(b);

  bool managerStayed = false;
  bool mainCameBack = false;
  QImage before;
  QImage after;
  const int rc = session.runProgram([&] {
    frmBSXMain* form = session.mainWindow();
    // Puts an item into the picture first, so that the comparison at the end has something to
    // lose. The copies are detached from the form's own image and keep their pixels when it is
    // redrawn.
    Globals::subLoadItem(0, 1, true, true);
    Globals::subRedraw();
    before = form->pictureImage().copy();
    controls(form).OPTIONSLIBRARYMANAGER->trigger();
    // A QPointer turns null if the manager is destroyed during the act, which lets the later check
    // fail cleanly instead of reading a dead window.
    const QPointer<QWidget> manager = frmLibMgr::instance();
    QVERIFY(manager);
    QTRY_VERIFY(manager->windowHandle() && manager->windowHandle()->isExposed());
    s.act(session, *manager);
    // Time for a quit Qt may have posted when the last box closed.
    QTest::qWait(300);
    managerStayed = manager && manager->isVisible();
    QVERIFY(managerStayed);
    click(*manager, "btnExit");
    QTRY_VERIFY(session.mainWindow() && session.mainWindow()->isVisible());
    mainCameBack = true;
    after = session.mainWindow()->pictureImage().copy();
  });

  // Checked before the other results, since a loop that ended early would make them fail as well
  // and hide the cause.
  QVERIFY2(!session.endedBehindItsBack(), "the program ended before File > Exit");
  QCOMPARE(rc, 0);
  QVERIFY(managerStayed);
  QVERIFY(mainCameBack);
  QCOMPARE(after, before);
  // The counts must match before the loop below indexes seen by the positions in texts.
  QCOMPARE(session.boxes.seen.size(), s.texts.size());
  for (qsizetype i = 0; i < s.texts.size(); ++i) {
    const SeenBox& box = session.boxes.seen[i];
    QVERIFY2(box.text.startsWith(s.texts[i]), qPrintable(box.text));
    QVERIFY2(box.ownerVisible, qPrintable(box.text + QStringLiteral(" has no visible owner: ") + box.owner));
  }
}

// Closing the stray window must not be taken for the closing of the program's last window.
// WA_DeleteOnClose frees it, so it is not touched after close().
void DesktopMessagesTest::anOwnerlessWindowClosingKeepsTheProgram() {
  DesktopSession session;
  QVERIFY(session.ok());
  bool managerStayed = false;
  const int rc = session.runProgram([&] {
    controls(session.mainWindow()).OPTIONSLIBRARYMANAGER->trigger();
    const QPointer<QWidget> manager = frmLibMgr::instance();
    QVERIFY(manager);
    QTRY_VERIFY(manager->windowHandle() && manager->windowHandle()->isExposed());
    // A window of nobody's, as Qt makes for itself, comes and goes.
    auto* stray = new QWidget;
    stray->setAttribute(Qt::WA_DeleteOnClose);
    stray->show();
    QTRY_VERIFY(stray->windowHandle() && stray->windowHandle()->isExposed());
    stray->close();
    QTest::qWait(300);
    managerStayed = manager && manager->isVisible();
  });
  QVERIFY2(!session.endedBehindItsBack(), "the program ended before File > Exit");
  QCOMPARE(rc, 0);
  QVERIFY(managerStayed);
}

void DesktopMessagesTest::aBoxIsWideEnoughForItsTitle() {
  DesktopSession session;
  QVERIFY(session.ok());
  // Without a queued name the save dialog would count as cancelled.
  session.platform.fileAnswers.enqueue(session.folder() + QStringLiteral("PICTURES/face.bsn"));
  int boxInk = 0;
  // Runs before the box is answered, so the caption is measured while the box is still on the
  // screen.
  session.boxes.onSeen = [&](QMessageBox& box) { boxInk = titleInkWidth(box); };
  int wideInk = 0;
  const int rc = session.runProgram([&] {
    // The same caption on a window wide enough for any caption.
    QWidget wide;
    wide.setWindowTitle(kProgramTitle);
    wide.resize(500, 100);
    wide.show();
    wideInk = titleInkWidth(wide);
    wide.close();
    controls(session.mainWindow()).FILESAVE->trigger();
  });
  QCOMPARE(rc, 0);
  QCOMPARE(session.boxes.texts(), QStringList{"Picture Saved"});
  QVERIFY(wideInk > 0);
  // One pixel of difference is tolerated: with 120 pixels in full, 119 on the box pass and 118
  // fail.
  QVERIFY2(boxInk >= wideInk - 1,
           qPrintable(
               QStringLiteral("the caption's text is %1 pixels wide on the box, %2 in full").arg(boxInk).arg(wideInk)));
}

void DesktopMessagesTest::theMainWindowEndsTheProgram_data() {
  QTest::addColumn<DesktopSession::Exit>("exit");
  QTest::newRow("File > Exit") << DesktopSession::Exit([](frmBSXMain& form) { controls(&form).FILEEXIT->trigger(); });
  QTest::newRow("F3") << DesktopSession::Exit([](frmBSXMain& form) {
    form.activateWindow();
    // The key needs the form to be the active window, and activation by the window manager takes a
    // moment.
    QTRY_VERIFY(form.isActiveWindow());
    QTest::keyClick(&form, Qt::Key_F3);
  });
  // Closes the native window handle rather than calling the widget's close(), so the request
  // arrives from the window system side.
  QTest::newRow("its close box") << DesktopSession::Exit([](frmBSXMain& form) { form.windowHandle()->close(); });
}

// The script is empty, so the exit under test is the only thing that happens. Besides a normal
// exit code, the engine must be gone: leaving has to close the database before the session's
// destructor could do it.
void DesktopMessagesTest::theMainWindowEndsTheProgram() {
  QFETCH(DesktopSession::Exit, exit);
  DesktopSession session;
  QVERIFY(session.ok());
  const int rc = session.runProgram([] {}, exit);
  QVERIFY(!session.endedBehindItsBack());
  QCOMPARE(rc, 0);
  QVERIFY(!BSXModule::engine());
}

QTEST_MAIN(DesktopMessagesTest)
#include "test_desktop_messages.moc"
