// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading the picture: the BSN file of the current items and paint
// points, and the bitmap of the picture as shown. Files are written beside
// their target and put in its place only when complete, so a failed save
// leaves the old file whole; a file is checked whole before it changes the
// picture.
#pragma once

#include "core/WholeFile.h"
#include "raster/BsnFormat.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

class PictureView;

namespace files {

inline const QString PictureSavedText = QStringLiteral(QT_TRANSLATE_NOOP("files", "Picture Saved"));
inline const QString BitmapCreatedText = QStringLiteral(QT_TRANSLATE_NOOP("files", "Bitmap File Created"));
inline const QString PngCreatedText = QStringLiteral(QT_TRANSLATE_NOOP("files", "PNG File Created"));
inline const QString NotBsnText =
    QStringLiteral(QT_TRANSLATE_NOOP("files", "This file was not saved in \".BSN\" format."));

// The current items and paint points as a picture file holds them.
raster::bsn::Picture currentPicture();

// Files are written whole (core/WholeFile.h).
using ::writeWholeFile;

// The 24-bit Windows bitmap of image, at its size.
QByteArray bitmapBytes(const QImage& image);

// Writes the current picture to path and shows "Picture Saved"
// ("frmBSXMain.subSaveBSNFile()").
void subSaveBSNFile(PictureView& view, const QString& path);

// Reads the picture in path and makes it the current picture: buttons, items
// and paint reset, the file's items loaded, the picture redrawn and its paint
// replayed. -1 when loaded; 0 when refused or failed, the picture unchanged
// ("frmBSXMain.fncLoadBSNFile()").
short fncLoadBSNFile(PictureView& view, const QString& path);

// The picture in the BSN file at path, checked as Open checks it; nullopt
// when it is not such a file. Throws BsxError when it cannot be read.
std::optional<raster::bsn::Picture> readBsnPicture(const QString& path);

// Writes the picture as shown to path as a bitmap and shows "Bitmap File
// Created" ("frmBSXMain.subSaveBMPFile()").
void subSaveBMPFile(PictureView& view, const QString& path);

// The same for a PNG image of the picture as shown ("frmBSXMain.subSavePNGFile()").
void subSavePNGFile(PictureView& view, const QString& path);

// Makes picture the current one: buttons, items and paint reset, its items
// loaded, the picture redrawn and its paint replayed.
void applyPicture(PictureView& view, const raster::bsn::Picture& picture);

// The face's lines alone: the run-time template with every current item
// drawn over it, without the paint.
QImage linesPicture(PictureView& view);

}  // namespace files
