// SPDX-License-Identifier: GPL-3.0-or-later
// The item editor through its real window on the fixture library: layout,
// Load, the drag with its exact rules, the sample, and both saves read back
// from disk with an independent reader, by the item loader and as drawn.
#include "EditorSession.h"
#include "LibMgrControls.h"
#include "MainWindowControls.h"
#include "ReferencePictures.h"

#include "FileBytes.h"
#include "app/BSXModule.h"
#include "app/CommandHooks.h"
#include "compose/PictureBox.h"
#include "core/ErrorReport.h"
#include "libmgr/GapCheck.h"
#include "libmgr/ItemEditorSeam.h"
#include "libmgr/frmLibMgr.h"
#include "model/ComposeGlobals.h"
#include "model/CompositionState.h"
#include "raster/ItemScaling.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <unistd.h>
#include <csignal>

using namespace editortest;

namespace {

// The group numbers also index the main window's buttons and the current items. In the fixture
// library Eyes has two items, Mouths none and Ears five, so their next item numbers are 2, 0 and
// 5.
constexpr int Eyes = 1, Mouths = 3, Ears = 4;

// An outline with a line across it. The seed moves the line's left end, so pictures of one size
// can differ: for 60 x 40 and seed 3 it runs from (4, 7) to (55, 20). The height must be more than
// 8, because the seed is taken modulo height minus 8.
QImage drawing(QSize size, int seed) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 2));
  p.drawEllipse(QRect(QPoint(2, 2), size - QSize(5, 5)));
  p.drawLine(4, 4 + seed % (size.height() - 8), size.width() - 5, size.height() / 2);
  // The painter is ended before the image is handed out, so that none is still active on it.
  p.end();
  return image;
}

// A two-colour bitmap file of the drawing.
QString writeBitmap(const QString& path, const QImage& image) {
  // A plain threshold keeps the lines solid. Dithering would turn the smoothed or grey parts of a
  // picture into dot patterns.
  const QImage mono = image.convertToFormat(QImage::Format_MonoLSB, Qt::ThresholdDither | Qt::MonoOnly);
  // A failed save gives an empty path, which then fails in the load that follows rather than
  // passing unnoticed.
  return mono.save(path, "BMP") ? path : QString();
}

QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// clean with image ANDed at position, pixel by pixel.
QImage anded(const QImage& clean, const QImage& image, QPoint position) {
  // Both pictures are brought to RGB32 first, so the AND works on opaque pixels of one format and
  // never on colour table indexes.
  QImage out = rgb(clean);
  const QImage in = rgb(image);
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x) {
      // Parts that hang over an edge are cut off, which lets the same helper check images dragged
      // partly outside.
      const QPoint p = position + QPoint(x, y);
      if (out.rect().contains(p)) out.setPixel(p, out.pixel(p) & in.pixel(x, y));
    }
  return out;
}

// The true argument asks for the design-time template, the one the editor shows. The main window's
// picture is compared with the other one, asked for with false.
QImage designTemplate() { return rgb(FixtureLibrary::templateImage(true)); }

// The answer has to be in the queue before the click, because the file dialog is asked for while
// the click is handled.
void load(Session& s, const QString& path) {
  s.fake.fileAnswers.enqueue(path);
  QTest::mouseClick(controls(s.editor).btnLoad, Qt::LeftButton);
}

// All points are in the template's own coordinates. The release carries its own point, so a drag
// with an empty list of stops still ends at the right place.
void drag(frmSelectImage* w, QPoint from, const QList<QPoint>& through, QPoint to) {
  QTest::mousePress(controls(w).picTemplate, Qt::LeftButton, {}, from);
  for (const QPoint& p : through) QTest::mouseMove(controls(w).picTemplate, p);
  QTest::mouseRelease(controls(w).picTemplate, Qt::LeftButton, {}, to);
}

// The one live record of (group, item), read from disk.
std::optional<DbfRecord> recordOf(const DbfTable& table, int group, int item) {
  for (const DbfRecord& r : table.live())
    if (r.number(QStringLiteral("GROUP_NBR")) == group && r.number(QStringLiteral("ITEM_NBR")) == item) return r;
  return std::nullopt;
}

// With no message shown this is an empty string, so a comparison fails with a readable difference
// instead of reading the end of an empty list.
QString lastMessage(const Session& s) { return s.fake.messages.isEmpty() ? QString() : s.fake.messages.last().text; }

}  // namespace

// The tests build their own Session, except changeSurvivesKill, which sets up the folder itself.
// Expected numbers such as item 2 for a new eye count on a library to which nothing has been added
// yet.
class EditorWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void layout();
  void templateSources_data();
  void templateSources();
  void loadShowsImageAtOrigin();
  void cancelledOrBadLoadChangesNothing();
  void pressOnEdgesStartsNoDrag_data();
  void pressOnEdgesStartsNoDrag();
  void releaseWherePressedKeepsPosition();
  void dragRedrawsOnlyTwoRectangles();
  void secondLoadStartsAtOrigin();
  void addSavesItemAsShown();
  void addNumbersAndButton_data();
  void addNumbersAndButton();
  void chosenInImagesIsNotCopied();
  void nameClashesKeepOtherFiles();
  void sizeIsTheBitmapsWhateverTheSample();
  void emptyNameAccepted();
  void failedWriteLeavesNoRecord_data();
  void failedWriteLeavesNoRecord();
  void filesWithoutRecordKept_data();
  void filesWithoutRecordKept();
  void changeOpensStoredItem();
  void changeSavesAndCloses_data();
  void changeSavesAndCloses();
  void changeWithNewBitmapCopiesIt();
  void changeOfMissingItem();
  void changeSurvivesKill();
  void openedByLibraryManager();
  void gapInTheDrawingIsRingedNotBlocked();
};

