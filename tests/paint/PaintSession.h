// SPDX-License-Identifier: GPL-3.0-or-later
// One program run on the fixture library for the painting and selection
// window tests: fake platform, fixture folder, the loaded and shown main
// window with the paint commands installed; and the pictures the tests expect,
// computed pixel by pixel.
#pragma once

#include "FakePlatform.h"
#include "FixtureApp.h"
#include "ReferencePictures.h"

#include "app/CommandHooks.h"
#include "compose/MainWindowHooks.h"
#include "compose/frmBSXMain.h"
#include "model/CompositionState.h"
#include "paint/PaintCommands.h"
#include "paint/PaintState.h"

#include <QPointer>

namespace painttest {

using RecordingPlatform = FakePlatform;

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

using reference::rgb32;

inline QImage referenceFill(const QImage& image, QPoint start, QRgb fill) {
  return reference::fill(image, start, fill);
}
inline QImage expectedPicture(const QList<QPair<int, int>>& groupItems) {
  return reference::fixturePicture(groupItems);
}

}  // namespace painttest
