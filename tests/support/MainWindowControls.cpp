// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowControls.h"

#include "FindControl.h"

#include "compose/PictureBox.h"

namespace {

// Gathers the main window's widgets, menus and actions into one struct by object name. The
// constructor does each lookup through find, a thin wrapper over findControl that fixes the form's
// type. The lookups happen once, so the pointers are a snapshot: build the struct after the window
// has made its controls, and do not use it after the window is deleted.
template <class T>
T* find(const frmBSXMain* form, const QString& name) {
  return findControl<T>(form, name);
}

}  // namespace

MainWindowControls::MainWindowControls(frmBSXMain* form) {
  picImageWindow = find<PictureBox>(form, QStringLiteral("picImageWindow"));
  // One pass per group fills three arrays at the same index: i = 0 looks up picOptionButton0,
  // picCurrPics0 and PartsOption0, so equal positions belong to the same group.
  for (int i = 0; i < frmBSXMain::GroupCount; ++i) {
    const auto at = static_cast<size_t>(i);
    picOptionButton[at] = find<PictureBox>(form, QStringLiteral("picOptionButton%1").arg(i));
    picCurrPics[at] = find<PictureBox>(form, QStringLiteral("picCurrPics%1").arg(i));
    PartsOption[at] = find<QAction>(form, QStringLiteral("PartsOption%1").arg(i));
  }
  picPaintButton = find<PictureBox>(form, QStringLiteral("picPaintButton"));
  fldMsgLine = find<QLabel>(form, QStringLiteral("fldMsgLine"));
  picLogo = find<PictureBox>(form, QStringLiteral("picLogo"));
  FILEMENU = find<QMenu>(form, QStringLiteral("FILEMENU"));
  FILENEW = find<QAction>(form, QStringLiteral("FILENEW"));
  FILEOPEN = find<QAction>(form, QStringLiteral("FILEOPEN"));
  FILESAVE = find<QAction>(form, QStringLiteral("FILESAVE"));
  FILEPRINT = find<QAction>(form, QStringLiteral("FILEPRINT"));
  FILEPRINTSETUP = find<QAction>(form, QStringLiteral("FILEPRINTSETUP"));
  FILEEXIT = find<QAction>(form, QStringLiteral("FILEEXIT"));
  EDITMENU = find<QMenu>(form, QStringLiteral("EDITMENU"));
  EDITCOPY = find<QAction>(form, QStringLiteral("EDITCOPY"));
  PARTSMENU = find<QMenu>(form, QStringLiteral("PARTSMENU"));
  OPTIONSLIBRARYMANAGER = find<QAction>(form, QStringLiteral("OPTIONSLIBRARYMANAGER"));
  OPTIONSDEMOMODE = find<QAction>(form, QStringLiteral("OPTIONSDEMOMODE"));
  OPTIONSMUSIC = find<QAction>(form, QStringLiteral("OPTIONSMUSIC"));
  OPTIONSSOUNDS = find<QAction>(form, QStringLiteral("OPTIONSSOUNDS"));
  HELPABOUT = find<QAction>(form, QStringLiteral("HELPABOUT"));
}
