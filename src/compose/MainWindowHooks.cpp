// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/MainWindowHooks.h"

// Built on the first call; every caller shares this table.
MainWindowHooks& MainWindowHooks::instance() {
  static MainWindowHooks hooks;
  return hooks;
}
