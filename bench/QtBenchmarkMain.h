// SPDX-License-Identifier: GPL-3.0-or-later
// The main of a benchmark that needs Qt's widgets: an offscreen application
// around Google Benchmark's run, then the benchmark's own clean-up (windows
// must go while the application still exists).
#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

inline int runQtBenchmarks(int argc, char** argv, const std::function<void()>& cleanUp = {}) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (cleanUp) cleanUp();
  return 0;
}
