// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/Redraw.h"

#include "raster/AndOverlay.h"

#include <algorithm>
#include <cstring>

namespace raster {

void clearToBackground(QImage& image, const QImage& background, QRgb fill) {
  if (background.isNull()) {
    if (image.isNull()) return;
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    image.fill(fill);
    return;
  }
  if (image.size() != background.size() || image.format() != background.format() ||
      image.bytesPerLine() != background.bytesPerLine()) {
    image = background.copy();
    return;
  }
  // Same geometry: copy into the buffer we already own (no allocation per redraw).
  std::memcpy(image.bits(), background.constBits(), static_cast<size_t>(background.sizeInBytes()));
}

void drawCurrentItems(QImage& image, const CurrentItems& items, std::span<const QImage> holders) {
  for (size_t group = 0; group < items.size() && group < holders.size(); ++group) {
    const CurrentItem& current = items[group];
    if (current.item < 0) continue;
    raster::andOverlay(image, holders[group], QPoint(current.x, current.y), QRect(0, 0, current.w, current.h));
  }
}

}  // namespace raster
