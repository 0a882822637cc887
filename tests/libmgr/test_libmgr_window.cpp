// SPDX-License-Identifier: GPL-3.0-or-later
// The Library Manager on the fixture library, driven through its real
// controls: the layout, the two lists, the delete with its messages and what
// it does to the tables and to the picture, the ways out, Add and Change.
#include "LibMgrControls.h"
#include "LibMgrSession.h"
#include "LibraryEdits.h"
#include "MainWindowControls.h"
#include "ReferencePictures.h"

#include "FileBytes.h"
#include "compose/PictureBox.h"
#include "libmgr/ItemEditorSeam.h"
#include "library/EngineCheck.h"
#include "library/LibraryTables.h"
#include "model/CompositionState.h"
#include "raster/BsnFormat.h"
#include "raster/ItemKey.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace libmgrtest;

namespace {

// Ears: five items.
constexpr int Ears = 4;

// Takes the item's number in the fixture as built. After a delete, pass the old number to get the
// picture of an item that has moved up.
QImage itemPicture(const Session& s, int group, int item) {
  return reference::rgb32(QImage(s.library() + QStringLiteral("PICS/") + FixtureLibrary::item(group, item).picName));
}

QStringList entries(const frmLibMgr& w) {
  QStringList texts;
  for (int i = 0; i < controls(&w).lstItem->count(); ++i) texts << controls(&w).lstItem->item(i)->text();
  return texts;
}

// The expected texts, again by the fixture's own numbers and in the order given.
QStringList descriptions(int group, const QList<int>& items) {
  QStringList texts;
  for (int k : items) texts << FixtureLibrary::item(group, k).description;
  return texts;
}

// The picture picSample shows inside its border.
QImage sample(const frmLibMgr& w) { return controls(&w).picSample->image(); }

}  // namespace

// Each test starts a session with its own library and main form, opens the manager from it and
// works the controls. The fake platform records the messages and supplies the queued answers, so
// no dialog waits for a user. Effects are then read from the window, from the open tables and
// files, and from the picture in the main form.
class LibMgrWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensFromMainWindow();
  void layout();
  void groupsFromGroupHdr();
  void emptyGroup();
  void itemClickShowsSample();
  void deleteRenumbers_data();
  void deleteRenumbers();
  void deleteCurrentItem();
  void deleteBelowCurrentKeepsPart();
  void answerNoChangesNothing();
  void missingRecord();
  void tableTextShownPlain();
  void closeWays_data();
  void closeWays();
  void addAndChangeSetMode();
  void missingPictureReported();
};

void LibMgrWindowTest::opensFromMainWindow() {
  Session s;
  QVERIFY(s.ok());
  frmLibMgr* w = s.openManager();
  QVERIFY(w);
  QVERIFY(w->isVisible());
  // The main window gives way by being hidden, not by being blocked under a modal dialog.
  QVERIFY(!w->isModal());
  QVERIFY(!s.form->isVisible());
  QVERIFY(s.fake.messages.isEmpty());
}