void EditorWindowTest::layout() {
  Session s;
  QVERIFY2(s.app.ok(), qPrintable(s.app.error()));
  s.forAdd(Eyes);
  frmSelectImage* w = s.open();
  QVERIFY(w);
  QCOMPARE(w->windowTitle(), QStringLiteral("Library Manager - Add/Change Images"));
  QVERIFY(w->isModal());
  QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
  QCOMPARE(w->size(), frmSelectImage::Layout::Client);
  QCOMPARE(controls(w).picTemplate->geometry(), QRect(28, 18, 405, 388));
  QCOMPARE(controls(w).fldImageName->geometry(), QRect(484, 37, 112, 20));
  QCOMPARE(controls(w).fldItemNbr->geometry(), QRect(485, 93, 112, 20));
  QCOMPARE(controls(w).fldGroupName->geometry(), QRect(486, 149, 112, 20));
  QCOMPARE(controls(w).fldImageFile->geometry(), QRect(486, 205, 111, 20));
  QCOMPARE(controls(w).picScaled->geometry(), QRect(506, 269, 71, 71));
  // The control is 71 wide with a frame of 2 on each side, which leaves 67 for the sample. A
  // different frame width would make the sample too large or too small for its box.
  QCOMPARE(controls(w).picScaled->clientRect().size(), QSize(raster::scaling::SampleSize, raster::scaling::SampleSize));
  QCOMPARE(controls(w).btnLoad->geometry(), QRect(463, 418, 49, 33));
  QCOMPARE(controls(w).btnSave->geometry(), QRect(519, 418, 49, 33));
  QCOMPARE(controls(w).btnExit->geometry(), QRect(575, 418, 49, 33));
  QCOMPARE(controls(w).fldMessage->geometry(), QRect(30, 426, 401, 17));
  QCOMPARE(controls(w).btnLoad->text(), QStringLiteral("&Load"));
  QCOMPARE(controls(w).btnSave->text(), QStringLiteral("&Save"));
  QCOMPARE(controls(w).btnExit->text(), QStringLiteral("E&xit"));
  QCOMPARE(controls(w).picTemplate->cursor().shape(), Qt::SizeAllCursor);
  QVERIFY(!controls(w).picScaled->isEnabled());
  QVERIFY(!controls(w).btnSave->isEnabled());
  QVERIFY(!controls(w).chkSqueeze->isChecked() && !controls(w).chkEnhance->isChecked());
  // Add mode's start.
  QCOMPARE(controls(w).fldGroupName->text(), QStringLiteral("Eyes"));
  // Numbers start at 0 and Eyes holds items 0 and 1, so the next free number is 2.
  QCOMPARE(controls(w).fldItemNbr->text(), QStringLiteral("2"));
  QCOMPARE(controls(w).fldMessage->text(), frmSelectImage::LoadPrompt);
  QVERIFY(!w->imageLoaded());

  // Seven sets, step 2, border growth 3, in panel order.
  QCOMPARE(w->frameSets()[0].inner(), QRect(26, 16, 409, 392));
  QCOMPARE(w->frameSets()[0].outer(), QRect(22, 12, 417, 400));
  QCOMPARE(w->frameSets()[0].border(), QRect(20, 10, 420, 403));
  // Set 5 surrounds the sample and set 6 the message line, both again 2 pixels outside their
  // control. The order matters because the sets are addressed by index.
  QCOMPARE(w->frameSets()[5].inner(), QRect(504, 267, 75, 75));
  QCOMPARE(w->frameSets()[6].inner(), QRect(28, 424, 405, 21));
  const QImage shown = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Row 100 is crossed from the template outwards in steps of 2: green at 27, blue at 25, red at
  // 23, and the black border at 21.
  QCOMPARE(QColor(shown.pixel(27, 100)), QColor(Qt::green));
  QCOMPARE(QColor(shown.pixel(25, 100)), QColor(Qt::blue));
  QCOMPARE(QColor(shown.pixel(23, 100)), QColor(Qt::red));
  QCOMPARE(QColor(shown.pixel(21, 100)), QColor(Qt::black));
  QCOMPARE(QColor(shown.pixel(600, 5)), QColor(Qt::black));
  // The design-time template at its place.
  QCOMPARE(controls(w).picTemplate->image(), designTemplate());
}

// Two different causes must lead to the same blank template: no control record at all, and a
// record whose DT_IMAGE is empty.
void EditorWindowTest::templateSources_data() {
  QTest::addColumn<bool>("record");
  QTest::addColumn<bool>("emptyName");
  QTest::addColumn<bool>("blank");
  QTest::addRow("DT_IMAGE") << true << false << false;
  QTest::addRow("no CTLFILE record") << false << false << true;
  QTest::addRow("empty DT_IMAGE") << true << true << true;
}

void EditorWindowTest::templateSources() {
  QFETCH(bool, record);
  QFETCH(bool, emptyName);
  QFETCH(bool, blank);
  FixtureOptions options;
  // The option has to be set before the session is made, since the session builds the library from
  // it.
  options.ctlRecord = record;
  Session s(options);
  QVERIFY(s.app.ok());
  // The name is emptied after the start and before the editor opens, so the record exists and the
  // editor finds an empty field in it. The flush is checked because a failed write would leave the
  // old name in force.
  if (emptyName) {
    xb::Table* ctl = BSXModule::ctlFile();
    QCOMPARE(xb::d4top(ctl), xb::r4success);
    xb::f4assign(xb::d4field(ctl, "DT_IMAGE"), "");
    QCOMPARE(xb::d4flush(ctl), 0);
  }
  s.forAdd(Eyes);
  frmSelectImage* w = s.open();
  QVERIFY(w);
  QCOMPARE(s.fake.messages.size(), 0);  // no message either way
  // The blank template has the size of the template control, so positions and clipping work out
  // the same as with a real picture.
  QImage white(405, 388, QImage::Format_RGB32);
  white.fill(Qt::white);
  const QImage clean = blank ? white : designTemplate();
  QCOMPARE(controls(w).picTemplate->image(), clean);

  // Loading and placing work against either.
  const QImage image = rgb(drawing(QSize(60, 40), 3));
  load(s, writeBitmap(s.outside("EYES09.BMP"), image));
  // The image is taken hold of at (30, 20) and let go at (130, 120), so its corner goes from (0,
  // 0) to (100, 100).
  drag(w, QPoint(30, 20), {QPoint(60, 60)}, QPoint(130, 120));
  QCOMPARE(w->imagePosition(), QPoint(100, 100));
  QCOMPARE(controls(w).picTemplate->image(), anded(clean, image, QPoint(100, 100)));
}

void EditorWindowTest::loadShowsImageAtOrigin() {
  Session s;
  frmSelectImage* w = s.openForAdd(Eyes);
  QVERIFY(w);
  const QImage image = rgb(drawing(QSize(120, 80), 5));
  load(s, writeBitmap(s.outside("EYES03.BMP"), image));

  QCOMPARE(s.fake.fileDialogs.size(), 1);
  const Platform::FileDialog& dialog = s.fake.fileDialogs.first();
  QCOMPARE(dialog.caption, QStringLiteral("Load Bitmap File"));
  QCOMPARE(dialog.directory, BSXModule::folders().images);
  QCOMPARE(dialog.filter, QStringLiteral("Images (*.bmp);;Eyes (eyes*.bmp);;All Files (*.*)"));
  QVERIFY(dialog.mustExist);

  QVERIFY(w->imageLoaded());
  QVERIFY(controls(w).btnSave->isEnabled());
  QVERIFY(controls(w).fldImageName->isEnabled());
  QCOMPARE(controls(w).fldImageFile->text(), QStringLiteral("EYES03.BMP"));
  // The name comes from the file and the number from the item: EYES03 loses its digits and item 2
  // is added.
  QCOMPARE(controls(w).fldImageName->text(), QStringLiteral("Eyes 2"));
  QCOMPARE(controls(w).fldMessage->text(), frmSelectImage::DragPrompt);
  QCOMPARE(w->imagePosition(), QPoint(0, 0));
  QCOMPARE(controls(w).picOption->picture().size(), QSize(120, 80));
  QCOMPARE(controls(w).picTemplate->image(), anded(designTemplate(), image, QPoint(0, 0)));
  QCOMPARE(controls(w).picScaled->image(), raster::scaling::scaleItem(image, false, false).sample);
  // The screen shows the layers.
  const QImage shown = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(shown.copy(QRect(28, 18, 405, 388)), controls(w).picTemplate->image());
  // The template fills its control, but the sample lies inside a frame of 2, so it is looked for
  // at 506 + 2 and 269 + 2.
  QCOMPARE(shown.copy(QRect(508, 271, 67, 67)), controls(w).picScaled->image());

  // The check boxes rebuild the sample from scratch.
  controls(w).chkSqueeze->click();
  QCOMPARE(controls(w).picScaled->image(), raster::scaling::scaleItem(image, true, false).sample);
  controls(w).chkEnhance->click();
  QCOMPARE(controls(w).picScaled->image(), raster::scaling::scaleItem(image, true, true).sample);
  // Taking Enhance off again has to give exactly the sample made with Squeeze alone. That works
  // because the sample is made from the loaded image each time and not from the sample before it.
  controls(w).chkEnhance->click();
  QCOMPARE(controls(w).picScaled->image(), raster::scaling::scaleItem(image, true, false).sample);
}

