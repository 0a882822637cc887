// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/ItemKey.h"

namespace raster {

namespace {
// Builds a key by padding both numbers with leading blanks and joining them; a minus sign takes up
// one place.
std::string rightAligned3(int n) {
  std::string text = std::to_string(n);
  if (text.size() < 3) text.insert(0, 3 - text.size(), ' ');
  return text;
}
}  // namespace

std::string itemKey(int group, int item) { return rightAligned3(group) + rightAligned3(item); }

}  // namespace raster
