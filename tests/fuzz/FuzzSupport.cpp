// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fuzz {

namespace fs = std::filesystem;

void finding(const std::string& what) {
  std::fprintf(stderr, "FINDING: %s\n", what.c_str());
  std::abort();
}

namespace {

// One folder per process, below which each input gets its own.
const fs::path& processFolder() {
  // Made on first use and then kept for the life of the process. The exit handler removes it on a
  // normal exit; abort skips exit handlers, so after a finding the folder stays.
  static const fs::path folder = [] {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    // mkdtemp replaces the X characters in place, so it needs a writable string, which then holds
    // the real name.
    std::string templ = (base / "bsxfuzz.XXXXXX").string();
    if (!::mkdtemp(templ.data())) finding("cannot make a scratch folder");
    std::atexit([] { fs::remove_all(processFolder()); });
    return fs::path(templ);
  }();
  return folder;
}

}  // namespace

Scratch::Scratch() {
  static unsigned long counter = 0;
  path_ = processFolder() / std::to_string(++counter);
  fs::create_directories(path_);
}

Scratch::~Scratch() {
  // With an error code, remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void writeFile(const fs::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) finding("cannot write " + path.string());
}

// A file that cannot be opened gives an empty string, not a finding.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fuzz
