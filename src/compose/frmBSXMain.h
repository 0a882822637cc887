// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the picture window with the face being built, seven group
// buttons, the paint button, the status line and the menus. A thin shell: the
// procedures below are what the events call, and tests and the other parts of
// the program call them too.
#pragma once

#include "compose/ChildLock.h"
#include "demo/DemoMode.h"
#include "library/GroupTables.h"
#include "library/LibrarySchema.h"
#include "model/PictureView.h"
#include "raster/FrameSet.h"

#include <QMainWindow>

#include <array>
#include <memory>

class PictureBox;
class QAction;
class QLabel;
class QMenu;
class QTimer;

class frmBSXMain : public QMainWindow, public PictureView {
  Q_OBJECT

 public:
  static constexpr int GroupCount = schema::GroupCount;
  // What the caption names until a picture is opened.
  static inline const QString UntitledName = QStringLiteral("Untitled.bsn");

  // Places of the controls, pixels of the client area below the menu bar
  // (the window's layout in twips divided by 15).
  struct Layout {
    static constexpr QSize Client{642, 442};
    static constexpr QRect ImageWindow{120, 19, 405, 388};
    static constexpr std::array<QPoint, GroupCount> OptionButtons{
        {{21, 20}, {21, 125}, {21, 230}, {21, 334}, {551, 20}, {551, 125}, {551, 230}}};
    static constexpr QSize ButtonSize{71, 71};
    static constexpr QPoint PaintButton{551, 335};
    static constexpr QRect MsgLine{2, 425, 640, 17};
  };
  static constexpr int FrameStep = 3;
  static constexpr int FrameBorderGrowth = 4;
  static constexpr int FrameSetCount = 9;  // 0-6 group buttons, 7 paint button, 8 picture window

  explicit frmBSXMain(QWidget* parent = nullptr);
  ~frmBSXMain() override;

  // The loaded main window, or nullptr.
  static frmBSXMain* instance();
  // The loaded main window; raises ObjectNotSet without one.
  static frmBSXMain& requireInstance();
  // Creates and loads the window, still hidden (the splash screen shows it).
  static frmBSXMain* loadMainWindow();
  // Creates, loads and shows the window: the program's first window.
  static frmBSXMain* showMainWindow();

  // ---- the picture (the view the other parts work on) ------------------
  QImage& pictureImage() override;
  void clearPicture() override;
  void refreshPicture() override;
  QImage itemImage(int group) const override;
  QImage templatePicture() const override;
  void setItemImage(int group, const QImage& image) override;
  void setButtonPicture(int group, const QImage& picture) override;
  QImage logoPicture() const override;
  void setCaption(const QString& pictureName) override;
  QString pictureName() const override { return pictureName_; }
  void setStatusLine(const QString& text) override;
  QString statusLine() const override;
  QWidget* dialogParent() override;
  void showWindow() override;
  void redrawPicture() override;
  void repaintPicture() override;
  void newPicture() override;
  void resetPicture() override;
  void recountItems() override;
  short itemCount(int group) const override;
  void startDemoTimer(int intervalMs) override;
  void stopDemoTimer() override;
  GroupTables& groupTables() { return groupTables_; }

  // ---- load and unload --------------------------------------------------
  void Form_Load();
  void subInitBSXMainForm();
  void subSetMainFrames();
  void subLoadRunTimeTemplate();
  void InitCurrItems();
  void subInitColorVars();
  void subInitButtonPics();
  void subSetPartsMenu();
  // Names and descriptions for assistive technology: each group's name and
  // hint, "Paint", "Picture".
  void subSetAccessibleNames();
  void subSetPictureName(const QString& name);
  // Closes the tables and the engine; runs once, when the window goes.
  void Form_Unload();

  // ---- group buttons and the Parts menu ---------------------------------
  void picOptionButton_MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
  void PartsOption_Click(int index);
  void subDisplayParts(int group);

  // ---- status-line hints -------------------------------------------------
  void picOptionButton_MouseMove(int index);
  void picPaintButton_MouseMove();
  void picImageWindow_MouseMove();
  void Form_MouseMove();

