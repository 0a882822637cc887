// SPDX-License-Identifier: GPL-3.0-or-later
// Without libFuzzer: runs a target once on every file named or found in the
// folders named, so the seeds (and kept findings) are checked in every build.
#include "FuzzSupport.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

void runOne(const fs::path& file) {
  const std::string bytes = fuzz::readFile(file);
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  int inputs = 0;
  for (int i = 1; i < argc; ++i) {
    const fs::path arg(argv[i]);
    if (fs::is_directory(arg)) {
      for (const auto& entry : fs::recursive_directory_iterator(arg))
        if (entry.is_regular_file()) {
          runOne(entry.path());
          ++inputs;
        }
    } else {
      runOne(arg);
      ++inputs;
    }
  }
  std::printf("%d inputs replayed\n", inputs);
  return inputs > 0 ? 0 : 1;
}
