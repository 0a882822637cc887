// SPDX-License-Identifier: GPL-3.0-or-later
// Turns engine failures into BsxError (code = the engine's error code, text =
// its error text), so procedures can call the engine in a straight line.
#pragma once

#include "library/xbase/xbase.h"

#include <QString>

#include <string>
#include <utility>

class ErrorText;

namespace library {

// The engine's last failure, its code (fallback when it gives none) and its
// text, and clears it.
std::pair<int, ErrorText> takeEngineFailure(xb::Engine* engine, int fallback = xb::r4error);
[[noreturn]] void raiseEngineError(xb::Engine* engine);

// Returns rc; throws when it is negative.
int check(xb::Table* table, int rc);
int check(xb::Engine* engine, int rc);

// Throws when table is nullptr (not open).
xb::Table* requireTable(xb::Table* table);
// Field and tag handles; throw when the table has none of that name.
xb::Field* field(xb::Table* table, const char* name);
xb::Tag* tag(xb::Table* table, const char* name);
// Selects the tag by name; throws when there is none.
void selectTag(xb::Table* table, const char* name);

// Character field as text (blank padded, not trimmed) and as a trimmed file name.
QString str(xb::Field* field);
QString trimmedStr(xb::Field* field);
// Text into a field, converted to Windows-1252.
void assign(xb::Field* field, const QString& text);

}  // namespace library
