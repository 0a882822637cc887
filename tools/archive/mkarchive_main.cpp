// bsx-mkarchive [--xz] <library folder> <extractor> <out bsxlib.exe>
// Packs the library folder and appends it, with its trailer, to a copy of the
// extractor program. The same folder always gives the same bytes.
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
  if (argc - first != 3) {
    std::fputs("usage: bsx-mkarchive [--xz] <library folder> <extractor> <out bsxlib.exe>\n", stderr);
    return 2;
  }
  const std::string folder = argv[first], extractor = argv[first + 1], out = argv[first + 2];
  std::string error;
  if (bsxarc::hasTrailer(extractor)) {
    std::fprintf(stderr, "bsx-mkarchive: %s carries a library already; give the bare extractor\n", extractor.c_str());
    return 1;
  }
  bsxarc::Bytes payload;
  if (!bsxarc::packFolder(folder, compression, &payload, &error) ||
      !bsxarc::appendPayload(extractor, payload, out, &error)) {
    std::fprintf(stderr, "bsx-mkarchive: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
