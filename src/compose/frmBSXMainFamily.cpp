// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands for a child on their own: the gallery and the
// replay of how the picture was made (their entries are built with the
// window's other menus).
#include "compose/frmBSXMain.h"

#include "compose/MainWindowHooks.h"
#include "core/ErrorReport.h"
#include "model/CompositionState.h"

#include <QMenu>

// The shortcut works with the menu closed: the command asks again itself.
void frmBSXMain::updateShowHowState() {
  if (!EDITSHOWHOW) return;
  const auto& can = mainWindowHooks().canShowHowIMadeIt;
  EDITSHOWHOW->setEnabled(!composition().isDemoRunning() && can && can());
}

void frmBSXMain::EDITSHOWHOW_Click() {
  guard("frmBSXMain.EDITSHOWHOW_Click()", [&] {
    if (const auto& hook = mainWindowHooks().EDITSHOWHOW_Click) hook(*this);
  });
}

void frmBSXMain::FILEGALLERY_Click() {
  guard("frmBSXMain.FILEGALLERY_Click()", [&] {
    if (const auto& hook = mainWindowHooks().FILEGALLERY_Click) hook(*this);
  });
}
