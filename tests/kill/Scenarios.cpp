// SPDX-License-Identifier: GPL-3.0-or-later
#include "KillHarness.h"

namespace killtest {

// The scenarios run in this order, and their number divides the kills among them.
std::vector<std::unique_ptr<Scenario>> scenarios() {
  std::vector<std::unique_ptr<Scenario>> all;
  all.push_back(makeXbaseScenario());
  all.push_back(makeLibMgrScenario());
  return all;
}

}  // namespace killtest
