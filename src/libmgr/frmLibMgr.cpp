// SPDX-License-Identifier: GPL-3.0-or-later
#include "libmgr/frmLibMgr.h"

#include "compose/PictureBox.h"
#include "compose/WindowLook.h"
#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "core/Globals.h"
#include "core/Platform.h"
#include "core/ProgramTitle.h"
#include "libmgr/DeleteItem.h"
#include "libmgr/ItemEditorSeam.h"
#include "libmgr/LibraryLists.h"
#include "library/ItemImages.h"
#include "library/LibrarySchema.h"
#include "library/LibraryTables.h"
#include "model/ComposeGlobals.h"
#include "model/CompositionState.h"
#include "model/PictureView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Shows the library as a group list and an item list, with the sample picture and image name of
// the selected item. A row's position in either list doubles as the group or item number for
// finding records, so entries must stay in table order and unfiltered. Choosing a group refills
// the items and choosing an item refreshes the sample; code that selects an entry takes the same
// path. The commands work on the current rows, and the list is refilled once the editor returns or
// a delete has been confirmed. Closing refreshes the view and shows its window again.
frmLibMgr* g_instance = nullptr;

// The tables' text as it stands: control characters become their visible
// symbols, so a description can neither break a line nor hide a character.
QString shownText(const QString& text) {
  QString shown = text;
  for (QChar& c : shown) {
    // The control pictures follow the order of the codes themselves, so an offset is enough: a
    // line feed, 0x0A, becomes 0x240A. 0x7F lies outside that run and has its own symbol.
    if (c.unicode() < 0x20)
      c = QChar(0x2400 + c.unicode());
    else if (c.unicode() == 0x7F)
      c = QChar(0x2421);
  }
  return shown;
}

// A caption in white bold Arial on the window's black, with no background of its own.
QLabel* captionLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  label->setFont(compose::arialFont(9.75, true));
  label->setTextFormat(Qt::PlainText);
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setAutoFillBackground(false);
  compose::setWhiteText(label);
  return label;
}

QPushButton* commandButton(QWidget* parent, const char* name, const QString& text, const QRect& place,
                           const QCursor& pointer) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(place);
  button->setCursor(pointer);
  return button;
}

}  // namespace

// The black client area. Frames are painted on it, under the controls.
class frmLibMgr::Surface : public QWidget {
 public:
  explicit Surface(frmLibMgr* form) : QWidget(form), form_(form) {
    // Qt fills the widget with the palette's Window colour before paintEvent runs, so the paint
    // code draws only the frames.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paintFrameSets(painter, form_->frameSets());
  }

 private:
  frmLibMgr* form_;
};

// The lists as the item editor reads them while it is open.
class frmLibMgr::EditorHost : public libmgr::ItemEditorHost {
 public:
  // Holds a reference and copies nothing, so each answer follows the lists as they stand. The
  // manager must outlive the host.
  explicit EditorHost(frmLibMgr& manager) : manager_(manager) {}
  short editorMode() const override { return libmgr::editorMode(); }
  int groupIndex() const override { return manager_.cmbGroup->currentIndex(); }
  QString groupText() const override { return manager_.cmbGroup->currentText(); }
  int itemIndex() const override { return manager_.lstItem->currentRow(); }
  int itemCount() const override { return manager_.lstItem->count(); }
  void enableItemButtons() override {
    manager_.btnChange->setEnabled(true);
    manager_.btnDelete->setEnabled(true);
  }

 private:
  frmLibMgr& manager_;
};

// Builds the window without reading the tables; Form_Load fills it. Events are connected once the
// controls and the menu action exist, and the size comes last because it needs the finished menu
// bar.
frmLibMgr::frmLibMgr(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  // The first window registers itself; another one built while it exists leaves the registration
  // alone.
  if (!g_instance) g_instance = this;
  setObjectName(QStringLiteral("frmLibMgr"));
  setWindowTitle(tr("Library Manager"));
  setFont(compose::windowFont());
  buildControls();
  buildMenus();
  connectEvents();
  // The layout covers only the area below the menu bar, so the bar's height is added: with a bar
  // of 22 pixels, 356 becomes 378.
  resize(Layout::Client.width(), Layout::Client.height() + menuBar()->sizeHint().height());
}

frmLibMgr::~frmLibMgr() {
  // A window that was not the registered one must not clear the entry of the one that is.
  if (g_instance == this) g_instance = nullptr;
}

frmLibMgr* frmLibMgr::instance() { return g_instance; }