void LibMgrWindowTest::layout() {
  Session s;
  QVERIFY(s.ok());
  frmLibMgr* w = s.openManager();
  QCOMPARE(w->windowTitle(), QStringLiteral("Library Manager"));
  const QList<QPair<QWidget*, QRect>> places = {
      {controls(w).lblItem, {26, 12, 38, 19}},       {controls(w).lstItem, {32, 44, 137, 210}},
      {controls(w).lblGroup1, {207, 11, 63, 20}},    {controls(w).cmbGroup, {216, 40, 121, 21}},
      {controls(w).lblImageName, {209, 74, 59, 20}}, {controls(w).fldImageName, {216, 104, 121, 21}},
      {controls(w).picSample, {240, 171, 71, 71}},   {controls(w).Label1, {249, 254, 60, 17}},
      {controls(w).btnAdd, {24, 312, 73, 27}},       {controls(w).btnChange, {112, 312, 73, 26}},
      {controls(w).btnDelete, {200, 312, 73, 25}},   {controls(w).btnExit, {288, 312, 73, 25}}};
  // Compares exact geometry, so moving or resizing a control means changing the table above as
  // well.
  for (const auto& [control, place] : places) QCOMPARE(control->geometry(), place);

  QCOMPARE(controls(w).btnAdd->text(), QStringLiteral("&Add"));
  QCOMPARE(controls(w).btnChange->text(), QStringLiteral("&Change"));
  QCOMPARE(controls(w).btnDelete->text(), QStringLiteral("&Delete"));
  QCOMPARE(controls(w).btnExit->text(), QStringLiteral("E&xit"));
  for (QLabel* label : {controls(w).lblItem, controls(w).lblGroup1, controls(w).lblImageName, controls(w).Label1}) {
    QCOMPARE(label->font().family(), QStringLiteral("Arial"));
    QVERIFY(label->font().bold());
    QCOMPARE(label->font().pointSizeF(), 9.75);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
  }
  QStringList captions;
  for (QLabel* label : {controls(w).lblItem, controls(w).lblGroup1, controls(w).lblImageName, controls(w).Label1})
    captions << label->text();
  // The loop runs in the order of the label list, so the captions must stand in that order.
  QCOMPARE(captions, (QStringList{"Item:", "Group:", "Image:", "Sample"}));
  QVERIFY(!controls(w).cmbGroup->isEditable());
  QVERIFY(!controls(w).fldImageName->isEnabled());
  for (QWidget* pointed : {static_cast<QWidget*>(controls(w).lstItem), static_cast<QWidget*>(controls(w).cmbGroup),
                           static_cast<QWidget*>(controls(w).btnAdd), static_cast<QWidget*>(controls(w).btnExit)})
    QCOMPARE(pointed->cursor().shape(), Qt::PointingHandCursor);  // the fixture has no POINTER.PNG

  // Library is the only menu, and Exit is its only entry.
  QCOMPARE(w->menuBar()->actions().size(), 1);
  QCOMPARE(controls(w).LIBRARYMAIN->title(), QStringLiteral("&Library"));
  QCOMPARE(controls(w).LIBRARYMAIN->actions(), QList<QAction*>{controls(w).LIBRARYEXIT});
  QCOMPARE(controls(w).LIBRARYEXIT->text(), QStringLiteral("E&xit"));
  QCOMPARE(controls(w).LIBRARYEXIT->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));

  // Frame sets at step 2, border growth 3, as the screen shows them.
  QCOMPARE(w->frameSets()[0].inner(), QRect(30, 42, 141, 214));
  // The inner frame is the list's rectangle grown by 2 on each side, from 32, 44 to 30, 42. The
  // outer one grows that by another 4, to 26, 38 and a width of 141 + 8 = 149.
  QCOMPARE(w->frameSets()[0].outer(), QRect(26, 38, 149, 222));
  // Starts 2 further out than the outer frame but is only 3 wider and higher, so it reaches 1 past
  // it on the right and at the bottom.
  QCOMPARE(w->frameSets()[0].border(), QRect(24, 36, 152, 225));
  // The same growth by 2 around picSample, which is at 240, 171 and 71 wide.
  QCOMPARE(w->frameSets()[3].inner(), QRect(238, 169, 75, 75));
  QWidget* surface = w->centralWidget();
  // Grabs what the surface paints, so the colours are checked as drawn and not only the stored
  // rectangles.
  const QImage shown = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int y = 171 + 35;  // beside picSample, halfway down
  // Goes left from picSample's edge at 240: green in columns 239 and 238, blue at 237, red at 235.
  // Black at 232 is the left edge of the border, which is 238 - 4 - 2.
  QCOMPARE(QColor(shown.pixel(239, y)), QColor(Qt::green));
  QCOMPARE(QColor(shown.pixel(238, y)), QColor(Qt::green));
  QCOMPARE(QColor(shown.pixel(237, y)), QColor(Qt::blue));
  QCOMPARE(QColor(shown.pixel(235, y)), QColor(Qt::red));
  QCOMPARE(QColor(shown.pixel(232, y)), QColor(Qt::black));
  // A point outside the frames, where the plain background shows.
  QCOMPARE(QColor(shown.pixel(20, 20)), QColor(Qt::black));
}

