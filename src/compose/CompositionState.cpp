/*
 * Gives the program one shared object for each of three state classes, built on the first call to
 * instance().
 */
#include "compose/CompositionState.h"

#include "compose/PaintState.h"

CompositionState& CompositionState::instance() {
  static CompositionState state;
  return state;
}

PaintState& PaintState::instance() {
  static PaintState state;
  return state;
}

#include "compose/MainWindowHooks.h"

MainWindowHooks& MainWindowHooks::instance() {
  static MainWindowHooks hooks;
  return hooks;
}