frmLibMgr* frmLibMgr::showLibraryManager(PictureView& view) {
  frmLibMgr* window = instance();
  if (!window) {
    window = new frmLibMgr(view.dialogParent());
    // Both view members are set before the window can be closed: without them Form_Unload returns
    // early and the view's window would not be shown again.
    window->view_ = &view;
    window->viewWindow_ = view.dialogParent();
    // Closing deletes the window and its destructor clears the registration, so the next call
    // builds and loads a fresh one.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->Form_Load();
  }
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

void frmLibMgr::buildControls() {
  surface_ = new Surface(this);
  surface_->setObjectName(QStringLiteral("frmLibMgrSurface"));
  // The controls sit at fixed rectangles without a layout manager; this minimum keeps all of them
  // inside the surface.
  surface_->setMinimumSize(Layout::Client);
  setCentralWidget(surface_);
  const QCursor pointer = compose::partPointer();

  lblItem = captionLabel(surface_, "lblItem", tr("Item:"), Layout::LblItem);
  lstItem = new QListWidget(surface_);
  lstItem->setObjectName(QStringLiteral("lstItem"));
  lstItem->setGeometry(Layout::LstItem);
  lstItem->setSelectionMode(QAbstractItemView::SingleSelection);
  lstItem->setUniformItemSizes(true);  // one line each: no need to measure every entry
  lstItem->setCursor(pointer);

  lblGroup1 = captionLabel(surface_, "lblGroup1", tr("Group:"), Layout::LblGroup);
  cmbGroup = new QComboBox(surface_);
  cmbGroup->setObjectName(QStringLiteral("cmbGroup"));
  cmbGroup->setGeometry(Layout::CmbGroup);
  cmbGroup->setEditable(false);
  cmbGroup->setCursor(pointer);

  lblImageName = captionLabel(surface_, "lblImageName", tr("Image:"), Layout::LblImageName);
  fldImageName = new QLabel(surface_);
  fldImageName->setObjectName(QStringLiteral("fldImageName"));
  fldImageName->setGeometry(Layout::FldImageName);
  fldImageName->setTextFormat(Qt::PlainText);
  fldImageName->setFrameShape(QFrame::Box);
  fldImageName->setFrameShadow(QFrame::Plain);
  fldImageName->setLineWidth(1);
  fldImageName->setAutoFillBackground(true);
  fldImageName->setEnabled(false);  // shown, never edited

  picSample = new PictureBox(surface_);
  picSample->setObjectName(QStringLiteral("picSample"));
  picSample->setBorder(PictureBox::Border::Sunken3D);
  picSample->setGeometry(Layout::PicSample);
  Label1 = captionLabel(surface_, "Label1", tr("Sample"), Layout::Label1);

  btnAdd = commandButton(surface_, "btnAdd", tr("&Add"), Layout::BtnAdd, pointer);
  btnChange = commandButton(surface_, "btnChange", tr("&Change"), Layout::BtnChange, pointer);
  btnDelete = commandButton(surface_, "btnDelete", tr("&Delete"), Layout::BtnDelete, pointer);
  btnExit = commandButton(surface_, "btnExit", tr("E&xit"), Layout::BtnExit, pointer);

  compose::tieLabel(lblItem, lstItem);
  compose::tieLabel(lblGroup1, cmbGroup);

  // Each call puts its second widget right after its first, so the chain has to be built from
  // front to back.
  setTabOrder(lstItem, cmbGroup);
  setTabOrder(cmbGroup, btnAdd);
  setTabOrder(btnAdd, btnChange);
  setTabOrder(btnChange, btnDelete);
  setTabOrder(btnDelete, btnExit);
}

void frmLibMgr::buildMenus() {
  QMenuBar* bar = menuBar();
  // Keeps the bar inside the window on platforms that would move it to a system-wide one; the
  // constructor counts its height in the window's size.
  bar->setNativeMenuBar(false);
  // The window's bold font is for its controls; the menus keep the desktop's.
  QFont menuFont = QApplication::font(bar);
  // Marks every font property as set explicitly. Properties left unmarked would be inherited from
  // the window's font, bold included.
  menuFont.setResolveMask(QFont::AllPropertiesResolved);
  bar->setFont(menuFont);

  LIBRARYMAIN = bar->addMenu(tr("&Library"));
  LIBRARYMAIN->setObjectName(QStringLiteral("LIBRARYMAIN"));
  LIBRARYEXIT = LIBRARYMAIN->addAction(tr("E&xit"));
  LIBRARYEXIT->setObjectName(QStringLiteral("LIBRARYEXIT"));
  LIBRARYEXIT->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
}

void frmLibMgr::connectEvents() {
  // Clearing a list is not a click; every selection that lands on an entry is.
  connect(cmbGroup, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) cmbGroup_Click();
  });
  connect(lstItem, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) lstItem_Click();
  });
  connect(btnAdd, &QPushButton::clicked, this, &frmLibMgr::btnAdd_Click);
  connect(btnChange, &QPushButton::clicked, this, &frmLibMgr::btnChange_Click);
  connect(btnDelete, &QPushButton::clicked, this, &frmLibMgr::btnDelete_Click);
  connect(btnExit, &QPushButton::clicked, this, &frmLibMgr::btnExit_Click);
  connect(LIBRARYEXIT, &QAction::triggered, this, &frmLibMgr::LIBRARYEXIT_Click);
}

