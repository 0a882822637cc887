// SPDX-License-Identifier: GPL-3.0-or-later
// The four library tables and the engine they are open in: opened once at
// start-up, closed at shutdown, and the error log written through them.
#pragma once

#include "library/xbase/xbase.h"

#include <QString>

#include <functional>

namespace BSXModule {

// Engine and table handles; nullptr before start-up and after subCloseDBMS().
xb::Engine* engine();
xb::Table* groupHdr();
xb::Table* groupDtl();
xb::Table* ctlFile();
xb::Table* errorLog();

// Start-up hands over the engine it started; the tables open in it.
void setEngine(xb::Engine* engine);
// Start-up's way out once the engine runs: flushed, closed and released
// without a report, every handle cleared.
void stopEngine();

// Opens the four tables in the library folder; 0, or the number of the first
// table that would not open (nothing is left open then).
short fncOpenDBMS();
// Closes the tables and the engine, each step reporting its own failure.
void subCloseDBMS();
// Appends one record to the error log.
void subLogError(int code, const QString& text, const QString& procedure);

// Test hook: the engine calls that close tables and stop the engine (in
// fncOpenDBMS's clean-up, start-up's failure path and subCloseDBMS), so that
// single steps can fail. Empty members call the engine.
struct CloseCalls {
  std::function<int(xb::Table*)> d4close;
  std::function<int(xb::Engine*)> code4flush;
  std::function<int(xb::Engine*)> code4close;
  std::function<int(xb::Engine*)> d4initUndo;
};
void setCloseCalls(CloseCalls calls);

}  // namespace BSXModule
