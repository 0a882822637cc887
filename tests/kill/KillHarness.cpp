// SPDX-License-Identifier: GPL-3.0-or-later
// The kill loop: test_kill [KILLS] (or BSX_KILLS; BSX_KILL_SEED repeats a run).
#include "KillHarness.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

namespace {

// The total for the whole run, not for one scenario: main splits it, so two scenarios get 250
// rounds apiece.
constexpr long DefaultKills = 500;
constexpr int LongestDelayUs = 4000;  // most kills land well inside the work

// The argument wins over the environment. atol gives 0 for text that is not a number, so such text
// falls back to the default just as 0 and negative counts do.
long killsWanted(int argc, char** argv) {
  const char* text = argc > 1 ? argv[1] : std::getenv("BSX_KILLS");
  const long n = text ? std::atol(text) : DefaultKills;
  return n > 0 ? n : DefaultKills;
}

// Repeating a seed repeats the drawn steps and delays, but the exact instruction a kill lands on
// still depends on scheduling.
std::uint64_t baseSeed() {
  const char* text = std::getenv("BSX_KILL_SEED");
  return text ? std::strtoull(text, nullptr, 10) : static_cast<std::uint64_t>(std::time(nullptr));
}

// before and after add up to the rounds run; inside overlaps both. A round with an error counts
// under before, unless its verdict says after.
struct Tally {
  long before = 0, after = 0, inside = 0;
  std::map<std::string, long> inFlight;
};

// One round: the child works until killed; the verdict on what it left.
killtest::Verdict killOnce(killtest::Scenario& s, const std::string& folder, std::uint64_t seed,
                           std::mt19937_64& random, killtest::Progress& progress) {
  // Reset before the fork, or verify could take the last round's count for steps this child has
  // finished.
  progress.started.store(0);
  progress.done.store(0);
  const pid_t child = ::fork();
  // run does not return, so the child never reaches the parent's code below.
  if (child == 0) s.run(folder, seed, progress);
  if (child < 0) return {"fork failed", "", false};
  std::this_thread::sleep_for(std::chrono::microseconds(random() % LongestDelayUs));
  ::kill(child, SIGKILL);
  // Waiting until the child is gone means it can no longer write to the folder or to done while
  // verify reads them.
  int status = 0;
  ::waitpid(child, &status, 0);
  // This is the raw wait status, not the exit code: on Linux _exit(11) shows as 2816.
  if (!WIFSIGNALED(status)) return {"the child ended by itself (status " + std::to_string(status) + ")", "", false};
  return s.verify(folder, seed, progress.done.load());
}

}  // namespace

// Returns 2 when the setup fails, 1 when a scenario fails, else 0. A failing scenario stops at its
// first error, and the next one still runs.
int main(int argc, char** argv) {
  const long kills = killsWanted(argc, argv);
  const std::uint64_t seed = baseSeed();
  std::mt19937_64 random(seed);
  // The mapping must be shared: ordinary memory is copied at the fork, and the parent would see
  // none of the child's counts.
  void* shared = ::mmap(nullptr, sizeof(killtest::Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return 2;
  auto* progress = new (shared) killtest::Progress();

  auto all = killtest::scenarios();
  int failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto& scenario : all) {
    std::string pattern = (std::filesystem::temp_directory_path() / "test_kill_XXXXXX").string();
    // mkdtemp writes the real name over the X characters, so pattern is the folder's path
    // afterwards.
    if (!::mkdtemp(pattern.data())) return 2;
    const std::string folder = pattern;
    std::string error = scenario->prepare(folder);
    Tally tally;
    // The remainder is dropped: 501 kills over two scenarios make 250 rounds for each.
    const long rounds = kills / static_cast<long>(all.size());
    for (long round = 0; round < rounds && error.empty(); ++round) {
      const killtest::Verdict v =
          killOnce(*scenario, folder, seed + static_cast<std::uint64_t>(round), random, *progress);
      error = v.error.empty() ? "" : "round " + std::to_string(round) + " (step " + v.inFlight + "): " + v.error;
      (v.after ? tally.after : tally.before) += 1;
      // started 7 with done 6 means the kill came within step 7; equal counts mean it fell between
      // steps.
      tally.inside += progress->started.load() > progress->done.load();
      tally.inFlight[v.inFlight] += 1;
    }
    std::printf(
        "%s: %ld kills (%ld inside a step), %ld left the state before the step in flight, %ld after it;"
        " in flight:",
        scenario->name(), tally.before + tally.after, tally.inside, tally.before, tally.after);
    for (const auto& [step, n] : tally.inFlight) std::printf(" %s %ld", step.c_str(), n);
    std::printf("\n");
    if (!error.empty()) {
      std::printf("FAILED %s: %s\n  files kept in %s; seed %llu\n", scenario->name(), error.c_str(), folder.c_str(),
                  static_cast<unsigned long long>(seed));
      ++failures;
    } else {
      std::filesystem::remove_all(folder);
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s in %.1f s (seed %llu)\n", failures ? "FAILED" : "passed", seconds,
              static_cast<unsigned long long>(seed));
  return failures ? 1 : 0;
}