// Qt emits currentIndexChanged only on a real change, so choosing the current entry again has to
// call the procedure directly. From -1, selectGroup(0) goes through the signal; from 0, it takes
// the direct call. The procedure runs once either way.
void frmLibMgr::selectGroup(int index) {
  if (cmbGroup->currentIndex() == index)
    cmbGroup_Click();
  else
    cmbGroup->setCurrentIndex(index);
}

// Follows the same rule as selectGroup, for currentRowChanged.
void frmLibMgr::selectItem(int index) {
  if (lstItem->currentRow() == index)
    lstItem_Click();
  else
    lstItem->setCurrentRow(index);
}

// ---- load and unload --------------------------------------------------------

void frmLibMgr::Form_Load() {
  guard("frmLibMgr.Form_Load()", [&] {
    Globals::subCenterForm(this);
    subSetMgrFrames();
    subFillGroup();
    subFillItemList();
  });
}

void frmLibMgr::Form_Unload() {
  if (unloaded_) return;
  // Set before the view is touched, so a second call, from another close event or from code, does
  // nothing.
  unloaded_ = true;
  // viewWindow_ turns null when its widget is deleted, and view_ is then left alone too. A window
  // built without a view also stops here.
  if (!view_ || !viewWindow_) return;
  // Each of these reports its own failures.
  view_->recountItems();
  view_->redrawPicture();
  view_->repaintPicture();
  // Shown last, so the window appears with its counts and picture already up to date.
  view_->showWindow();
}

// The Exit button and the menu entry both just call close(), which leads here, so the unloading is
// written once.
void frmLibMgr::closeEvent(QCloseEvent* event) {
  Form_Unload();
  event->accept();
}

void frmLibMgr::btnExit_Click() {
  guard("frmLibMgr.btnExit_Click()", [&] { close(); });
}

void frmLibMgr::LIBRARYEXIT_Click() {
  guard("frmLibMgr.LIBRARYEXIT_Click()", [&] { close(); });
}

// ---- the two lists ------------------------------------------------------------

void frmLibMgr::subFillGroup() {
  guard("frmLibMgr.subFillGroup()", [&] {
    // Read before the box is cleared: if the read throws, the old entries stay in place.
    const QStringList names = libmgr::groupNames(BSXModule::groupHdr());
    {
      // Filling is not choosing: the first entry added must not select itself.
      const QSignalBlocker blocker(cmbGroup);
      cmbGroup->clear();
      for (const QString& name : names) cmbGroup->addItem(shownText(name));
      // With no entry current, selectGroup(0) below is a real change. It must stay outside this
      // block, because the blocker would swallow its signal.
      cmbGroup->setCurrentIndex(-1);
    }
    selectGroup(0);
  });
}

void frmLibMgr::cmbGroup_Click() {
  guard("frmLibMgr.cmbGroup_Click()", [&] {
    // Both are emptied first because subSetSample leaves them as they are when it finds no item;
    // otherwise an empty group would show the previous group's sample.
    fldImageName->clear();
    picSample->setPicture(QImage());
    subFillItemList();
  });
}

void frmLibMgr::subFillItemList() {
  guard("frmLibMgr.subFillItemList()", [&] {
    const int group = cmbGroup->currentIndex();
    lstItem->clear();
    QStringList entries = libmgr::itemDescriptions(BSXModule::groupDtl(), group);
    for (QString& entry : entries) entry = shownText(entry);
    const bool any = !entries.isEmpty();
    if (any) {
      {
        // One insertion lays the list out once, not once per entry.
        const QSignalBlocker blocker(lstItem);
        lstItem->addItems(entries);
      }
      // The insertion was silent, so the first row is chosen after the blocker is gone. Through
      // selectItem the click procedure runs even if row 0 is already current.
      selectItem(0);
    }
    // Change and Delete act on the current row, so they are available only when the group has
    // entries.
    btnChange->setEnabled(any);
    btnDelete->setEnabled(any);
    subSetSample(group, lstItem->currentRow());
  });
}

