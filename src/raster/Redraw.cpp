// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/Redraw.h"

#include "raster/AndOverlay.h"

#include <QRegion>

#include <algorithm>
#include <cstring>

namespace raster {

namespace {

// Redraws a composed picture either whole, by restoring the background and ANDing the current
// items onto it, or in part, by redoing only the rectangles of changed items. The partial way
// needs DrawnPicture::record() after a whole redraw; redrawChanged() then compares cache keys and
// items with that record and returns false when the caller has to redraw whole. Both ways give the
// same pixels because the AND does not depend on the order of the items.
bool isRgb32Of(const QImage& image, const QImage& background) {
  return !image.isNull() && image.format() == QImage::Format_RGB32 && background.format() == QImage::Format_RGB32 &&
         image.size() == background.size();
}

// The pixels of a target of targetSize that drawCurrentItems ANDs the item onto.
QRect overlayPlace(const CurrentItem& current, const QImage& holder, QSize targetSize) {
  // An empty rectangle stands for "draws nothing": it adds nothing to the changed region and meets
  // no area.
  if (current.item < 0 || holder.isNull()) return {};
  const QRect sourceRect(0, 0, current.w, current.h);
  if (sourceRect.isEmpty()) return {};
  const ClippedCopy copy = clipCopy(sourceRect, holder.size(), QPoint(current.x, current.y), targetSize);
  return QRect(copy.destination, copy.source.size());
}

// area must lie inside both images, and both must be RGB32, as the row copy counts four bytes a
// pixel.
void copyBackground(QImage& image, const QImage& background, QRect area) {
  const size_t bytes = static_cast<size_t>(area.width()) * sizeof(quint32);
  for (int y = area.top(); y <= area.bottom(); ++y)
    std::memcpy(reinterpret_cast<quint32*>(image.scanLine(y)) + area.left(),
                reinterpret_cast<const quint32*>(background.constScanLine(y)) + area.left(), bytes);
}

}  // namespace

void clearToBackground(QImage& image, const QImage& background, QRgb fill) {
  if (background.isNull()) {
    if (image.isNull()) return;
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    image.fill(fill);
    return;
  }
  // The stride is compared too, since the copy below takes the whole buffer in one go.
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

DrawnPicture::DrawnItems DrawnPicture::drawnItems(QSize size, const CurrentItems& items,
                                                  std::span<const QImage> holders) {
  DrawnItems drawn{};
  for (size_t group = 0; group < items.size() && group < holders.size(); ++group)
    drawn[group] = {items[group], holders[group].cacheKey(), overlayPlace(items[group], holders[group], size)};
  return drawn;
}

void DrawnPicture::record(const QImage& image, const QImage& background, const CurrentItems& items,
                          std::span<const QImage> holders) {
  // Cleared first, so that a refused background also drops any earlier record.
  imageKey_ = 0;
  if (!isRgb32Of(image, background)) return;
  drawn_ = drawnItems(image.size(), items, holders);
  backgroundKey_ = background.cacheKey();
  imageKey_ = image.cacheKey();
}

bool DrawnPicture::redrawChanged(QImage& image, const QImage& background, const CurrentItems& items,
                                 std::span<const QImage> holders) {
  if (imageKey_ == 0 || image.cacheKey() != imageKey_ || background.cacheKey() != backgroundKey_ ||
      !isRgb32Of(image, background))
    return false;
  const DrawnItems now = drawnItems(image.size(), items, holders);
  // Outside the places of the changed groups, old and new, every pixel is already what a whole redraw makes.
  QRegion changed;
  for (size_t group = 0; group < now.size(); ++group) {
    // Comparing the whole CurrentItem catches a move or a new size; the holder's key catches a new
    // image under the same item number.
    if (now[group].item == drawn_[group].item && now[group].holderKey == drawn_[group].holderKey) continue;
    // The old place is where the item must vanish, the new one where it must appear: a 10 x 10
    // item moved from (0, 0) to (5, 0) makes columns 0 to 14 change.
    changed += drawn_[group].place;
    changed += now[group].place;
  }
  for (const QRect& area : changed) {
    copyBackground(image, background, area);
    // The AND of every item that reaches into the area, in any order: the overlay commutes.
    for (size_t group = 0; group < now.size(); ++group) {
      const QRect part = now[group].place.intersected(area);
      if (part.isEmpty()) continue;
      // Subtracting the item's position turns picture coordinates into item coordinates: for an
      // item at (20, 30), a part starting at (25, 30) is read from (5, 0).
      const CurrentItem& current = now[group].item;
      andOverlay(image, holders[group], part.topLeft(), part.translated(-current.x, -current.y));
    }
  }
  drawn_ = now;
  // The writes above changed the key; with the old one kept, the next call would return false.
  imageKey_ = image.cacheKey();
  return true;
}

}  // namespace raster
