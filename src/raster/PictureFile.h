// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files as the program reads them, wherever it reads one: library
// templates, item images and item pictures, the data folder's artwork.
//
// Qt's bitmap reader hands out an image for a Windows bitmap cut short, or
// with a header it half understands, its missing rows whatever the memory
// held. So a bitmap must have one of the bitmap headers and hold all the
// pixel data it announces, or it is no picture.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace raster {

// False for a Windows bitmap whose header is none of the bitmap headers, does
// not say how much pixel data follows, or says more than follows; true for
// anything else (whether that is a picture is the reader's call).
bool bitmapDataComplete(const QByteArray& bytes);

// The picture in bytes, its format taken from the content (item pictures end
// in ".PIC"); a null image when they are no picture or a bitmap cut short.
QImage readPicture(const QByteArray& bytes);

// readPicture() on the file at path; a null image as well when it is missing
// or not a regular file.
QImage readPictureFile(const QString& path);

}  // namespace raster
