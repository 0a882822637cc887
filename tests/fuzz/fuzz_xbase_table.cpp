// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a table file: the engine refuses them with an error, or opens
// them, reads every record it counts, and after an append of its own the
// table reopens with the same records and the new one behind them.
#include "XbaseOracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch scratch;
  const std::string path = (scratch.path() / "T.DBF").string();
  fuzz::writeFile(path, data, size);
  xb::Engine* engine = fuzz::engine();
  xb::code4errorReset(engine);

  xb::Table* table = xb::d4open(engine, path);
  if (!table) {
    fuzz::expect(xb::code4errorCode(engine) != xb::e4none, "a refused table leaves an error");
    return 0;
  }
  std::vector<fuzz::Record> records = fuzz::readAll(table);

  if (xb::d4appendStart(table, 0) == xb::r4success) {
    xb::d4blank(table);
    for (int j = 1; j <= xb::d4numFields(table); ++j) {
      xb::Field* f = xb::d4fieldJ(table, j);
      if (xb::f4type(f) == 'C') xb::f4assign(f, "FUZZ");
      if (xb::f4type(f) == 'N') xb::f4assignLong(f, 7);
    }
    if (xb::d4append(table) == xb::r4success) records = fuzz::readAll(table);
  }
  xb::code4errorReset(engine);
  if (xb::d4close(table) != xb::r4success) return 0;  // a write the file system refused

  table = xb::d4open(engine, path);
  fuzz::expect(table != nullptr, "a table the engine wrote reopens");
  fuzz::expect(fuzz::readAll(table) == records, "a table the engine wrote reopens with the same records");
  xb::d4close(table);
  return 0;
}
