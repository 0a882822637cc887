// SPDX-License-Identifier: GPL-3.0-or-later
// The picture apart from its paint: the current item of each part group, the
// current group and the demo-running flag. Module-level state of the main
// window side; it lives as long as the program.
#pragma once

#include "raster/PictureTypes.h"

class CompositionState {
 public:
  CurrentItems currentItems{};
  short currentGroup = 0;  // the group chosen last, 0-6
  short demoRunning = 0;   // -1 while demo mode runs
  short startupDemo = 0;   // -1 from the splash screen until the first stop of the demo

  bool isDemoRunning() const { return demoRunning != 0; }

  // Every group without an item, placements zero.
  void resetCurrentItems() { currentItems.fill(CurrentItem{}); }

  // The one instance of the program.
  static CompositionState& instance();
};

inline CompositionState& composition() { return CompositionState::instance(); }
