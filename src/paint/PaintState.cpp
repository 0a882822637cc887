#include "paint/PaintState.h"

PaintState& PaintState::instance() {
  static PaintState state;
  return state;
}