void LibMgrWindowTest::groupsFromGroupHdr() {
  // Seven entries from the first seven records, whatever their names and however many follow.
  FixtureOptions options;
  options.groupNames = QStringList{"Tops", "Peepers", "Sniffers", "Smiles", "Lugs", "Brows", "Whiskers", "Extra"};
  Session s(options);
  QVERIFY(s.ok());
  frmLibMgr* w = s.openManager();
  QStringList names;
  for (int i = 0; i < controls(w).cmbGroup->count(); ++i) names << controls(w).cmbGroup->itemText(i);
  QCOMPARE(names, options.groupNames.mid(0, 7));
  // The manager opens on the first group with its first item selected, and the sample and image
  // name are already filled in.
  QCOMPARE(controls(w).cmbGroup->currentIndex(), 0);
  QCOMPARE(entries(*w), descriptions(0, {0, 1, 2}));
  QCOMPARE(controls(w).lstItem->currentRow(), 0);
  QCOMPARE(sample(*w), itemPicture(s, 0, 0));
  QCOMPARE(controls(w).fldImageName->text(), FixtureLibrary::item(0, 0).imageName);
}

void LibMgrWindowTest::emptyGroup() {
  Session s;
  QVERIFY(s.ok());
  frmLibMgr* w = s.openManager();
  controls(w).cmbGroup->setCurrentIndex(3);  // mouths: none
  QVERIFY(entries(*w).isEmpty());
  QVERIFY(!controls(w).btnChange->isEnabled());
  // There is nothing to change or delete in an empty group, but it must still be possible to add
  // its first item.
  QVERIFY(!controls(w).btnDelete->isEnabled());
  QVERIFY(controls(w).btnAdd->isEnabled());
  QVERIFY(controls(w).fldImageName->text().isEmpty());
  // The sample of the group shown before must not remain.
  QVERIFY(controls(w).picSample->picture().isNull());
  // Back to a group with items: both come back.
  controls(w).cmbGroup->setCurrentIndex(1);
  QVERIFY(controls(w).btnChange->isEnabled());
  QVERIFY(controls(w).btnDelete->isEnabled());
  QVERIFY(s.fake.messages.isEmpty());
}

void LibMgrWindowTest::itemClickShowsSample() {
  Session s;
  QVERIFY(s.ok());
  frmLibMgr* w = s.openManager();
  controls(w).cmbGroup->setCurrentIndex(Ears);
  // Starts away from row 0, which is selected at first, so each click really changes the
  // selection.
  for (int k : {3, 1, 4}) {
    QListWidgetItem* entry = controls(w).lstItem->item(k);
    // A real click in the middle of the entry. visualItemRect is in the coordinates of the
    // viewport, so the click has to go there and not to the list itself.
    QTest::mouseClick(controls(w).lstItem->viewport(), Qt::LeftButton, Qt::NoModifier,
                      controls(w).lstItem->visualItemRect(entry).center());
    QCOMPARE(sample(*w), itemPicture(s, Ears, k));
    QCOMPARE(controls(w).fldImageName->text(), FixtureLibrary::item(Ears, k).imageName);
  }
}

void LibMgrWindowTest::deleteRenumbers_data() {
  QTest::addColumn<int>("group");
  QTest::addColumn<int>("item");
  // The rows cover a gap in the middle, at the front and at the end, and a group that becomes
  // empty.
  QTest::addRow("item 2 of 5") << Ears << 2;
  QTest::addRow("item 0 of 5") << Ears << 0;
  QTest::addRow("last of 5") << Ears << 4;
  QTest::addRow("only item") << 2 << 0;
}

