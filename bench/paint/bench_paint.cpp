// SPDX-License-Identifier: GPL-3.0-or-later
// Flood fills and the paint replay.
//   bench_paint --benchmark_repetitions=5   [BSX_STDLIB=<folder>/ to name the library]
// Fills on the 405 x 388 template: its whole white background, and a small
// ring (an iris) on pictures of growing size, each beside OpenCV's
// cv::floodFill (4-connected, zero tolerance) on the same pixels when OpenCV
// was found. The replay: subRedraw and subRepaint of 100 stored points on a
// face of seven items, beside subRedraw alone.
#include "BenchApp.h"

#include "../QtBenchmarkMain.h"
#include "compose/frmBSXMain.h"
#include "model/ComposeGlobals.h"
#include "paint/PaintCommands.h"
#include "paint/Repaint.h"
#include "raster/ColorRef.h"
#include "raster/FloodFill.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#ifdef BSX_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

#include <memory>

namespace {

constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb White = 0xFFFFFFFF;

// The running program on the standard library (or the fixture): the main
// window with item 0 of every group, and the plain template it started with.
struct Face {
  FakePlatform fake;
  std::unique_ptr<benchapp::AnyApp> app;
  frmBSXMain* form = nullptr;
  QImage plainTemplate;
  std::string source;

  Face() {
    app = std::make_unique<benchapp::AnyApp>(QStringLiteral(BSX_STDLIB_DIR));
    if (!app->ok()) return;
    form = frmBSXMain::loadMainWindow();
    plainTemplate = form->pictureImage().copy();
    for (int g = 0; g < 7; ++g) Globals::subLoadItem(g, 0, true, false);
    Globals::subRedraw();
    source = app->source.toStdString();
  }
};

Face& face() {
  static Face f;
  return f;
}

QPoint firstWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == White) return {x, y};
  return {0, 0};
}

// The template inside a white picture scale times its size, with an iris: a
// white ring 4 to 10 pixels from its centre, black inside and out.
struct RingPicture {
  QImage image;
  QPoint seed;
};

RingPicture ringPicture(const QImage& base, int scale) {
  RingPicture r;
  r.image = QImage(base.width() * scale, base.height() * scale, QImage::Format_RGB32);
  r.image.fill(White);
  QPainter p(&r.image);
  p.drawImage(0, 0, base);
  const QPoint centre(base.width() - 30, 30);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, 11, 11);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawEllipse(centre, 4, 4);
  p.end();
  r.seed = centre + QPoint(7, 0);
  return r;
}

