// SPDX-License-Identifier: GPL-3.0-or-later
// bsx-mkarchive [--xz] <library folder> <out bsxlib.exe>
// Packs the library folder into the archive file bsxlib-extractor unpacks.
// The same folder always gives the same bytes.
#include "Pack.h"
#include "Payload.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  bsxarc::Compression compression = bsxarc::Compression::Gzip;
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "--xz") == 0) {
    compression = bsxarc::Compression::Xz;
    first = 2;
  }
  if (argc - first != 2) {
    std::fputs("usage: bsx-mkarchive [--xz] <library folder> <out bsxlib.exe>\n", stderr);
    return 2;
  }
  const std::string folder = argv[first], out = argv[first + 1];
  std::string error;
  bsxarc::Bytes payload;
  if (!bsxarc::packFolder(folder, compression, &payload, &error) || !bsxarc::writeArchive(payload, out, &error)) {
    std::fprintf(stderr, "bsx-mkarchive: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
