// SPDX-License-Identifier: GPL-3.0-or-later
// The item editor ("Library Manager - Add/Change Images"): a parent loads a
// black-on-white drawing, drags it to its place on the design-time template,
// names it and saves it as a library item. Modal over the Library Manager,
// whose lists it reads through libmgr::ItemEditorHost. A thin shell: the event
// procedures below are what the controls call, and tests call them too.
#pragma once

#include "libmgr/ItemEditorSeam.h"
#include "libmgr/ItemStore.h"
#include "raster/FrameSet.h"

#include <QDialog>
#include <QPointer>

#include <array>

class PictureBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmSelectImage : public QDialog {
  Q_OBJECT

 public:
  static constexpr int FrameStep = 2;
  static constexpr int FrameBorderGrowth = 3;
  static constexpr int FrameSetCount = 7;

  // Places of the controls, pixels of the client area.
  struct Layout {
    static constexpr QSize Outer{648, 488};
    static constexpr QSize Client{642, 463};  // inside a fixed single border and the caption
    static constexpr QRect Template{28, 18, 405, 388};
    static constexpr QRect LblImageName{477, 12, 97, 17};
    static constexpr QRect ImageName{484, 37, 112, 20};
    static constexpr QRect LblItemNbr{479, 68, 97, 15};
    static constexpr QRect ItemNbr{485, 93, 112, 20};
    static constexpr QRect LblGroupName{479, 124, 97, 17};
    static constexpr QRect GroupName{486, 149, 112, 20};
    static constexpr QRect LblImageFile{479, 180, 97, 17};
    static constexpr QRect ImageFile{486, 205, 111, 20};
    static constexpr QRect LblSample{500, 244, 77, 16};
    static constexpr QRect Scaled{506, 269, 71, 71};
    static constexpr QRect Squeeze{508, 355, 76, 14};
    static constexpr QRect Enhance{509, 378, 74, 14};
    static constexpr QRect Load{463, 418, 49, 33};
    static constexpr QRect Save{519, 418, 49, 33};
    static constexpr QRect Exit{575, 418, 49, 33};
    static constexpr QRect Message{30, 426, 401, 17};
  };

  // The message line's texts.
  static const QString LoadPrompt;
  static const QString DragPrompt;
  static const QString SavePrompt;

  frmSelectImage(libmgr::ItemEditorHost& host, QWidget* parent = nullptr);
  ~frmSelectImage() override;

  // Loads the editor over parent and shows it modally; returns when it has
  // closed. The Library Manager's opener.
  static void showModal(libmgr::ItemEditorHost& host, QWidget* parent);
  // Creates and loads the editor, not yet shown; it deletes itself when it
  // closes. Null when it closed while loading (an item to change is missing).
  static QPointer<frmSelectImage> load(libmgr::ItemEditorHost& host, QWidget* parent);

  // ---- event procedures ------------------------------------------------------
  void Form_Load();
  void Form_Unload();
  void btnLoad_Click();
  void picOption_Change();
  void picTemplate_MouseDown(QPoint position);
  void picTemplate_MouseMove(QPoint position);
  void picTemplate_MouseUp(QPoint position);
  void chkSqueeze_Click();
  void chkEnhance_Click();
  void btnSave_Click();
  void btnExit_Click();

  // ---- procedures ------------------------------------------------------------------
  void subInitSelectImageForm();
  void subSetSelectFrames();
  void subLoadDesignTimeTemplate();
  void subScaleImage();
  void subAddInit();
  void subChangeInit();
  void subAddImage();
  void subChangeImage();

  // ---- state -------------------------------------------------------------------------
  bool imageLoaded() const { return imageLoaded_; }
  bool dragging() const { return dragging_; }
  QPoint imagePosition() const { return imagePosition_; }
  QPoint drawnPosition() const { return drawnPosition_; }
  bool unloaded() const { return unloaded_; }
  const std::array<FrameSet, FrameSetCount>& frameSets() const { return frameSets_; }

 public slots:
  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  class TemplateBox;

  // ---- controls: the window's own; tests find them by their object names ----
  PictureBox* picTemplate = nullptr;
  TemplateBox* templateBox_ = nullptr;  // picTemplate, with its gap rings and releases
  PictureBox* picOption = nullptr;      // hidden: the item image at full size
  PictureBox* picSave = nullptr;        // hidden: the clean template under the drawn image
  PictureBox* picScaled = nullptr;
  QLabel* lblImageName = nullptr;
  QLineEdit* fldImageName = nullptr;
  QLabel* lblItemNbr = nullptr;
  QLabel* fldItemNbr = nullptr;
  QLabel* lblGroupName = nullptr;
  QLabel* fldGroupName = nullptr;
  QLabel* lblImageFile = nullptr;
  QLabel* fldImageFile = nullptr;
  QLabel* Label1 = nullptr;
  QCheckBox* chkSqueeze = nullptr;
  QCheckBox* chkEnhance = nullptr;
  QPushButton* btnLoad = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnExit = nullptr;
  QLabel* fldMessage = nullptr;

  void buildControls();
  void connectEvents();
  // Draws the image at position, changing only what it leaves and enters.
  void moveImageTo(QPoint position);
  // The loaded image as the library will store it.
  libmgr::ItemDraft draft() const;
  void clearForNextItem(int nextItem);
  void closeWindow();

  libmgr::ItemEditorHost& host_;
  std::array<FrameSet, FrameSetCount> frameSets_{};
  libmgr::ImageSource source_;
  QPoint imagePosition_;
  QPoint drawnPosition_;
  QPoint dragOrigin_;
  bool imageLoaded_ = false;
  bool dragging_ = false;
  bool unloaded_ = false;
};
