#include "model/CompositionState.h"

CompositionState& CompositionState::instance() {
  static CompositionState state;
  return state;
}
