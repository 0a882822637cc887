// SPDX-License-Identifier: GPL-3.0-or-later
// A field handle: where one field sits in its table's record buffer.
#pragma once

#include <string>

namespace xb {

struct Table;

struct Field {
  Table* table = nullptr;
  std::string name;  // as stored in the table
  char type = 'C';
  int length = 1;
  int decimals = 0;
  int offset = 0;
};

}  // namespace xb
