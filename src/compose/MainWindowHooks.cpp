#include "compose/MainWindowHooks.h"

MainWindowHooks& MainWindowHooks::instance() {
  static MainWindowHooks hooks;
  return hooks;
}