void LibMgrWindowTest::deleteRenumbers() {
  QFETCH(int, group);
  QFETCH(int, item);
  FixtureOptions options;
  Session s(options);
  QVERIFY(s.ok());
  frmLibMgr* w = s.openManager();
  s.deleteThrough(*w, group, item);

  const QList<ItemRecord> expected = expectedRecords(options, group, item);
  // The open table and the files are compared separately, as the delete has to show in both.
  QCOMPARE(recordsOpen(), expected);
  QCOMPARE(recordsOnDisk(s.library()), expected);
  QCOMPARE(checkDenseAndIndexed(s.library()), QString());

  // Holds the old numbers of the items that remain, at their new positions. Deleting item 2 of 5
  // leaves 0, 1, 3, 4, so entry 2 must now show what was item 3.
  QList<int> left;
  for (int k = 0; k < options.itemCounts[static_cast<size_t>(group)]; ++k)
    if (k != item) left << k;
  QCOMPARE(entries(*w), descriptions(group, left));
  if (left.isEmpty()) {
    QVERIFY(!controls(w).btnChange->isEnabled());
    QVERIFY(!controls(w).btnDelete->isEnabled());
    QVERIFY(controls(w).btnAdd->isEnabled());
  } else {
    // The list has been filled again, which puts the selection back on the first entry.
    QCOMPARE(controls(w).lstItem->currentRow(), 0);
    QVERIFY(controls(w).btnDelete->isEnabled());
    // Each entry shows the picture and file of the item that now has its number.
    for (int k = int(left.size()) - 1; k >= 0; --k) {
      w->selectItem(k);
      QCOMPARE(sample(*w), itemPicture(s, group, left[k]));
      QCOMPARE(controls(w).fldImageName->text(), FixtureLibrary::item(group, left[k]).imageName);
    }
  }
  // The deleted item's files stay.
  QVERIFY(QFile::exists(s.library() + QStringLiteral("PICS/") + FixtureLibrary::item(group, item).picName));
  QVERIFY(QFile::exists(s.library() + QStringLiteral("IMAGES/") + FixtureLibrary::item(group, item).imageName));
  // A successful delete asks once and then says nothing more.
  QCOMPARE(s.fake.messages.size(), 1);  // the question only
  QCOMPARE(s.fake.messages[0].text,
           QStringLiteral("Are you sure you want to delete %1 ?").arg(FixtureLibrary::item(group, item).description));
  QCOMPARE(s.fake.messages[0].caption, QStringLiteral("Please Confirm..."));
  QCOMPARE(s.fake.messages[0].buttons, Platform::Buttons::YesNo);
  QCOMPARE(s.fake.messages[0].icon, Platform::Icon::Question);
}

void LibMgrWindowTest::deleteCurrentItem() {
  Session s;
  QVERIFY(s.ok());
  // Pairs of group and item: the picture has item 2 of the ears, which is about to be deleted, and
  // item 1 of group 0, which must not be touched.
  s.choose({{0, 1}, {Ears, 2}});
  frmLibMgr* w = s.openManager();
  s.deleteThrough(*w, Ears, 2);
  // The deleted item was the chosen one, so the group has no choice left, which is stored as -1.
  QCOMPARE(composition().currentItems[Ears].item, -1);
  QCOMPARE(composition().currentItems[0].item, 1);
  // The ears button shows item 0's picture again.
  const QImage button = controls(s.form).picOptionButton[Ears]->image();
  // Only the area of the item's picture is compared, as the button's image may be larger.
  QCOMPARE(button.copy(itemPicture(s, Ears, 0).rect()), itemPicture(s, Ears, 0));
  w->btnExit_Click();
  QVERIFY(s.form->isVisible());
  // On the way back the main form shows the picture without the ears but with the other part.
  QCOMPARE(s.picture(), reference::fixturePicture({{0, 1}}));
  QCOMPARE(s.form->groupTables().fncGetItemCount(Ears), 4);
}

