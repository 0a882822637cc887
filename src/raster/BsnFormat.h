// SPDX-License-Identifier: GPL-3.0-or-later
// The picture file: the item number of each part group and the paint points,
// not the image. Pure byte work; the procedures that read and write files and
// apply a picture to the main window are in PictureFiles.
//
// Layout (little-endian): the mark 4096, seven item numbers (-1 = none), the
// point count N, then X and Y of every point, then paint and surface colour of
// every point: 18 + 12 N bytes.
#pragma once

#include "raster/PictureTypes.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <optional>

namespace raster::bsn {

inline constexpr qint16 FormatMark = 4096;
inline constexpr int HeaderSize = 18;
inline constexpr int PointSize = 12;
inline constexpr int MaxPoints = raster::picture::MaxPaintPoints;
inline constexpr int MaxSize = HeaderSize + PointSize * MaxPoints;

struct Picture {
  std::array<qint16, raster::picture::GroupCount> items{-1, -1, -1, -1, -1, -1, -1};
  QList<PaintPoint> points;  // at most MaxPoints, in click order

  bool operator==(const Picture&) const = default;
};

enum class Refusal {
  None,
  NotBsn,     // the first two bytes are not the mark (or there are fewer)
  BadCount,   // the point count is below 0 or above MaxPoints
  BadLength,  // shorter or longer than the count announces
};

struct Decoded {
  std::optional<Picture> picture;  // set when the bytes are a whole, valid file
  Refusal refusal = Refusal::None;
};

// The file's bytes. Points beyond MaxPoints are not written.
QByteArray encode(const Picture& picture);

// Checks the whole of bytes before anything is taken from them.
Decoded decode(const QByteArray& bytes);

}  // namespace raster::bsn