void frmLibMgr::lstItem_Click() {
  guard("frmLibMgr.lstItem_Click()", [&] { subSetSample(cmbGroup->currentIndex(), lstItem->currentRow()); });
}

// No handler of its own: its callers report what fails here.
void frmLibMgr::subSetSample(int group, int item) {
  const std::optional<libmgr::ItemFiles> files = libmgr::itemFiles(BSXModule::groupDtl(), group, item);
  if (!files) return;
  // The picture is loaded from the pics folder by PIC_NAME, while IMAGE_NAME is only shown as
  // text.
  picSample->setPicture(library::loadLibraryBitmap(BSXModule::folders().pics, files->picName));
  fldImageName->setText(shownText(files->imageName));
}

// ---- commands -------------------------------------------------------------------

void frmLibMgr::openItemEditor(short mode) {
  // Stored before the editor opens, because the host's editorMode() passes on this value.
  libmgr::setEditorMode(mode);
  const libmgr::ItemEditorOpener& open = libmgr::itemEditorOpener();
  if (!open) return;
  // The host lives on this stack frame, so the editor must be finished with it by the time the
  // opener returns.
  EditorHost host(*this);
  open(host, this);
  // Runs whether or not the editor saved anything. The refill puts the selection back on the first
  // row.
  subFillItemList();
}

void frmLibMgr::btnAdd_Click() {
  guard("frmLibMgr.btnAdd_Click()", [&] { openItemEditor(libmgr::EditorModeAdd); });
}

void frmLibMgr::btnChange_Click() {
  guard("frmLibMgr.btnChange_Click()", [&] { openItemEditor(libmgr::EditorModeChange); });
}

void frmLibMgr::btnDelete_Click() {
  guard("frmLibMgr.btnDel_Click()", [&] {
    const QListWidgetItem* entry = lstItem->currentItem();
    // This is the text made by shownText, so a control character in a description cannot break up
    // the question.
    const QString text = entry ? entry->text() : QString();
    const Platform::Answer answer =
        platform().messageBox(tr("Are you sure you want to delete %1 ?").arg(text), tr("Please Confirm..."),
                              Platform::Buttons::YesNo, Platform::Icon::Question);
    if (answer != Platform::Answer::Yes) {
      platform().messageBox(tr("Delete request cancelled."), kProgramTitle);
      return;
    }
    // subDeleteItem reads the current row itself, so the refill, which resets that row, has to
    // come after it.
    subDeleteItem();
    subFillItemList();
  });
}

void frmLibMgr::subDeleteItem() {
  guard("frmLibMgr.subDeleteItem()", [&] {
    // The positions are the record's key: the third row of the list for group 2 stands for item
    // (2, 2).
    const int group = cmbGroup->currentIndex();
    const int item = lstItem->currentRow();
    const std::optional<libmgr::Renumbering> done = libmgr::deleteItem(BSXModule::groupDtl(), group, item);
    // No result means no record was found under that key; the composition is then left unchanged.
    if (!done) {
      platform().messageBox(tr("Could not locate record to be deleted."), kProgramTitle);
      return;
    }
    CurrentItems& current = composition().currentItems;
    // Taken before followRenumbering changes the entries. The range test comes first, so a group
    // of -1 never reaches the cast, where it would turn into a huge index.
    const bool wasCurrent =
        group >= 0 && group < schema::GroupCount && current[static_cast<size_t>(group)].item == item;
    libmgr::followRenumbering(current, *done);
    // After the renumbering, so a deleted item 0 hands the button to the new item 0.
    if (wasCurrent) Globals::subSetButtonPic(group);
    // Raised last because the deletion stands even when the index could not be written; the
    // composition must already have followed it.
    if (done->indexError) raiseError(done->indexError->first, done->indexError->second);
  });
}

void frmLibMgr::subSetMgrFrames() {
  guard("frmLibMgr.subSetMgrFrames()", [&] {
    // The position in this array is the set's index in frameSets_. All four are children of the
    // surface, so their geometry is already in the coordinates it paints in.
    const std::array<QWidget*, FrameSetCount> framed{lstItem, cmbGroup, fldImageName, picSample};
    for (size_t i = 0; i < framed.size(); ++i)
      frameSets_[i] = FrameSet::around(framed[i]->geometry(), FrameStep, FrameBorderGrowth);
    // The surface reads the sets while painting, so a repaint is enough to show new ones.
    surface_->update();
  });
}
