// SPDX-License-Identifier: GPL-3.0-or-later
// bsxlib-extractor: unpacks the image library archive (bsxlib/bsxlib.exe of an
// application folder, a data file) into the folder that holds the archive, or
// into FOLDER. The program's start-up runs it once as
// "bsxlib-extractor -d -o bsxlib/bsxlib.exe" and waits for the marker file it
// writes last. The program is installed apart from the archive, so stripping
// it is harmless and a home that may not run programs can still be unpacked.
//   -d  recreate the archive's folders (IMAGES/, PICS/); without it every file
//       lands directly in the target folder
//   -o  replace existing files; without it an existing file refuses the whole
//       archive and nothing is written
// Exit status: 0 unpacked, 1 refused or failed, 2 wrong usage.
// BSX_EXTRACT_LOG=<file> appends each file's name as it is put in place.
#include "Extract.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* Usage = "usage: bsxlib-extractor [-d] [-o] ARCHIVE [FOLDER]\n";

void fail(const std::string& message) { std::fprintf(stderr, "bsxlib-extractor: %s\n", message.c_str()); }

// Switches anywhere, then one or two names; false for anything else.
bool parse(int argc, char** argv, bsxarc::ExtractOptions* options, std::vector<std::string>* names) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-') {
      names->push_back(arg);
      continue;
    }
    if (arg[1] == '\0') return false;
    for (const char* c = arg + 1; *c; ++c) {
      if (*c == 'd')
        options->createFolders = true;
      else if (*c == 'o')
        options->overwrite = true;
      else
        return false;
    }
  }
  return !names->empty() && names->size() <= 2;
}

}  // namespace

int main(int argc, char** argv) {
  bsxarc::ExtractOptions options;
  std::vector<std::string> names;
  if (!parse(argc, argv, &options, &names) || names[0].empty()) {
    std::fputs(Usage, stderr);
    return 2;
  }
  if (const char* log = std::getenv("BSX_EXTRACT_LOG")) options.orderLog = log;

  const std::string& archive = names[0];
  std::string folder = names.size() == 2 ? names[1] : std::filesystem::path(archive).parent_path().string();
  if (folder.empty()) folder = ".";
  bsxarc::Bytes payload;
  std::string error;
  if (!bsxarc::readPayload(archive, &payload, &error) || !bsxarc::extractPayload(payload, folder, options, &error)) {
    fail(error);
    return 1;
  }
  return 0;
}
