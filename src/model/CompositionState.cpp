// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CompositionState.h"

CompositionState& CompositionState::instance() {
  // Built on the first call, then shared by every caller.
  static CompositionState state;
  return state;
}
