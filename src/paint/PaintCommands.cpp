// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint/PaintCommands.h"

#include "core/Translated.h"

#include "core/ErrorReport.h"
#include "core/Platform.h"
#include "model/CompositionState.h"
#include "model/PictureView.h"
#include "raster/ColorRef.h"
#include "raster/FloodFill.h"

namespace paint {

// Writes the point into the first free slot but leaves pointCount alone;
// picImageWindow_MouseDown() raises it after a Painted result. Until then the new entry is not
// part of the list.
ClickResult paintClick(QImage& image, PaintState& state, QPoint at) {
  if (state.pointCount >= PaintState::MaxPoints) return ClickResult::Full;
  // A negative count (a damaged picture file) must not index before the list.
  if (state.pointCount < 0) state.pointCount = 0;
  if (!image.valid(at)) return ClickResult::Outside;

  const QRgb pixel = reinterpret_cast<const QRgb*>(image.constScanLine(at.y()))[at.x()];
  const quint32 clicked = raster::colorref::fromQRgb(pixel);
  // Only the three colour bytes take part in the comparison and are stored with the point.
  const quint32 paint = state.paintColor & 0x00FFFFFF;
  // Leaves before a slot is written, so clicking a region that already has the paint colour uses
  // up no point.
  if (clicked == paint) return ClickResult::SameColour;

  PaintPoint& point = state.points[static_cast<size_t>(state.pointCount)];
  point.x = static_cast<short>(at.x());
  point.y = static_cast<short>(at.y());
  point.paintColor = paint;
  // replayPoints() floods from this point later only if the pixel there reads back as this value.
  point.surfaceColor = clicked;
  // The region is the clicked pixel's exact value, so the fill matches what was read.
  raster::floodFillSurface(image, at, pixel, raster::colorref::toQRgb(paint));
  return ClickResult::Painted;
}

void picPaintButton_Click(PictureView& view) {
  picPaintButton_Click(view,
                       [](QWidget* parent, const QColor& initial) { return platform().chooseColor(parent, initial); });
}

void picPaintButton_Click(PictureView& view, const ColourChooser& chooser) {
  guard("frmBSXMain.picPaintButton_Click()", [&] {
    // While a demo runs, the click only stops it and no colour dialog opens.
    if (composition().isDemoRunning()) {
      view.subStopDemo();
      return;
    }
    PaintState& state = paintState();
    const std::optional<QColor> chosen = chooser(view.dialogParent(), raster::colorref::toQColor(state.paintColor));
    if (chosen && chosen->isValid()) state.paintColor = raster::colorref::fromQColor(*chosen);
  });
}

bool picImageWindow_MouseDown(PictureView& view, int x, int y) {
  // Set outside the guarded procedure, which returns nothing itself; it stays false on each path
  // that does not paint.
  bool painted = false;
  guard("frmBSXMain.picImageWindow_MouseDown()", [&] {
    if (composition().isDemoRunning()) {
      view.subStopDemo();
      return;
    }
    PaintState& state = paintState();
    switch (paintClick(view.pictureImage(), state, QPoint(x, y))) {
      case ClickResult::Full:
        platform().messageBox(translated("paint", FullText), translated("paint", FullTitle), Platform::Buttons::Ok,
                              Platform::Icon::None);
        return;
      case ClickResult::SameColour:
      case ClickResult::Outside:
        return;
      case ClickResult::Painted:
        view.refreshPicture();
        // Raised only after the refresh, so an error thrown there leaves the list at its old
        // length and the result false.
        ++state.pointCount;
        painted = true;
        return;
    }
  });
  return painted;
}

}  // namespace paint
