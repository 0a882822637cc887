// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of the About box's scrolling text: nine bands wiped and printed
// into the text box's image, and the whole scroll tick on the real box. A frame
// must stay far below the 50 ms tick, so the timer, not the drawing, sets the
// speed of the text.
//   bench_about --benchmark_repetitions=5
#include "AboutBoxControls.h"
#include "FakePlatform.h"

#include "../QtBenchmarkMain.h"
#include "compose/PictureBox.h"
#include "present/AboutScroll.h"
#include "present/frmInfo.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// Walks the text as the box does, one pixel a frame.
void BM_ScrollFrame(benchmark::State& state) {
  frmInfo box;
  box.subSetAboutText();
  QImage image(frmInfo::Layout::picAbout.size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  const present::about::TextPen pen = frmInfo::textPen();
  const short lines = frmInfo::state().lineCount;
  present::about::ScrollPosition at;
  for (auto _ : state) {
    present::about::drawScrollFrame(image, pen, box.aboutText(), lines, at);
    at = present::about::nextScrollPosition(at, lines);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMicrosecond);

// The timer's tick on the shown box: the frame, the next position, the
// timer set going again and the pending events (the box's repaint).
void BM_ScrollTick(benchmark::State& state) {
  FakePlatform fake;
  fake.onProcessEvents = [] { QCoreApplication::processEvents(); };
  frmInfo box;
  box.Form_Load();
  controls(&box).Timer1->stop();
  box.show();
  QCoreApplication::processEvents();
  for (auto _ : state) box.Timer2_Timer();
  box.cmdAction_Click(0);
  if (!fake.messages.isEmpty()) state.SkipWithError(fake.messages.front().text.toStdString().c_str());
}
BENCHMARK(BM_ScrollTick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv); }
