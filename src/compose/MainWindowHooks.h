// The main window's commands whose work lives in other parts of the program
// (files, printing, painting, demo mode, Library Manager, About box). Each
// part installs its procedure here at start; a command without one does
// nothing. The window calls them inside its own error handlers.
#pragma once

#include <functional>

class frmBSXMain;

struct MainWindowHooks {
  using Command = std::function<void(frmBSXMain&)>;

  Command FILENEW_Click;
  Command FILEOPEN_Click;
  Command FILESAVE_Click;
  Command FILEPRINT_Click;
  Command FILEPRINTSETUP_Click;
  Command EDITCOPY_Click;
  Command OPTIONSLIBRARYMANAGER_Click;  // after the window has hidden itself
  Command OPTIONSDEMOMODE_Click;
  Command HELPABOUT_Click;
  Command picPaintButton_Click;
  // The paint button and the paint click; the window has already stopped the
  // demo instead when it runs. The click is at a picture-window pixel.
  std::function<void(frmBSXMain&, int x, int y)> picImageWindow_MouseDown;
  // Opens the selection window modally for the current group.
  Command showSelections;
  Command subStartDemo;
  // Each tick of the demo timer.
  Command tmrDemoTimer_Timer;
  Command subStopDemo;

  static MainWindowHooks& instance();
};

inline MainWindowHooks& mainWindowHooks() { return MainWindowHooks::instance(); }
