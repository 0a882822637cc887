// SPDX-License-Identifier: GPL-3.0-or-later
// Engine speed on a full item table: 7 groups of 999 items.
//   bench_xbase --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "library/LibrarySchema.h"
#include "library/xbase/xbase.h"
#include "xbase/LibraryCheck.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both sizes set the numbers checked further down: 7 * 999 = 6993 records in the full table. Item
// numbers run from 0 to 998 and so fit the three columns itemKey() gives them.
constexpr int Groups = 7;
constexpr int ItemsPerGroup = 999;

// Right-aligns each number in three columns: group 3, item 7 becomes "  3  7", and item 499 of
// that group "  3499". A number above 999 would widen the key and shift its columns.
std::string itemKey(int group, int item) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d%3d", group, item);
  return buf;
}

// A folder holding the pristine table and its index, removed at exit.
class Library {
 public:
  Library() {
    std::string pattern = (fs::temp_directory_path() / "bench_xbase_XXXXXX").string();
    // mkdtemp replaces the six X in place, so folder_ can only be taken from pattern afterwards,
    // and pristine() and work() only be called after that.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    xb::Engine* engine = xb::d4init();
    xb::code4syncSet(engine, false);
    xb::Table* t = schema::create(engine, pristine("") + "/", schema::groupDtl());
    if (!t) throw std::runtime_error(xb::code4errorText(engine));
    for (int g = 0; g < Groups; ++g)
      for (int i = 0; i < ItemsPerGroup; ++i) {
        // The fields are filled between d4appendStart and d4append, which adds the finished
        // record.
        xb::d4appendStart(t, 0);
        xb::d4blank(t);
        xb::f4assignN(xb::d4field(t, "GROUP_NBR"), " " + std::to_string(g));
        xb::f4assignN(xb::d4field(t, "ITEM_NBR"), " " + std::to_string(i));
        xb::f4assignLong(xb::d4field(t, "X"), 100 + i);
        xb::f4assignLong(xb::d4field(t, "Y"), 50 + g);
        xb::f4assignN(xb::d4field(t, "IMAGE_NAME"), "I" + std::to_string(g) + "_" + std::to_string(i) + ".BMP");
        xb::f4assignN(xb::d4field(t, "IMAGE_DESC"), "Item " + std::to_string(i) + " of group " + std::to_string(g));
        xb::d4append(t);
      }
    xb::d4close(t);
    xb::d4initUndo(engine);
  }
  ~Library() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  std::string pristine(const char* name) const {
    // Makes the folder on demand, so the constructor's pristine("") call has it in place before
    // the table is created; an existing folder is no error.
    fs::create_directories(folder_ / "pristine");
    return (folder_ / "pristine" / name).string();
  }
  std::string work(const char* name) const { return (folder_ / name).string(); }

  // Puts the pristine table and index into the work folder.
  void restore() const {
    // Both files are copied together, because an index left from an earlier delete would not match
    // the fresh table.
    for (const char* name : {"GROUPDTL.DBF", "GROUPDTL.BXI"})
      fs::copy_file(pristine(name), work(name), fs::copy_options::overwrite_existing);
  }

 private:
  fs::path folder_;
};

const Library& library() {
  // Built once, on the first call, and shared by the benchmarks; each works on the copy that
  // restore() makes.
  static const Library lib;
  return lib;
}

void BM_SeekItemKey(benchmark::State& state) {
  library().restore();
  xb::Engine* engine = xb::d4init();
  xb::code4syncSet(engine, false);
  xb::Table* t = xb::d4open(engine, library().work("GROUPDTL.DBF"));
  xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
  // The fixed seed gives the same key order in every run, and the remainders keep to existing
  // groups and items, so a failed seek is an error.
  std::mt19937 random(42);
  std::vector<std::string> keys;
  for (int i = 0; i < 4096; ++i)
    keys.push_back(itemKey(static_cast<int>(random() % Groups), static_cast<int>(random() % ItemsPerGroup)));
  std::size_t next = 0;
  for (auto _ : state) {
    // The mask wraps the index, as 4096 is a power of two: 4095 is followed by 4096 & 4095 = 0.
    const int rc = xb::d4seek(t, keys[next++ & 4095]);
    if (rc != xb::r4success) state.SkipWithError("item not found");
    benchmark::DoNotOptimize(rc);
  }
  xb::d4initUndo(engine);
}
BENCHMARK(BM_SeekItemKey);

// The Library Manager's delete of a middle item, without fsync.
void BM_DeleteCycle(benchmark::State& state) {
  xb::Engine* engine = xb::d4init();
  xb::code4syncSet(engine, false);
  const int group = 3;
  for (auto _ : state) {
    state.PauseTiming();
    // Every pass deletes a record, so each starts from a fresh copy, made while the clock is
    // stopped.
    library().restore();
    xb::Table* t = xb::d4open(engine, library().work("GROUPDTL.DBF"));
    xb::Field* item = xb::d4field(t, "ITEM_NBR");
    state.ResumeTiming();

    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    if (xb::d4seek(t, itemKey(group, ItemsPerGroup / 2)) != xb::r4success) state.SkipWithError("seek failed");
    xb::d4delete(t);
    xb::d4pack(t);
    // The walk needs the group order; the seek above needed the item key.
    xb::d4tagSelect(t, xb::d4tag(t, "GROUP_KEY"));
    int n = 0;
    for (int rc = xb::d4seekDouble(t, group); rc == xb::r4success; rc = xb::d4seekNextDouble(t, group))
      xb::f4assignN(item, " " + std::to_string(n++));
    xb::d4flush(t);
    // With one of 999 items gone, the walk must have renumbered 998, from 0 to 997.
    if (xb::d4reindex(t) != xb::r4success || n != ItemsPerGroup - 1) state.SkipWithError("delete cycle failed");

    state.PauseTiming();
    xb::d4close(t);
    state.ResumeTiming();
  }
  xb::d4initUndo(engine);
}
BENCHMARK(BM_DeleteCycle)->Unit(benchmark::kMillisecond);

// The Library Manager's delete as one commit (d4packWith): a middle item of a
// group of 999 goes, the other 998 are renumbered, table and index written.
// Argument 1: with the fsyncs a real delete does.
void BM_DeleteRenumber(benchmark::State& state) {
  xb::Engine* engine = xb::d4init();
  xb::code4syncSet(engine, state.range(0) != 0);
  const int group = 3;
  for (auto _ : state) {
    state.PauseTiming();
    library().restore();
    xb::Table* t = xb::d4open(engine, library().work("GROUPDTL.DBF"));
    state.ResumeTiming();

    if (check::deleteAndRenumber(t, group, ItemsPerGroup / 2) != xb::r4success) state.SkipWithError("delete failed");

    state.PauseTiming();
    // Checked off the clock: 6993 - 1 = 6992 records must remain.
    if (xb::d4recCount(t) != Groups * ItemsPerGroup - 1) state.SkipWithError("nothing deleted");
    xb::d4close(t);
    state.ResumeTiming();
  }
  xb::d4initUndo(engine);
}
BENCHMARK(BM_DeleteRenumber)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main(), so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
