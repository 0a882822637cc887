// Opening the selection window on a group of 999 items until its first four
// slots are shown, beside what it cannot do without: the GROUP_KEY walk of the
// group's records and the reading of its 999 item pictures; and the window on
// a group of five items (its fixed cost).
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
constexpr int SmallGroup = 4;  // five items

struct BigLibrary {
  FakePlatform fake;
  std::unique_ptr<FixtureApp> app;
  frmBSXMain* form = nullptr;

  BigLibrary() {
    FixtureOptions options;
    options.itemCounts[BigGroup] = 999;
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

// The files alone: the 999 item pictures read as the window reads them.
void BM_LoadPictures999(benchmark::State& state) {
  if (!bigLibrary().form) return state.SkipWithError("fixture library failed");
  QStringList names;
  for (int i = 0; i < 999; ++i) names << FixtureLibrary::item(BigGroup, i).picName;
  const QString folder = BSXModule::folders().pics;
  for (auto _ : state)
    for (const QString& name : names) benchmark::DoNotOptimize(compose::loadLibraryBitmap(folder, name));
  state.counters["items"] = static_cast<double>(names.size());
}
BENCHMARK(BM_LoadPictures999)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return runQtBenchmarks(argc, argv, [] { delete bigLibrary().form; });
}