void EditorWindowTest::cancelledOrBadLoadChangesNothing() {
  Session s;
  frmSelectImage* w = s.openForAdd(Eyes);
  QVERIFY(w);
  const QImage before = controls(w).picTemplate->image();

  // Nothing loaded: nothing to drag, and the check boxes do nothing.
  drag(w, QPoint(5, 5), {QPoint(50, 50)}, QPoint(60, 60));
  QVERIFY(!w->dragging());
  controls(w).chkSqueeze->click();
  QCOMPARE(controls(w).picTemplate->image(), before);

  // An answer without a value stands for the user pressing Cancel. It must pass without a message,
  // unlike the unreadable file below.
  s.fake.fileAnswers.enqueue(std::nullopt);  // cancelled
  QTest::mouseClick(controls(w).btnLoad, Qt::LeftButton);
  QVERIFY(!w->imageLoaded());
  QCOMPARE(s.fake.messages.size(), 0);

  QFile text(s.outside("NOTES.BMP"));
  QVERIFY(text.open(QIODevice::WriteOnly));
  text.write("not a picture");
  text.close();
  load(s, text.fileName());
  // The loader's error 481 is caught in the click handler and shown as a message that names the
  // handler.
  QCOMPARE(lastMessage(s), reportErrorMessage(481, QStringLiteral("Invalid picture"),
                                              QStringLiteral("frmSelectImage.btnLoad_Click()")));
  QVERIFY(!w->imageLoaded());
  // After the failed load the editor is where it was before: Save stays off, the file name stays
  // empty and the template is untouched, so a half-loaded image cannot be saved.
  QVERIFY(!controls(w).btnSave->isEnabled());
  QVERIFY(controls(w).fldImageFile->text().isEmpty());
  QCOMPARE(controls(w).picTemplate->image(), before);
}

// The same strict limits as in the pure drag rule, here through real mouse events: x from 1 to 39
// and y from 1 to 29 start a drag.
void EditorWindowTest::pressOnEdgesStartsNoDrag_data() {
  QTest::addColumn<QPoint>("press");
  QTest::addColumn<bool>("drags");
  // The image lies at (0, 0), 40 x 30.
  QTest::addRow("left edge") << QPoint(0, 10) << false;
  QTest::addRow("top edge") << QPoint(10, 0) << false;
  QTest::addRow("x0 + w") << QPoint(40, 10) << false;
  QTest::addRow("y0 + h") << QPoint(10, 30) << false;
  QTest::addRow("inside corner") << QPoint(1, 1) << true;
  QTest::addRow("last pixel") << QPoint(39, 29) << true;
}

void EditorWindowTest::pressOnEdgesStartsNoDrag() {
  QFETCH(QPoint, press);
  QFETCH(bool, drags);
  Session s;
  frmSelectImage* w = s.openForAdd(Eyes);
  QVERIFY(w);
  load(s, writeBitmap(s.outside("EYES05.BMP"), drawing(QSize(40, 30), 1)));
  QTest::mousePress(controls(w).picTemplate, Qt::LeftButton, {}, press);
  // The state is read between press and move, so it is the press alone that decides whether a drag
  // is on.
  QCOMPARE(w->dragging(), drags);
  QTest::mouseMove(controls(w).picTemplate, press + QPoint(50, 60));
  QTest::mouseRelease(controls(w).picTemplate, Qt::LeftButton, {}, press + QPoint(50, 60));
  // Move and release are both 50 right and 60 down from the press, so a started drag ends at (50,
  // 60) from whichever point it was begun.
  QCOMPARE(w->imagePosition(), drags ? QPoint(50, 60) : QPoint(0, 0));
  // The prompt moves on to saving after a finished drag. A press that started none leaves the user
  // still asked to drag.
  QCOMPARE(controls(w).fldMessage->text(), drags ? frmSelectImage::SavePrompt : frmSelectImage::DragPrompt);
}

void EditorWindowTest::releaseWherePressedKeepsPosition() {
  Session s;
  frmSelectImage* w = s.openForAdd(Eyes);
  QVERIFY(w);
  const QImage image = rgb(drawing(QSize(50, 40), 2));
  load(s, writeBitmap(s.outside("EYES05.BMP"), image));
  drag(w, QPoint(20, 20), {QPoint(90, 95)}, QPoint(120, 100));  // to (100, 80)
  // Moves far away and back before the release: the release point alone counts.
  drag(w, QPoint(110, 90), {QPoint(300, 10), QPoint(-40, 370), QPoint(111, 90)}, QPoint(110, 90));
  QCOMPARE(w->imagePosition(), QPoint(100, 80));
  QCOMPARE(controls(w).fldMessage->text(), frmSelectImage::SavePrompt);
  QCOMPARE(controls(w).picTemplate->image(), anded(designTemplate(), image, QPoint(100, 80)));
}

void EditorWindowTest::dragRedrawsOnlyTwoRectangles() {
  Session s;
  frmSelectImage* w = s.openForAdd(Eyes);
  QVERIFY(w);
  load(s, writeBitmap(s.outside("EYES05.BMP"), drawing(QSize(50, 40), 2)));
  // Paints from opening and loading have to be delivered first. If they were still waiting, they
  // would arrive after the recorder is in place and count against the drag step.
  QVERIFY(QTest::qWaitForWindowExposed(w));
  QCoreApplication::processEvents();

  // Gathers the regions painted. It returns false so that the control still gets the event and
  // paints as usual. Being declared after the session, it is destroyed before it, and Qt then
  // drops the filter from the control by itself.
  struct Recorder : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
      return false;
    }
  } recorder;
  controls(w).picTemplate->installEventFilter(&recorder);
  QTest::mousePress(controls(w).picTemplate, Qt::LeftButton, {}, QPoint(10, 10));
  QCoreApplication::processEvents();
  // What the press itself painted is thrown away, so that the region belongs to the one move that
  // follows.
  recorder.painted = QRegion();
  QTest::mouseMove(controls(w).picTemplate, QPoint(210, 160));
  controls(w).picTemplate->repaint(QRegion());  // nothing of its own; lets the pending update land
  QCoreApplication::processEvents();
  // The pointer goes 200 right and 150 down, so the image leaves (0, 0) and lands on (200, 150),
  // 50 x 40 in both places.
  const QRegion allowed = QRegion(QRect(0, 0, 50, 40)) + QRegion(QRect(200, 150, 50, 40));
  // An empty region would satisfy the next check too, so it has to be ruled out first: a step that
  // paints nothing is a failure.
  QVERIFY(!recorder.painted.isEmpty());
  QVERIFY2((recorder.painted - allowed).isEmpty(), "the drag step repainted more than the two rectangles");
  QTest::mouseRelease(controls(w).picTemplate, Qt::LeftButton, {}, QPoint(210, 160));
}

