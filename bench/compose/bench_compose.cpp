// SPDX-License-Identifier: GPL-3.0-or-later
// The redraw of the picture: template plus seven items with the AND overlay,
// against a plain copy of the template (the floor), the items one bit a pixel
// as the program keeps them and as RGB32, and a demo face and an item pick
// beside it; the item image cache filled with the whole library (its bytes
// as a counter). Items come from the
// standard library when it has been built, else synthetic 1-bit items of the
// standard library's typical sizes.
//   bench_compose --benchmark_repetitions=5   [BSX_STDLIB=<folder>/ to name the library]
#include "FakePlatform.h"
#include "FixtureApp.h"

#include "../QtBenchmarkMain.h"
#include "app/BSXModule.h"
#include "app/CommandHooks.h"
#include "compose/MainWindowHooks.h"
#include "compose/frmBSXMain.h"
#include "compose/frmSelections.h"
#include "demo/DemoMode.h"
#include "library/ItemImageCache.h"
#include "library/ItemImages.h"
#include "library/xbase/xbase.h"
#include "model/ComposeGlobals.h"
#include "model/CompositionState.h"
#include "raster/AndOverlay.h"
#include "raster/ItemKey.h"
#include "raster/Redraw.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <span>

namespace {

struct Scene {
  QImage background;
  std::array<QImage, 7> holders;
  CurrentItems items{};
  QString source;
};

// BSX_STDLIB names another built library folder (ending in "/").
QString libraryFolder() {
  return qEnvironmentVariableIsSet("BSX_STDLIB") ? qEnvironmentVariable("BSX_STDLIB") : QStringLiteral(BSX_STDLIB_DIR);
}

QString trimmed(xb::Field* field) { return QString::fromLatin1(xb::f4str(field)).trimmed(); }

// Item 0 of every group of the standard library; false when it is not there.
bool loadStandardLibrary(Scene& scene) {
  const QString lib = libraryFolder();
  if (!QFileInfo::exists(lib + QStringLiteral("GROUPDTL.DBF"))) return false;
  xb::Engine* engine = xb::d4init();
  if (!engine) return false;
  bool ok = true;
  xb::Table* dtl = xb::d4open(engine, (lib + QStringLiteral("GROUPDTL.DBF")).toStdString());
  xb::Table* ctl = xb::d4open(engine, (lib + QStringLiteral("CTLFILE.DBF")).toStdString());
  try {
    if (!dtl || !ctl || xb::d4top(ctl) != xb::r4success) throw 0;
    scene.background =
        library::loadLibraryBitmap(lib + QStringLiteral("IMAGES/"), trimmed(xb::d4field(ctl, "RT_IMAGE")));
    xb::d4tagSelect(dtl, xb::d4tag(dtl, "GD_KEY"));
    for (int g = 0; g < 7; ++g) {
      if (xb::d4seek(dtl, raster::itemKey(g, 0)) != xb::r4success) throw 0;
      scene.items[static_cast<size_t>(g)] = {
          0, short(xb::f4int(xb::d4field(dtl, "X"))), short(xb::f4int(xb::d4field(dtl, "Y"))),
          short(xb::f4int(xb::d4field(dtl, "W"))), short(xb::f4int(xb::d4field(dtl, "H")))};
      scene.holders[static_cast<size_t>(g)] =
          library::loadItemBitmap(lib + QStringLiteral("IMAGES/"), trimmed(xb::d4field(dtl, "IMAGE_NAME")));
    }
    scene.source = QStringLiteral("standard library ") + lib;
  } catch (...) {
    ok = false;
  }
  xb::code4close(engine);
  xb::d4initUndo(engine);
  return ok;
}

// Sizes and places like the standard library's hair, eyes, nose, mouth, ears, eyebrows and beard.
void syntheticScene(Scene& scene) {
  scene.background = QImage(405, 388, QImage::Format_RGB32);
  scene.background.fill(Qt::white);
  {
    QPainter p(&scene.background);
    p.setPen(QPen(Qt::black, 5));
    p.drawEllipse(QPoint(202, 200), 118, 148);
  }
  const QRect places[7] = {{60, 0, 285, 150},   {112, 152, 180, 70}, {167, 178, 70, 77}, {137, 272, 130, 58},
                           {40, 150, 325, 120}, {115, 118, 175, 34}, {80, 250, 245, 138}};
  for (int g = 0; g < 7; ++g) {
    const QRect r = places[g];
    QImage drawn(r.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter p(&drawn);
    p.setPen(QPen(Qt::black, 4));
    p.drawEllipse(drawn.rect().adjusted(4, 4, -4, -4));
    p.end();
    scene.holders[static_cast<size_t>(g)] = drawn.convertToFormat(QImage::Format_MonoLSB, Qt::ThresholdDither);
    scene.items[static_cast<size_t>(g)] = {0, short(r.x()), short(r.y()), short(r.width()), short(r.height())};
  }
  scene.source = QStringLiteral("synthetic items");
}

const Scene& scene() {
  static const Scene s = [] {
    Scene made;
    if (!loadStandardLibrary(made)) syntheticScene(made);
    return made;
  }();
  return s;
}

void BM_TemplateCopy(benchmark::State& state) {
  const Scene& s = scene();
  QImage picture = s.background.copy();
  for (auto _ : state) {
    std::memcpy(picture.bits(), s.background.constBits(), static_cast<size_t>(s.background.sizeInBytes()));
    benchmark::DoNotOptimize(picture.constBits());
    benchmark::ClobberMemory();
  }
  state.SetLabel(s.source.toStdString());
}
BENCHMARK(BM_TemplateCopy);

void redrawSeven(benchmark::State& state, const Scene& s, std::span<const QImage> holders) {
  QImage picture;
  for (auto _ : state) {
    raster::clearToBackground(picture, s.background, 0xFFFFFFFF);
    raster::drawCurrentItems(picture, s.items, holders);
    benchmark::DoNotOptimize(picture.constBits());
    benchmark::ClobberMemory();
  }
  state.SetLabel(s.source.toStdString());
}

void BM_RedrawSevenItems(benchmark::State& state) { redrawSeven(state, scene(), scene().holders); }
BENCHMARK(BM_RedrawSevenItems);

// The same items converted to RGB32 first: the overlay's 32-bit path.
void BM_RedrawSevenItemsRgb32(benchmark::State& state) {
  std::array<QImage, 7> rgb;
  for (size_t g = 0; g < rgb.size(); ++g) rgb[g] = raster::toRgb32(scene().holders[g]);
  redrawSeven(state, scene(), rgb);
}
BENCHMARK(BM_RedrawSevenItemsRgb32);

// Every bitmap of the library's IMAGES and PICS read into an empty cache, as
// an hour of use leaves it; the counters are the bytes it then holds, all and
// those of IMAGES.
void BM_CacheWholeLibrary(benchmark::State& state) {
  const QString images = libraryFolder() + QStringLiteral("IMAGES/"), pics = libraryFolder() + QStringLiteral("PICS/");
  const QStringList imageNames = QDir(images).entryList(QDir::Files), picNames = QDir(pics).entryList(QDir::Files);
  if (imageNames.isEmpty()) return state.SkipWithError("no standard library");
  std::int64_t imageBytes = 0, bytes = 0;
  for (auto _ : state) {
    library::ItemImageCache cache;
    for (const QString& name : imageNames) cache.load(images, name);
    imageBytes = cache.usedBytes();
    for (const QString& name : picNames) cache.load(pics, name);
    bytes = cache.usedBytes();
  }
  constexpr double MiB = 1024.0 * 1024.0;
  state.counters["bitmaps"] = static_cast<double>(imageNames.size() + picNames.size());
  state.counters["MiB"] = static_cast<double>(bytes) / MiB;
  state.counters["imagesMiB"] = static_cast<double>(imageBytes) / MiB;
}
BENCHMARK(BM_CacheWholeLibrary)->Unit(benchmark::kMillisecond);

// The loaded main window on the standard library (copied, so the run cannot
// touch it), else on the fixture library; the label says which.
class WindowOnLibrary {
 public:
  explicit WindowOnLibrary(benchmark::State& state) {
    const QString stdlib = libraryFolder();
    if (QFileInfo::exists(stdlib + QStringLiteral("GROUPDTL.DBF"))) {
      QFile ini(app_.path() + QStringLiteral("/BSX.INI"));
      if (!FixtureLibrary::copyFolder(stdlib, app_.path() + QStringLiteral("/BSXLIB")) ||
          !ini.open(QIODevice::WriteOnly) || !QDir().mkpath(app_.path() + QStringLiteral("/PICTURES"))) {
        state.SkipWithError("cannot lay out the application folder");
        return;
      }
      ini.write("[Bumblesnoot]\r\nImageLibrary=BSXLIB\r\n");
      ini.close();
      QDir::setCurrent(app_.path());
      if (!BSXModule::startUp()) {
        QDir::setCurrent(previous_);
        state.SkipWithError("start-up failed on the standard library");
        return;
      }
      started_ = true;
      state.SetLabel("standard library");
    } else {
      FixtureOptions options;
      options.itemCounts = {3, 2, 1, 1, 5, 2, 1};
      fixture_ = std::make_unique<FixtureApp>(options);
      if (!fixture_->ok()) {
        state.SkipWithError("fixture library failed");
        return;
      }
      state.SetLabel("fixture library");
    }
    form = frmBSXMain::loadMainWindow();
  }
  ~WindowOnLibrary() {
    delete form;
    if (started_) {
      BSXModule::subCloseDBMS();
      QDir::setCurrent(previous_);
    }
  }
  WindowOnLibrary(const WindowOnLibrary&) = delete;
  WindowOnLibrary& operator=(const WindowOnLibrary&) = delete;

  frmBSXMain* form = nullptr;

 private:
  FakePlatform fake_;
  QTemporaryDir app_;
  const QString previous_ = QDir::currentPath();
  std::unique_ptr<FixtureApp> fixture_;
  bool started_ = false;
};

// The whole procedure on the real window with item 0 of every group.
void BM_subRedrawWindow(benchmark::State& state) {
  WindowOnLibrary window(state);
  if (!window.form) return;
  for (int g = 0; g < 7; ++g) Globals::subLoadItem(g, 0, true, false);
  for (auto _ : state) {
    Globals::subRedraw();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_subRedrawWindow);

// One face of the demo as its timer makes it: the draw, seven item loads
// (seek, placement, item image read from disk) and the redraw.
void BM_DemoFace(benchmark::State& state) {
  WindowOnLibrary window(state);
  if (!window.form) return;
  installDemoMode();
  mainWindowHooks().subStartDemo(*window.form);
  demo::generator().seed(1);
  for (auto _ : state) {
    mainWindowHooks().tmrDemoTimer_Timer(*window.form);
    benchmark::ClobberMemory();
  }
  window.form->subStopDemo();
  mainWindowHooks() = MainWindowHooks{};
}
BENCHMARK(BM_DemoFace)->Unit(benchmark::kMicrosecond);

// An item pick: a click on a slot of the selection window (opened outside the
// timing) until the picture is redrawn and repainted, taking items 0 and 1 of
// the noses in turn, on a face of item 0 of every group.
void BM_ItemPick(benchmark::State& state) {
  WindowOnLibrary window(state);
  if (!window.form) return;
  for (int g = 0; g < 7; ++g) Globals::subLoadItem(g, 0, true, false);
  composition().currentGroup = 2;
  int slot = 0;
  for (auto _ : state) {
    frmSelections* selections = frmSelections::load(*window.form);
    // Timed by hand: pausing the timer costs more than a pick's clock reads.
    const auto start = std::chrono::steady_clock::now();
    selections->picSelection_Click(slot);
    benchmark::ClobberMemory();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    slot = 1 - slot;
  }
}
BENCHMARK(BM_ItemPick)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv); }
