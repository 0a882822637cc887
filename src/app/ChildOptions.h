// SPDX-License-Identifier: GPL-3.0-or-later
// What lets a young child on their own do without a grown-up: the crayon box
// in place of the colour dialog, with its switch kept in the user's settings.
#pragma once

#include "core/UserSettings.h"

class frmBSXMain;

namespace BSXModule {

// Plugs Options > Crayon Box into the main window: its check mark shows the
// setting (unset: on only when the program starts under the child lock), and
// switching it keeps the choice.
void installCrayonBoxSwitch(const UserSettings& settings, bool childLockStart);

// The paint button's choice of colour: the crayon box when it is switched
// on, the colour dialog otherwise.
void choosePaintColour(frmBSXMain& form);

}  // namespace BSXModule