void EditorWindowTest::secondLoadStartsAtOrigin() {
  Session s;
  frmSelectImage* w = s.openForAdd(Eyes);
  QVERIFY(w);
  load(s, writeBitmap(s.outside("EYES05.BMP"), drawing(QSize(50, 40), 2)));
  // This leaves the first image at (150, 200), a place the second one must not inherit.
  drag(w, QPoint(20, 20), {}, QPoint(170, 220));
  const QImage second = rgb(drawing(QSize(70, 30), 9));
  load(s, writeBitmap(s.outside("NOSE01.BMP"), second));
  QCOMPARE(w->imagePosition(), QPoint(0, 0));
  // The drawn position is held apart from the image position and has to go back to the origin with
  // it.
  QCOMPARE(w->drawnPosition(), QPoint(0, 0));
  QCOMPARE(controls(w).fldImageFile->text(), QStringLiteral("NOSE01.BMP"));
  // The proposed name follows the file and not the group: a nose loaded into Eyes is still called
  // Nose, with the eye's number 2.
  QCOMPARE(controls(w).fldImageName->text(), QStringLiteral("Nose 2"));
  QCOMPARE(controls(w).picTemplate->image(), anded(designTemplate(), second, QPoint(0, 0)));
}

void EditorWindowTest::addSavesItemAsShown() {
  Session s;
  frmSelectImage* w = s.openForAdd(Eyes);
  QVERIFY(w);
  const QImage image = rgb(drawing(QSize(120, 80), 4));
  const QString chosen = writeBitmap(s.outside("EYES07.BMP"), image);
  load(s, chosen);
  drag(w, QPoint(60, 40), {QPoint(100, 100), QPoint(170, 180)}, QPoint(200, 210));  // to (140, 170)
  controls(w).fldImageName->setText(QStringLiteral("Round eyes"));
  // Both pictures are kept before the click, because a successful save in Add mode clears the
  // editor for the next item.
  const QImage editorShows = controls(w).picTemplate->image();
  const QImage sample = controls(w).picScaled->image();
  QTest::mouseClick(controls(w).btnSave, Qt::LeftButton);

  QCOMPARE(lastMessage(s), QStringLiteral("Round eyes added to library."));
  QCOMPARE(s.fake.messages.last().caption, QStringLiteral("Bumblesnoot"));
  // Read back without the engine.
  const DbfTable table = s.groupDtl();
  QVERIFY2(table.ok(), qPrintable(table.error));
  const std::optional<DbfRecord> r = recordOf(table, Eyes, 2);
  QVERIFY(r);
  // The corner moved by the difference between release and press: 200 - 60 = 140 and 210 - 40 =
  // 170.
  QCOMPARE(r->number("X"), 140);
  QCOMPARE(r->number("Y"), 170);
  QCOMPARE(r->number("W"), 120);
  QCOMPARE(r->number("H"), 80);
  QCOMPARE(r->text("IMAGE_NAME"), QStringLiteral("EYES07.BMP"));
  QCOMPARE(r->text("PIC_NAME"), QStringLiteral("EYES07.PIC"));
  QCOMPARE(r->text("IMAGE_DESC"), QStringLiteral("Round eyes"));
  // The items of the fixture's groups, one number for each group, plus the one just added. A
  // second record written by mistake would show here.
  QCOMPARE(table.live().size(), 3 + 2 + 1 + 0 + 5 + 2 + 1 + 1);
  // The files: the image byte for byte, the picture as the sample showed it, in one bit a pixel.
  QCOMPARE(fileBytes(s.images() + "EYES07.BMP"), fileBytes(chosen));
  const QByteArray pic = fileBytes(s.pics() + "EYES07.PIC");
  QCOMPARE(pic.left(2), QByteArray("BM"));
  // Offset 28 of a BMP holds the bits per pixel.
  QCOMPARE(qFromLittleEndian<quint16>(pic.constData() + 28), quint16(1));
  QCOMPARE(rgb(QImage::fromData(pic, "BMP")), sample);

  // The item loader takes it, and the main window draws it where the editor showed it.
  Globals::subLoadItem(Eyes, 2, true, true);
  const CurrentItem current = composition().currentItems[Eyes];
  QCOMPARE(current, (CurrentItem{2, 140, 170, 120, 80}));
  Globals::subRedraw();
  // The main window uses its own template and the editor the design-time one, so the two pictures
  // differ in the background and agree in where the image lies.
  QCOMPARE(s.form->pictureImage(), anded(FixtureLibrary::templateImage(false), image, QPoint(140, 170)));
  QCOMPARE(editorShows, anded(designTemplate(), image, QPoint(140, 170)));
  QCOMPARE(controls(s.form).picOptionButton[Eyes]->image().copy(0, 0, 67, 67), sample);

  // Ready for the next item of the group.
  QCOMPARE(controls(w).fldItemNbr->text(), QStringLiteral("3"));
  QVERIFY(controls(w).fldImageName->text().isEmpty() && !controls(w).fldImageName->isEnabled());
  QVERIFY(controls(w).fldImageFile->text().isEmpty());
  QVERIFY(!controls(w).btnSave->isEnabled());
  QCOMPARE(controls(w).fldMessage->text(), frmSelectImage::LoadPrompt);
  QCOMPARE(controls(w).picTemplate->image(), designTemplate());
  QCOMPARE(controls(w).picScaled->image(), raster::scaling::blankSample());
  QCOMPARE(s.host.buttonsEnabled, 1);
  QVERIFY(!w->unloaded());
}

// An empty group gives its first item the number 0, and that is the case in which the group's
// button takes on the new sample. Ears already has items 0 to 4, so item 5 leaves the button
// alone.
void EditorWindowTest::addNumbersAndButton_data() {
  QTest::addColumn<int>("group");
  QTest::addColumn<int>("item");
  QTest::addColumn<bool>("buttonChanges");
  QTest::addRow("empty group") << Mouths << 0 << true;
  QTest::addRow("group of five") << Ears << 5 << false;
}

void EditorWindowTest::addNumbersAndButton() {
  QFETCH(int, group);
  QFETCH(int, item);
  QFETCH(bool, buttonChanges);
  Session s;
  frmSelectImage* w = s.openForAdd(group);
  QVERIFY(w);
  QCOMPARE(controls(w).fldItemNbr->text(), QString::number(item));
  // Taken before the save, so that the second row can show that the button did not change at all.
  const QImage buttonBefore = controls(s.form).picOptionButton[group]->image();
  load(s, writeBitmap(s.outside("PART.BMP"), drawing(QSize(64, 48), 6)));
  QCOMPARE(controls(w).fldImageName->text(), QStringLiteral("Part %1").arg(item));
  const QImage sample = controls(w).picScaled->image();
  QTest::mouseClick(controls(w).btnSave, Qt::LeftButton);
  QVERIFY(recordOf(s.groupDtl(), group, item));
  // The next number is offered at once, without the editor being opened again.
  QCOMPARE(controls(w).fldItemNbr->text(), QString::number(item + 1));
  const QImage buttonAfter = controls(s.form).picOptionButton[group]->image();
  // The button is larger than the sample, so the comparison is limited to the 67 x 67 pixels the
  // sample covers.
  if (buttonChanges)
    QCOMPARE(buttonAfter.copy(0, 0, 67, 67), sample);
  else
    QCOMPARE(buttonAfter, buttonBefore);
}

