// SPDX-License-Identifier: GPL-3.0-or-later
// The engine handle: its open tables, the last error and the durability switch.
#pragma once

#include <string>
#include <vector>

namespace xb {

struct Table;

struct Engine {
  std::vector<Table*> tables;
  int errorCode = 0;
  std::string errorText;
  bool sync = true;
  bool failBesideWrites = false;

  int fail(int code, std::string text) {
    errorCode = code;
    errorText = std::move(text);
    return -1;
  }
};

}  // namespace xb
