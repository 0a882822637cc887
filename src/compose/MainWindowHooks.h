// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands whose work lives in the parts above the window or
// beside it (files, printing, painting, the selection window, the start of demo
// mode, Library Manager, About box, the music and sounds switches). The composition root fills them before
// the first window shows (app/FirstWindow.cpp); an empty one does nothing, and
// Library Manager without one leaves the window shown. The window calls them
// inside its own error handlers. New and stopping the demo are the window's
// and demo mode's own procedures, not hooks.
#pragma once

#include "core/Sound.h"

#include <functional>

class frmBSXMain;

struct MainWindowHooks {
  using Command = std::function<void(frmBSXMain&)>;

  Command FILEOPEN_Click;
  Command FILESAVE_Click;
  Command FILEPRINT_Click;
  Command FILEPRINTSETUP_Click;
  Command EDITCOPY_Click;
  Command OPTIONSLIBRARYMANAGER_Click;  // after the window has hidden itself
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
  // Beyond the specified commands: undo, redo and the colouring page.
  Command EDITUNDO_Click;
  Command EDITREDO_Click;
  Command FILEPRINTCOLOURINGPAGE_Click;
  // The gallery of the pictures folder.
  Command FILEGALLERY_Click;
  // Edit > Show How I Made It, and whether there is anything to show.
  Command EDITSHOWHOW_Click;
  std::function<bool()> canShowHowIMadeIt;
  // Options > Music: whether the user has the music on (none: on), and the
  // switch, which keeps the choice for the next start.
  std::function<bool()> musicOn;
  std::function<void(bool on)> setMusicOn;
  // File > Save For Me.
  Command FILESAVEFORME_Click;
  // Options > Crayon Box, kept the same way (none: off).
  std::function<bool()> crayonBoxOn;
  std::function<void(bool on)> setCrayonBoxOn;
  // Options > Sounds, the same way, and the sound of what the child did,
  // played only while the sounds are on.
  std::function<bool()> soundsOn;
  std::function<void(bool on)> setSoundsOn;
  std::function<void(Sound)> playSound;
  // After each command from the window's controls and menus: the picture
  // may have changed.
  Command afterCommand;
  // The library's items were renumbered: item numbers kept from before
  // name other parts now.
  Command libraryChanged;

  static MainWindowHooks& instance();
};

inline MainWindowHooks& mainWindowHooks() { return MainWindowHooks::instance(); }

// A part chosen, a paint click, a surprise face: heard unless the sounds are off.
inline void playSound(Sound sound) {
  if (const auto& hook = mainWindowHooks().playSound) hook(sound);
}