void EditorWindowTest::chosenInImagesIsNotCopied() {
  Session s;
  frmSelectImage* w = s.openForAdd(Eyes);
  QVERIFY(w);
  // A bitmap that is in IMAGES but no item's yet.
  const QString inside = writeBitmap(s.images() + "EYES08.BMP", drawing(QSize(44, 33), 8));
  const QByteArray bytes = fileBytes(inside);
  const QDateTime modified = QFileInfo(inside).lastModified();
  // The pause lets the clock move on, so that a rewrite of the file with the same bytes would
  // still show in its modification time.
  QTest::qWait(20);
  load(s, inside);
  QTest::mouseClick(controls(w).btnSave, Qt::LeftButton);
  const std::optional<DbfRecord> r = recordOf(s.groupDtl(), Eyes, 2);
  QVERIFY(r);
  QCOMPARE(r->text("IMAGE_NAME"), QStringLiteral("EYES08.BMP"));
  // Saving must not copy the file onto itself. Same bytes and same time together say that it was
  // left alone.
  QCOMPARE(fileBytes(inside), bytes);
  QCOMPARE(QFileInfo(inside).lastModified(), modified);
}

void EditorWindowTest::nameClashesKeepOtherFiles() {
  Session s;
  frmSelectImage* w = s.openForAdd(Eyes);
  QVERIFY(w);
  const QByteArray image0 = fileBytes(s.images() + "EYES00.BMP");
  const QByteArray pic0 = fileBytes(s.pics() + "EYES00.PIC");
  const QByteArray template0 = fileBytes(s.images() + "DTIMAGE.BMP");

  // Item 0's own image chosen again for a new item: shared as it is, its picture kept.
  load(s, s.images() + "EYES00.BMP");
  QTest::mouseClick(controls(w).btnSave, Qt::LeftButton);
  // Another drawing that happens to carry item 0's name, from outside.
  load(s, writeBitmap(s.outside("eyes00.bmp"), drawing(QSize(90, 50), 1)));
  QTest::mouseClick(controls(w).btnSave, Qt::LeftButton);
  // And one named like the design-time template.
  load(s, writeBitmap(s.outside("DTIMAGE.BMP"), drawing(QSize(30, 30), 2)));
  QTest::mouseClick(controls(w).btnSave, Qt::LeftButton);

  const DbfTable table = s.groupDtl();
  const std::optional<DbfRecord> shared = recordOf(table, Eyes, 2), renamed = recordOf(table, Eyes, 3),
                                 notTemplate = recordOf(table, Eyes, 4);
  QVERIFY(shared && renamed && notTemplate);
  QCOMPARE(shared->text("IMAGE_NAME"), QStringLiteral("EYES00.BMP"));
  // The image is shared, but EYES00.PIC belongs to item 0, so the new item's picture gets the
  // number 1. Writing over it would have changed item 0's sample.
  QCOMPARE(shared->text("PIC_NAME"), QStringLiteral("EYES001.PIC"));
  // eyes00.bmp is taken if case is ignored, and eyes001 fails because its picture name was given
  // to the item before. Both names therefore move on to 002 and keep the lower case of the chosen
  // file.
  QCOMPARE(renamed->text("IMAGE_NAME"), QStringLiteral("eyes002.bmp"));  // EYES001 names a picture file now
  QCOMPARE(renamed->text("PIC_NAME"), QStringLiteral("eyes002.PIC"));
  // No eye uses DTIMAGE.BMP, but the editor's own template does, so its name counts as taken as
  // well.
  QCOMPARE(notTemplate->text("IMAGE_NAME"), QStringLiteral("DTIMAGE1.BMP"));
  QCOMPARE(fileBytes(s.images() + "EYES00.BMP"), image0);
  QCOMPARE(fileBytes(s.pics() + "EYES00.PIC"), pic0);
  QCOMPARE(fileBytes(s.images() + "DTIMAGE.BMP"), template0);
  QCOMPARE(fileBytes(s.images() + "eyes002.bmp"), fileBytes(s.outside("eyes00.bmp")));
  // Every item's files load.
  for (int item = 0; item < 5; ++item) {
    s.fake.messages.clear();
    Globals::subLoadItem(Eyes, item, true, true);
    QCOMPARE(s.fake.messages.size(), 0);
  }
}

void EditorWindowTest::sizeIsTheBitmapsWhateverTheSample() {
  Session s;
  frmSelectImage* w = s.openForAdd(Eyes);
  QVERIFY(w);
  load(s, writeBitmap(s.outside("WIDE.BMP"), drawing(QSize(150, 45), 3)));
  controls(w).chkSqueeze->click();
  controls(w).chkEnhance->click();
  const QImage sample = controls(w).picScaled->image();
  QTest::mouseClick(controls(w).btnSave, Qt::LeftButton);
  const std::optional<DbfRecord> r = recordOf(s.groupDtl(), Eyes, 2);
  QVERIFY(r);
  // Width and height describe the bitmap that the main window draws. Squeeze and Enhance change
  // the sample alone, so 150 x 45 is stored although the saved picture looks different.
  QCOMPARE(r->number("W"), 150);
  QCOMPARE(r->number("H"), 45);
  // The format is named because the extension .PIC tells Qt nothing about the contents.
  QCOMPARE(rgb(QImage(s.pics() + "WIDE.PIC", "BMP")), sample);
}

void EditorWindowTest::emptyNameAccepted() {
  Session s;
  frmSelectImage* w = s.openForAdd(Eyes);
  QVERIFY(w);
  load(s, writeBitmap(s.outside("EYES05.BMP"), drawing(QSize(40, 30), 1)));
  controls(w).fldImageName->clear();
  QTest::mouseClick(controls(w).btnSave, Qt::LeftButton);
  // The message starts with a blank, because it is the name, here empty, followed by the fixed
  // text.
  QCOMPARE(lastMessage(s), QStringLiteral(" added to library."));
  const std::optional<DbfRecord> r = recordOf(s.groupDtl(), Eyes, 2);
  QVERIFY(r);
  QCOMPARE(r->text("IMAGE_DESC"), QString());
}

// Either of the two writes may fail. Whichever it is, the folder that still works must end up with
// the same files as before, so a file already written there has to be taken away again.
void EditorWindowTest::failedWriteLeavesNoRecord_data() {
  QTest::addColumn<QString>("blocked");  // the folder a file must go into, made a file
  QTest::addColumn<QString>("other");    // the other folder, which keeps what it held
  QTest::addRow("item picture") << "PICS"
                                << "IMAGES";
  QTest::addRow("item image") << "IMAGES"
                              << "PICS";
}

