// SPDX-License-Identifier: GPL-3.0-or-later
// BSXModule's values, shared by the files of the module only.
#pragma once

#include "app/BSXModule.h"

#include <functional>

namespace BSXModule::detail {

struct State {
  QString startUpPicture;
  bool startUpChildLock = false;
  QString extractorProgram;
  std::function<xb::Engine*()> engineStartHook;
  std::function<void()> firstWindowHook;
  std::function<void()> musicStart;  // loads the synthesizer when the music is on
};

State& state();

}  // namespace BSXModule::detail
