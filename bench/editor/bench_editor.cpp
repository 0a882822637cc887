// SPDX-License-Identifier: GPL-3.0-or-later
// The item editor's drag step against a whole redraw of the picture.
//   bench_editor --benchmark_repetitions=5   [BSX_STDLIB=<folder>/ to name the library]
// A step puts the template patch back, takes it at the new place and ANDs a
// 120 x 80 image there, on the 405 x 388 template: the pure step, and the
// editor's own move procedure on its window. Beside them subRedraw of the
// main window with item 0 of every group: the step should cost under a fifth
// of it.
#include "BenchApp.h"
#include "FixedEditorHost.h"

#include "../QtBenchmarkMain.h"
#include "compose/PictureBox.h"
#include "compose/frmBSXMain.h"
#include "libmgr/frmSelectImage.h"
#include "model/ComposeGlobals.h"
#include "raster/ItemDrag.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QImage drawing120x80() {
  QImage image(120, 80, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 3));
  p.drawEllipse(QRect(4, 4, 50, 70));
  p.drawEllipse(QRect(66, 4, 50, 70));
  return image;
}

// Positions a hand drags through: small steps, across the face.
QPoint stepPosition(int k) { return {100 + (k % 40) * 3, 120 + (k % 25) * 2}; }

struct Program {
  FakePlatform fake;
  std::unique_ptr<benchapp::AnyApp> app;
  frmBSXMain* form = nullptr;
  std::string source;

  Program() {
    app = std::make_unique<benchapp::AnyApp>(QStringLiteral(BSX_STDLIB_DIR));
    if (!app->ok()) return;
    form = frmBSXMain::loadMainWindow();
    for (int g = 0; g < 7; ++g) Globals::subLoadItem(g, 0, true, false);
    Globals::subRedraw();
    source = app->source.toStdString();
  }
};

Program& program() {
  static Program p;
  return p;
}

void BM_DragStep120x80(benchmark::State& state) {
  QImage layer(405, 388, QImage::Format_RGB32);
  layer.fill(Qt::white);
  const QImage image = drawing120x80();
  QImage patch(image.size(), QImage::Format_RGB32);
  raster::itemdrag::takePatch(patch, layer, stepPosition(0));
  int k = 0;
  for (auto _ : state) {
    raster::itemdrag::dragStep(layer, patch, image, stepPosition(k), stepPosition(k + 1));
    ++k;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DragStep120x80);

// The editor's move procedure: the step and the two screen updates it asks for.
void BM_EditorMouseMove120x80(benchmark::State& state) {
  Program& p = program();
  if (!p.form) return state.SkipWithError("no library");
  FixedEditorHost host;
  host.groupName = QStringLiteral("Hair");
  QPointer<frmSelectImage> editor = frmSelectImage::load(host, p.form);
  const QString file = QDir::temp().filePath(QStringLiteral("bench_editor_drawing.bmp"));
  drawing120x80().convertToFormat(QImage::Format_MonoLSB, Qt::ThresholdDither).save(file, "BMP");
  p.fake.fileAnswers.enqueue(file);
  editor->btnLoad_Click();
  editor->picTemplate_MouseDown(QPoint(60, 40));
  int k = 0;
  for (auto _ : state) {
    editor->picTemplate_MouseMove(stepPosition(++k));
    benchmark::ClobberMemory();
  }
  editor->picTemplate_MouseUp(stepPosition(k));
  delete editor.data();
  QFile::remove(file);
  state.SetLabel(p.source);
}
BENCHMARK(BM_EditorMouseMove120x80);

void BM_subRedraw(benchmark::State& state) {
  Program& p = program();
  if (!p.form) return state.SkipWithError("no library");
  for (auto _ : state) {
    Globals::subRedraw();
    benchmark::ClobberMemory();
  }
  state.SetLabel(p.source);
}
BENCHMARK(BM_subRedraw);

}  // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv); }