void LibMgrWindowTest::deleteBelowCurrentKeepsPart() {
  Session s;
  QVERIFY(s.ok());
  // The chosen ears have a higher number than the item deleted below, so their number must move
  // down with the record.
  s.choose({{Ears, 3}, {1, 1}});
  const QImage before = s.picture();
  // Makes sure that the picture starts out right; otherwise the later comparisons with it would
  // prove nothing.
  QCOMPARE(before, reference::fixturePicture({{Ears, 3}, {1, 1}}));
  frmLibMgr* w = s.openManager();
  s.deleteThrough(*w, Ears, 1);
  // Old item 3 is now item 2. The choice follows the part and not the number.
  QCOMPARE(composition().currentItems[Ears].item, 2);
  w->btnExit_Click();
  QCOMPARE(s.picture(), before);

  // Saved and loaded again, the picture keeps the part the child chose.
  const QString path = s.pictures() + QStringLiteral("kept.bsn");
  s.saveAs(path);
  const raster::bsn::Decoded saved = raster::bsn::decode(fileBytes(path));
  QVERIFY(saved.picture);
  // The file stores the new number, which is the one that finds the same part when it is loaded.
  QCOMPARE(saved.picture->items[Ears], 2);
  // Clears the picture first, so that only the load can bring it back.
  controls(s.form).FILENEW->trigger();
  QVERIFY(s.picture() != before);
  s.open(path);
  QCOMPARE(s.picture(), before);
  // The question and the save notice are the only messages; neither closing the manager nor
  // loading the file adds one.
  QCOMPARE(messageTexts(s.fake), (QStringList{"Are you sure you want to delete ears 1 ?", "Picture Saved"}));
}

void LibMgrWindowTest::answerNoChangesNothing() {
  Session s;
  QVERIFY(s.ok());
  s.choose({{Ears, 3}});
  // The raw bytes of the table, so that even a write that leaves the same records behind would be
  // noticed if it altered the file.
  const QByteArray table = fileBytes(s.library() + QStringLiteral("GROUPDTL.DBF"));
  frmLibMgr* w = s.openManager();
  // The last argument answers No to the question.
  s.deleteThrough(*w, Ears, 3, false);
  QCOMPARE(messageTexts(s.fake).last(), QStringLiteral("Delete request cancelled."));
  QCOMPARE(s.fake.messages.last().caption, QStringLiteral("Bumblesnoot"));
  QCOMPARE(s.fake.messages.last().buttons, Platform::Buttons::Ok);
  QCOMPARE(s.fake.messages.last().icon, Platform::Icon::None);
  QCOMPARE(fileBytes(s.library() + QStringLiteral("GROUPDTL.DBF")), table);
  QCOMPARE(entries(*w), descriptions(Ears, {0, 1, 2, 3, 4}));
  QCOMPARE(controls(w).lstItem->currentRow(), 3);  // the list is not refilled
  // The choice in the main form is left alone too.
  QCOMPARE(composition().currentItems[Ears].item, 3);
}

void LibMgrWindowTest::missingRecord() {
  Session s;
  QVERIFY(s.ok());
  frmLibMgr* w = s.openManager();
  controls(w).cmbGroup->setCurrentIndex(Ears);
  w->selectItem(2);
  // Another program renumbers the record away under the window.
  setItemField(Ears, 2, "ITEM_NBR", QStringLiteral("77"));
  // Taken after the renumbering, so the comparison below shows only what the delete did.
  const QList<ItemRecord> before = recordsOpen();
  // The answer must be queued before the click, because the question comes up while the click is
  // handled.
  s.fake.answers.enqueue(Platform::Answer::Yes);
  QTest::mouseClick(controls(w).btnDelete, Qt::LeftButton);
  QCOMPARE(messageTexts(s.fake).last(), QStringLiteral("Could not locate record to be deleted."));
  QCOMPARE(s.fake.messages.last().caption, QStringLiteral("Bumblesnoot"));
  QCOMPARE(s.fake.messages.last().icon, Platform::Icon::None);
  QCOMPARE(recordsOpen(), before);
  // The question comes before the search for the record, so there are two messages: the question
  // and the notice.
  QCOMPARE(s.fake.messages.size(), 2);
}

