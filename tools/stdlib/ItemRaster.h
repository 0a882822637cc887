// SPDX-License-Identifier: GPL-3.0-or-later
// Two-colour bitmaps of the library: SVG sources rendered and cut to black and
// white, and written as 1-bit Windows bitmaps.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class ItemRaster {
 public:
  // Renders the SVG at size onto white with antialiasing and thresholds it:
  // luminance below 128 is black. Returns a null image with a reason on failure.
  static QImage renderSvg(const QString& path, QSize size, QString* reason);

  // Black (luminance below 128) and white, Format_MonoLSB.
  static QImage toMono(const QImage& image);

  // Writes image as a 1-bit BMP (whatever the file's extension) and checks the
  // file that was written; false with a reason on failure.
  static bool saveBmp(const QImage& image, const QString& path, QString* reason);

  // Bits per pixel in a BMP file's header; 0 when it is no BMP.
  static int bmpBitDepth(const QString& path);
};
