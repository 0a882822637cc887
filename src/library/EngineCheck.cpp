// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/EngineCheck.h"

#include "core/ErrorReport.h"
#include "raster/Cp1252.h"

namespace library {

void raiseEngineError(xb::Engine* engine) {
  if (!engine) raiseError(xb::e4param, QStringLiteral("The database engine is not running."));
  int code = xb::code4errorCode(engine);
  QString text = raster::cp1252::toUnicode(xb::code4errorText(engine));
  xb::code4errorReset(engine);
  if (code == 0) code = xb::r4error;
  if (text.isEmpty()) text = QStringLiteral("Database engine error");
  raiseError(code, text);
}

int check(xb::Table* table, int rc) {
  if (rc < 0) raiseEngineError(table ? xb::d4engine(table) : nullptr);
  return rc;
}

int check(xb::Engine* engine, int rc) {
  if (rc < 0) raiseEngineError(engine);
  return rc;
}

xb::Table* requireTable(xb::Table* table) {
  if (!table) raiseError(xb::e4param, QStringLiteral("The table is not open."));
  return table;
}

xb::Field* field(xb::Table* table, const char* name) {
  xb::Field* f = xb::d4field(requireTable(table), name);
  if (!f) {
    if (xb::Engine* engine = xb::d4engine(table)) xb::code4errorReset(engine);
    raiseError(xb::e4field, QStringLiteral("The table has no field %1.").arg(QLatin1String(name)));
  }
  return f;
}

xb::Tag* tag(xb::Table* table, const char* name) {
  xb::Tag* t = xb::d4tag(requireTable(table), name);
  if (!t) {
    if (xb::Engine* engine = xb::d4engine(table)) xb::code4errorReset(engine);
    raiseError(xb::e4tag, QStringLiteral("The table has no tag %1.").arg(QLatin1String(name)));
  }
  return t;
}

void selectTag(xb::Table* table, const char* name) { xb::d4tagSelect(table, tag(table, name)); }

QString str(xb::Field* field) { return raster::cp1252::toUnicode(xb::f4str(field)); }

QString trimmedStr(xb::Field* field) { return str(field).trimmed(); }

void assign(xb::Field* field, const QString& text) { xb::f4assign(field, raster::cp1252::fromUnicode(text)); }

}  // namespace library
