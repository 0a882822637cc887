// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/EngineCheck.h"

#include "core/ErrorReport.h"
#include "raster/Cp1252.h"

#include <optional>

namespace library {

namespace {

// Turns the engine's negative return codes and null handles into raised errors, so callers need no
// tests of their own. A negative code passes from check() through raiseEngineError() to
// takeEngineFailure(), which collects and clears the engine's stored error and looks up its
// meaning here. A code without an entry gives nullopt, so the engine's text stands without a
// meaning.
std::optional<err::Detail> meaningOf(int code) {
  switch (code) {
    case xb::e4open:
      return err::Detail::EngineOpen;
    case xb::e4read:
      return err::Detail::EngineRead;
    case xb::e4write:
      return err::Detail::EngineWrite;
    case xb::e4data:
      return err::Detail::EngineData;
    case xb::e4index:
      return err::Detail::EngineIndex;
    case xb::e4expr:
      return err::Detail::EngineExpression;
    case xb::e4field:
      return err::Detail::EngineField;
    case xb::e4tag:
      return err::Detail::EngineTag;
    case xb::e4record:
      return err::Detail::EngineRecord;
    case xb::e4param:
      return err::Detail::EngineParameter;
    case xb::e4create:
      return err::Detail::EngineCreate;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Code and text are both taken before the reset clears them. A stored code of 0 would read as
// success, so fallback replaces it. With no text the code's meaning is not looked up and the
// general EngineFailed text is used.
std::pair<int, ErrorText> takeEngineFailure(xb::Engine* engine, int fallback) {
  int code = xb::code4errorCode(engine);
  const QString text = raster::cp1252::toUnicode(xb::code4errorText(engine));
  xb::code4errorReset(engine);
  if (code == 0) code = fallback;
  if (text.isEmpty()) return {code, ErrorText(err::Detail::EngineFailed)};
  return {code, ErrorText::ofEngine(meaningOf(code), text)};
}

void raiseEngineError(xb::Engine* engine) {
  if (!engine) raiseError(xb::e4param, ErrorText(err::Detail::EngineNotRunning));
  const auto [code, text] = takeEngineFailure(engine);
  raiseError(code, text);
}

// Zero and positive codes are handed back, so a caller can still tell r4success from a search that
// found nothing.
int check(xb::Table* table, int rc) {
  if (rc < 0) raiseEngineError(table ? xb::d4engine(table) : nullptr);
  return rc;
}

int check(xb::Engine* engine, int rc) {
  if (rc < 0) raiseEngineError(engine);
  return rc;
}

xb::Table* requireTable(xb::Table* table) {
  if (!table) raiseError(xb::e4param, ErrorText(err::Detail::TableNotOpen));
  return table;
}

xb::Field* field(xb::Table* table, const char* name) {
  xb::Field* f = xb::d4field(requireTable(table), name);
  if (!f) {
    // The error raised below has its own text, so whatever the failed lookup left in the engine is
    // cleared and cannot surface in a later call.
    if (xb::Engine* engine = xb::d4engine(table)) xb::code4errorReset(engine);
    raiseError(xb::e4field, ErrorText(err::Detail::NoSuchField).arg(QString::fromLatin1(name)));
  }
  return f;
}

xb::Tag* tag(xb::Table* table, const char* name) {
  xb::Tag* t = xb::d4tag(requireTable(table), name);
  if (!t) {
    if (xb::Engine* engine = xb::d4engine(table)) xb::code4errorReset(engine);
    raiseError(xb::e4tag, ErrorText(err::Detail::NoSuchTag).arg(QString::fromLatin1(name)));
  }
  return t;
}

void selectTag(xb::Table* table, const char* name) { xb::d4tagSelect(table, tag(table, name)); }

QString str(xb::Field* field) { return raster::cp1252::toUnicode(xb::f4str(field)); }

QString trimmedStr(xb::Field* field) { return str(field).trimmed(); }

void assign(xb::Field* field, const QString& text) { xb::f4assign(field, raster::cp1252::fromUnicode(text)); }

}  // namespace library
