// SPDX-License-Identifier: GPL-3.0-or-later
// The item picture: an item image fitted into the 64 x 64 area at (3, 3) of
// the 67 x 67 sample, normally or squeezed, optionally thickened. Pure image
// work; the item editor shows and saves the result.
//
// Stretching follows the platform's BLACKONWHITE mode, with this pixel mapping
// (per axis, positions counted from the rectangle's edge, source length s,
// destination length n):
//   - reducing (s > n): source pixel j lands on destination pixel
//     floor(j * n / s); a destination pixel is the AND of every source pixel
//     that lands on it, so one black source pixel makes it black and no
//     source pixel is dropped;
//   - same size or enlarging (s <= n): destination pixel i shows source pixel
//     floor(i * s / n), which repeats pixels.
// Source pixels outside the item image count as white. A rectangle with no
// width or height draws nothing (the platform would mirror a negative width;
// an item image of one or two pixels has nothing to show anyway).
//
// Every stretched rectangle is drawn with the AND overlay, so black lines are
// added and white leaves the sample as it is.
#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <vector>

namespace raster::scaling {

inline constexpr int AreaSize = 64;
inline constexpr int AreaOffset = 3;
inline constexpr int SourceTrim = 2;
inline constexpr int SqueezeMargin = 10;
inline constexpr int ProbeLimit = 1000;
// The sample box's drawing area inside its border, which is also the size of
// a saved item picture.
inline constexpr int SampleSize = 67;

// Exactly RGB(0, 0, 0); alpha is ignored (bitmaps have none).
bool isBlack(QRgb pixel);

// One stretched copy: source rectangle of the item image onto a destination
// rectangle of the sample. destination keeps the real values; drawn is what
// reaches the stretch, each coordinate and size rounded on its own.
struct Piece {
  QRect source;
  QRectF destination;
  QRect drawn;
};

struct Probe {
  double position = 0;
  bool black = false;
};

// The two bisection searches of the squeeze.
struct SqueezeSearch {
  double d = 0;  // end of the left part: last left probe, 0 without one
  double e = 0;  // start of the right part: last right probe, d without one
  std::vector<Probe> left;
  std::vector<Probe> right;
};

struct ScaledItem {
  QImage sample;  // SampleSize x SampleSize, Format_RGB32, white background
  std::vector<Piece> pieces;
  SqueezeSearch search;  // only filled by the squeeze
};

// A white sample.
QImage blankSample();

// Whether column x holds black, scanning rows 0..H from the top and stopping at
// the first black pixel (row H lies below the image and never counts). A probe
// between two columns (an odd multiple of one half) reads the column to its
// left, floor(x); columns outside the image hold no black.
bool columnHasBlack(const QImage& item, double x);

SqueezeSearch squeezeSearch(const QImage& item);

// Destination rectangles of the two methods for an item image of size size.
std::vector<Piece> normalGeometry(QSize size);
std::vector<Piece> squeezeGeometry(QSize size, const SqueezeSearch& search);

// Stretches item's source rectangle onto destination and ANDs it into target
// (Format_RGB32); destination is clipped to target.
void stretchOverlay(QImage& target, const QImage& item, QRect source, QRect destination);

// Draws the pieces; with enhance each piece is drawn three more times at
// (x - 1, y), (x - 1, y - 1), (x, y - 1), each coordinate rounded when used.
void drawPieces(QImage& sample, const QImage& item, const std::vector<Piece>& pieces, bool enhance);

// The whole image, keeping its proportions; small images are centred.
ScaledItem subNormalScale(const QImage& item, bool enhance);
// The empty gap between a left and a right part cut out, each part filling half the area.
ScaledItem subSqueezeScale(const QImage& item, bool enhance);
// The method chosen by the "Squeeze" box.
ScaledItem scaleItem(const QImage& item, bool squeeze, bool enhance);

}  // namespace raster::scaling
