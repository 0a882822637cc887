// SPDX-License-Identifier: GPL-3.0-or-later
// The selection window ("Select Image..."): the current group's item pictures
// in a column of four slots with a scroll bar beside it and a dotted blue
// highlight. A slot click takes the item shown there; Select takes the
// highlighted one; Cancel only closes. A thin shell: the event procedures
// below are what the controls call, and tests call them too.
#pragma once

#include "raster/FrameSet.h"

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <QTimer>

#include <array>
#include <vector>

class frmBSXMain;
class frmSelectionsSlot;
class QPushButton;
class QScrollBar;

class frmSelections : public QDialog {
  Q_OBJECT

 public:
  static constexpr int SlotCount = 4;
  static constexpr int FrameStep = 2;
  static constexpr int FrameBorderGrowth = 3;

  // Places of the controls, pixels of the client area.
  struct Layout {
    static constexpr QSize Client{208, 336};
    static constexpr std::array<QRect, SlotCount> Slots{
        {{29, 28, 71, 71}, {29, 98, 71, 71}, {29, 168, 71, 71}, {29, 238, 71, 71}}};
    static constexpr QRect ScrollBar{108, 19, 15, 297};
    static constexpr QRect Select{144, 24, 49, 25};
    static constexpr QRect Cancel{142, 64, 51, 23};
  };

  explicit frmSelections(frmBSXMain& owner);
  ~frmSelections() override;

  // Loads the window for the current group and shows it modally; returns when
  // it has closed.
  static void showModal(frmBSXMain& owner);
  // Creates and loads the window over owner, not yet shown; it deletes itself
  // when it closes. Show it with open() to keep the caller running.
  static frmSelections* load(frmBSXMain& owner);

  // ---- event procedures ---------------------------------------------------
  void Form_Load();
  void Form_Activate();
  void Form_Unload();
  void picSelection_Click(int index);
  void btnSelect_Click();
  void btnCancel_Click();
  void vsbScrollBar_Change();
  void vsbScrollBar_Scroll();

  // ---- procedures -----------------------------------------------------------
  void subLoadPics();
  void subSetVars();
  void subDoScroll();
  void subFillListBox();
  void subHilite(int delta);
  void subSetSelFrames();

  // ---- state ------------------------------------------------------------------
  short highlightSlot() const { return highlightSlot_; }
  short topItem() const { return topItem_; }
  short bottomItem() const { return bottomItem_; }
  short lastScrollValue() const { return lastScrollValue_; }
  short cacheCount() const { return cacheCount_; }
  bool firstActivation() const { return firstActivation_; }
  // The thumbnail cache: element k holds item k's picture once it has been
  // read (the slots' first, the rest when shown or while the window is idle);
  // the last one is empty.
  const std::vector<QImage>& picItems() const { return picItems_; }
  const FrameSet& frameSet() const { return frameSet_; }

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // ---- controls: the window's own; tests find them by their object names ----
  std::array<frmSelectionsSlot*, SlotCount> picSelection{};
  QScrollBar* vsbScrollBar = nullptr;
  QPushButton* btnSelect = nullptr;
  QPushButton* btnCancel = nullptr;

  void buildControls();
  void connectEvents();
  // The end of a slot click or Select: the item into the composition, close,
  // redraw, repaint.
  void takeItem(int item);
  void closeWindow();
  // Each slot named for a screen reader by the description of the item it shows.
  void nameSlots();

  // Reads item's picture into the cache unless it is there; false for an item
  // past the cache, or one whose picture fails, which ends the cache before it.
  bool cachePicture(int item);
  // One turn of reading the pictures not yet read, while the window is idle.
  void fillInBackground();

  frmBSXMain& owner_;
  std::vector<QImage> picItems_{QImage()};
  QStringList itemNames_;
  std::vector<QString> picPaths_;  // item k's picture file
  QTimer backgroundFill_;
  int nextToFill_ = 0;
  FrameSet frameSet_;
  short highlightSlot_ = 0;
  short topItem_ = 0;
  short bottomItem_ = 0;
  short lastScrollValue_ = 0;
  short cacheCount_ = 0;
  bool firstActivation_ = false;
  bool unloaded_ = false;
};
