// The program's first window: the main window, with the commands of the other
// parts plugged into it first.
#include "app/BSXModule.h"

#include "compose/frmBSXMain.h"
#include "files/FileCommands.h"
#include "paint/PaintCommands.h"

namespace BSXModule {

void subShowFirstWindow() {
  installPaintCommands();
  installFileCommands();
  frmBSXMain::showMainWindow();
}

}  // namespace BSXModule
