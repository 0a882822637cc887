// SPDX-License-Identifier: GPL-3.0-or-later
// The Library Manager ("Library Manager"): a parent browses the library group
// by group, sees each item's picture and image file, deletes items and opens
// the item editor to add or change one. It replaces the main window while it
// is open. A thin shell: the event procedures below are what the controls
// call, and tests call them too.
#pragma once

#include "raster/FrameSet.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

class PictureBox;
class PictureView;
class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

class frmLibMgr : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int FrameStep = 2;
  static constexpr int FrameBorderGrowth = 3;
  static constexpr int FrameSetCount = 4;  // 0 lstItem, 1 cmbGroup, 2 fldImageName, 3 picSample

  // Places of the controls, pixels of the client area below the menu bar.
  struct Layout {
    static constexpr QSize Client{386, 356};
    static constexpr QRect LblItem{26, 12, 38, 19};
    static constexpr QRect LstItem{32, 44, 137, 210};
    static constexpr QRect LblGroup{207, 11, 63, 20};
    static constexpr QRect CmbGroup{216, 40, 121, 21};
    static constexpr QRect LblImageName{209, 74, 59, 20};
    static constexpr QRect FldImageName{216, 104, 121, 21};
    static constexpr QRect PicSample{240, 171, 71, 71};
    static constexpr QRect Label1{249, 254, 60, 17};
    static constexpr QRect BtnAdd{24, 312, 73, 27};
    static constexpr QRect BtnChange{112, 312, 73, 26};
    static constexpr QRect BtnDelete{200, 312, 73, 25};
    static constexpr QRect BtnExit{288, 312, 73, 25};
  };

  explicit frmLibMgr(QWidget* parent = nullptr);
  ~frmLibMgr() override;

  // The open Library Manager, or nullptr.
  static frmLibMgr* instance();
  // Creates and loads the window over the view's window (hidden by now) and
  // shows it, not modal; it deletes itself when it closes and shows the
  // view's window again. An open one is brought to the front instead.
  static frmLibMgr* showLibraryManager(PictureView& view);

  // ---- event procedures ---------------------------------------------------
  void Form_Load();
  void Form_Unload();
  void cmbGroup_Click();
  void lstItem_Click();
  void btnAdd_Click();
  void btnChange_Click();
  void btnDelete_Click();
  void btnExit_Click();
  void LIBRARYEXIT_Click();

  // ---- procedures -----------------------------------------------------------
  void subFillGroup();
  void subFillItemList();
  void subSetSample(int group, int item);
  void subDeleteItem();
  void subSetMgrFrames();

  // Selecting an entry from code runs its click procedure, as a click does.
  void selectGroup(int index);
  void selectItem(int index);

  const std::array<FrameSet, FrameSetCount>& frameSets() const { return frameSets_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class Surface;     // the black client area that paints the frame sets
  class EditorHost;  // the lists as the item editor reads them

  void buildControls();
  void buildMenus();
  void connectEvents();
  void openItemEditor(short mode);

  // ---- controls: the window's own; tests find them by their object names ----
  QLabel* lblItem = nullptr;
  QListWidget* lstItem = nullptr;
  QLabel* lblGroup1 = nullptr;
  QComboBox* cmbGroup = nullptr;
  QLabel* lblImageName = nullptr;
  QLabel* fldImageName = nullptr;
  PictureBox* picSample = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnChange = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnExit = nullptr;

  QMenu* LIBRARYMAIN = nullptr;
  QAction* LIBRARYEXIT = nullptr;

  Surface* surface_ = nullptr;
  PictureView* view_ = nullptr;
  QPointer<QWidget> viewWindow_;  // the view's window, which outlives this one unless it is deleted first
  std::array<FrameSet, FrameSetCount> frameSets_{};
  bool unloaded_ = false;
};
