// SPDX-License-Identifier: GPL-3.0-or-later
// The item key: finds one library item through the tag GD_KEY.
#pragma once

#include <string>

namespace raster {

// Group and item number, each right-aligned in three characters with leading
// blanks (a longer number stays whole): (2, 0) gives "  2  0".
std::string itemKey(int group, int item);

}  // namespace raster