void EditorWindowTest::failedWriteLeavesNoRecord() {
  QFETCH(QString, blocked);
  QFETCH(QString, other);
  Session s;
  frmSelectImage* w = s.openForAdd(Eyes);
  QVERIFY(w);
  const int before = int(s.groupDtl().records.size());
  load(s, writeBitmap(s.outside("EYES05.BMP"), drawing(QSize(40, 30), 1)));
  // A plain file in place of the folder makes any write below it fail. It does so even for a user
  // whom folder permissions would not stop.
  QVERIFY(QDir(s.library()).rename(blocked, blocked + QStringLiteral(".away")));
  QFile file(s.library() + blocked);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  // Hidden files are listed too, so that a temporary file left behind under a dotted name would
  // also be noticed.
  const QStringList otherFiles = QDir(s.library() + other).entryList(QDir::Files | QDir::Hidden);
  QTest::mouseClick(controls(w).btnSave, Qt::LeftButton);
  QVERIFY(lastMessage(s).contains(QStringLiteral("frmSelectImage.subAddImage()")));
  const DbfTable table = s.groupDtl();
  QVERIFY(table.ok());
  // The record is written after the files or taken back with them; either way a failed save adds
  // none. A record without its files would give an item that cannot be loaded.
  QCOMPARE(table.records.size(), before);
  QCOMPARE(QDir(s.library() + other).entryList(QDir::Files | QDir::Hidden), otherFiles);
  // The editor keeps the item, so the user can try again.
  QVERIFY(controls(w).btnSave->isEnabled());
  QCOMPARE(controls(w).fldItemNbr->text(), QStringLiteral("2"));
}

void EditorWindowTest::filesWithoutRecordKept_data() {
  QTest::addColumn<QString>("existing");  // a file no record names, where the first names would go
  QTest::addColumn<QString>("image");
  QTest::addColumn<QString>("pic");
  // It takes just one of the two files to push both names on to EYES051, since image and picture
  // share their stem.
  QTest::addRow("item picture") << "PICS/EYES05.PIC"
                                << "EYES051.BMP"
                                << "EYES051.PIC";
  QTest::addRow("item image") << "IMAGES/EYES05.BMP"
                              << "EYES051.BMP"
                              << "EYES051.PIC";
  // On a file system that tells cases apart, a plain check for EYES05.PIC would miss this file. It
  // has to count as a clash all the same.
  QTest::addRow("picture in other case") << "PICS/eyes05.pic"
                                         << "EYES051.BMP"
                                         << "EYES051.PIC";
}

// A file left by another program, or made by another editor a moment ago,
// is never replaced: the new item takes other names.
void EditorWindowTest::filesWithoutRecordKept() {
  QFETCH(QString, existing);
  QFETCH(QString, image);
  QFETCH(QString, pic);
  Session s;
  frmSelectImage* w = s.openForAdd(Eyes);
  QVERIFY(w);
  // The file appears after the editor was opened, so the names have to be checked against the disk
  // later than that.
  QFile file(s.library() + existing);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("someone else's");
  file.close();
  load(s, writeBitmap(s.outside("EYES05.BMP"), drawing(QSize(40, 30), 1)));
  QTest::mouseClick(controls(w).btnSave, Qt::LeftButton);
  QCOMPARE(lastMessage(s), QStringLiteral("Eyes 2 added to library."));
  const std::optional<DbfRecord> r = recordOf(s.groupDtl(), Eyes, 2);
  QVERIFY(r);
  QCOMPARE(r->text("IMAGE_NAME"), image);
  QCOMPARE(r->text("PIC_NAME"), pic);
  QCOMPARE(fileBytes(s.library() + existing), QByteArray("someone else's"));
  // The image arrives unchanged under the new name; it is the name that gives way, not the
  // contents.
  QCOMPARE(fileBytes(s.images() + image), fileBytes(s.outside("EYES05.BMP")));
  s.fake.messages.clear();
  Globals::subLoadItem(Eyes, 2, true, true);
  QCOMPARE(s.fake.messages.size(), 0);
}

void EditorWindowTest::changeOpensStoredItem() {
  Session s;
  QVERIFY(s.app.ok());
  s.forChange(Eyes, 1);
  frmSelectImage* w = s.open();
  QVERIFY(w);
  const FixtureItem item = FixtureLibrary::item(Eyes, 1);
  QVERIFY(w->imageLoaded());
  QVERIFY(controls(w).btnSave->isEnabled());
  QCOMPARE(controls(w).fldImageName->text(), item.description);
  QCOMPARE(controls(w).fldItemNbr->text(), QStringLiteral("1"));
  QCOMPARE(controls(w).fldGroupName->text(), QStringLiteral("Eyes"));
  QCOMPARE(controls(w).fldImageFile->text(), item.imageName);
  // A stored item opens at the place in its record, not at the origin where a newly loaded file
  // starts.
  QCOMPARE(w->imagePosition(), QPoint(item.x, item.y));
  // The image is there already, so the first prompt is the one for dragging and not the one for
  // loading.
  QCOMPARE(controls(w).fldMessage->text(), frmSelectImage::DragPrompt);
  const QImage image = rgb(FixtureLibrary::itemImage(Eyes, 1));
  QCOMPARE(controls(w).picTemplate->image(), anded(designTemplate(), image, QPoint(item.x, item.y)));
  QCOMPARE(controls(w).picScaled->image(), raster::scaling::scaleItem(image, false, false).sample);
}

void EditorWindowTest::changeSavesAndCloses_data() {
  QTest::addColumn<int>("item");
  QTest::addColumn<QPoint>("move");  // how far the image is dragged
  QTest::addRow("item 1 not dragged") << 1 << QPoint(0, 0);
  // The image may be dropped with its corner beyond the top-left of the template, so the
  // coordinates in the record must be able to hold negative numbers.
  QTest::addRow("item 1 off the top-left") << 1 << QPoint(-130, -170);
  QTest::addRow("item 0 dragged") << 0 << QPoint(15, -4);
}

void EditorWindowTest::changeSavesAndCloses() {
  QFETCH(int, item);
  QFETCH(QPoint, move);
  Session s;
  QVERIFY(s.app.ok());
  s.forChange(Eyes, item);
  frmSelectImage* w = s.open();
  const FixtureItem stored = FixtureLibrary::item(Eyes, item);
  const QImage buttonBefore = controls(s.form).picOptionButton[Eyes]->image();
  // Five pixels inside the stored corner, which is clear of the edges that start no drag.
  const QPoint press(stored.x + 5, stored.y + 5);
  // A zero move means no mouse events at all, so that row shows that an untouched item keeps its
  // stored place.
  if (!move.isNull()) drag(w, press, {press + move / 2}, press + move);
  controls(w).fldImageName->setText(QStringLiteral("Changed"));
  controls(w).chkEnhance->click();
  // The sample is read while the editor still exists. After the save in Change mode the window
  // goes away, and w must not be used any more.
  const QImage sample = controls(w).picScaled->image();
  QTest::mouseClick(controls(w).btnSave, Qt::LeftButton);

  QCOMPARE(lastMessage(s), QStringLiteral("Changed updated in library."));
  // The unload is marked during the click, but the window is deleted later from the event loop.
  // The next check therefore waits and lets events run instead of looking once.
  QVERIFY(s.editor->unloaded());
  QTRY_VERIFY(!s.editor);  // closed
  // On disk at once, read without the engine.
  const std::optional<DbfRecord> r = recordOf(s.groupDtl(), Eyes, item);
  QVERIFY(r);
  QCOMPARE(QPoint(r->number("X"), r->number("Y")), QPoint(stored.x, stored.y) + move);
  QCOMPARE(r->number("W"), stored.w);
  QCOMPARE(r->number("H"), stored.h);
  // With no new bitmap loaded the item keeps its file names. The picture is written again under
  // its old name, as its sample may have changed with the check boxes.
  QCOMPARE(r->text("IMAGE_NAME"), stored.imageName);
  QCOMPARE(r->text("PIC_NAME"), stored.picName);
  QCOMPARE(r->text("IMAGE_DESC"), QStringLiteral("Changed"));
  QCOMPARE(rgb(QImage(s.pics() + stored.picName, "BMP")), sample);
  const QImage buttonAfter = controls(s.form).picOptionButton[Eyes]->image();
  // As with adding, the group's button follows item 0. A change to item 1 must leave it as it was.
  if (item == 0)
    QCOMPARE(buttonAfter.copy(0, 0, 67, 67), sample);
  else
    QCOMPARE(buttonAfter, buttonBefore);
}

