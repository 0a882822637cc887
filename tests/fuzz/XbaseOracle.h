// SPDX-License-Identifier: GPL-3.0-or-later
// What the xBase fuzz targets hold the engine to: a table's records read
// through the engine, and the tag orders checked against them.
#pragma once

#include "FuzzSupport.h"

#include "xbase.h"

#include <string>
#include <vector>

namespace fuzz {

struct Record {
  bool deleted = false;
  std::vector<std::string> fields;  // raw, blank padded
  bool operator==(const Record&) const = default;
};

// The engine, started once, without fsync: the inputs are thrown away.
xb::Engine* engine();

// Every record in record order, or a finding when the engine cannot go to one it counts.
std::vector<Record> readAll(xb::Table* table);

// The key of the current record for a tag on one character field or on
// STR(field,n)+... of numeric fields, built from the field texts.
std::string keyOf(xb::Table* table, const xb::Tag* tag);

// Walking the tag visits every record once, keys in order; seeking each
// record's key finds an entry with that key.
void checkTag(xb::Table* table, xb::Tag* tag);

}  // namespace fuzz
