// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's entries for a child on their own: the gallery and the
// replay of how the picture was made, each after
// the original entries of its menu, with keys no other entry of it uses.
#include "compose/frmBSXMain.h"

#include "compose/MainWindowHooks.h"
#include "core/ErrorReport.h"
#include "model/CompositionState.h"

#include <QMenu>

namespace {
QAction* addEntry(QMenu* menu, const char* objectName, const QString& text, const QKeySequence& shortcut) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QString::fromLatin1(objectName));
  action->setShortcut(shortcut);
  return action;
}
}  // namespace

void frmBSXMain::buildFamilyEntries() {
  FILEGALLERY = addEntry(FILEMENU, "FILEGALLERY", tr("&Gallery..."), QKeySequence(Qt::CTRL | Qt::Key_G));
  connect(FILEGALLERY, &QAction::triggered, this, &frmBSXMain::FILEGALLERY_Click);
  EDITSHOWHOW = addEntry(EDITMENU, "EDITSHOWHOW", tr("Show &How I Made It"), QKeySequence(Qt::CTRL | Qt::Key_H));
  connect(EDITSHOWHOW, &QAction::triggered, this, &frmBSXMain::EDITSHOWHOW_Click);
  connect(EDITMENU, &QMenu::aboutToShow, this, &frmBSXMain::updateShowHowState);
  updateShowHowState();
}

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
