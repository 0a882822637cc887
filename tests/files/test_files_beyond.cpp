// SPDX-License-Identifier: GPL-3.0-or-later
// What the program offers beyond its picture files and printing: undo and
// redo, PNG pictures, the colouring page, and the child lock, driven through
// the real main window with the fake platform.
#include "FilesSession.h"
#include "MainWindowControls.h"

#include "FileBytes.h"
#include "compose/ChildLock.h"
#include "compose/LockView.h"
#include "compose/PictureBox.h"
#include "files/FileCommands.h"
#include "files/PictureFiles.h"
#include "files/PictureHistory.h"
#include "files/PicturePrint.h"
#include "model/CompositionState.h"
#include "paint/PaintState.h"
#include "raster/BsnFormat.h"

#include <QFile>
#include <QGraphicsView>
#include <QImageReader>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {

// Checks the features by comparing states: a test takes a Shown snapshot, a caption or a pixel,
// acts through menu actions, mouse clicks or keys, and compares again. Tests that need the window
// build their own FilesSession and check ok() first, while the history, the unlock word and the
// scale are also tested on their own, without a window. Answers for file and colour dialogs are
// queued on the fake platform before the command that asks for them. A misspelt action name stops
// the whole run at once, so no test goes on with a null action.
QAction* action(FilesSession& s, const char* name) {
  auto* a = s.form->findChild<QAction*>(QString::fromLatin1(name));
  if (!a) qFatal("no action %s", name);
  return a;
}

// A paint click on the real picture window, as a child makes it.
void clickPaint(FilesSession& s, QPoint at, quint32 colour) {
  // The colour goes straight into the paint state, so no colour dialog opens and no answer has to
  // be queued. Unlike FilesSession::paintAt, the click is a real mouse event sent to the widget.
  paintState().paintColor = colour;
  QTest::mouseClick(controls(s.form).picImageWindow, Qt::LeftButton, Qt::NoModifier, at);
}

// The selection window's choice, followed by the step the window records after it.
void chooseParts(FilesSession& s, std::initializer_list<std::pair<int, int>> items) {
  s.choose(items);
  // choose() loads and redraws the items but makes no call to record a step itself. This call
  // gives undo a separate state to return to.
  files::recordPictureStep();
}

// Pairs the picture's data with the pixels on screen. Two snapshots are equal only if both parts
// agree, so an undo that restored the data but left the old image in the window would be noticed.
struct Shown {
  raster::bsn::Picture picture;
  QImage image;
  // s.picture() makes a deep copy, so later painting cannot change a snapshot already taken.
  static Shown of(const FilesSession& s) { return {files::currentPicture(), s.picture()}; }
  bool operator==(const Shown&) const = default;
};

