// SPDX-License-Identifier: GPL-3.0-or-later
// The first-run extractor on any payload, with links planted in and beside
// its target folder: it writes nothing outside that folder, leaves no
// temporary file behind, and what it accepts lands whole.
//
// Input: one byte of set-up (bit 0 -d, bit 1 -o, bits 2-4 the planted
// links), then the payload (a tar, plain or compressed).
#include "FuzzSupport.h"

#include "Extract.h"

#include <sys/stat.h>

#include <map>

namespace fs = std::filesystem;

namespace {

// Every entry below root: its type, link target or contents.
std::map<std::string, std::string> snapshot(const fs::path& root, const fs::path& skip = {}) {
  std::map<std::string, std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& p = it->path();
    if (!skip.empty() && p == skip) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string rel = fs::relative(p, root).string();
    if (it->is_symlink())
      out[rel] = "link " + fs::read_symlink(p).string();
    else if (it->is_directory())
      out[rel] = "folder";
    else
      out[rel] = "file " + fuzz::readFile(p);
  }
  return out;
}

void plant(const fs::path& lib, const fs::path& outside, unsigned which) {
  if (which & 1) fs::create_directory_symlink(outside, lib / "PICS");
  if (which & 2) fs::create_symlink(outside / "victim.txt", lib / "GROUPHDR.DBF");
  if (which & 4) fs::create_directory_symlink("../../outside", lib / "IMAGES");
}

void checkTarget(const fs::path& lib) {
  for (auto it = fs::recursive_directory_iterator(lib); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    fuzz::expect(name.rfind(".bsxtmp.", 0) != 0, "no temporary file is left behind");
    if (it->is_symlink()) it.disable_recursion_pending();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const unsigned setup = in.byte();
  const bsxarc::Bytes payload(in.rest(), in.rest() + in.restSize());

  fuzz::Scratch scratch;
  const fs::path outside = scratch.path() / "outside";
  const fs::path lib = scratch.path() / "app" / "bsxlib";
  fs::create_directories(outside);
  fs::create_directories(lib);
  const uint8_t victim[] = "not to be touched";
  fuzz::writeFile(outside / "victim.txt", victim, sizeof victim);
  fuzz::writeFile(scratch.path() / "app" / "BSX.INI", victim, sizeof victim);
  plant(lib, outside, (setup >> 2) & 7);
  const auto around = snapshot(scratch.path(), lib);

  bsxarc::ExtractOptions options;
  options.createFolders = setup & 1;
  options.overwrite = setup & 2;
  std::string error;
  const bool ok = bsxarc::extractPayload(payload, lib.string(), options, &error);

  fuzz::expect(snapshot(scratch.path(), lib) == around, "nothing outside the target folder changes");
  checkTarget(lib);
  if (!ok) {
    fuzz::expect(!error.empty(), "a refusal says why");
    // Refused whole: checks run before the first write, and only damage met
    // while unpacking can stop it half-way.
    return 0;
  }
  std::vector<bsxarc::EntryInfo> entries;
  fuzz::expect(bsxarc::scanEntries(payload, &entries, &error), "an unpacked archive scans");
  for (const auto& e : entries) {
    const std::string name = bsxarc::destinationOf(e, !options.createFolders);
    if (name.empty()) continue;
    const fs::path dest = lib / name;
    struct stat st {};
    fuzz::expect(::lstat(dest.c_str(), &st) == 0, "every entry is in place");
    if (e.kind == bsxarc::EntryKind::File)
      fuzz::expect(S_ISREG(st.st_mode) && st.st_size == e.size, "every file is a plain file of its size");
    else
      fuzz::expect(S_ISDIR(st.st_mode), "every folder is a folder");
  }
  return 0;
}
