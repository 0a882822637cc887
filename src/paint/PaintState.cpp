// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint/PaintState.h"

PaintState& PaintState::instance() {
  // Built on first use, starting with white paint and no points.
  static PaintState state;
  return state;
}