// Needs the pdftoppm tool on the search path. With -singlefile no page number is added to the
// name, so page.pdf becomes page.pdf.page.png. If the tool fails to write that file, the result is
// a null image, which the caller has to check.
QImage rasterise(const QString& pdf, int resolution) {
  const QString stem = pdf + QStringLiteral(".page");
  QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(resolution),
                                                 QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
  return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Neighbouring channels may differ by up to 39. Pure red fails, since 255 - 0 is 255, while (128,
// 100, 70) passes with differences of 28 and 30.
bool isGrey(QRgb c) { return std::abs(qRed(c) - qGreen(c)) < 40 && std::abs(qGreen(c) - qBlue(c)) < 40; }

}  // namespace

class FilesBeyondTest : public QObject {
  Q_OBJECT

 private slots:
  // Zero switches off Qt's limit on the memory one decoded image may take, for the whole process.
  void initTestCase() { QImageReader::setAllocationLimit(0); }

  void undoRedoAcrossPartsPaintNewAndOpen() {
    FilesSession s;
    QVERIFY(s.ok());
    const Shown empty = Shown::of(s);
    chooseParts(s, {{0, 1}, {4, 2}});
    const Shown parts = Shown::of(s);
    clickPaint(s, {200, 200}, 0x000000FF);
    const Shown onePaint = Shown::of(s);
    const QString first = s.pictures() + QStringLiteral("first.bsn");
    s.saveAs(first);
    clickPaint(s, {5, 5}, 0x0000FF00);
    const Shown twoPaints = Shown::of(s);
    // Neighbouring steps must differ, or the comparisons below could pass without undo or redo
    // having done anything.
    QVERIFY(!(twoPaints == onePaint) && !(onePaint == parts) && !(parts == empty));

    QAction* undo = action(s, "EDITUNDO");
    QAction* redo = action(s, "EDITREDO");
    undo->trigger();
    QVERIFY(Shown::of(s) == onePaint);
    // A save after an undo writes the earlier picture's bytes.
    const QString again = s.pictures() + QStringLiteral("again.bsn");
    s.saveAs(again);
    // first.bsn was saved at this same step, so nothing of the undone second click may remain in
    // the bytes.
    QCOMPARE(fileBytes(again), fileBytes(first));
    undo->trigger();
    QVERIFY(Shown::of(s) == parts);
    redo->trigger();
    QVERIFY(Shown::of(s) == onePaint);
    redo->trigger();
    QVERIFY(Shown::of(s) == twoPaints);
    redo->trigger();  // nothing more to redo
    QVERIFY(Shown::of(s) == twoPaints);

    // New and Open are steps too; a new change drops what redo would bring back.
    controls(s.form).FILENEW->trigger();
    QVERIFY(Shown::of(s) == empty);
    s.open(first);
    QVERIFY(Shown::of(s) == onePaint);
    undo->trigger();
    QVERIFY(Shown::of(s) == empty);
    // The steps now run empty, parts, onePaint, twoPaints, New, Open. Two undos go back over Open
    // and New to the last painted picture, which shows that neither of them clears the history.
    undo->trigger();
    QVERIFY(Shown::of(s) == twoPaints);
    clickPaint(s, {300, 100}, 0x00FF0000);
    redo->trigger();
    // Before the click, redo would have led to New's empty picture. The click dropped that step,
    // so the picture must not be empty here.
    QVERIFY(!(Shown::of(s) == empty));
    // Four undos reach the start from here, and the remaining six must leave the picture as it is.
    for (int i = 0; i < 10; ++i) undo->trigger();
    QVERIFY(Shown::of(s) == empty);
    QCOMPARE(s.fake.messages.size(), 2);  // the two "Picture Saved"
  }

  // Undo and redo bring back the picture, not the crayon: the colour the
  // child chose last stays in the brush and in the dialog.
  void undoAndRedoKeepThePaintColour_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("undo") << QKeySequence(Qt::CTRL | Qt::Key_Z);
    QTest::newRow("undo, then redo") << QKeySequence(Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_Y);
  }
  void undoAndRedoKeepThePaintColour() {
    QFETCH(QKeySequence, keys);
    FilesSession s;
    QVERIFY(s.ok());
    s.form->activateWindow();
    // Keyboard shortcuts work only in an active window, so keys sent earlier could be lost.
    QVERIFY(QTest::qWaitForWindowActive(s.form));
    const MainWindowControls c = controls(s.form);
    const QColor green(0, 255, 0);
    s.fake.colorAnswers.enqueue(green);
    const QColor unpainted(s.picture().pixel(200, 200));
    QTest::mouseClick(c.picPaintButton, Qt::LeftButton);
    QTest::mouseClick(c.picImageWindow, Qt::LeftButton, Qt::NoModifier, {200, 200});
    QCOMPARE(QColor(s.picture().pixel(200, 200)), green);
    QTest::keySequence(s.form, keys);
    // count() is the number of key chords in the row: 1 is undo alone, which brings back the
    // unpainted pixel, and 2 is undo followed by redo, which brings back the green one.
    QCOMPARE(QColor(s.picture().pixel(200, 200)), keys.count() == 1 ? unpainted : green);

    QTest::mouseClick(c.picPaintButton, Qt::LeftButton);  // cancelled
    // The fake notes the colour each dialog opened with: white at first, then green although the
    // keys have changed the picture in between. The cancelled dialog must also leave green in the
    // brush for the next click.
    QCOMPARE(s.fake.initialColors, (QList<QColor>{QColor(Qt::white), green}));
    QTest::mouseClick(c.picImageWindow, Qt::LeftButton, Qt::NoModifier, {5, 5});
    QCOMPARE(QColor(s.picture().pixel(5, 5)), green);
  }

  // Each step shows the caption it had: undoing an Open names the earlier picture again.
  void undoAndRedoShowEachStepsCaption() {
    FilesSession s;
    QVERIFY(s.ok());
    const auto caption = [&] { return s.form->windowTitle(); };
    const QString untitled = caption();
    QCOMPARE(untitled, QStringLiteral("Bumblesnoot (Untitled.bsn)"));
    const QString named1 = QStringLiteral("Bumblesnoot (first.bsn)");
    const QString named2 = QStringLiteral("Bumblesnoot (second.bsn)");
    raster::bsn::Picture one;
    one.items[0] = 1;
    const QString first = s.pictures() + QStringLiteral("first.bsn");
    // The file is encoded directly rather than saved from the window, so that opening it can be
    // the session's very first step.
    QVERIFY(writeFileBytes(first, raster::bsn::encode(one)));
    QAction* undo = action(s, "EDITUNDO");
    QAction* redo = action(s, "EDITREDO");

    // An Open as the first thing done.
    s.open(first);
    QCOMPARE(caption(), named1);
    undo->trigger();
    QCOMPARE(caption(), untitled);
    redo->trigger();
    QCOMPARE(caption(), named1);

    // Steps after an Open keep its name; New and Save change no caption.
    chooseParts(s, {{4, 2}});
    const QString second = s.pictures() + QStringLiteral("second.bsn");
    s.saveAs(second);
    controls(s.form).FILENEW->trigger();
    s.open(second);
    QCOMPARE(caption(), named2);
    undo->trigger();  // the New
    QCOMPARE(caption(), named1);
    // These two undos go back over the chosen parts to the first Open, which is still under its
    // name. One more reaches the untitled start.
    undo->trigger();
    undo->trigger();
    QCOMPARE(caption(), named1);
    undo->trigger();
    QCOMPARE(caption(), untitled);
    // Four steps follow the start: Open, the parts, New and the second Open. The save in between
    // adds none.
    for (int i = 0; i < 4; ++i) redo->trigger();
    QCOMPARE(caption(), named2);
  }

  void undoIsOffDuringTheDemoAndStepsStayBounded() {
    FilesSession s;
    QVERIFY(s.ok());
    s.form->subSetMenuState(true);
    QVERIFY(!action(s, "EDITUNDO")->isEnabled() && !action(s, "EDITREDO")->isEnabled());
    QVERIFY(!action(s, "FILEPRINTCOLOURINGPAGE")->isEnabled());
    s.form->subSetMenuState(false);
    QVERIFY(action(s, "EDITUNDO")->isEnabled());

    files::PictureHistory history;
    raster::bsn::Picture picture;
    // Each picture gets 100 points in a colour of its own, so no two steps have equal paint to
    // share and every record needs more memory. The remainder keeps x below 400; i = 401 gives x =
    // 1.
    for (int i = 0; i < 20000; ++i) {
      picture.points = QList<PaintPoint>(100, PaintPoint{short(i % 400), 0, quint32(i), 0});
      history.record(picture);
    }
    QVERIFY(history.bytes() <= files::PictureHistory::MaxBytes);
    int steps = 0;
    while (history.undo()) ++steps;
    // Old steps may be dropped to stay within the bytes allowed, but this rules out meeting the
    // limit by keeping hardly anything.
    QVERIFY(steps > 1000);
  }

  void stepsOfPartsAloneShareTheirPaint() {
    files::PictureHistory history;
    raster::bsn::Picture picture;
    picture.points = QList<PaintPoint>(100, PaintPoint{5, 6, 0x00FF0000, 0});
    history.record(picture);
    for (qint16 item = 0; item < 3; ++item) {
      picture.items[0] = item;
      // Building the list from iterators gives equal points in a separate buffer. A plain
      // assignment would share the buffer already, and the check below would prove nothing.
      picture.points = QList<PaintPoint>(picture.points.cbegin(), picture.points.cend());  // an equal copy
      QVERIFY(history.record(picture));
    }
    const QList<PaintPoint> newest = history.stepsToHere().back().points;
    QCOMPARE(newest, picture.points);
    // isSharedWith compares buffers, not values, so the history has to replace an equal list with
    // the one it already holds. Steps without points are skipped because they have no paint to
    // share.
    for (const raster::bsn::Picture& step : history.stepsToHere())
      if (!step.points.isEmpty()) QVERIFY(step.points.isSharedWith(newest));
  }

  void pngSaveHoldsThePicturePixels() {
    FilesSession s;
    QVERIFY(s.ok());
    s.choose({{0, 1}, {3, 0}});
    s.paintAt(200, 200, 0x00FF8000);
    // The second name shows that the PNG type is recognised from the ending in capitals too.
    for (const QString& name : {QStringLiteral("face.png"), QStringLiteral("FACE2.PNG")}) {
      const QString path = s.pictures() + name;
      s.saveAs(path);
      QCOMPARE(s.fake.messages.last().text, files::PngCreatedText);
      const QImage saved(path, "png");
      QCOMPARE(saved.size(), s.picture().size());
      // PNG loses nothing, so every pixel must come back. Images of different formats compare as
      // unequal, hence the conversion first.
      QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), s.picture());
    }
    // The Save dialog offers PNG after the types both dialogs offer; Open does not.
    const QString saveFilter = s.fake.fileDialogs.last().filter;
    QVERIFY(saveFilter.startsWith(files::qtFilter(files::FileTypes) + QStringLiteral(";;")));
    QVERIFY(saveFilter.endsWith(QStringLiteral("(*.png)")));
    QVERIFY(!files::openDialog().filter.contains(QStringLiteral("png")));

    // Opening a PNG is refused as a bitmap is, and the picture stays.
    const Shown before = Shown::of(s);
    const QString caption = s.form->windowTitle();
    s.open(s.pictures() + QStringLiteral("face.png"));
    QCOMPARE(s.fake.messages.last().text, files::NotBsnText);
    QVERIFY(Shown::of(s) == before);
    QCOMPARE(s.form->windowTitle(), caption);
  }

  void colouringPageHasTheLinesWithoutPaint() {
    FilesSession s;
    QVERIFY(s.ok());
    s.choose({{0, 1}, {1, 0}, {2, 0}, {3, 0}});
    s.paintAt(5, 5, 0x000000FF);      // the background red
    s.paintAt(200, 200, 0x0000FF00);  // the face green
    const QImage lines = files::linesPicture(*s.form);
    QCOMPARE(lines.size(), s.picture().size());
    int black = 0;
    for (int y = 0; y < lines.height(); ++y)
      for (int x = 0; x < lines.width(); ++x) {
        const QRgb c = lines.pixel(x, y);
        QVERIFY(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255));
        if (c == qRgb(0, 0, 0)) {
          ++black;
          QCOMPARE(s.picture().pixel(x, y), c);  // every line is a line of the picture
        }
      }
    // An all-white image would pass every check in the loop, so a minimum of black pixels shows
    // that lines were really drawn.
    QVERIFY(black > 500);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    // The PDF is printed and rasterised at the same 150 dots per inch, so one pixel of the page
    // image is one printer pixel and the rectangles can be compared directly.
    s.fake.usePdfPrinter(pdf, 150);
    action(s, "FILEPRINTCOLOURINGPAGE")->trigger();
    QCOMPARE(s.fake.messages.size(), 0);
    const QImage page = rasterise(pdf, 150);
    QVERIFY(!page.isNull());
    QPrinter& printer = s.fake.printer();
    // printRect counts from the corner of the printable area, but the page image starts at the
    // corner of the paper, so the rectangle is moved by the margin. With a margin of 25 pixels, a
    // left edge at 0 lands at 25.
    const QRect place = files::printRect(150).translated(printer.pageRect(QPrinter::DevicePixel).topLeft().toPoint() -
                                                         printer.paperRect(QPrinter::DevicePixel).topLeft().toPoint());
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QRgb c = page.pixel(x, y);
        QVERIFY2(isGrey(c), "no paint colour on a colouring page");
        // Grows a bounding box pixel by pixel. Only pixels darker than mid-grey count, so the pale
        // edges of smoothed lines do not widen it.
        if (qGray(c) < 128) ink |= QRect(x, y, 1, 1);
      }
    QVERIFY(!ink.isEmpty());
    // Two pixels on each side allow for rounding between printing and rasterising.
    QVERIFY2(place.adjusted(-2, -2, 2, 2).contains(ink), "the lines lie in Print's rectangle");
    // Without this, a tiny drawing somewhere inside the rectangle would pass.
    QVERIFY(ink.width() > place.width() / 2 && ink.height() > place.height() / 2);
  }

  void unlockWord_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("unlocks");
    const int both = int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("the word with Ctrl+Shift") << QStringLiteral("unlock") << both << true;
    // The stray u just before the word is the hard case: a matcher that started over at the second
    // u without counting it as a first letter would miss the word.
    QTest::newRow("after stray letters") << QStringLiteral("qwuunlock") << both << true;
    QTest::newRow("Ctrl alone") << QStringLiteral("unlock") << int(Qt::ControlModifier) << false;
    QTest::newRow("Shift alone") << QStringLiteral("unlock") << int(Qt::ShiftModifier) << false;
    QTest::newRow("no modifiers") << QStringLiteral("unlock") << 0 << false;
    QTest::newRow("with Alt too") << QStringLiteral("unlock") << (both | int(Qt::AltModifier)) << false;
    QTest::newRow("a letter out") << QStringLiteral("unlck") << both << false;
    QTest::newRow("a fist") << QStringLiteral("asdfghjklunlocj") << both << false;
  }
  void unlockWord() {
    QFETCH(QString, typed);
    QFETCH(int, modifiers);
    QFETCH(bool, unlocks);
    compose::UnlockListener listener;
    bool done = false;
    // Qt's letter keys are numbered in alphabetical order, so 'u' becomes Key_A + 20. done keeps
    // the answer to the last key only, so the word has to unlock exactly on its final letter.
    for (QChar c : typed)
      done = listener.keyPressed(Qt::Key_A + (c.unicode() - u'a'), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(done, unlocks);
    // A key between two letters without the modifiers starts over.
    listener.keyPressed(Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    listener.keyPressed(Qt::Key_N, Qt::NoModifier);
    bool later = false;
    for (QChar c : QStringLiteral("lock"))
      later = listener.keyPressed(Qt::Key_A + (c.unicode() - u'a'), Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!later);
  }

  // The scale is the largest whole factor at which both sides fit, and at least 1. For 1920 x 1080
  // the width allows 2.99 and the height 2.44, giving 2; for 3840 x 2160 it is 5.98 and 4.88,
  // giving 4. At 600 x 400 not even one copy fits, and the result is still 1.
  void wholeScales() {
    QCOMPARE(compose::wholeScale({642, 442}, {1024, 768}), 1);
    QCOMPARE(compose::wholeScale({642, 442}, {1920, 1080}), 2);
    QCOMPARE(compose::wholeScale({642, 442}, {3840, 2160}), 4);
    QCOMPARE(compose::wholeScale({642, 442}, {600, 400}), 1);
  }

  void childLockKeepsTheWaysOutShutUntilUnlocked() {
    FilesSession s;
    QVERIFY(s.ok());
    QAction* lock = action(s, "OPTIONSCHILDLOCK");
    // Found before the lock, which moves the client area into its scaled view.
    const MainWindowControls c = controls(s.form);
    lock->trigger();
    QVERIFY(s.form->childLock().locked());
    QVERIFY(lock->isChecked());
    QVERIFY(s.form->windowState() & Qt::WindowFullScreen);
    QVERIFY(s.form->windowFlags() & Qt::WindowStaysOnTopHint);

    // Exit, the close box / window manager and the Library Manager are refused.
    c.FILEEXIT->trigger();
    // close() returns false when the window refuses the close event. form is a QPointer and would
    // turn null if the window were deleted, so the next check tests it before use.
    QVERIFY(!s.form->close());
    QVERIFY(s.form && s.form->isVisible());
    c.OPTIONSLIBRARYMANAGER->trigger();
    QVERIFY(s.form->isVisible());
    QCOMPARE(c.fldMsgLine->text(), compose::LockedText);
    lock->trigger();  // the menu does not take the lock off
    QVERIFY(s.form->childLock().locked());

    // The picture still takes paint clicks through the scaled view, at its own pixels.
    const QRgb before = s.picture().pixel(5, 5);
    paintState().paintColor = 0x000000FF;
    auto* view = s.form->findChild<QGraphicsView*>(QStringLiteral("childLockView"));
    QVERIFY(view);
    const int scale = s.form->childLock().scale();
    QCOMPARE(view->transform(), QTransform::fromScale(scale, scale));
    // The point passes from the picture box to the top widget of the moved client area, then
    // through the view's scale to the viewport. At scale 2, neighbouring picture pixels lie two
    // viewport pixels apart.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->mapFromScene(c.picImageWindow->mapTo(c.picImageWindow->window(), QPoint(5, 5))));
    QVERIFY(s.picture().pixel(5, 5) != before);
    // Saving still works.
    s.fake.fileAnswers.enqueue(s.pictures() + QStringLiteral("locked.bsn"));
    c.FILESAVE->trigger();
    QVERIFY(QFile::exists(s.pictures() + QStringLiteral("locked.bsn")));

    // A fist on the keyboard does not unlock; the word with Ctrl+Shift does.
    // Keys come from the window system, through the window.
    QWindow* keys = s.form->windowHandle();
    auto type = [&](const QString& word, Qt::KeyboardModifiers modifiers) {
      for (QChar ch : word) QTest::keyClick(keys, Qt::Key(Qt::Key_A + (ch.unicode() - u'a')), modifiers);
    };
    // Three near misses: the right word without modifiers, two letters swapped, and the right word
    // with Shift missing.
    type(QStringLiteral("unlock"), Qt::NoModifier);
    type(QStringLiteral("ulnock"), Qt::ControlModifier | Qt::ShiftModifier);
    type(QStringLiteral("unlock"), Qt::ControlModifier);
    // Unlocking may take effect only after the key event has been handled, so pending events get
    // time to run. An immediate check could pass too early.
    QTest::qWait(10);
    QVERIFY(s.form->childLock().locked());
    type(QStringLiteral("unlock"), Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(!s.form->childLock().locked());
    QVERIFY(!lock->isChecked());
    QVERIFY(!(s.form->windowFlags() & Qt::WindowStaysOnTopHint));
    // The client area has to return from the scaled view to its place as the central widget.
    QCOMPARE(s.form->centralWidget()->objectName(), QStringLiteral("frmBSXMainSurface"));
    // The same call was refused under the lock, so this shows that the way out is open again.
    QVERIFY(s.form->close());
  }

  void helpNamesTheUnlockWord() {
    FilesSession s;
    QVERIFY(s.ok());
    action(s, "HELPCHILDLOCK")->trigger();
    QCOMPARE(s.fake.messages.size(), 1);
    // The word must appear in quotes exactly as UnlockListener accepts it, so changing one means
    // changing the other.
    QVERIFY(s.fake.messages[0].text.contains(QStringLiteral("\"unlock\"")));
  }
};

QTEST_MAIN(FilesBeyondTest)
#include "test_files_beyond.moc"
