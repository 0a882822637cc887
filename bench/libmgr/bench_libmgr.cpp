// SPDX-License-Identifier: GPL-3.0-or-later
// The Library Manager's delete in a group of 999 items, from the answer to
// the confirmation to the refilled list, without the engine's final sync to
// disk. Item 0 goes each time, so all 998 others are renumbered; between
// iterations (not timed) an item is appended to bring the group back to 999.
// Beside it: the same delete with the sync, and the refill alone.
//   bench_libmgr --benchmark_repetitions=5
#include "FakePlatform.h"
#include "FixtureApp.h"
#include "LibMgrControls.h"

#include "../QtBenchmarkMain.h"
#include "compose/frmBSXMain.h"
#include "libmgr/frmLibMgr.h"
#include "library/EngineCheck.h"
#include "library/LibraryTables.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int BigGroup = 0;
constexpr int BigCount = 999;

struct BigLibrary {
  FakePlatform fake;
  std::unique_ptr<FixtureApp> app;
  frmBSXMain* form = nullptr;
  frmLibMgr* window = nullptr;
  int appended = 0;

  BigLibrary() {
    FixtureOptions options;
    options.itemCounts[BigGroup] = BigCount;
    app = std::make_unique<FixtureApp>(options);
    if (!app->ok()) return;
    form = frmBSXMain::loadMainWindow();
    window = frmLibMgr::showLibraryManager(*form);
  }

  // One more item at the end of the group, as the item editor's add would write it.
  void appendItem() {
    xb::Table* table = BSXModule::groupDtl();
    library::check(table, xb::d4appendStart(table, 0));
    xb::d4blank(table);
    xb::f4assignLong(library::field(table, "GROUP_NBR"), BigGroup);
    xb::f4assignLong(library::field(table, "ITEM_NBR"), BigCount - 1);
    // The files of a deleted item stay on disk: the new item shows them again.
    const FixtureItem files = FixtureLibrary::item(BigGroup, appended++ % BigCount);
    library::assign(library::field(table, "IMAGE_NAME"), files.imageName);
    library::assign(library::field(table, "PIC_NAME"), files.picName);
    library::assign(library::field(table, "IMAGE_DESC"), files.description);
    library::check(table, xb::d4append(table));
    library::check(table, xb::d4flush(table));
  }
};

BigLibrary& bigLibrary() {
  static BigLibrary l;
  return l;
}

void deleteLoop(benchmark::State& state, bool sync) {
  BigLibrary& l = bigLibrary();
  if (!l.window) return state.SkipWithError("fixture library failed");
  xb::code4syncSet(BSXModule::engine(), sync);
  controls(l.window).cmbGroup->setCurrentIndex(BigGroup);
  for (auto _ : state) {
    l.fake.answers.enqueue(Platform::Answer::Yes);
    l.window->btnDelete_Click();
    state.PauseTiming();
    if (controls(l.window).lstItem->count() != BigCount - 1) {
      state.SkipWithError("the delete did not leave 998 items");
      break;
    }
    l.appendItem();
    l.window->subFillItemList();
    state.ResumeTiming();
  }
  xb::code4syncSet(BSXModule::engine(), true);
  for (const ShownMessage& m : l.fake.messages)
    if (m.caption != QStringLiteral("Please Confirm...")) {
      state.SkipWithError(m.text.toStdString().c_str());
      break;
    }
  l.fake.messages.clear();
}

void BM_Delete999NoSync(benchmark::State& state) { deleteLoop(state, false); }
BENCHMARK(BM_Delete999NoSync)->Unit(benchmark::kMillisecond);

void BM_Delete999WithSync(benchmark::State& state) { deleteLoop(state, true); }
BENCHMARK(BM_Delete999WithSync)->Unit(benchmark::kMillisecond);

// The refill alone: what the delete cannot do without.
void BM_FillItemList999(benchmark::State& state) {
  BigLibrary& l = bigLibrary();
  if (!l.window) return state.SkipWithError("fixture library failed");
  controls(l.window).cmbGroup->setCurrentIndex(BigGroup);
  for (auto _ : state) l.window->subFillItemList();
  state.counters["items"] = controls(l.window).lstItem->count();
}
BENCHMARK(BM_FillItemList999)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return runQtBenchmarks(argc, argv, [] { delete bigLibrary().form; });
}
