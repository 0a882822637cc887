// SPDX-License-Identifier: GPL-3.0-or-later
// Flood fill of a surface: every pixel of exactly the surface colour that is
// 4-connected to the start through such pixels takes the fill colour. A span
// fill with an explicit stack, so regions of any shape fill without recursion
// and each pixel is written once.
#pragma once

#include <QImage>
#include <QPoint>

namespace raster {

// image must be Format_RGB32; colours are the 32-bit pixel values as stored.
// Returns the number of pixels filled (0 when start is outside the image, its
// pixel is not the surface colour, or fill equals surface).
qsizetype floodFillSurface(QImage& image, QPoint start, QRgb surface, QRgb fill);

}  // namespace raster