// Fills the same region back and forth, so every iteration does the same work.
template <class Fill>
void alternate(benchmark::State& state, QImage& image, QPoint seed, Fill fill) {
  QRgb surface = image.pixel(seed);
  QRgb other = surface == Red ? Blue : Red;
  qsizetype pixels = 0;
  for (auto _ : state) {
    pixels = fill(image, seed, surface, other);
    std::swap(surface, other);
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = static_cast<double>(pixels);
}

qsizetype ours(QImage& image, QPoint seed, QRgb surface, QRgb fill) {
  return raster::floodFillSurface(image, seed, surface, fill);
}

#ifdef BSX_HAVE_OPENCV
qsizetype opencv(QImage& image, QPoint seed, QRgb, QRgb fill) {
  cv::Mat mat(image.height(), image.width(), CV_32SC1, image.bits(), static_cast<size_t>(image.bytesPerLine()));
  return cv::floodFill(mat, cv::Point(seed.x(), seed.y()), cv::Scalar(static_cast<qint32>(fill)), nullptr,
                       cv::Scalar(0), cv::Scalar(0), 4);
}
#endif

void BM_FillBackground(benchmark::State& state) {
  if (!face().form) return state.SkipWithError("no library");
  QImage image = face().plainTemplate.copy();
  alternate(state, image, firstWhite(image), ours);
  state.SetLabel(face().source);
}
BENCHMARK(BM_FillBackground);

void BM_FillRing(benchmark::State& state) {
  if (!face().form) return state.SkipWithError("no library");
  RingPicture r = ringPicture(face().plainTemplate, static_cast<int>(state.range(0)));
  alternate(state, r.image, r.seed, ours);
  state.SetLabel(std::to_string(r.image.width()) + "x" + std::to_string(r.image.height()));
}
BENCHMARK(BM_FillRing)->Arg(1)->Arg(4)->Arg(10);

#ifdef BSX_HAVE_OPENCV
void BM_OpenCvFillBackground(benchmark::State& state) {
  if (!face().form) return state.SkipWithError("no library");
  QImage image = face().plainTemplate.copy();
  alternate(state, image, firstWhite(image), opencv);
  state.SetLabel(face().source);
}
BENCHMARK(BM_OpenCvFillBackground);

void BM_OpenCvFillRing(benchmark::State& state) {
  if (!face().form) return state.SkipWithError("no library");
  RingPicture r = ringPicture(face().plainTemplate, static_cast<int>(state.range(0)));
  alternate(state, r.image, r.seed, opencv);
  state.SetLabel(std::to_string(r.image.width()) + "x" + std::to_string(r.image.height()));
}
BENCHMARK(BM_OpenCvFillRing)->Arg(1)->Arg(4)->Arg(10);
#endif

// 100 paint clicks as a child might make them: every region of the face in
// turn, again and again, each time in another colour. Returns the number of
// regions.
int storeHundredPoints(Face& f) {
  paintState().reset();
  QImage& image = f.form->pictureImage();
  QImage probe = image.copy();
  QList<QPoint> seeds;
  for (int y = 0; y < probe.height(); ++y)
    for (int x = 0; x < probe.width(); ++x)
      if (probe.pixel(x, y) == White) {
        seeds << QPoint(x, y);
        raster::floodFillSurface(probe, {x, y}, White, 0xFF000001);
      }
  const QRgb palette[] = {0xFFFF0000, 0xFF00C000, 0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF, 0xFFFF8000};
  for (int i = 0; !seeds.isEmpty() && paintState().pointCount < PaintState::MaxPoints && i < 1000; ++i) {
    paintState().paintColor = raster::colorref::fromQRgb(palette[i % 7]);
    if (paint::paintClick(image, paintState(), seeds[i % seeds.size()]) == paint::ClickResult::Painted)
      ++paintState().pointCount;
  }
  return static_cast<int>(seeds.size());
}

void BM_subRedraw(benchmark::State& state) {
  Face& f = face();
  if (!f.form) return state.SkipWithError("no library");
  for (auto _ : state) {
    Globals::subRedraw();
    benchmark::ClobberMemory();
  }
  state.SetLabel(f.source);
}
BENCHMARK(BM_subRedraw);

void BM_subRedrawSubRepaint100(benchmark::State& state) {
  Face& f = face();
  if (!f.form) return state.SkipWithError("no library");
  Globals::subRedraw();
  const int regions = storeHundredPoints(f);
  Globals::subRedraw();
  qint64 filled = 0;
  {
    QImage probe = f.form->pictureImage().copy();
    for (const PaintPoint& p : paint::validPoints(paintState())) {
      const QPoint at(p.x, p.y);
      if (raster::colorref::fromQRgb(probe.pixel(at)) == p.surfaceColor)
        filled += raster::floodFillSurface(probe, at, probe.pixel(at), raster::colorref::toQRgb(p.paintColor));
    }
  }
  for (auto _ : state) {
    Globals::subRedraw();
    Globals::subRepaint();
    benchmark::ClobberMemory();
  }
  state.counters["points"] = paintState().pointCount;
  state.counters["regions"] = regions;
  state.counters["pixelsFilled"] = static_cast<double>(filled);
  state.SetLabel(f.source);
  paintState().reset();
}
BENCHMARK(BM_subRedrawSubRepaint100);

}  // namespace

int main(int argc, char** argv) {
  return runQtBenchmarks(argc, argv, [] { delete face().form; });
}
