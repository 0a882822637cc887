// SPDX-License-Identifier: GPL-3.0-or-later
// Kill tests: a child process works on files in a folder and is killed with
// SIGKILL at a random moment; afterwards the folder must hold the state before
// or after the step the child was in. Each round goes on from the state the
// last one left.
//
// A scenario is a class below and one line in scenarios() (Scenarios.cpp);
// its sources and libraries go into tests/kill/CMakeLists.txt.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace killtest {

struct Verdict {
  std::string error;     // empty: the state was whole
  std::string inFlight;  // the step the child was in when killed
  bool after = false;    // that step had reached the disk
};

// Shared between the child and the parent: the step the child began last
// and the last one it finished.
struct Progress {
  std::atomic<long> started{0};
  std::atomic<long> done{0};
};

class Scenario {
 public:
  virtual ~Scenario() = default;
  virtual const char* name() const = 0;
  // In the parent, once: the starting files in folder; an error text or "".
  virtual std::string prepare(const std::string& folder) = 0;
  // In the child: works step after step until killed, storing the number of
  // each step (1, 2, ...) in progress as it begins and as it finishes.
  [[noreturn]] virtual void run(const std::string& folder, std::uint64_t seed, Progress& progress) = 0;
  // In the parent after the kill, with the same seed: checks that folder holds
  // the state after step done or done + 1, counted from the state of the
  // last verify (or prepare), and takes it as the start of the next round.
  virtual Verdict verify(const std::string& folder, std::uint64_t seed, long done) = 0;
};

std::vector<std::unique_ptr<Scenario>> scenarios();
std::unique_ptr<Scenario> makeXbaseScenario();
std::unique_ptr<Scenario> makeLibMgrScenario();

}  // namespace killtest
