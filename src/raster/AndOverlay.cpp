#include "raster/AndOverlay.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace raster {

namespace {

// Four pixels at a time: the compiler does not vectorise this loop at -O2.
void andRow(quint32* __restrict out, const quint32* __restrict in, int width) {
  int x = 0;
#ifdef __SSE2__
  for (; x + 4 <= width; x += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_and_si128(a, b));
  }
#endif
  for (; x < width; ++x) out[x] &= in[x];
}

}  // namespace

QImage toRgb32(const QImage& image) {
  if (image.format() == QImage::Format_RGB32) return image;
  return image.convertToFormat(QImage::Format_RGB32);
}

void andOverlay(QImage& target, const QImage& source, QPoint destination, QRect sourceRect) {
  if (target.isNull() || source.isNull() || sourceRect.isEmpty()) return;
  Q_ASSERT(target.format() == QImage::Format_RGB32);
  const QImage src = toRgb32(source);

  // Clip the source rectangle to the source image, moving the destination along.
  QRect s = sourceRect.intersected(src.rect());
  if (s.isEmpty()) return;
  QPoint d = destination + (s.topLeft() - sourceRect.topLeft());

  // Clip to the target.
  const QRect onTarget = QRect(d, s.size()).intersected(target.rect());
  if (onTarget.isEmpty()) return;
  s = QRect(s.topLeft() + (onTarget.topLeft() - d), onTarget.size());
  d = onTarget.topLeft();

  const int width = s.width();
  for (int row = 0; row < s.height(); ++row) {
    const auto* in = reinterpret_cast<const quint32*>(src.constScanLine(s.top() + row)) + s.left();
    auto* out = reinterpret_cast<quint32*>(target.scanLine(d.y() + row)) + d.x();
    andRow(out, in, width);
  }
}

}  // namespace raster
