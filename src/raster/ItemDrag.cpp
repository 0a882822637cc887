// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/ItemDrag.h"

#include "raster/AndOverlay.h"

#include <cstring>

namespace raster::itemdrag {

// Drags an image across a layer while a patch holds the layer pixels beneath it. Once a press has
// started a drag, pointer positions become image positions, and each step restores, saves and
// draws in that order. The caller carries the patch and the last position from step to step.
bool pressStartsDrag(QPoint imagePosition, QSize imageSize, QPoint press) {
  const int x0 = imagePosition.x(), y0 = imagePosition.y();
  return x0 < press.x() && press.x() < x0 + imageSize.width() && y0 < press.y() && press.y() < y0 + imageSize.height();
}

QPoint dragPosition(QPoint imagePosition, QPoint origin, QPoint pointer) { return imagePosition + (pointer - origin); }

void copyRect(QImage& target, QPoint destination, const QImage& source, QRect sourceRect) {
  // Tested before the assertion, since a null image has no RGB32 format and would fail it.
  if (target.isNull() || source.isNull()) return;
  Q_ASSERT(target.format() == QImage::Format_RGB32 && source.format() == QImage::Format_RGB32);
  raster::forEachClippedRow(target, destination, source, sourceRect, [](quint32* out, const quint32* in, int width) {
    std::memcpy(out, in, static_cast<size_t>(width) * sizeof(quint32));
  });
}

void takePatch(QImage& patch, const QImage& layer, QPoint position) {
  copyRect(patch, QPoint(0, 0), layer, QRect(position, patch.size()));
}

// Clipped at the same edges as in takePatch, so patch pixels that were off the layer are not
// written to it.
void restorePatch(QImage& layer, const QImage& patch, QPoint position) {
  copyRect(layer, position, patch, patch.rect());
}

std::array<QRect, 2> changedRects(QPoint from, QPoint to, QSize imageSize, QRect layer) {
  return {QRect(from, imageSize).intersected(layer), QRect(to, imageSize).intersected(layer)};
}

std::array<QRect, 2> dragStep(QImage& layer, QImage& patch, const QImage& image, QPoint from, QPoint to) {
  // Must come first: where the old and new rectangles overlap, the patch would otherwise save the
  // image's own pixels as background.
  restorePatch(layer, patch, from);
  takePatch(patch, layer, to);
  raster::andOverlay(layer, image, to);
  return changedRects(from, to, image.size(), layer.rect());
}

}  // namespace raster::itemdrag
