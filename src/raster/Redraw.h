// SPDX-License-Identifier: GPL-3.0-or-later
// The redraw of the composed picture as plain image work, so the main window,
// demo mode and the benchmarks share one exact implementation.
#pragma once

#include "raster/PictureTypes.h"

#include <QImage>
#include <QRect>

#include <array>
#include <span>

namespace raster {

// image becomes a copy of background, reusing its buffer when the size and
// format already match. With no background it keeps its size and takes fill.
void clearToBackground(QImage& image, const QImage& background, QRgb fill);

// Draws each group's current item image (item number 0 or more) from its
// holder with the AND overlay: source (0, 0) W x H, destination (X, Y), clipped
// at every edge. Groups without a current item are skipped. image is RGB32.
void drawCurrentItems(QImage& image, const CurrentItems& items, std::span<const QImage> holders);

// What a picture was drawn from last, so that the next redraw can redo only
// the places of the items that changed. It keeps the images' cache keys, which
// change with every write into an image, and no image: a copy of the picture
// held here would make the next draw into it copy all of it.
class DrawnPicture {
 public:
  // image now holds background (RGB32, image's size) with items drawn from
  // holders. Any other background leaves nothing recorded.
  void record(const QImage& image, const QImage& background, const CurrentItems& items,
              std::span<const QImage> holders);
  // When image still holds what was recorded and background is the same,
  // makes it what clearToBackground and drawCurrentItems would, redrawing only
  // where an item was or is drawn whose group changed, records that and
  // returns true. Else returns false and leaves image as it is.
  bool redrawChanged(QImage& image, const QImage& background, const CurrentItems& items,
                     std::span<const QImage> holders);

 private:
  struct Drawn {
    CurrentItem item;
    qint64 holderKey = 0;
    QRect place;  // the pixels its overlay covered
  };
  using DrawnItems = std::array<Drawn, picture::GroupCount>;

  static DrawnItems drawnItems(QSize size, const CurrentItems& items, std::span<const QImage> holders);

  qint64 imageKey_ = 0;  // 0: nothing recorded (a null image's key)
  qint64 backgroundKey_ = 0;
  DrawnItems drawn_{};
};

}  // namespace raster
