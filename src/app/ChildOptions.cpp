// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ChildOptions.h"

#include "compose/CrayonBox.h"
#include "compose/MainWindowHooks.h"
#include "compose/frmBSXMain.h"
#include "paint/PaintCommands.h"

namespace BSXModule {

// Stores two closures in the shared main-window hooks, one to read and one to write the crayon box
// setting; the paint button later asks the reading one which colour chooser to hand to
// picPaintButton_Click.
void installCrayonBoxSwitch(const UserSettings& settings, bool childLockStart) {
  MainWindowHooks& hooks = mainWindowHooks();
  hooks.crayonBoxOn = [settings, childLockStart] { return settings.crayonBox(childLockStart); };
  // Captures are const in a lambda that is not mutable, so the write goes through a temporary
  // copy.
  hooks.setCrayonBoxOn = [settings](bool on) { UserSettings(settings).setCrayonBox(on); };
}

void choosePaintColour(frmBSXMain& form) {
  const auto& crayonBoxOn = mainWindowHooks().crayonBoxOn;
  // An unset hook counts as switched off, since calling an empty std::function would throw.
  if (!crayonBoxOn || !crayonBoxOn()) {
    paint::picPaintButton_Click(form);
    return;
  }
  paint::picPaintButton_Click(form, [&form](QWidget* parent, const QColor& initial) {
    return compose::CrayonBox::choose(parent, initial, form.childLock().scale());
  });
}

}  // namespace BSXModule
