/*
 * Rebuilds the composed picture in two steps: clearToBackground resets the image to the background
 * or a plain fill, then drawCurrentItems lays the current item of each group over it, in group
 * order, with the AND overlay. inkRects prepares the faster overload of drawCurrentItems by
 * finding where an item has anything but white. Items, holders and ink lists are matched by group
 * index, and no state is kept between calls.
 */
#include "compose/Redraw.h"

#include "compose/AndOverlay.h"

#include <algorithm>
#include <cstring>

namespace compose {

void clearToBackground(QImage& image, const QImage& background, QRgb fill) {
  if (background.isNull()) {
    // A null image has no size to fill, so it stays null.
    if (image.isNull()) return;
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    image.fill(fill);
    return;
  }
  // The row length has to match too, because the memcpy below moves the whole buffer, row padding
  // included.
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

std::vector<QRect> inkRects(const QImage& item, int bandRows, int maxGap) {
  // The band loop advances by this value, so 0 would never end.
  bandRows = std::max(1, bandRows);
  std::vector<QRect> rects;
  if (item.isNull()) return rects;
  const QImage image = raster::toRgb32(item);
  const int w = image.width();
  std::vector<char> ink(static_cast<size_t>(w));
  for (int top = 0; top < image.height(); top += bandRows) {
    const int rows = std::min(bandRows, image.height() - top);
    std::fill(ink.begin(), ink.end(), 0);
    for (int y = top; y < top + rows; ++y) {
      const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
      for (int x = 0; x < w; ++x)
        if ((line[x] & 0x00FFFFFFu) != 0x00FFFFFFu) ink[static_cast<size_t>(x)] = 1;
    }
    int x = 0;
    while (true) {
      while (x < w && !ink[static_cast<size_t>(x)]) ++x;
      if (x >= w) break;
      const int first = x;
      int last = x;
      // With maxGap 8 and last at column 10, ink at column 18 still joins this run, while ink at
      // column 19 starts a new rectangle.
      for (int next = x + 1; next < w && next - last <= maxGap; ++next)
        if (ink[static_cast<size_t>(next)]) last = next;
      // Trim the band's white rows above and below this run.
      int y0 = top, y1 = top + rows - 1;
      // Column first has ink somewhere in the band, so both trimming loops stop inside it.
      auto rowHasInk = [&](int y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int c = first; c <= last; ++c)
          if ((line[c] & 0x00FFFFFFu) != 0x00FFFFFFu) return true;
        return false;
      };
      while (!rowHasInk(y0)) ++y0;
      while (!rowHasInk(y1)) --y1;
      rects.emplace_back(first, y0, last - first + 1, y1 - y0 + 1);
      x = last + 1;
    }
  }
  return rects;
}

void drawCurrentItems(QImage& image, const CurrentItems& items, std::span<const QImage> holders,
                      std::span<const std::vector<QRect>> inks) {
  for (size_t group = 0; group < items.size() && group < holders.size(); ++group) {
    const CurrentItem& current = items[group];
    if (current.item < 0) continue;
    const QRect drawn(0, 0, current.w, current.h);
    // A group without an ink list is drawn whole; an empty list draws nothing.
    if (group >= inks.size()) {
      raster::andOverlay(image, holders[group], QPoint(current.x, current.y), drawn);
      continue;
    }
    for (const QRect& ink : inks[group]) {
      const QRect part = ink.intersected(drawn);
      if (part.isEmpty()) continue;
      // Shifting by the part's corner keeps it in place: an item at (100, 50) with ink at (12, 16)
      // draws that part at (112, 66).
      raster::andOverlay(image, holders[group], QPoint(current.x, current.y) + part.topLeft(), part);
    }
  }
}

}  // namespace compose
