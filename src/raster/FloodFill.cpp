// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/FloodFill.h"

#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster {

namespace {

// A run of filled pixels on row y between xl and xr whose neighbours on row
// y + dy are still to be looked at.
struct Segment {
  int y;
  int xl;
  int xr;
  int dy;
};

// Fills the run of surface pixels from row[x] rightwards (at most limit
// pixels) and returns its length. Large regions are mostly long runs: four
// pixels are compared and written at a time.
inline int fillRun(QRgb* row, int x, int limit, QRgb surface, QRgb fill) {
  int n = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi32(static_cast<int>(surface));
  const __m128i paint = _mm_set1_epi32(static_cast<int>(fill));
  for (; n + 4 <= limit; n += 4) {
    auto* at = reinterpret_cast<__m128i*>(row + x + n);
    const int same = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_loadu_si128(at), wanted));
    if (same != 0xFFFF) break;
    _mm_storeu_si128(at, paint);
  }
#endif
  for (; n < limit && row[x + n] == surface; ++n) row[x + n] = fill;
  return n;
}

}  // namespace

qsizetype floodFillSurface(QImage& image, QPoint start, QRgb surface, QRgb fill) {
  Q_ASSERT(image.format() == QImage::Format_RGB32);
  if (surface == fill || !image.rect().contains(start)) return 0;
  if (reinterpret_cast<const QRgb*>(image.constScanLine(start.y()))[start.x()] != surface) return 0;

  const int width = image.width();
  const int height = image.height();
  uchar* const bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  auto rowAt = [&](int y) { return reinterpret_cast<QRgb*>(bits + y * stride); };

  // Kept between calls so a small fill costs no allocation.
  thread_local std::vector<Segment> stack;
  stack.clear();
  auto push = [&](int y, int xl, int xr, int dy) {
    const int next = y + dy;
    if (next >= 0 && next < height) stack.push_back({y, xl, xr, dy});
  };

  // Each run is explored only towards the rows it has not come from, plus the
  // parts that stick out beyond its parent run, so rows are not scanned twice.
  push(start.y(), start.x(), start.x(), 1);
  push(start.y() + 1, start.x(), start.x(), -1);
  qsizetype filled = 0;

  while (!stack.empty()) {
    const Segment s = stack.back();
    stack.pop_back();
    const int y = s.y + s.dy;
    QRgb* const row = rowAt(y);

    int x = s.xl;
    while (x <= s.xr) {
      if (row[x] != surface) {
        ++x;
        continue;
      }
      int left = x;
      if (x == s.xl)
        while (left > 0 && row[left - 1] == surface) row[--left] = fill;
      const int right = x + fillRun(row, x, width - x, surface, fill) - 1;
      filled += right - left + 1;

      push(y, left, right, s.dy);
      if (left < s.xl) push(y, left, s.xl - 1, -s.dy);
      if (right > s.xr) push(y, s.xr + 1, right, -s.dy);
      x = right + 2;  // right + 1 is not the surface
    }
  }
  return filled;
}

}  // namespace raster
