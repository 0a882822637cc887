// SPDX-License-Identifier: GPL-3.0-or-later
// The redraw of the composed picture as plain image work, so the main window,
// demo mode and the benchmarks share one exact implementation.
#pragma once

#include "raster/PictureTypes.h"

#include <QImage>

#include <span>

namespace raster {

// image becomes a copy of background, reusing its buffer when the size and
// format already match. With no background it keeps its size and takes fill.
void clearToBackground(QImage& image, const QImage& background, QRgb fill);

// Draws each group's current item image (item number 0 or more) from its
// holder with the AND overlay: source (0, 0) W x H, destination (X, Y), clipped
// at every edge. Groups without a current item are skipped. image is RGB32.
void drawCurrentItems(QImage& image, const CurrentItems& items, std::span<const QImage> holders);

}  // namespace raster
