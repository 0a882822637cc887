// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/frmSelections.h"

#include "compose/MainWindowHooks.h"
#include "compose/SelectionScroll.h"
#include "compose/WindowLook.h"
#include "compose/frmBSXMain.h"
#include "compose/frmSelectionsSlot.h"
#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "core/Globals.h"
#include "library/EngineCheck.h"
#include "library/GroupTables.h"
#include "library/ItemImageCache.h"
#include "library/ItemImages.h"
#include "library/LibraryTables.h"
#include "model/ComposeGlobals.h"
#include "model/CompositionState.h"
#include "paint/Repaint.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

frmSelections::frmSelections(frmBSXMain& owner) : QDialog(&owner), owner_(owner) {
  setObjectName(QStringLiteral("frmSelections"));
  // A fixed dialog border without a control box: the buttons are the only way out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(tr("Select Image..."));
  setFont(compose::windowFont());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  setAutoFillBackground(true);
  setFixedSize(Layout::Client);
  buildControls();
  connectEvents();
  backgroundFill_.setSingleShot(true);
  backgroundFill_.setInterval(0);
  connect(&backgroundFill_, &QTimer::timeout, this, &frmSelections::fillInBackground);
}

frmSelections::~frmSelections() = default;

void frmSelections::buildControls() {
  const QCursor pointer = compose::partPointer();
  for (int s = 0; s < SlotCount; ++s) {
    auto* slot = new frmSelectionsSlot(this);
    slot->setObjectName(QStringLiteral("picSelection%1").arg(s));
    slot->setGeometry(Layout::Slots[static_cast<size_t>(s)]);
    slot->setCursor(pointer);
    picSelection[static_cast<size_t>(s)] = slot;
  }

  vsbScrollBar = new QScrollBar(Qt::Vertical, this);
  vsbScrollBar->setObjectName(QStringLiteral("vsbScrollBar"));
  vsbScrollBar->setGeometry(Layout::ScrollBar);
  vsbScrollBar->setFocusPolicy(Qt::StrongFocus);
  vsbScrollBar->setRange(0, 0);
  vsbScrollBar->setAccessibleName(tr("Items"));

  btnSelect = new QPushButton(tr("&Select"), this);
  btnSelect->setObjectName(QStringLiteral("btnSelect"));
  btnSelect->setGeometry(Layout::Select);
  btnSelect->setDefault(true);

  btnCancel = new QPushButton(tr("&Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setGeometry(Layout::Cancel);

  setTabOrder(vsbScrollBar, btnSelect);
  setTabOrder(btnSelect, btnCancel);
}

void frmSelections::connectEvents() {
  for (int s = 0; s < SlotCount; ++s)
    connect(picSelection[static_cast<size_t>(s)], &frmSelectionsSlot::clicked, this,
            [this, s] { picSelection_Click(s); });
  connect(btnSelect, &QPushButton::clicked, this, &frmSelections::btnSelect_Click);
  connect(btnCancel, &QPushButton::clicked, this, &frmSelections::btnCancel_Click);
  // A drag reports each position as it goes and the release once more, like
  // a scroll bar's Scroll and Change events.
  connect(vsbScrollBar, &QScrollBar::valueChanged, this, [this] {
    if (vsbScrollBar->isSliderDown())
      vsbScrollBar_Scroll();
    else
      vsbScrollBar_Change();
  });
  connect(vsbScrollBar, &QScrollBar::sliderReleased, this, &frmSelections::vsbScrollBar_Change);
}

void frmSelections::showModal(frmBSXMain& owner) {
  QPointer<frmSelections> window = load(owner);
  if (window) window->exec();
}

frmSelections* frmSelections::load(frmBSXMain& owner) {
  auto* window = new frmSelections(owner);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowModality(Qt::ApplicationModal);
  window->Form_Load();
  return window;
}

// ---- load, activation, unload ---------------------------------------------------

void frmSelections::Form_Load() {
  guard("frmSelections.Form_Load()", [&] {
    Globals::subCenterForm(this);
    subSetSelFrames();
    subLoadPics();
    subSetVars();
    itemNames_ = library::itemDescriptions(BSXModule::groupDtl(), composition().currentGroup);
    nameSlots();
    firstActivation_ = true;
  });
}

void frmSelections::Form_Activate() {
  guard("frmSelections.Form_Activate()", [&] {
    if (!firstActivation_) return;
    subHilite(0);
    firstActivation_ = false;
  });
}

void frmSelections::Form_Unload() {
  guard("frmSelections.Form_Unload()", [&] {
    unloaded_ = true;
    backgroundFill_.stop();
    picPaths_.clear();
    // Element 0 belongs to the window's layout; the rest were made for this group.
    if (picItems_.size() > 1) picItems_.resize(1);
  });
}

bool frmSelections::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) Form_Activate();
  return QDialog::event(event);
}

