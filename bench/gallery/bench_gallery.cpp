// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery of a pictures folder of 500 pictures: from the window's
// creation to its first rows of thumbnails shown, with no thumbnail kept yet
// (every one drawn) and with all kept from an earlier gallery.
//   bench_gallery --benchmark_repetitions=5   [BSX_STDLIB=<folder>/ to name the library]
#include "../QtBenchmarkMain.h"
#include "../paint/BenchApp.h"

#include "app/BSXModule.h"
#include "compose/frmBSXMain.h"
#include "files/GalleryFolder.h"
#include "files/PictureRender.h"
#include "files/frmGallery.h"
#include "raster/BsnFormat.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Fills the program's pictures folder with 500 generated faces, then times a gallery from listing
// that folder to its first screen of thumbnails. One static Shelf owns the running program, its
// main window and the files, so both benchmarks share them and the set-up happens once. Both run
// through showFirstRows, which differs only in whether the thumbnail cache folder is filled
// beforehand or removed before each iteration.
constexpr int Pictures = 500;
constexpr int FirstRows = files::frmGallery::Columns * files::frmGallery::VisibleRows;

// 500 faces of one item in every group with a few paint points each.
struct Shelf {
  FakePlatform fake;
  std::unique_ptr<benchapp::AnyApp> app;
  frmBSXMain* form = nullptr;
  std::string source;

  Shelf() {
    app = std::make_unique<benchapp::AnyApp>(QStringLiteral(BSX_STDLIB_DIR));
    if (!app->ok()) return;
    form = frmBSXMain::loadMainWindow();
    // The fixed seed gives the same 500 faces in every run, so times can be compared.
    QRandomGenerator random(23);
    const QString folder = BSXModule::folders().pictures;
    for (int i = 0; i < Pictures; ++i) {
      raster::bsn::Picture picture;
      for (int g = 0; g < 7; ++g)
        picture.items[static_cast<size_t>(g)] =
            static_cast<qint16>(random.bounded(std::max<int>(1, form->itemCount(g))));
      for (int p = 0; p < 5; ++p)
        picture.points << PaintPoint{static_cast<short>(random.bounded(400)), static_cast<short>(random.bounded(380)),
                                     random.generate() & 0xFFFFFFu, 0xFFFFFFu};
      QFile file(folder + QStringLiteral("face%1.bsn").arg(i));
      if (!file.open(QIODevice::WriteOnly)) return;
      file.write(raster::bsn::encode(picture));
    }
    source = app->source.toStdString();
  }
};

Shelf& shelf() {
  static Shelf s;
  return s;
}

void showFirstRows(benchmark::State& state, bool kept) {
  Shelf& s = shelf();
  if (!s.form) {
    state.SkipWithError("no library");
    return;
  }
  const QString folder = BSXModule::folders().pictures;
  if (kept) {
    // Waits for all 500 thumbnails, not just the first rows, and is gone before the timed loop
    // starts. Filling the cache here makes the result independent of a drawn run that removed it
    // earlier.
    files::frmGallery warm(files::galleryEntries(folder), files::canvasOf(*s.form), BSXModule::folders().images, {});
    while (warm.readyCount() < Pictures) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Repeated in each iteration, because the gallery of the one before has left thumbnails
    // behind.
    if (!kept) QDir(folder + files::GalleryCacheFolder).removeRecursively();
    state.ResumeTiming();
    auto gallery = std::make_unique<files::frmGallery>(files::galleryEntries(folder), files::canvasOf(*s.form),
                                                       BSXModule::folders().images, files::frmGallery::Opener{});
    gallery->show();
    while (gallery->readyCount() < FirstRows) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // Destroyed while the timer is paused; left to the end of the scope, the window's destruction
    // would count as well.
    state.PauseTiming();
    gallery.reset();
    state.ResumeTiming();
  }
  state.SetLabel(s.source);
}

void BM_GalleryFirstRowsDrawn(benchmark::State& state) { showFirstRows(state, false); }
void BM_GalleryFirstRowsKept(benchmark::State& state) { showFirstRows(state, true); }

BENCHMARK(BM_GalleryFirstRowsDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryFirstRowsKept)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The Shelf is a function static and outlives main's QApplication, so its window has to be
  // deleted here, while the application still exists.
  return runQtBenchmarks(argc, argv, [] { delete shelf().form; });
}