void EditorWindowTest::changeWithNewBitmapCopiesIt() {
  Session s;
  QVERIFY(s.app.ok());
  s.forChange(Eyes, 1);
  frmSelectImage* w = s.open();
  const QByteArray oldPic = fileBytes(s.pics() + "EYES01.PIC");
  const QImage image = rgb(drawing(QSize(80, 60), 7));
  const QString chosen = writeBitmap(s.outside("NEWEYE.BMP"), image);
  load(s, chosen);
  QCOMPARE(controls(w).fldImageName->text(), QStringLiteral("Neweye 1"));
  QTest::mouseClick(controls(w).btnSave, Qt::LeftButton);
  const std::optional<DbfRecord> r = recordOf(s.groupDtl(), Eyes, 1);
  QVERIFY(r);
  QCOMPARE(r->text("IMAGE_NAME"), QStringLiteral("NEWEYE.BMP"));
  QCOMPARE(r->text("PIC_NAME"), QStringLiteral("NEWEYE.PIC"));
  // A new bitmap starts at the origin even in Change mode, so the old item's place is not carried
  // over to an image of another size.
  QCOMPARE(QPoint(r->number("X"), r->number("Y")), QPoint(0, 0));
  QCOMPARE(fileBytes(s.images() + "NEWEYE.BMP"), fileBytes(chosen));
  QCOMPARE(fileBytes(s.pics() + "EYES01.PIC"), oldPic);  // the old picture stays
  // The main window has to be given the item again before the redraw, because its current item
  // still describes the old bitmap.
  Globals::subLoadItem(Eyes, 1, true, false);
  Globals::subRedraw();
  QCOMPARE(s.form->pictureImage(), anded(FixtureLibrary::templateImage(false), image, QPoint(0, 0)));
}

void EditorWindowTest::changeOfMissingItem() {
  Session s;
  QVERIFY(s.app.ok());
  // Eyes has items 0 and 1, so there is no record for 7. The editor then does not open at all, and
  // open gives null after the one message.
  s.forChange(Eyes, 7);
  QVERIFY(!s.open());
  QCOMPARE(s.fake.messages.size(), 1);
  QCOMPARE(s.fake.messages[0].text, QStringLiteral("Unable to locate selected image"));
  QCOMPARE(s.fake.messages[0].caption, QStringLiteral("Attention"));
}

void EditorWindowTest::openedByLibraryManager() {
  Session s;
  QVERIFY(s.app.ok());
  installLibraryManager();
  frmLibMgr* manager = frmLibMgr::showLibraryManager(*s.form);
  manager->selectGroup(Eyes);
  const QImage image = rgb(drawing(QSize(90, 60), 3));
  const QString chosen = writeBitmap(s.outside("EYES20.BMP"), image);

  // Add: the editor opens modally on the group's next number; load, drag, save, exit.
  struct Seen {
    // The values are copied out of the editor while it is open, because the checks run after it
    // has closed. If no editor comes up the fields stay empty and the comparisons fail.
    QString group, item, afterSave;
    bool modal = false;
  } add, change;
  // Queued before the click on Add, since that click does not return while the modal editor is
  // open. The timer fires inside the editor's own event loop and works the window from there.
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<frmSelectImage*>(QApplication::activeModalWidget());
    if (!w) return;
    add = {controls(w).fldGroupName->text(), controls(w).fldItemNbr->text(), {}, w->isModal()};
    s.fake.fileAnswers.enqueue(chosen);
    QTest::mouseClick(controls(w).btnLoad, Qt::LeftButton);
    drag(w, QPoint(45, 30), {QPoint(100, 100)}, QPoint(155, 190));  // to (110, 160)
    QTest::mouseClick(controls(w).btnSave, Qt::LeftButton);
    add.afterSave = controls(w).fldItemNbr->text();
    // Adding leaves the editor open, so without Exit the click on Add would never come back.
    QTest::mouseClick(controls(w).btnExit, Qt::LeftButton);
  });
  QTest::mouseClick(controls(manager).btnAdd, Qt::LeftButton);
  QVERIFY(!QApplication::activeModalWidget());
  QCOMPARE(add.group, QStringLiteral("Eyes"));
  QCOMPARE(add.item, QStringLiteral("2"));
  QVERIFY(add.modal);
  QCOMPARE(add.afterSave, QStringLiteral("3"));
  // The list was filled again after the editor closed: two old eyes and the new one, which is in
  // row 2 under its proposed name.
  QCOMPARE(controls(manager).lstItem->count(), 3);
  QCOMPARE(controls(manager).lstItem->currentRow(), 0);
  QCOMPARE(controls(manager).lstItem->item(2)->text(), QStringLiteral("Eyes 2"));

  // Change the new item: it opens where it was dropped; a move and Save close it.
  manager->selectItem(2);
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<frmSelectImage*>(QApplication::activeModalWidget());
    if (!w) return;
    change = {controls(w).fldGroupName->text(), controls(w).fldItemNbr->text(), {}, w->isModal()};
    // Pressed 10 pixels inside the image at (110, 160) and moved by (5, -10), which gives (115,
    // 150). Save closes the editor here, so no Exit is needed.
    drag(w, QPoint(120, 170), {}, QPoint(125, 160));  // to (115, 150)
    QTest::mouseClick(controls(w).btnSave, Qt::LeftButton);
  });
  QTest::mouseClick(controls(manager).btnChange, Qt::LeftButton);
  QVERIFY(!QApplication::activeModalWidget());
  QCOMPARE(change.item, QStringLiteral("2"));
  QCOMPARE(lastMessage(s), QStringLiteral("Eyes 2 updated in library."));
  const std::optional<DbfRecord> r = recordOf(s.groupDtl(), Eyes, 2);
  QVERIFY(r);
  QCOMPARE(QPoint(r->number("X"), r->number("Y")), QPoint(115, 150));
  QCOMPARE(r->text("IMAGE_NAME"), QStringLiteral("EYES20.BMP"));
  // The opener is set for the whole program and not for this manager, so it is cleared before the
  // next test.
  libmgr::setItemEditorOpener({});
  delete manager;
}