void frmSelections::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  vsbScrollBar->setFocus();
  // A window that never becomes active (no window manager) still shows its highlight.
  Form_Activate();
}

void frmSelections::keyPressEvent(QKeyEvent* event) {
  // Escape is not a way out of this window.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmSelections::closeEvent(QCloseEvent* event) {
  // Closed from outside (the window system): as Cancel, so the cache goes too.
  if (!unloaded_) Form_Unload();
  event->accept();
}

void frmSelections::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  frameSet_.paint(painter);
}

// ---- closing actions ------------------------------------------------------------------

void frmSelections::closeWindow() {
  Form_Unload();
  done(QDialog::Accepted);
}

void frmSelections::takeItem(int item) {
  Globals::subLoadItem(composition().currentGroup, item, true, true);
  closeWindow();
  // Only the group's item changed: its old and new places are all that need drawing.
  Globals::subRedrawChanged();
  Globals::subRepaint();
  playSound(Sound::PartChosen);
}

void frmSelections::picSelection_Click(int index) {
  guard("frmSelections.picSelection_Click()", [&] {
    if (unloaded_) return;
    requireIndex(index, SlotCount);
    takeItem(checkedCast<short>(index - highlightSlot_ + vsbScrollBar->value()));
  });
}

void frmSelections::btnSelect_Click() {
  guard("frmSelections.btnSelect_Click()", [&] {
    if (unloaded_) return;
    takeItem(checkedCast<short>(vsbScrollBar->value()));
  });
}

void frmSelections::btnCancel_Click() {
  guard("frmSelections.btnCancel_Click()", [&] {
    if (unloaded_) return;
    closeWindow();
  });
}

void frmSelections::vsbScrollBar_Change() {
  guard("frmSelections.vsbScrollBar_Change()", [&] { subDoScroll(); });
}

void frmSelections::vsbScrollBar_Scroll() { subDoScroll(); }

// ---- the cache and the column ---------------------------------------------------------

