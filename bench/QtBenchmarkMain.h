// SPDX-License-Identifier: GPL-3.0-or-later
// The main of a benchmark that needs Qt's widgets: an offscreen application
// around Google Benchmark's run, then the benchmark's own clean-up (windows
// must go while the application still exists). The heap is set up as the
// program sets it up, so that its large blocks cost here what they cost there.
#pragma once

#include "app/BSXModule.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

inline int runQtBenchmarks(int argc, char** argv, const std::function<void()>& cleanUp = {}) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  BSXModule::limitHeaps();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (cleanUp) cleanUp();
  return 0;
}
