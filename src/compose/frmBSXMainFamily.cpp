// The main window's entries for a child on their own: the gallery, each after
// the specified entries of its menu, with keys no other entry of it uses.
#include "compose/frmBSXMain.h"

#include "compose/MainWindowHooks.h"
#include "core/ErrorReport.h"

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
  FILEGALLERY = addEntry(FILEMENU, "FILEGALLERY", QStringLiteral("&Gallery..."), QKeySequence(Qt::CTRL | Qt::Key_G));
  connect(FILEGALLERY, &QAction::triggered, this, &frmBSXMain::FILEGALLERY_Click);
}

void frmBSXMain::FILEGALLERY_Click() {
  guard("frmBSXMain.FILEGALLERY_Click()", [&] {
    if (const auto& hook = mainWindowHooks().FILEGALLERY_Click) hook(*this);
  });
}
