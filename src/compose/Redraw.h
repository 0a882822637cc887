// The redraw of the composed picture as plain image work, so the main window,
// demo mode and the benchmarks share one exact implementation.
#pragma once

#include "compose/CompositionState.h"

#include <QImage>

#include <span>
#include <vector>

namespace compose {

// image becomes a copy of background, reusing its buffer when the size and
// format already match. With no background it keeps its size and takes fill.
void clearToBackground(QImage& image, const QImage& background, QRgb fill);

// Draws each group's current item image (item number 0 or more) from its
// holder with the AND overlay: source (0, 0) W x H, destination (X, Y), clipped
// at every edge. Groups without a current item are skipped. image is RGB32.
void drawCurrentItems(QImage& image, const CurrentItems& items, std::span<const QImage> holders);

// Rectangles of an item image that together hold every pixel that is not
// white. White leaves the picture as it is under the AND overlay, so drawing
// only these gives the same picture with less work: items are mostly white
// (a pair of ears is two drawings with an empty middle).
// bandRows: rows per band; maxGap: the widest white gap kept inside one rectangle.
std::vector<QRect> inkRects(const QImage& item, int bandRows = 16, int maxGap = 8);

// As above, drawing only the ink rectangles of each holder (inks[group] made
// by inkRects from holders[group]).
void drawCurrentItems(QImage& image, const CurrentItems& items, std::span<const QImage> holders,
                      std::span<const std::vector<QRect>> inks);

}  // namespace compose
