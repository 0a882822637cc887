// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the selection window on a group of 999 items until its first four
// slots are shown, beside the plain QImage::load of the same 999 pictures (the
// anchor) and what the window cannot do without: the GROUP_KEY walk of the
// group's records; the window on groups of 10 and 100 items for its scaling,
// and on five items (its fixed cost).
//   bench_selections --benchmark_repetitions=5
#include "FakePlatform.h"
#include "FixtureApp.h"

#include "../QtBenchmarkMain.h"
#include "app/BSXModule.h"
#include "compose/frmBSXMain.h"
#include "compose/frmSelections.h"
#include "library/EngineCheck.h"
#include "library/ItemImages.h"
#include "model/CompositionState.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int BigGroup = 0;
constexpr int HundredGroup = 1;
constexpr int TenGroup = 2;
constexpr int SmallGroup = 4;  // five items

struct BigLibrary {
  FakePlatform fake;
  std::unique_ptr<FixtureApp> app;
  frmBSXMain* form = nullptr;

  BigLibrary() {
    FixtureOptions options;
    options.itemCounts[BigGroup] = 999;
    options.itemCounts[HundredGroup] = 100;
    options.itemCounts[TenGroup] = 10;
    app = std::make_unique<FixtureApp>(options);
    if (app->ok()) form = frmBSXMain::loadMainWindow();
  }
};

BigLibrary& bigLibrary() {
  static BigLibrary l;
  return l;
}

void openAndClose(benchmark::State& state, int group) {
  BigLibrary& l = bigLibrary();
  if (!l.form) return state.SkipWithError("fixture library failed");
  composition().currentGroup = short(group);
  int shown = 0;
  for (auto _ : state) {
    frmSelections* window = frmSelections::load(*l.form);
    window->show();
    QCoreApplication::processEvents();  // the first paint of the window and its slots
    shown = window->cacheCount();
    state.PauseTiming();
    window->btnCancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.counters["items"] = shown;
  if (!l.fake.messages.isEmpty()) state.SkipWithError(l.fake.messages.front().text.toStdString().c_str());
}

void BM_OpenSelections999(benchmark::State& state) { openAndClose(state, BigGroup); }
BENCHMARK(BM_OpenSelections999)->Unit(benchmark::kMillisecond);

void BM_OpenSelections100(benchmark::State& state) { openAndClose(state, HundredGroup); }
BENCHMARK(BM_OpenSelections100)->Unit(benchmark::kMillisecond);

void BM_OpenSelections10(benchmark::State& state) { openAndClose(state, TenGroup); }
BENCHMARK(BM_OpenSelections10)->Unit(benchmark::kMillisecond);

void BM_OpenSelections5(benchmark::State& state) { openAndClose(state, SmallGroup); }
BENCHMARK(BM_OpenSelections5)->Unit(benchmark::kMillisecond);

// The walk alone: seek the group, read each PIC_NAME, seek the next.
void BM_GroupKeyWalk999(benchmark::State& state) {
  if (!bigLibrary().form) return state.SkipWithError("fixture library failed");
  xb::Table* table = BSXModule::groupDtl();
  xb::Field* picName = library::field(table, "PIC_NAME");
  int records = 0;
  for (auto _ : state) {
    library::selectTag(table, "GROUP_KEY");
    records = 0;
    for (int rc = xb::d4seekDouble(table, BigGroup); rc == xb::r4success; rc = xb::d4seekNextDouble(table, BigGroup)) {
      benchmark::DoNotOptimize(library::trimmedStr(picName));
      ++records;
    }
  }
  state.counters["items"] = records;
}
BENCHMARK(BM_GroupKeyWalk999)->Unit(benchmark::kMillisecond);

QStringList bigGroupPaths() {
  QStringList paths;
  for (int i = 0; i < 999; ++i) paths << BSXModule::folders().pics + FixtureLibrary::item(BigGroup, i).picName;
  return paths;
}

// The anchor: the 999 item pictures read by QImage::load.
void BM_QImageLoad999(benchmark::State& state) {
  if (!bigLibrary().form) return state.SkipWithError("fixture library failed");
  const QStringList paths = bigGroupPaths();
  for (auto _ : state)
    for (const QString& path : paths) {
      QImage picture;
      benchmark::DoNotOptimize(picture.load(path));
    }
  state.counters["items"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_QImageLoad999)->Unit(benchmark::kMillisecond);

// The 999 item pictures read as the window reads each one it shows.
void BM_ReadPictures999(benchmark::State& state) {
  if (!bigLibrary().form) return state.SkipWithError("fixture library failed");
  const QStringList paths = bigGroupPaths();
  for (auto _ : state)
    for (const QString& path : paths) benchmark::DoNotOptimize(library::readLibraryPicture(path));
  state.counters["items"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_ReadPictures999)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return runQtBenchmarks(argc, argv, [] { delete bigLibrary().form; });
}
