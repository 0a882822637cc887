// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/AndOverlay.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace raster {

namespace {

#ifdef __SSE2__
inline void and4(quint32* __restrict out, const quint32* __restrict in) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_and_si128(a, b));
}
#endif

// Four pixels at a time, as the compiler does not vectorise this loop at -O2;
// sixteen per turn, so that the loop's own work and where its code happens to
// lie cost little beside the memory it moves.
void andRow(quint32* __restrict out, const quint32* __restrict in, int width) {
  int x = 0;
#ifdef __SSE2__
  for (; x + 16 <= width; x += 16) {
    and4(out + x, in + x);
    and4(out + x + 4, in + x + 4);
    and4(out + x + 8, in + x + 8);
    and4(out + x + 12, in + x + 12);
  }
  for (; x + 4 <= width; x += 4) and4(out + x, in + x);
#endif
  for (; x < width; ++x) out[x] &= in[x];
}

}  // namespace

QImage toRgb32(const QImage& image) {
  if (image.format() == QImage::Format_RGB32) return image;
  return image.convertToFormat(QImage::Format_RGB32);
}

ClippedCopy clipCopy(QRect sourceRect, QSize sourceSize, QPoint destination, QSize targetSize) {
  // The source's edges first, moving the destination along; then the target's.
  QRect s = sourceRect.intersected(QRect(QPoint(0, 0), sourceSize));
  if (s.isEmpty()) return {};
  const QPoint d = destination + (s.topLeft() - sourceRect.topLeft());
  const QRect onTarget = QRect(d, s.size()).intersected(QRect(QPoint(0, 0), targetSize));
  if (onTarget.isEmpty()) return {};
  return {QRect(s.topLeft() + (onTarget.topLeft() - d), onTarget.size()), onTarget.topLeft()};
}

void andOverlay(QImage& target, const QImage& source, QPoint destination, QRect sourceRect) {
  if (target.isNull() || source.isNull() || sourceRect.isEmpty()) return;
  Q_ASSERT(target.format() == QImage::Format_RGB32);
  forEachClippedRow(target, destination, toRgb32(source), sourceRect, andRow);
}

}  // namespace raster
