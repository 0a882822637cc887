// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/ItemScaling.h"

#include "raster/AndOverlay.h"
#include "raster/Rounding.h"

#include <cmath>
#include <cstdint>

namespace raster::scaling {

namespace {

// Fits an item into a square white sample, either whole or squeezed. Squeezing probes columns for
// black, then leaves out the middle and sets the two outer parts side by side. Either way the
// geometry yields pieces, a source rectangle with its exact and rounded destination, which are
// stretched and ANDed onto the sample. The sample has to start white because AND can only clear
// bits.
constexpr QRgb White = 0xFFFFFFFFu;

// Source span [first, last] (relative to the rectangle) behind each pixel of
// a destination run of length n taken from a source run of length s.
struct Span {
  int first;
  // Inclusive, so a span of one pixel has last equal to first.
  int last;
};

// When shrinking, the spans cover the source without gap or overlap, so a thin black line still
// reaches some destination pixel. n must be above 0 for there to be spans; stretchOverlay checks
// this first.
std::vector<Span> axisSpans(int s, int n) {
  std::vector<Span> spans(static_cast<size_t>(n));
  const std::int64_t S = s;
  const std::int64_t N = n;
  for (std::int64_t i = 0; i < N; ++i) {
    if (S > N) {
      // Source pixel j lands on floor(j*n/s): destination i takes the j with
      // i*s/n <= j < (i+1)*s/n.
      const auto first = static_cast<int>((i * S + N - 1) / N);
      // One before the next pixel's first. For s = 5 and n = 2 the spans are 0 to 2 and 3 to 4.
      const auto last = static_cast<int>(((i + 1) * S + N - 1) / N - 1);
      spans[static_cast<size_t>(i)] = {first, last};
    } else {
      // Enlarging repeats source pixels: s = 2 and n = 5 give 0, 0, 0, 1, 1. Equal lengths map one
      // to one.
      const auto j = static_cast<int>(i * S / N);
      spans[static_cast<size_t>(i)] = {j, j};
    }
  }
  return spans;
}

// The fit of a w x h picture into the area, before any rounding.
struct Fit {
  double width;
  double height;
  double left;
  double top;
};

// Never enlarges: a picture below the area in both directions keeps its size and is centred.
// Otherwise the longer side takes the full area and the other follows in proportion, so one twice
// as wide as high gets half the area's height.
Fit fitArea(double w, double h) {
  constexpr double area = AreaSize;
  constexpr double offset = AreaOffset;
  if (w < area && h < area) return {w, h, offset + (area - w) / 2, offset + (area - h) / 2};
  if (w == h) return {area, area, offset, offset};
  if (w > h) {
    const double height = area * h / w;
    return {area, height, offset, offset + (area - height) / 2};
  }
  const double width = area * w / h;
  return {width, area, offset + (area - width) / 2, offset};
}

// The four values are rounded separately, so the resulting right edge may differ from x + w
// rounded once.
QRect roundedRect(double x, double y, double w, double h) {
  return {raster::roundHalfEven(x), raster::roundHalfEven(y), raster::roundHalfEven(w), raster::roundHalfEven(h)};
}

}  // namespace

// The alpha byte is masked off, so 0xFF000000 and 0 both count as black.
bool isBlack(QRgb pixel) { return (pixel & 0x00FFFFFFu) == 0; }

QImage blankSample() {
  QImage sample(SampleSize, SampleSize, QImage::Format_RGB32);
  sample.fill(White);
  return sample;
}

bool columnHasBlack(const QImage& item, double x) {
  // Floor rather than a bare cast: -0.5 becomes -1 and is rejected, where a cast would give column
  // 0.
  const int column = static_cast<int>(std::floor(x));
  if (item.isNull() || column < 0 || column >= item.width()) return false;
  // The scan's last row, H, lies below the image and reads as background.
  for (int y = 0; y < item.height(); ++y) {
    if (isBlack(item.pixel(column, y))) return true;
  }
  return false;
}

// Bisects the left and right halves separately. A black column moves the search towards the
// middle, a white one towards the outer edge. The results d and e are the last columns probed, not
// the final bounds.
SqueezeSearch squeezeSearch(const QImage& item) {
  SqueezeSearch result;
  const double width = item.isNull() ? 0 : item.width();

  // One bisection; leftSide says which way a black column moves the bounds.
  auto bisect = [&item](double lo, double hi, bool leftSide, std::vector<Probe>& probes, double none) {
    double last = none;
    int range = raster::roundHalfEven(hi - lo);
    while (range > 1 && static_cast<int>(probes.size()) < ProbeLimit) {
      // May fall on a half column: bounds 0 and 5 give 2.5, which is tested as column 2 but kept
      // as 2.5 in the probe.
      const double mid = lo + range / 2.0;
      const bool black = columnHasBlack(item, mid);
      probes.push_back({mid, black});
      if (black == leftSide) {
        lo = mid;
      } else {
        hi = mid;
      }
      last = mid;
      range = raster::roundHalfEven(hi - lo);
    }
    return last;
  };

  result.d = bisect(0, width / 2, true, result.left, 0);
  // When the right half is too narrow for a single probe, e falls back to d, so the left search
  // has to run first.
  result.e = bisect(width / 2, width, false, result.right, result.d);
  return result;
}

std::vector<Piece> normalGeometry(QSize size) {
  const int w = size.width();
  const int h = size.height();
  // Only the source is trimmed; the destination size is worked out from the full w and h.
  const QRect source(0, 0, w - SourceTrim, h - SourceTrim);

  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  if (w < AreaSize && h < AreaSize) {
    width = w;
    height = h;
    left = raster::roundHalfEven(AreaOffset + (AreaSize - w) / 2.0);
    top = raster::roundHalfEven(AreaOffset + (AreaSize - h) / 2.0);
  } else if (w == h) {
    width = height = AreaSize;
    left = top = AreaOffset;
  } else if (w > h) {
    // The rounded size decides the position.
    width = AreaSize;
    height = raster::roundHalfEven(static_cast<double>(AreaSize) * h / w);
    left = AreaOffset;
    top = raster::roundHalfEven(AreaOffset + (AreaSize - height) / 2.0);
  } else {
    width = raster::roundHalfEven(static_cast<double>(AreaSize) * w / h);
    height = AreaSize;
    left = raster::roundHalfEven(AreaOffset + (AreaSize - width) / 2.0);
    top = AreaOffset;
  }
  const QRect drawn(left, top, width, height);
  // The exact destination is the rounded one here, so the enhanced copies lie exactly one pixel
  // away.
  return {Piece{source, QRectF(drawn), drawn}};
}

std::vector<Piece> squeezeGeometry(QSize size, const SqueezeSearch& search) {
  const double w = size.width();
  const double h = size.height();
  // The left part runs from column 0 to p, the right from f to the end, and g is their joint
  // width. For width 100, d = 30, e = 70 and a margin m: p = 30 + m, f = 70 - m, g = 60 + 2m.
  const double p = search.d + SqueezeMargin;
  const double f = search.e - SqueezeMargin;
  const double g = p + (w - f);

  // Probes may sit on half columns, so the source edges are rounded too when
  // they reach the stretch.
  const QRect leftSource(0, 0, raster::roundHalfEven(p - SourceTrim), raster::roundHalfEven(h - SourceTrim));
  const QRect rightSource(raster::roundHalfEven(f), 0, raster::roundHalfEven((w - f) - SourceTrim),
                          raster::roundHalfEven(h - SourceTrim));

  const Fit fit = fitArea(g, h);
  // Both parts get half the width whatever their source widths, so each may be scaled by a
  // different factor.
  const double half = fit.width / 2;
  const QRectF leftDest(fit.left, fit.top, half, fit.height);
  const QRectF rightDest(fit.left + half, fit.top, half, fit.height);
  return {Piece{leftSource, leftDest, roundedRect(leftDest.x(), leftDest.y(), half, fit.height)},
          Piece{rightSource, rightDest, roundedRect(rightDest.x(), rightDest.y(), half, fit.height)}};
}

void stretchOverlay(QImage& target, const QImage& item, QRect source, QRect destination) {
  if (target.isNull() || source.width() <= 0 || source.height() <= 0 || destination.width() <= 0 ||
      destination.height() <= 0)
    return;
  // Only the part that lands on the target is worth stretching.
  const QRect visible = destination.intersected(target.rect());
  if (visible.isEmpty()) return;

  const QImage src = item.isNull() ? QImage() : raster::toRgb32(item);
  // Computed for the whole destination, not just its visible part, so that clipping does not shift
  // which source pixels are used.
  const std::vector<Span> columns = axisSpans(source.width(), destination.width());
  const std::vector<Span> rows = axisSpans(source.height(), destination.height());

  auto sourcePixel = [&src](int x, int y) -> QRgb {
    // White is neutral under AND, so source pixels beyond the item leave the target as it is.
    if (src.isNull() || x < 0 || y < 0 || x >= src.width() || y >= src.height()) return White;
    return reinterpret_cast<const QRgb*>(src.constScanLine(y))[x];
  };

  QImage stretched(visible.size(), QImage::Format_RGB32);
  std::vector<QRgb> rowAnd(static_cast<size_t>(source.width()));
  // A destination starting at -3 on a target has its first visible pixel at 0, so the spans are
  // read from index 3.
  const int firstColumn = visible.left() - destination.left();
  const int firstRow = visible.top() - destination.top();
  for (int r = 0; r < visible.height(); ++r) {
    const Span rowSpan = rows[static_cast<size_t>(firstRow + r)];
    // The source columns this row needs, ANDed over the row span first.
    const int c0 = columns[static_cast<size_t>(firstColumn)].first;
    const int c1 = columns[static_cast<size_t>(firstColumn + visible.width() - 1)].last;
    for (int c = c0; c <= c1; ++c) {
      QRgb value = White;
      for (int y = rowSpan.first; y <= rowSpan.last; ++y) value &= sourcePixel(source.left() + c, source.top() + y);
      rowAnd[static_cast<size_t>(c)] = value;
    }
    auto* out = reinterpret_cast<QRgb*>(stretched.scanLine(r));
    for (int c = 0; c < visible.width(); ++c) {
      const Span colSpan = columns[static_cast<size_t>(firstColumn + c)];
      QRgb value = White;
      // ANDing the row results over the columns equals ANDing the whole source block, without
      // rereading the block for each pixel.
      for (int x = colSpan.first; x <= colSpan.last; ++x) value &= rowAnd[static_cast<size_t>(x)];
      out[c] = value;
    }
  }
  raster::andOverlay(target, stretched, visible.topLeft());
}

// Enhancing draws each piece three more times, shifted left, left and up, and up, which thickens
// black lines by about a pixel. The item is converted once here instead of in each stretch.
void drawPieces(QImage& sample, const QImage& item, const std::vector<Piece>& pieces, bool enhance) {
  const QImage src = item.isNull() ? QImage() : raster::toRgb32(item);
  for (const Piece& piece : pieces) {
    stretchOverlay(sample, src, piece.source, piece.drawn);
    if (!enhance) continue;
    const double x = piece.destination.x();
    const double y = piece.destination.y();
    const QSize size = piece.drawn.size();
    // Rounded after the offset: round(x - 1), not round(x) - 1.
    stretchOverlay(sample, src, piece.source,
                   QRect(QPoint(raster::roundHalfEven(x - 1), raster::roundHalfEven(y)), size));
    stretchOverlay(sample, src, piece.source,
                   QRect(QPoint(raster::roundHalfEven(x - 1), raster::roundHalfEven(y - 1)), size));
    stretchOverlay(sample, src, piece.source,
                   QRect(QPoint(raster::roundHalfEven(x), raster::roundHalfEven(y - 1)), size));
  }
}

ScaledItem subNormalScale(const QImage& item, bool enhance) {
  ScaledItem result{blankSample(), normalGeometry(item.isNull() ? QSize(0, 0) : item.size()), {}};
  drawPieces(result.sample, item, result.pieces, enhance);
  return result;
}

ScaledItem subSqueezeScale(const QImage& item, bool enhance) {
  ScaledItem result{blankSample(), {}, squeezeSearch(item)};
  // Needs the finished search. A null item gives pieces of zero height, which stretchOverlay
  // skips, so the sample stays blank.
  result.pieces = squeezeGeometry(item.isNull() ? QSize(0, 0) : item.size(), result.search);
  drawPieces(result.sample, item, result.pieces, enhance);
  return result;
}

ScaledItem scaleItem(const QImage& item, bool squeeze, bool enhance) {
  return squeeze ? subSqueezeScale(item, enhance) : subNormalScale(item, enhance);
}

}  // namespace raster::scaling
