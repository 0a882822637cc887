// The AND overlay: black lines of an item are added to a picture, white leaves
// the picture as it is. The net effect of the XOR-then-erase pair of raster
// operations, done in one exact pass over 32-bit pixels.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

namespace raster {

// Returns image as Format_RGB32 (a no-op for RGB32 images).
QImage toRgb32(const QImage& image);

// target = source AND target on the rectangle of size sourceRect.size() whose
// top-left corner is destination. Both are clipped to the images' edges; an
// empty or off-image rectangle draws nothing. target must be Format_RGB32.
void andOverlay(QImage& target, const QImage& source, QPoint destination, QRect sourceRect);

// Overlay of the whole source at destination.
inline void andOverlay(QImage& target, const QImage& source, QPoint destination) {
  andOverlay(target, source, destination, source.rect());
}

}  // namespace raster
