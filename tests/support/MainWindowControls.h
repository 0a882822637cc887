// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls as a test reaches them: found by their object
// names, as the window builds them. The window keeps them private; tests click
// and read the real controls through this.
#pragma once

#include "compose/frmBSXMain.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <array>

class PictureBox;

struct MainWindowControls {
  explicit MainWindowControls(frmBSXMain* form);

  PictureBox* picImageWindow = nullptr;
  std::array<PictureBox*, frmBSXMain::GroupCount> picOptionButton{};
  PictureBox* picPaintButton = nullptr;
  QLabel* fldMsgLine = nullptr;
  std::array<PictureBox*, frmBSXMain::GroupCount> picCurrPics{};
  PictureBox* picLogo = nullptr;

  QMenu* FILEMENU = nullptr;
  QAction* FILENEW = nullptr;
  QAction* FILEOPEN = nullptr;
  QAction* FILESAVE = nullptr;
  QAction* FILEPRINT = nullptr;
  QAction* FILEPRINTSETUP = nullptr;
  QAction* FILEEXIT = nullptr;
  QMenu* EDITMENU = nullptr;
  QAction* EDITCOPY = nullptr;
  QMenu* PARTSMENU = nullptr;
  std::array<QAction*, frmBSXMain::GroupCount> PartsOption{};
  QAction* OPTIONSLIBRARYMANAGER = nullptr;
  QAction* OPTIONSDEMOMODE = nullptr;
  QAction* OPTIONSMUSIC = nullptr;
  QAction* OPTIONSSOUNDS = nullptr;
  QAction* HELPABOUT = nullptr;
};

// Each control is looked up when called; a missing one aborts the test.
inline MainWindowControls controls(frmBSXMain* form) { return MainWindowControls(form); }
