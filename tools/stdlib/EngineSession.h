// SPDX-License-Identifier: GPL-3.0-or-later
// The engine and the tables one job opens, closed in reverse order when the
// session ends, however it ends.
#pragma once

#include "core/ErrorReport.h"
#include "library/EngineCheck.h"
#include "library/LibrarySchema.h"
#include "library/xbase/xbase.h"

#include <QString>

#include <string>
#include <vector>

class EngineSession {
 public:
  EngineSession() : engine_(xb::d4init()) {
    if (!engine_) raiseError(xb::e4param, QStringLiteral("The database engine does not start."));
  }
  ~EngineSession() {
    for (auto it = tables_.rbegin(); it != tables_.rend(); ++it) xb::d4close(*it);
    xb::code4close(engine_);
    xb::d4initUndo(engine_);
  }
  EngineSession(const EngineSession&) = delete;
  EngineSession& operator=(const EngineSession&) = delete;

  xb::Engine* engine() const { return engine_; }

  // folder ends in '/'.
  xb::Table* create(const std::string& folder, const schema::TableDef& def) {
    return keep(schema::create(engine_, folder, def));
  }
  xb::Table* open(const std::string& path) { return keep(xb::d4open(engine_, path)); }

  // Closes a table early, reporting a failed final write.
  void close(xb::Table* table) {
    std::erase(tables_, table);
    library::check(engine_, xb::d4close(table));
  }

 private:
  xb::Table* keep(xb::Table* table) {
    if (!table) library::raiseEngineError(engine_);
    tables_.push_back(table);
    return table;
  }

  xb::Engine* engine_;
  std::vector<xb::Table*> tables_;
};
