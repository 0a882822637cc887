// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint/Repaint.h"

#include "core/ErrorReport.h"
#include "model/PictureView.h"
#include "raster/ColorRef.h"
#include "raster/FloodFill.h"

#include <algorithm>

namespace paint {

int replayPoints(QImage& image, std::span<const PaintPoint> points) {
  int applied = 0;
  for (const PaintPoint& point : points) {
    const QPoint at(point.x, point.y);
    if (!image.valid(at)) continue;
    // Read inside the loop because earlier points change it. If point 1 turns white into red and
    // point 2 turns that red into blue, point 2 matches only once point 1 has been replayed.
    const QRgb pixel = reinterpret_cast<const QRgb*>(image.constScanLine(at.y()))[at.x()];
    // Exactly as stored: a value no pixel reads back as never matches.
    if (raster::colorref::fromQRgb(pixel) != point.surfaceColor) continue;
    raster::floodFillSurface(image, at, pixel, raster::colorref::toQRgb(point.paintColor));
    ++applied;
  }
  return applied;
}

std::span<const PaintPoint> validPoints(const PaintState& state) {
  // A count of -3 gives an empty span and one above MaxPoints gives the full array. The span
  // borrows the state's array and must not outlive it.
  const int count = std::clamp<int>(state.pointCount, 0, PaintState::MaxPoints);
  return std::span<const PaintPoint>(state.points.data(), static_cast<size_t>(count));
}

}  // namespace paint

namespace Globals {

void subRepaint() {
  guard("Globals.subRepaint()", [] {
    const std::span<const PaintPoint> points = paint::validPoints(paintState());
    // Tested before the view is required, so an empty list raises no error when there is no view.
    if (points.empty()) return;
    PictureView& view = model::requireView();
    paint::replayPoints(view.pictureImage(), points);
    view.refreshPicture();
  });
}

}  // namespace Globals