void LibMgrWindowTest::tableTextShownPlain() {
  Session s;
  QVERIFY(s.ok());
  // Holds tags, an entity and a tab. The text must appear as stored, except that the tab is shown
  // as the visible sign U+2409.
  setItemField(Ears, 0, "IMAGE_DESC", QStringLiteral("<b>big</b>\tear &amp;"));
  setItemField(Ears, 0, "IMAGE_NAME", QStringLiteral("<i>E</i>.BMP"));
  frmLibMgr* w = s.openManager();
  controls(w).cmbGroup->setCurrentIndex(Ears);
  QCOMPARE(controls(w).lstItem->item(0)->text(), QStringLiteral("<b>big</b>\u2409ear &amp;"));
  // A label left to detect the format itself could take the tags for markup and show an italic E.
  QCOMPARE(controls(w).fldImageName->textFormat(), Qt::PlainText);
  QCOMPARE(controls(w).fldImageName->text(), QStringLiteral("<i>E</i>.BMP"));
  // The answer is No, as only the wording of the question matters here.
  s.deleteThrough(*w, Ears, 0, false);
  QCOMPARE(s.fake.messages.first().text, QStringLiteral("Are you sure you want to delete <b>big</b>\u2409ear &amp; ?"));
}

void LibMgrWindowTest::closeWays_data() {
  QTest::addColumn<int>("way");
  QTest::addRow("Exit button") << 0;
  QTest::addRow("Library > Exit, Ctrl+X") << 1;
  QTest::addRow("close box") << 2;
}

void LibMgrWindowTest::closeWays() {
  QFETCH(int, way);
  Session s;
  QVERIFY(s.ok());
  s.choose({{Ears, 4}});
  frmLibMgr* w = s.openManager();
  // Becomes null when the window is destroyed, which the end of the test relies on.
  QPointer<frmLibMgr> guardW(w);
  s.deleteThrough(*w, Ears, 0);
  // The main form still has the old count of five while the manager is open, although the record
  // is already gone.
  QCOMPARE(s.form->groupTables().fncGetItemCount(Ears), 5);  // recounted only at close
  switch (way) {
    case 0:
      QTest::mouseClick(controls(w).btnExit, Qt::LeftButton);
      break;
    case 1:
      w->activateWindow();
      // The shortcut is only delivered to an active window, so the key press must wait for that.
      QVERIFY(QTest::qWaitForWindowActive(w));
      QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
      break;
    default:
      w->close();
  }
  QVERIFY(s.form->isVisible());
  QCOMPARE(s.form->groupTables().fncGetItemCount(Ears), 4);
  // The ears chosen as item 4 are item 3 by now, but they are the same part, so the picture is the
  // one for the fixture's old number.
  QCOMPARE(s.picture(), reference::fixturePicture({{Ears, 4}}));
  QTest::qWait(0);
  // The window is deleted later and not within the close itself. Sending the pending deletions
  // here makes the check below independent of when the event loop would get to them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(!guardW);
  QCOMPARE(s.fake.messages.size(), 1);
}

