// SPDX-License-Identifier: GPL-3.0-or-later
// The item image the editor loads: a two-colour bitmap is used as its file
// holds it; any other picture (a PNG, a 24-bit bitmap) becomes a two-colour
// bitmap, black where it is darker than middle grey, so the item draws and
// fills exactly like the others.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace libmgr {

struct LoadedImage {
  QImage image;            // as shown and drawn: Format_RGB32, black and white only when converted
  bool converted = false;  // not a two-colour bitmap: the item image is bytes, not the file
  QByteArray bytes;        // the converted image as a 1-bit bitmap file (empty unless converted)
};

// Reads the picture in path. Throws BsxError err::InvalidPicture when it is
// no picture, err::FileNotFound when the file is missing.
LoadedImage loadItemImage(const QString& path);

// True for a bitmap file of one bit a pixel whose two colours are black and white.
bool isTwoColourBitmap(const QByteArray& format, const QImage& image);

// Black where the picture (transparency shown over white) is darker than middle grey.
QImage toTwoColour(const QImage& picture);

// The file bytes of a two-colour image as a 1-bit Windows bitmap.
QByteArray twoColourBitmapBytes(const QImage& image);

// The name a converted picture is stored under: its own name when it ends in
// ".bmp" (any case), else the name with its last extension replaced by ".BMP".
QString bitmapName(const QString& fileName);

}  // namespace libmgr
