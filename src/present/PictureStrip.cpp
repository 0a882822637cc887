// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/PictureStrip.h"

#include "raster/PictureFile.h"

// Holds one image and cuts cells out of it on request; the grid is fixed at construction and is at
// least 1 x 1, so cellSize() cannot divide by zero.
PictureStrip::PictureStrip(int rows, int columns) : rows_(qMax(rows, 1)), columns_(qMax(columns, 1)) {}

void PictureStrip::load(const QString& path) {
  clear();
  const QImage picture = raster::readPictureFile(path);
  if (picture.isNull()) raiseError(err::InvalidPicture);
  setPicture(picture);
}

void PictureStrip::setPicture(const QImage& picture) { picture_ = picture; }

void PictureStrip::clear() { picture_ = QImage(); }

QSize PictureStrip::cellSize() const { return {picture_.width() / columns_, picture_.height() / rows_}; }

QImage PictureStrip::cell(int n) const {
  const QSize size = cellSize();
  if (!hasPicture() || n < 0 || n >= cellCount() || size.isEmpty()) raiseError(err::PictureStrip);
  // With 4 columns of 50 x 50 cells, cell 5 is column 1, row 1: corner (50, 50).
  const QPoint corner((n % columns_) * size.width(), (n / columns_) * size.height());
  return picture_.copy(QRect(corner, size));
}
