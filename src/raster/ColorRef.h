// SPDX-License-Identifier: GPL-3.0-or-later
// Colours as the program stores them: 32-bit values with red in the lowest
// byte, then green, then blue, highest byte 0 (white is 0x00FFFFFF). Images
// keep Qt's own pixel layout; these convert at the edges.
#pragma once

#include <QColor>
#include <QRgb>

namespace raster::colorref {

inline constexpr quint32 White = 0x00FFFFFF;
inline constexpr quint32 Black = 0x00000000;

inline constexpr quint32 fromRgb(int red, int green, int blue) {
  return quint32(red & 0xFF) | (quint32(green & 0xFF) << 8) | (quint32(blue & 0xFF) << 16);
}

// A pixel of an RGB32 image (its alpha byte ignored).
inline constexpr quint32 fromQRgb(QRgb rgb) { return fromRgb(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

// The RGB32 pixel value of a colour.
inline constexpr QRgb toQRgb(quint32 color) {
  return qRgb(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

inline QColor toQColor(quint32 color) { return QColor::fromRgb(toQRgb(color)); }
inline quint32 fromQColor(const QColor& color) { return fromQRgb(color.rgb()); }

}  // namespace raster::colorref