void LibMgrWindowTest::addAndChangeSetMode() {
  Session s;
  QVERIFY(s.ok());
  frmLibMgr* w = s.openManager();
  controls(w).cmbGroup->setCurrentIndex(Ears);
  w->selectItem(3);
  // Without an item editor both open nothing and say nothing.
  libmgr::setItemEditorOpener({});
  QTest::mouseClick(controls(w).btnChange, Qt::LeftButton);
  // The mode is set before an editor is looked for, so it changes even when none is there to open.
  QCOMPARE(libmgr::editorMode(), libmgr::EditorModeChange);
  QTest::mouseClick(controls(w).btnAdd, Qt::LeftButton);
  QCOMPARE(libmgr::editorMode(), libmgr::EditorModeAdd);
  // No editor ran, so the list was not filled again and the selection stays.
  QCOMPARE(controls(w).lstItem->currentRow(), 3);
  QVERIFY(s.fake.messages.isEmpty());

  // With one, each opens it over the window in its mode, reading the lists
  // as they stand, and refills the list afterwards.
  struct Read {
    // What the editor can ask of its host, recorded while it is open, because the window's state
    // changes once the editor returns.
    short mode;
    int group, item, count;
    QString groupText;
    bool buttonsEnabled;
    // Lets the two lists of readings be compared as a whole.
    bool operator==(const Read&) const = default;
  };
  QList<Read> seen;
  // The lambda stands in for the editor and refers to local variables, so it has to be taken out
  // again before the test ends.
  libmgr::setItemEditorOpener([&](libmgr::ItemEditorHost& host, QWidget* parent) {
    QCOMPARE(parent, w);
    // Both buttons are switched off first; otherwise enableItemButtons could do nothing and the
    // check would still pass.
    controls(w).btnChange->setEnabled(false);
    controls(w).btnDelete->setEnabled(false);
    host.enableItemButtons();
    const bool enabled = controls(w).btnChange->isEnabled() && controls(w).btnDelete->isEnabled();
    seen.append({host.editorMode(), host.groupIndex(), host.itemIndex(), host.itemCount(), host.groupText(), enabled});
  });
  QTest::mouseClick(controls(w).btnChange, Qt::LeftButton);
  // Filling the list again after the editor has closed puts the selection on the first entry, so
  // the next step selects item 2 anew.
  QCOMPARE(controls(w).lstItem->currentRow(), 0);
  w->selectItem(2);
  QTest::mouseClick(controls(w).btnAdd, Qt::LeftButton);
  libmgr::setItemEditorOpener({});
  // Each reading has the row that was selected when its button was pressed, 3 and then 2, and not
  // the row 0 that follows the refill.
  QCOMPARE(seen, (QList<Read>{{libmgr::EditorModeChange, Ears, 3, 5, QStringLiteral("Ears"), true},
                              {libmgr::EditorModeAdd, Ears, 2, 5, QStringLiteral("Ears"), true}}));
  QCOMPARE(controls(w).lstItem->currentRow(), 0);
}

void LibMgrWindowTest::missingPictureReported() {
  Session s;
  QVERIFY(s.ok());
  // Removed before the manager opens, so the record still names a file that is no longer there.
  QVERIFY(QFile::remove(s.library() + QStringLiteral("PICS/") + FixtureLibrary::item(Ears, 2).picName));
  frmLibMgr* w = s.openManager();
  controls(w).cmbGroup->setCurrentIndex(Ears);
  // Choosing the group loads only the picture of its first item, so the missing one has not been
  // noticed yet.
  QVERIFY(s.fake.messages.isEmpty());
  w->selectItem(2);
  QCOMPARE(s.fake.messages.size(), 1);
  // The message names the procedure in which the error came up as well as the error itself.
  QVERIFY(s.fake.messages[0].text.contains(QStringLiteral("frmLibMgr.lstItem_Click()")));
  QVERIFY(s.fake.messages[0].text.contains(QStringLiteral("File not found")));
  // The rest still works.
  w->selectItem(3);
  QCOMPARE(sample(*w), itemPicture(s, Ears, 3));
  // Selecting a good item afterwards adds no further message.
  QCOMPARE(s.fake.messages.size(), 1);
}

QTEST_MAIN(LibMgrWindowTest)
#include "test_libmgr_window.moc"
