// SPDX-License-Identifier: GPL-3.0-or-later
// What a composed picture is made of: one current item for each of the seven
// part groups and up to 100 paint points. Plain values shared by the image
// work, the picture file and the program's state.
// Standard C++ only: the library schema and the engine's tools use it too.
#pragma once

#include <cstdint>

#include <array>

namespace raster::picture {
inline constexpr int GroupCount = 7;        // part groups 0..6
inline constexpr int MaxPaintPoints = 100;  // paint clicks one picture keeps
}  // namespace raster::picture

struct CurrentItem {
  short item = -1;  // ITEM_NBR of the group's current item; -1 = none
  short x = 0;
  short y = 0;
  short w = 0;
  short h = 0;

  bool operator==(const CurrentItem&) const = default;
};

using CurrentItems = std::array<CurrentItem, raster::picture::GroupCount>;

// Colours in the Windows layout (red in the lowest byte).
struct PaintPoint {
  short x = 0;
  short y = 0;
  std::uint32_t paintColor = 0;
  std::uint32_t surfaceColor = 0;  // the colour the fill replaced

  bool operator==(const PaintPoint&) const = default;
};
