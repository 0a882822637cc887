// SPDX-License-Identifier: GPL-3.0-or-later
// The AND overlay: black lines of an item are added to a picture, white leaves
// the picture as it is. The net effect of the XOR-then-erase pair of raster
// operations, done in one exact pass over 32-bit pixels.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace raster {

// Returns image as Format_RGB32 (a no-op for RGB32 images).
QImage toRgb32(const QImage& image);

// target = toRgb32(source), written into target's own buffer when it is an
// unshared RGB32 image of source's size (a picture that changes often).
void toRgb32Into(QImage& target, const QImage& source);

// True for a picture of two colours kept one bit a pixel (Format_Mono or
// Format_MonoLSB with a two-entry colour table), as 1-bit bitmaps are read.
// andOverlay draws such a picture without converting it.
bool isTwoColour(const QImage& image);

// image as it is when isTwoColour, else as Format_RGB32.
QImage twoColourOrRgb32(const QImage& image);

// A copy of sourceRect from a source of sourceSize to destination on a target
// of targetSize, once the edges of both images have cut it: source is what is
// copied (empty: nothing), destination where its top-left corner lands.
struct ClippedCopy {
  QRect source;
  QPoint destination;
};
ClippedCopy clipCopy(QRect sourceRect, QSize sourceSize, QPoint destination, QSize targetSize);

// Calls rowOp(out, in, width) for each row of the clipped copy, with pointers
// to its first pixel in target and source. Both images are Format_RGB32.
template <class RowOp>
void forEachClippedRow(QImage& target, QPoint destination, const QImage& source, QRect sourceRect, RowOp&& rowOp) {
  const ClippedCopy c = clipCopy(sourceRect, source.size(), destination, target.size());
  const QRect s = c.source;
  if (s.isEmpty()) return;
  for (int row = 0; row < s.height(); ++row) {
    const auto* in = reinterpret_cast<const quint32*>(source.constScanLine(s.top() + row)) + s.left();
    auto* out = reinterpret_cast<quint32*>(target.scanLine(c.destination.y() + row)) + c.destination.x();
    rowOp(out, in, s.width());
  }
}

// target = source AND target on the rectangle of size sourceRect.size() whose
// top-left corner is destination. Both are clipped to the images' edges; an
// empty or off-image rectangle draws nothing. target must be Format_RGB32;
// source is RGB32 or two-colour (isTwoColour) for the exact pass, anything
// else is converted to RGB32 first.
void andOverlay(QImage& target, const QImage& source, QPoint destination, QRect sourceRect);

// Overlay of the whole source at destination.
inline void andOverlay(QImage& target, const QImage& source, QPoint destination) {
  andOverlay(target, source, destination, source.rect());
}

}  // namespace raster
