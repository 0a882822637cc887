// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the index of a sound table: the table opens as the program
// opens it, the tags are there (from the index, or restored from the
// schema), and every tag agrees with the records.
#include "XbaseOracle.h"

#include <cstdlib>

namespace {

const std::vector<xb::TagInfo> Tags = {{"NAME", "NAME"}, {"KEY", "STR(GRP,3)+STR(NBR,3)"}};

std::string makeTable(const std::filesystem::path& folder) {
  const std::string path = (folder / "T.DBF").string();
  xb::Table* t =
      xb::d4create(fuzz::engine(), path, {{"NAME", 'C', 8, 0}, {"GRP", 'N', 3, 0}, {"NBR", 'N', 3, 0}}, Tags);
  fuzz::expect(t != nullptr, "the table is created");
  const char* names[] = {"HAIR", "EYES", "NOSE", "MOUTH", "EARS", "BROWS", "BEARD", "EYES", "ZZ", "A"};
  for (int i = 0; i < 10; ++i) {
    xb::d4appendStart(t, 0);
    xb::d4blank(t);
    xb::f4assign(xb::d4field(t, "NAME"), names[i]);
    xb::f4assignLong(xb::d4field(t, "GRP"), i % 7);
    xb::f4assignLong(xb::d4field(t, "NBR"), 9 - i);
    fuzz::expect(xb::d4append(t) == xb::r4success, "the fixture's records append");
  }
  fuzz::expect(xb::d4close(t) == xb::r4success, "the fixture closes");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch scratch;
  const std::string path = makeTable(scratch.path());
  const std::string index = xb::d4indexPath(path);
  // BSX_FUZZ_SEED=<file> writes the fixture's own index there: the seed.
  if (const char* seed = std::getenv("BSX_FUZZ_SEED")) std::filesystem::copy_file(index, seed);
  fuzz::writeFile(index, data, size);

  // As the program opens its tables: an index whose tag definitions cannot be
  // read is removed, then the tags come back from the schema.
  xb::code4errorReset(fuzz::engine());
  xb::Table* table = xb::d4open(fuzz::engine(), path);
  const int error = xb::code4errorCode(fuzz::engine());
  if (!table) {
    fuzz::expect(error == xb::e4index || error == xb::e4expr, "only an unreadable index stops a sound table");
    std::filesystem::remove(index);
    xb::code4errorReset(fuzz::engine());
    table = xb::d4open(fuzz::engine(), path);
  }
  fuzz::expect(table != nullptr, "a sound table opens whatever its index held");
  fuzz::expect(xb::d4tagsRestore(table, Tags) == xb::r4success, "lost tags are restored");
  fuzz::expect(xb::d4recCount(table) == 10, "the records are all there");
  for (const auto& t : Tags) {
    xb::Tag* tag = xb::d4tag(table, t.name.c_str());
    fuzz::expect(tag != nullptr, "every tag is there");
    fuzz::checkTag(table, tag);
  }
  xb::d4close(table);
  return 0;
}
