// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery's thumbnails, made in the background in the gallery's order:
// a kept one is read back, any other picture is drawn (its items looked up
// on this thread first, the drawing on a worker) and kept for the next time.
#pragma once

#include "files/GalleryFolder.h"
#include "files/PictureRender.h"

#include <QObject>
#include <QThreadPool>

#include <memory>

namespace files {

class GalleryThumbnails : public QObject {
  Q_OBJECT

 public:
  GalleryThumbnails(std::vector<GalleryEntry> entries, PictureCanvas canvas, QString imagesFolder,
                    QObject* parent = nullptr);
  // Waits for the drawing under way; what has not started is dropped.
  ~GalleryThumbnails() override;

  const std::vector<GalleryEntry>& entries() const { return entries_; }
  // Starts with the first entries now and goes on in turns of the event loop.
  void start();

 signals:
  // isPicture false: the file cannot be read as a picture (a placeholder).
  void ready(int index, const QImage& thumbnail, bool isPicture);

 private:
  struct Shared;
  void prepareSome();
  void prepare(int index);
  void deliver(int index, const QImage& thumbnail, bool isPicture);

  std::vector<GalleryEntry> entries_;
  std::shared_ptr<Shared> shared_;
  QThreadPool pool_;
  size_t next_ = 0;
};

}  // namespace files
