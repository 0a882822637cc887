// BSXModule's values, shared by the files of the module only.
#pragma once

#include "app/BSXModule.h"

#include <functional>

namespace BSXModule::detail {

struct State {
  Folders folders;
  QString libraryName;
  xb::Engine* engine = nullptr;
  xb::Table* groupHdr = nullptr;
  xb::Table* groupDtl = nullptr;
  xb::Table* ctlFile = nullptr;
  xb::Table* errorLog = nullptr;
  std::function<xb::Engine*()> engineStartHook;
  std::function<void()> firstWindowHook;
  CloseCalls closeCalls;
};

int closeTable(xb::Table* table);
int flushEngine(xb::Engine* engine);
int closeEngine(xb::Engine* engine);
int releaseEngine(xb::Engine* engine);

State& state();

}  // namespace BSXModule::detail
