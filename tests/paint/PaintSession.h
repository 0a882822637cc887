// One program run on the fixture library for the painting and selection
// window tests: fake platform, fixture folder, the loaded and shown main
// window with the paint commands installed; and the pictures the tests expect,
// computed pixel by pixel.
#pragma once

#include "FakePlatform.h"
#include "FixtureApp.h"

#include "compose/CompositionState.h"
#include "compose/MainWindowHooks.h"
#include "compose/PaintState.h"
#include "compose/frmBSXMain.h"
#include "paint/PaintCommands.h"

#include <QPointer>

#include <queue>

namespace painttest {

// A fake that also remembers the colour each colour dialog started from.
class RecordingPlatform : public FakePlatform {
 public:
  std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override {
    initialColors.append(initial);
    return FakePlatform::chooseColor(parent, initial);
  }
  QList<QColor> initialColors;
};

struct Session {
  explicit Session(const FixtureOptions& options = {}) : app(options) {
    if (!app.ok()) return;
    form = frmBSXMain::loadMainWindow();
    installPaintCommands();
    form->show();
  }
  ~Session() {
    mainWindowHooks() = MainWindowHooks{};
    composition().demoRunning = 0;
    paintState().reset();
    delete form.data();
  }
  QString library() const { return app.folder() + QStringLiteral("BSXLIB/"); }

  RecordingPlatform fake;
  FixtureApp app;
  QPointer<frmBSXMain> form;
};

inline QImage rgb32(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// Pixel-by-pixel breadth-first fill: slow and plainly right.
inline QImage referenceFill(QImage image, QPoint start, QRgb fill) {
  if (!image.valid(start)) return image;
  const QRgb surface = image.pixel(start);
  if (surface == fill) return image;
  std::queue<QPoint> queue;
  queue.push(start);
  image.setPixel(start, fill);
  while (!queue.empty()) {
    const QPoint p = queue.front();
    queue.pop();
    for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
      const QPoint q = p + d;
      if (image.valid(q) && image.pixel(q) == surface) {
        image.setPixel(q, fill);
        queue.push(q);
      }
    }
  }
  return image;
}

// The template with the given (group, item) images ANDed in.
inline QImage expectedPicture(const QList<QPair<int, int>>& groupItems) {
  QImage out = rgb32(FixtureLibrary::templateImage(false));
  for (const auto& [group, number] : groupItems) {
    const FixtureItem it = FixtureLibrary::item(group, number);
    const QImage image = rgb32(FixtureLibrary::itemImage(group, number));
    for (int y = 0; y < it.h; ++y)
      for (int x = 0; x < it.w; ++x)
        if (out.valid(it.x + x, it.y + y))
          out.setPixel(it.x + x, it.y + y, out.pixel(it.x + x, it.y + y) & image.pixel(x, y));
  }
  return out;
}

}  // namespace painttest
