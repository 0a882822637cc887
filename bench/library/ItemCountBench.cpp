// SPDX-License-Identifier: GPL-3.0-or-later
// Counting the items of all seven groups in a full library (7 x 999 items).
#include "FakePlatform.h"
#include "FixtureLibrary.h"

#include "library/GroupTables.h"
#include "library/LibrarySchema.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Times GroupTables::InitItemCount alone: the fixture library is built and its header and detail
// tables opened once, before the loop, and each iteration counts again on the same open tables.
void BM_InitItemCount(benchmark::State& state) {
  FakePlatform fake;
  QTemporaryDir dir;
  FixtureOptions options;
  options.itemCounts = {999, 999, 999, 999, 999, 999, 999};
  options.writeImages = false;
  QString error;
  if (!FixtureLibrary::build(dir.path(), options, &error)) {
    state.SkipWithError(qPrintable(error));
    return;
  }
  xb::Engine* engine = xb::d4init();
  const std::string folder = QFile::encodeName(dir.path() + "/").toStdString();
  xb::Table* hdr = xb::d4open(engine, folder + schema::GroupHdrFile);
  xb::Table* dtl = xb::d4open(engine, folder + schema::GroupDtlFile);
  GroupTables tables(hdr, dtl);
  for (auto _ : state) {
    tables.InitItemCount();
    benchmark::DoNotOptimize(tables.itemCounts());
  }
  // Checked once after the loop: a wrong count in the last group, or a message shown on the fake
  // platform, turns the time into an error.
  if (tables.fncGetItemCount(6) != 999 || !fake.messages.isEmpty()) state.SkipWithError("wrong count");
  xb::d4close(dtl);
  xb::d4close(hdr);
  xb::d4initUndo(engine);
}
BENCHMARK(BM_InitItemCount)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // A platform already named in the environment wins; the default must be set before
  // QGuiApplication, which picks its platform on construction.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
