// bsxlib.exe: unpacks the image library appended to this very program into the
// folder that holds the program. The program's start-up runs it once as
// "bsxlib/bsxlib.exe -d -o" and waits for the marker file it writes last.
//   -d  recreate the archive's folders (IMAGES/, PICS/); without it every file
//       lands directly beside the program
//   -o  replace existing files; without it an existing file refuses the whole
//       archive and nothing is written
// Exit status: 0 unpacked, 1 refused or failed, 2 wrong usage.
// BSX_EXTRACT_LOG=<file> appends each file's name as it is put in place.
#include "Extract.h"
#include "Handles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr const char* Usage = "usage: bsxlib.exe [-d] [-o]\n";

void fail(const std::string& message) { std::fprintf(stderr, "bsxlib.exe: %s\n", message.c_str()); }

// The program file itself and the folder it lies in. /proc/self/exe names the
// file actually running, whatever the working folder or the name it was started by.
bool locateSelf(const char* argv0, bsxarc::UniqueFd* file, std::string* folder) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::canonical(argv0, ec);
  if (ec) return false;
  *folder = self.parent_path().string();
  *file = bsxarc::UniqueFd(::open("/proc/self/exe", O_RDONLY | O_CLOEXEC));
  if (!file->valid()) *file = bsxarc::UniqueFd(::open(self.c_str(), O_RDONLY | O_CLOEXEC));
  return file->valid();
}

}  // namespace

int main(int argc, char** argv) {
  bsxarc::ExtractOptions options;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-' || arg[1] == '\0') {
      std::fputs(Usage, stderr);
      return 2;
    }
    for (const char* c = arg + 1; *c; ++c) {
      if (*c == 'd') {
        options.createFolders = true;
      } else if (*c == 'o') {
        options.overwrite = true;
      } else {
        std::fputs(Usage, stderr);
        return 2;
      }
    }
  }
  if (const char* log = std::getenv("BSX_EXTRACT_LOG")) options.orderLog = log;

  bsxarc::UniqueFd self;
  std::string folder;
  if (!locateSelf(argc > 0 ? argv[0] : "", &self, &folder)) {
    fail("cannot find my own program file");
    return 1;
  }
  bsxarc::Bytes payload;
  std::string error;
  if (!bsxarc::readPayload(self.get(), &payload, &error) || !bsxarc::extractPayload(payload, folder, options, &error)) {
    fail(error);
    return 1;
  }
  return 0;
}
