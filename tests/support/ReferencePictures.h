// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures the tests expect, computed the slow, obvious way, pixel by pixel.
#pragma once

#include <QImage>
#include <QList>
#include <QPair>
#include <QPoint>

namespace reference {

inline QImage rgb32(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// Breadth-first 4-connected fill of the region of colour surface around start.
QImage fill(QImage image, QPoint start, QRgb surface, QRgb fillColour);
// The same, taking the surface colour from the start pixel.
QImage fill(const QImage& image, QPoint start, QRgb fillColour);

// The fixture library's run-time template with the given (group, item) images ANDed in.
QImage fixturePicture(const QList<QPair<int, int>>& groupItems);

}  // namespace reference
