#include "KillHarness.h"

namespace killtest {

std::unique_ptr<Scenario> makeXbaseScenario();

std::vector<std::unique_ptr<Scenario>> scenarios() {
  std::vector<std::unique_ptr<Scenario>> all;
  all.push_back(makeXbaseScenario());
  return all;
}

}  // namespace killtest