void frmSelections::subLoadPics() {
  guard("frmSelections.subLoadPics()", [&] {
    backgroundFill_.stop();
    cacheCount_ = 0;
    picItems_.resize(1);
    picItems_[0] = QImage();
    picPaths_.clear();
    const int group = composition().currentGroup;
    xb::Table* table = library::requireTable(BSXModule::groupDtl());
    xb::Field* picName = library::field(table, "PIC_NAME");
    library::selectTag(table, "GROUP_KEY");
    const QString folder = BSXModule::folders().pics;
    library::ItemImageCache& cache = library::itemImageCache();
    const library::FolderNames names = cache.folderNames(folder);

    int rc = library::check(table, xb::d4seekDouble(table, group));
    while (rc == xb::r4success) {
      // A name from the table is a file inside PICS; anything else is refused as missing.
      const QString name = library::trimmedStr(picName);
      const QString path =
          library::isPlainFileName(name) && names.has(name) ? names.path(name) : cache.existingPath(folder, name);
      if (cacheCount_ < SlotCount) {
        // The pictures the slots show are read now, the others when they are needed or the window is idle.
        const QImage picture = library::readLibraryPicture(path);
        picItems_[static_cast<size_t>(cacheCount_)] = picture;
        picSelection[static_cast<size_t>(cacheCount_)]->setPicture(picture);
        // Paint only: a click let through here could open a second window on the same walk.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      }
      picPaths_.push_back(path);
      cacheCount_ = checkedCast<short>(cacheCount_ + 1);
      picItems_.emplace_back();
      rc = library::check(table, xb::d4seekNextDouble(table, group));
    }
  });
  nextToFill_ = SlotCount;
  if (cacheCount_ > SlotCount) backgroundFill_.start();
}

bool frmSelections::cachePicture(int item) {
  if (item < 0 || item >= cacheCount_) return false;
  QImage& cached = picItems_[static_cast<size_t>(item)];
  if (!cached.isNull()) return true;
  const bool read = guard("frmSelections.subLoadPics()",
                          [&] { cached = library::readLibraryPicture(picPaths_[static_cast<size_t>(item)]); });
  if (read) return true;
  // As when the window opened: the cache keeps the items before the one that failed.
  cacheCount_ = checkedCast<short>(item);
  picItems_.resize(static_cast<size_t>(item) + 1);
  picItems_.back() = QImage();
  picPaths_.resize(static_cast<size_t>(item));
  subFillListBox();
  return false;
}

void frmSelections::fillInBackground() {
  constexpr int PerTurn = 16;  // about a tenth of a millisecond: the window stays quick
  int read = 0;
  while (nextToFill_ < cacheCount_ && read < PerTurn) {
    const bool wasCached = !picItems_[static_cast<size_t>(nextToFill_)].isNull();
    if (!cachePicture(nextToFill_)) return;
    if (!wasCached) ++read;
    ++nextToFill_;
  }
  if (nextToFill_ < cacheCount_) backgroundFill_.start();
}

void frmSelections::subSetVars() {
  guard("frmSelections.subSetVars()", [&] {
    const int n = owner_.groupTables().fncGetItemCount(composition().currentGroup);
    // Setting the bar up is not a scroll step.
    const QSignalBlocker blocker(vsbScrollBar);
    highlightSlot_ = 0;
    vsbScrollBar->setMinimum(0);
    vsbScrollBar->setMaximum(std::max(0, n - 1));
    vsbScrollBar->setValue(0);
    vsbScrollBar->setSingleStep(1);
    if (n > SlotCount) {
      vsbScrollBar->setPageStep(SlotCount);
      topItem_ = 0;
      bottomItem_ = 3;
    } else {
      vsbScrollBar->setPageStep(std::max(n, 1));
      topItem_ = 0;
      bottomItem_ = checkedCast<short>(n - 1);
    }
    lastScrollValue_ = 0;
  });
}

void frmSelections::subDoScroll() {
  guard("frmSelections.subDoScroll()", [&] {
    const int v = vsbScrollBar->value();
    const compose::ScrollStep step = compose::scrollStep({topItem_, bottomItem_, highlightSlot_, lastScrollValue_}, v,
                                                         vsbScrollBar->minimum(), vsbScrollBar->maximum());
    if (step.refill) {
      topItem_ = checkedCast<short>(step.topItem);
      bottomItem_ = checkedCast<short>(step.bottomItem);
      subFillListBox();
    }
    subHilite(step.highlightDelta);
    lastScrollValue_ = checkedCast<short>(v);
  });
}

void frmSelections::subFillListBox() {
  guard("frmSelections.subFillListBox()", [&] {
    for (int s = 0; s < SlotCount; ++s) {
      const int item = topItem_ + s;
      // Items whose picture did not load (or that are past the end) show blank.
      const bool cached = cachePicture(item);
      picSelection[static_cast<size_t>(s)]->setPicture(cached ? picItems_[static_cast<size_t>(item)] : QImage());
    }
    nameSlots();
  });
}

void frmSelections::nameSlots() {
  for (int s = 0; s < SlotCount; ++s) {
    const int item = topItem_ + s;
    // A blank slot has no name, as it shows nothing.
    const bool shown = item >= 0 && item < cacheCount_ && item < itemNames_.size();
    picSelection[static_cast<size_t>(s)]->setAccessibleName(shown ? itemNames_[item] : QString());
  }
}

void frmSelections::subHilite(int delta) {
  guard("frmSelections.subHilite()", [&] {
    if (delta != 0) {
      if (highlightSlot_ >= 0 && highlightSlot_ < SlotCount)
        picSelection[static_cast<size_t>(highlightSlot_)]->repaintSlot();
      highlightSlot_ = checkedCast<short>(highlightSlot_ + delta);
    }
    requireIndex(highlightSlot_, SlotCount);
    picSelection[static_cast<size_t>(highlightSlot_)]->drawHighlight();
  });
}

void frmSelections::subSetSelFrames() {
  guard("frmSelections.subSetSelFrames()", [&] {
    const QRect slot = picSelection[0]->geometry();
    const int w = FrameStep;
    const int h = slot.height();
    // The column of four slots framed as one: each outline one step further out.
    const QRect inner(slot.left() - w, slot.top() - w, slot.width() + 2 * w, SlotCount * h + w);
    const QRect middle(slot.left() - 2 * w, slot.top() - 2 * w, slot.width() + 4 * w, SlotCount * h + 3 * w);
    const QRect outer(slot.left() - 3 * w, slot.top() - 3 * w, slot.width() + 6 * w, SlotCount * h + 5 * w);
    frameSet_ = FrameSet::fromOutlines(inner, middle, outer, FrameStep, FrameBorderGrowth);
    update();
  });
}
