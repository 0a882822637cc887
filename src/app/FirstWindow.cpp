// The program's first window: the main window, with the commands of the other
// parts plugged into its hooks first.
#include "app/BSXModule.h"
#include "app/CommandHooks.h"

#include "compose/MainWindowHooks.h"
#include "compose/frmBSXMain.h"
#include "compose/frmSelections.h"
#include "files/FileCommands.h"
#include "libmgr/frmLibMgr.h"
#include "paint/PaintCommands.h"
#include "present/frmInfo.h"

void installPaintCommands() {
  MainWindowHooks& hooks = mainWindowHooks();
  hooks.picPaintButton_Click = &paint::picPaintButton_Click;
  hooks.picImageWindow_MouseDown = &paint::picImageWindow_MouseDown;
  hooks.showSelections = [](frmBSXMain& form) { frmSelections::showModal(form); };
}

void installFileCommands() {
  MainWindowHooks& hooks = mainWindowHooks();
  hooks.FILENEW_Click = &files::FILENEW_Click;
  hooks.FILEOPEN_Click = &files::FILEOPEN_Click;
  hooks.FILESAVE_Click = &files::FILESAVE_Click;
  hooks.FILEPRINT_Click = &files::FILEPRINT_Click;
  hooks.FILEPRINTSETUP_Click = &files::FILEPRINTSETUP_Click;
  hooks.EDITCOPY_Click = &files::EDITCOPY_Click;
}

void installLibraryManager() {
  mainWindowHooks().OPTIONSLIBRARYMANAGER_Click = [](frmBSXMain& form) { frmLibMgr::showLibraryManager(form); };
}

void installAboutCommand() {
  mainWindowHooks().HELPABOUT_Click = [](frmBSXMain& form) { frmInfo::showModal(&form); };
}

namespace BSXModule {

void subShowFirstWindow() {
  installPaintCommands();
  installFileCommands();
  installLibraryManager();
  installAboutCommand();
  frmBSXMain::showMainWindow();
}

}  // namespace BSXModule