  // ---- menu commands ------------------------------------------------------
  void FILENEW_Click();
  void FILEOPEN_Click();
  void FILESAVE_Click();
  void FILEPRINT_Click();
  void FILEPRINTSETUP_Click();
  void FILEEXIT_Click();
  void EDITCOPY_Click();
  void OPTIONSLIBRARYMANAGER_Click();
  void OPTIONSDEMOMODE_Click();
  void HELPABOUT_Click();
  void picPaintButton_Click();
  void picImageWindow_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
  // Beyond the specified menus.
  void EDITUNDO_Click();
  void EDITREDO_Click();
  void FILEPRINTCOLOURINGPAGE_Click();
  void OPTIONSCHILDLOCK_Click();
  void HELPCHILDLOCK_Click();
  void OPTIONSMUSIC_Click();
  void OPTIONSSOUNDS_Click();
  void FILEGALLERY_Click();
  void EDITSHOWHOW_Click();
  void OPTIONSCRAYONBOX_Click();
  void FILESAVEFORME_Click();
  void PARTSSURPRISE_Click();
  compose::WindowLock& childLock() { return *childLock_; }

  // The menu states: editing commands enabled and Demo Mode unchecked, or
  // (demo) the editing commands disabled and Demo Mode checked.
  void subSetMenuState(bool demo) override;
  // Stops the demo (the demo part's procedure when installed).
  void subStopDemo() override;
  // The demo's tune, played while the demo runs in this window.
  demo::DemoMusic& demoMusic() { return demoMusic_; }

  // The frame sets as placed at load.
  const std::array<FrameSet, FrameSetCount>& frameSets() const { return frameSets_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class Surface;  // the black client area that paints the frame sets

  // ---- controls: the window's own; other parts go through PictureView ----
  PictureBox* picImageWindow = nullptr;
  std::array<PictureBox*, GroupCount> picOptionButton{};
  PictureBox* picPaintButton = nullptr;
  QLabel* fldMsgLine = nullptr;
  std::array<PictureBox*, GroupCount> picCurrPics{};  // hidden
  PictureBox* picLogo = nullptr;                      // hidden
  QTimer* tmrDemoTimer = nullptr;

  QMenu* FILEMENU = nullptr;
  QAction* FILENEW = nullptr;
  QAction* FILEOPEN = nullptr;
  QAction* FILESAVE = nullptr;
  QAction* FILESEP1 = nullptr;
  QAction* FILEPRINT = nullptr;
  QAction* FILEPRINTSETUP = nullptr;
  QAction* FILESEP2 = nullptr;
  QAction* FILEEXIT = nullptr;
  QMenu* EDITMENU = nullptr;
  QAction* EDITCOPY = nullptr;
  QMenu* PARTSMENU = nullptr;
  std::array<QAction*, GroupCount> PartsOption{};
  QMenu* OPTIONS = nullptr;
  QAction* OPTIONSLIBRARYMANAGER = nullptr;
  QAction* OPTIONSDEMOMODE = nullptr;
  QMenu* HELP = nullptr;
  QAction* HELPABOUT = nullptr;
  // Beyond the original menus, each after the original entries of its menu.
  QAction* FILEPRINTCOLOURINGPAGE = nullptr;
  QAction* EDITUNDO = nullptr;
  QAction* EDITREDO = nullptr;
  QAction* OPTIONSCHILDLOCK = nullptr;
  QAction* HELPCHILDLOCK = nullptr;
  QAction* OPTIONSMUSIC = nullptr;
  QAction* OPTIONSSOUNDS = nullptr;
  QAction* FILEGALLERY = nullptr;
  QAction* EDITSHOWHOW = nullptr;
  void updateShowHowState();
  QAction* OPTIONSCRAYONBOX = nullptr;
  QAction* FILESAVEFORME = nullptr;
  QAction* PARTSSURPRISE = nullptr;
  std::unique_ptr<compose::WindowLock> childLock_;

  void buildExtraMenus();
  void buildMusicEntry();
  void buildFamilyEntries();
  void buildChildEntries();
  QWidget* makeLockButtons();
  void afterCommand();

  void buildControls();
  void buildMenus();
  void chooseGroup(int group);
  void loadArtwork();
  void connectEvents();

  Surface* surface_ = nullptr;
  GroupTables groupTables_;
  std::array<FrameSet, FrameSetCount> frameSets_{};
  demo::DemoMusic demoMusic_;
  bool unloaded_ = false;
  QString pictureName_;  // what the caption names
};
