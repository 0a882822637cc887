// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery: the pictures folder's pictures as large thumbnails, newest
// first, in rows that scroll whole. A click or Return on a picture opens it
// through the opener and closes the gallery; a placeholder opens nothing.
#pragma once

#include "files/GalleryThumbnails.h"

#include <QDialog>

#include <functional>

class QTableWidget;

namespace files {

class frmGallery : public QDialog {
  Q_OBJECT

 public:
  static constexpr int Columns = 4;
  static constexpr int VisibleRows = 3;
  static constexpr int CellPadding = 8;
  // The cell data role that holds the thumbnail image; true under IsPictureRole once it is a picture.
  static constexpr int ThumbnailRole = Qt::UserRole;
  static constexpr int IsPictureRole = Qt::UserRole + 1;

  using Opener = std::function<void(const QString& path)>;

  frmGallery(std::vector<GalleryEntry> entries, PictureCanvas canvas, QString imagesFolder, Opener open,
             QWidget* parent = nullptr);

  // How many thumbnails have arrived so far.
  int readyCount() const { return ready_; }

 private:
  void showThumbnail(int index, const QImage& thumbnail, bool isPicture);
  void choose(int row, int column);

  QTableWidget* grid_ = nullptr;
  GalleryThumbnails* thumbnails_ = nullptr;
  Opener open_;
  int ready_ = 0;
};

}  // namespace files