// ---- a kill right after the change's message -------------------------------------------

namespace {

// Dies the moment the change is reported done, as a power cut or a crash would take it.
class DyingPlatform : public FakePlatform {
 public:
  Answer messageBox(const QString& text, const QString& caption, Buttons buttons, Icon icon) override {
    // SIGKILL cannot be caught: no destructor runs, no buffer is written out and no table is
    // closed. What is found afterwards was handed to the system before the message came up, and
    // that is the promise the message makes.
    if (text.endsWith(QStringLiteral(" updated in library."))) ::kill(::getpid(), SIGKILL);
    return FakePlatform::messageBox(text, caption, buttons, icon);
  }
};

// Runs in a child process started by changeSurvivesKill. The codes 2, 3 and 4 are ordinary exits,
// which the parent can tell apart from being killed, so a child that gets too far or not far
// enough fails the test.
int changeAndDie(const QString& app) {
  DyingPlatform fake;
  // The program looks for its library from the current folder, so this must come before startUp.
  QDir::setCurrent(app);
  if (!BSXModule::startUp()) return 2;
  frmBSXMain* form = frmBSXMain::loadMainWindow();
  FixedEditorHost host;
  host.mode = libmgr::EditorModeChange;
  host.group = Eyes;
  host.groupName = QStringLiteral("Eyes");
  host.selectedItem = 1;
  host.entries = 2;
  QPointer<frmSelectImage> w = frmSelectImage::load(host, form);
  if (!w) return 3;
  w->show();
  const FixtureItem stored = FixtureLibrary::item(Eyes, 1);
  const QPoint press(stored.x + 3, stored.y + 3);
  // The handlers are called directly. The press is 3 pixels inside the stored image, and the
  // release moves it by (21, 34), the same numbers the parent checks.
  w->picTemplate_MouseDown(press);
  w->picTemplate_MouseUp(press + QPoint(21, 34));
  controls(w).fldImageName->setText(QStringLiteral("Survivor"));
  w->btnSave_Click();
  return 4;  // not reached: the message kills the process
}

}  // namespace

// The kill has to hit another process, or it would end the whole test run. This side builds the
// library, lets the child change it and die, and then reads what is left.
void EditorWindowTest::changeSurvivesKill() {
  QTemporaryDir dir;
  QString error;
  QVERIFY2(FixtureLibrary::buildAppFolder(dir.path(), {}, &error), qPrintable(error));
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  // The child is this same program. The flag is picked up in main before Qt Test sees the
  // arguments.
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--change-and-die"), dir.path()});
  QVERIFY(child.waitForFinished(60000));
  // A child that returned normally never reached the message, and the checks below would then be
  // about something else.
  QCOMPARE(child.exitStatus(), QProcess::CrashExit);

  const FixtureItem stored = FixtureLibrary::item(Eyes, 1);
  const DbfTable table = readDbf(dir.path() + QStringLiteral("/BSXLIB/GROUPDTL.DBF"));
  QVERIFY2(table.ok(), qPrintable(table.error));
  const std::optional<DbfRecord> r = recordOf(table, Eyes, 1);
  QVERIFY(r);
  QCOMPARE(QPoint(r->number("X"), r->number("Y")), QPoint(stored.x + 21, stored.y + 34));
  QCOMPARE(r->text("IMAGE_DESC"), QStringLiteral("Survivor"));

  // The program opens the library as it was left and finds the item by its key.
  FakePlatform fake;
  // The current folder belongs to the whole process, so it is put back at the end for the tests
  // that follow and before the temporary folder is removed.
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path());
  QVERIFY(BSXModule::startUp());
  frmBSXMain* form = frmBSXMain::loadMainWindow();
  Globals::subLoadItem(Eyes, 1, true, false);
  QCOMPARE(composition().currentItems[Eyes].x, short(stored.x + 21));
  // The window goes before the tables are closed, so nothing that still shows the library outlives
  // its connection.
  delete form;
  BSXModule::subCloseDBMS();
  QDir::setCurrent(previous);
}

// A ring with a one-pixel opening: the editor rings the opening on the screen,
// says so on the message line, follows the drag, and still saves the part.
void EditorWindowTest::gapInTheDrawingIsRingedNotBlocked() {
  Session s;
  frmSelectImage* w = s.openForAdd(Eyes);
  QVERIFY(w);
  QImage image(QSize(60, 60), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 2));
  p.drawEllipse(QRect(5, 5, 50, 50));
  // The ring's right side lies near x = 55, so a white strip from 50 to 59 in row 30 cuts through
  // it and leaves an opening one pixel high.
  p.fillRect(QRect(50, 30, 10, 1), Qt::white);
  p.end();
  load(s, writeBitmap(s.outside("EYES09.BMP"), image));
  // The warning takes the place of the usual prompt for dragging.
  QCOMPARE(controls(w).fldMessage->text(), libmgr::GapText);
  const auto gaps = libmgr::findGaps(image);
  QCOMPARE(gaps.size(), size_t(1));

  // Looks at the control as painted, not at its image, since the ring is in the painting alone.
  // More than three clearly red pixels within 10 of the point count as a ring, which leaves room
  // for smoothed edges.
  auto redNear = [&](QPoint at) {
    const QImage shown = controls(w).picTemplate->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int red = 0;
    for (int dy = -10; dy <= 10; ++dy)
      for (int dx = -10; dx <= 10; ++dx) {
        // The gap is given in the image's coordinates and the grab includes the control's frame,
        // so the offset of the client area is added.
        const QPoint q = at + QPoint(dx, dy) + controls(w).picTemplate->clientRect().topLeft();
        if (shown.rect().contains(q) && qRed(shown.pixel(q)) > 200 && qGreen(shown.pixel(q)) < 100) ++red;
      }
    return red > 3;
  };
  QVERIFY(redNear(gaps[0].centre()));
  // The rings are over the template, never in its pixels.
  QCOMPARE(controls(w).picTemplate->image(), anded(designTemplate(), image, QPoint(0, 0)));

  // The image moves by (100, 100), far more than the 10 pixels searched around a point, so the
  // ring at the new place cannot be mistaken for one left at the old.
  drag(w, QPoint(30, 30), {QPoint(90, 80)}, QPoint(130, 130));
  QVERIFY(redNear(gaps[0].centre() + QPoint(100, 100)));
  // The old ring reaches beyond the opening it marks and has to be wiped out with the move.
  QVERIFY(!redNear(gaps[0].centre()));
  QCOMPARE(controls(w).picTemplate->image(), anded(designTemplate(), image, QPoint(100, 100)));

  QVERIFY(controls(w).btnSave->isEnabled());
  QTest::mouseClick(controls(w).btnSave, Qt::LeftButton);
  // The number of entries the host reports is also the new item's number, because numbering starts
  // at 0.
  QVERIFY(recordOf(s.groupDtl(), Eyes, s.host.entries).has_value());
}

// Written out instead of using QTEST_MAIN because this program has two roles: the test run, and
// the child that changes an item and dies. The application object comes first since both roles
// create windows.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc == 3 && QByteArray(argv[1]) == "--change-and-die") return changeAndDie(QString::fromLocal8Bit(argv[2]));
  EditorWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_editor_window.moc"
