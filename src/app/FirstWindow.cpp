// SPDX-License-Identifier: GPL-3.0-or-later
// The program's first window: the splash screen, with the commands of the
// other parts plugged into the main window's hooks first; the splash screen
// loads the main window and then shows it with the demo running.
#include "app/BSXModule.h"
#include "app/ChildOptions.h"
#include "app/CommandHooks.h"

#include "app/StartupTiming.h"
#include "compose/MainWindowHooks.h"
#include "compose/frmBSXMain.h"
#include "compose/frmSelections.h"
#include "demo/DemoMode.h"
#include "files/FileCommands.h"
#include "files/HowIMadeIt.h"
#include "files/PictureHistory.h"
#include "files/QuickSave.h"
#include "libmgr/ItemEditorSeam.h"
#include "libmgr/frmLibMgr.h"
#include "libmgr/frmSelectImage.h"
#include "model/CompositionState.h"
#include "paint/PaintCommands.h"
#include "present/frmInfo.h"
#include "present/frmSplash.h"

void installPaintCommands() {
  MainWindowHooks& hooks = mainWindowHooks();
  hooks.picPaintButton_Click = &BSXModule::choosePaintColour;
  hooks.picImageWindow_MouseDown = [](frmBSXMain& form, int x, int y) {
    if (paint::picImageWindow_MouseDown(form, x, y)) playSound(Sound::PaintClick);
  };
  hooks.showSelections = [](frmBSXMain& form) { frmSelections::showModal(form); };
}

void installFileCommands() {
  MainWindowHooks& hooks = mainWindowHooks();
  hooks.FILEOPEN_Click = &files::FILEOPEN_Click;
  hooks.FILESAVE_Click = &files::FILESAVE_Click;
  hooks.FILEPRINT_Click = &files::FILEPRINT_Click;
  hooks.FILEPRINTSETUP_Click = &files::FILEPRINTSETUP_Click;
  hooks.EDITCOPY_Click = &files::EDITCOPY_Click;
  hooks.FILEPRINTCOLOURINGPAGE_Click = &files::FILEPRINTCOLOURINGPAGE_Click;
  hooks.FILEGALLERY_Click = &files::FILEGALLERY_Click;
  hooks.EDITSHOWHOW_Click = [](frmBSXMain& form) { files::EDITSHOWHOW_Click(form); };
  hooks.canShowHowIMadeIt = &files::canShowHowIMadeIt;
  hooks.FILESAVEFORME_Click = [](frmBSXMain& form) { files::saveForMe(form, BSXModule::folders().pictures); };
  hooks.EDITUNDO_Click = &files::EDITUNDO_Click;
  hooks.EDITREDO_Click = &files::EDITREDO_Click;
  hooks.afterCommand = [](frmBSXMain&) { files::recordPictureStep(); };
  hooks.libraryChanged = [](frmBSXMain&) { files::resetPictureHistory(); };
  // The program starts on an empty, untitled picture.
  files::pictureHistory().reset(raster::bsn::Picture{}, frmBSXMain::UntitledName);
}

void installLibraryManager() {
  mainWindowHooks().OPTIONSLIBRARYMANAGER_Click = [](frmBSXMain& form) { frmLibMgr::showLibraryManager(form); };
  libmgr::setItemEditorOpener(&frmSelectImage::showModal);
}

void installAboutCommand() {
  mainWindowHooks().HELPABOUT_Click = [](frmBSXMain& form) { frmInfo::showModal(&form); };
}

void installDemoMode() {
  MainWindowHooks& hooks = mainWindowHooks();
  hooks.subStartDemo = [](frmBSXMain& form) { demo::subStartDemo(form, form.demoMusic(), BSXModule::folders().data); };
  hooks.tmrDemoTimer_Timer = [](frmBSXMain& form) { demo::tmrDemoTimer_Timer(form); };
}

namespace BSXModule {

void subShowFirstWindow() {
  installPaintCommands();
  installFileCommands();
  installLibraryManager();
  installAboutCommand();
  installDemoMode();
  startupTiming().watchFirstPaint("frmSplash", "splash screen");
  startupTiming().watchFirstPaint("frmBSXMain", "main window after Start");
  frmSplash::MainWindow next;
  next.load = [] { frmBSXMain::loadMainWindow(); };
  next.showWithDemo = [] {
    startupTiming().markRequest();
    frmBSXMain* form = frmBSXMain::showMainWindow();
    if (startUpChildLock()) form->childLock().lock();
    if (startUpPicture().isEmpty()) {
      mainWindowHooks().subStartDemo(*form);
      return;
    }
    // A picture the user asked for is shown instead of the start-up demo,
    // which would draw over it (and clear it at its first stop).
    composition().startupDemo = 0;
    files::subOpenPicture(*form, startUpPicture());
  };
  frmSplash::showSplash(std::move(next), folders().data);
}

}  // namespace BSXModule
