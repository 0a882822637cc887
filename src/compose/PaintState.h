// The paint colour and the paint point list, replayed after every redraw that
// keeps the paint. Module-level state shared by painting, picture files and
// demo mode; colours in the Windows layout (red in the lowest byte).
#pragma once

#include "compose/ColorRef.h"

#include <array>

struct PaintPoint {
  short x = 0;
  short y = 0;
  quint32 paintColor = 0;
  quint32 surfaceColor = 0;  // the colour the fill replaced

  bool operator==(const PaintPoint&) const = default;
};

class PaintState {
 public:
  static constexpr int MaxPoints = 100;

  quint32 paintColor = colorref::White;
  short pointCount = 0;
  std::array<PaintPoint, MaxPoints> points{};

  // White paint, no points, every entry zeroed.
  void reset() {
    paintColor = colorref::White;
    pointCount = 0;
    points.fill(PaintPoint{});
  }

  static PaintState& instance();
};

inline PaintState& paintState() { return PaintState::instance(); }
