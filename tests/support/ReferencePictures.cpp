// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReferencePictures.h"

#include "FixtureLibrary.h"

#include <queue>

namespace reference {

// Computes expected pictures with plain per-pixel loops: a flood fill driven by a queue, and a
// composition that lays item images over the fixture's template.
QImage fill(QImage image, QPoint start, QRgb surface, QRgb fillColour) {
  // Equal colours must stop here: a recoloured pixel would still match surface, and the queue
  // would never drain.
  if (surface == fillColour || !image.valid(start) || image.pixel(start) != surface) return image;
  std::queue<QPoint> queue;
  queue.push(start);
  image.setPixel(start, fillColour);
  while (!queue.empty()) {
    const QPoint p = queue.front();
    queue.pop();
    for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
      const QPoint q = p + d;
      if (image.valid(q) && image.pixel(q) == surface) {
        // Recoloured when queued, not when taken out, so no pixel is queued twice.
        image.setPixel(q, fillColour);
        queue.push(q);
      }
    }
  }
  return image;
}

QImage fill(const QImage& image, QPoint start, QRgb fillColour) {
  if (!image.valid(start)) return image;
  return fill(image, start, image.pixel(start), fillColour);
}

QImage fixturePicture(const QList<QPair<int, int>>& groupItems) {
  QImage out = rgb32(FixtureLibrary::templateImage(false));
  for (const auto& [group, number] : groupItems) {
    const FixtureItem it = FixtureLibrary::item(group, number);
    // In RGB32 the AND keeps the template under white (0xFFFFFFFF) and gives black under black
    // (0xFF000000), so the order of the items does not matter.
    const QImage image = rgb32(FixtureLibrary::itemImage(group, number));
    for (int y = 0; y < it.h; ++y)
      for (int x = 0; x < it.w; ++x)
        if (out.valid(it.x + x, it.y + y))
          out.setPixel(it.x + x, it.y + y, out.pixel(it.x + x, it.y + y) & image.pixel(x, y));
  }
  return out;
}

}  // namespace reference
