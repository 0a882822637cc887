// SPDX-License-Identifier: GPL-3.0-or-later
// The paint colour and the paint point list, replayed after every redraw that
// keeps the paint. Module-level state shared by painting, picture files and
// demo mode; colours in the Windows layout (red in the lowest byte).
#pragma once

#include "raster/ColorRef.h"
#include "raster/PictureTypes.h"

#include <array>

class PaintState {
 public:
  static constexpr int MaxPoints = raster::picture::MaxPaintPoints;

  quint32 paintColor = raster::colorref::White;
  short pointCount = 0;
  std::array<PaintPoint, MaxPoints> points{};

  // White paint, no points, every entry zeroed.
  void reset() {
    paintColor = raster::colorref::White;
    pointCount = 0;
    points.fill(PaintPoint{});
  }

  static PaintState& instance();
};

inline PaintState& paintState() { return PaintState::instance(); }
