// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of the Library Manager, the item editor and the selection
// window as a test reaches them: found by their object names, as the windows
// build them. The windows keep them private; tests click and read the real
// controls through these.
#pragma once

#include "compose/frmSelections.h"
#include "libmgr/frmLibMgr.h"
#include "libmgr/frmSelectImage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include <array>

class PictureBox;
class frmSelectionsSlot;

struct LibMgrControls {
  explicit LibMgrControls(const frmLibMgr* form);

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
};

struct EditorControls {
  explicit EditorControls(const frmSelectImage* form);

  PictureBox* picTemplate = nullptr;
  PictureBox* picOption = nullptr;
  PictureBox* picSave = nullptr;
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
};

struct SelectionsControls {
  explicit SelectionsControls(const frmSelections* form);

  std::array<frmSelectionsSlot*, frmSelections::SlotCount> picSelection{};
  QScrollBar* vsbScrollBar = nullptr;
  QPushButton* btnSelect = nullptr;
  QPushButton* btnCancel = nullptr;
};

// Each control is looked up when called; a missing one aborts the test.
inline LibMgrControls controls(const frmLibMgr* form) { return LibMgrControls(form); }
inline EditorControls controls(const frmSelectImage* form) { return EditorControls(form); }
inline SelectionsControls controls(const frmSelections* form) { return SelectionsControls(form); }
