// SPDX-License-Identifier: GPL-3.0-or-later
// A picture file drawn without the picture window: the same clear, AND
// overlay and paint replay the window does, on images of its own, so the
// gallery and the replay show exactly what Open would show. The recipe is
// read from the tables on the user-interface thread; the drawing needs no
// table and runs on any thread.
#pragma once

#include "raster/BsnFormat.h"
#include "raster/PictureTypes.h"

#include <QImage>
#include <QString>

#include <array>
#include <functional>

class PictureView;

namespace files {

// What the picture window draws on: its template (null: none) and its size.
struct PictureCanvas {
  QImage background;
  QSize size;
};

PictureCanvas canvasOf(PictureView& view);

// The items a picture file names, placed as the library has them now (a
// group whose item is gone stays empty), and its paint points.
struct PictureRecipe {
  CurrentItems items;
  std::array<QString, raster::picture::GroupCount> imageNames;
  QList<PaintPoint> points;
};

// Reads the library tables: the user-interface thread only. Throws BsxError.
PictureRecipe pictureRecipe(const raster::bsn::Picture& picture);

// An item image by its name in the IMAGES folder (null when it cannot be read).
using ItemImageLoader = std::function<QImage(const QString& imageName)>;

// The picture as the window shows it after an Open of the same file.
QImage drawPicture(const PictureCanvas& canvas, const PictureRecipe& recipe, const ItemImageLoader& loadImage);

}  // namespace files
