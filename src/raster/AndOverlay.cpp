// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/AndOverlay.h"

#include <QColorSpace>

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

// A two-colour picture's colour-table entries as RGB32 pixels: opaque, as
// Qt's conversion makes them.
struct TwoColours {
  quint32 zero;
  quint32 one;
};

TwoColours twoColoursOf(const QImage& image) { return {image.color(0) | 0xFF000000u, image.color(1) | 0xFF000000u}; }

// Eight pixels' bits from bit position at of a row, the first pixel in the top
// bit for Mono, the bottom one for MonoLSB. Reads only bytes holding them.
template <bool Lsb>
inline unsigned eightBits(const uchar* row, int at) {
  const uchar* b = row + (at >> 3);
  const int shift = at & 7;
  if (shift == 0) return b[0];
  if constexpr (Lsb)
    return ((unsigned{b[0]} >> shift) | (unsigned{b[1]} << (8 - shift))) & 0xFFu;
  else
    return ((unsigned{b[0]} << shift) | (unsigned{b[1]} >> (8 - shift))) & 0xFFu;
}

template <bool Lsb>
inline unsigned oneBit(const uchar* row, int at) {
  const unsigned byte = row[at >> 3];
  return (Lsb ? byte >> (at & 7) : byte >> (7 - (at & 7))) & 1u;
}

// The eight pixels of each byte value, for the colour tables of black and
// white in either order (the library's bitmaps): a byte then costs two loads
// from a table that stays in the first-level cache.
struct ByteColours {
  alignas(16) quint32 pixels[256][8];
  unsigned white;  // the byte of eight white pixels, which changes nothing
};

template <bool Lsb>
ByteColours byteColours(TwoColours c) {
  ByteColours t{};
  for (unsigned byte = 0; byte < 256; ++byte)
    for (unsigned i = 0; i < 8; ++i) t.pixels[byte][i] = ((byte >> (Lsb ? i : 7 - i)) & 1u) ? c.one : c.zero;
  t.white = c.one == 0xFFFFFFFFu ? 0xFFu : 0x00u;
  return t;
}

template <bool Lsb>
const ByteColours* usualByteColours(TwoColours c) {
  constexpr quint32 Black = 0xFF000000u, White = 0xFFFFFFFFu;
  if (c.zero == Black && c.one == White) {
    static const ByteColours blackFirst = byteColours<Lsb>(c);
    return &blackFirst;
  }
  if (c.zero == White && c.one == Black) {
    static const ByteColours whiteFirst = byteColours<Lsb>(c);
    return &whiteFirst;
  }
  return nullptr;
}

inline void andEight(quint32* __restrict out, const quint32* __restrict colours) {
#ifdef __SSE2__
  and4(out, colours);
  and4(out + 4, colours + 4);
#else
  for (int i = 0; i < 8; ++i) out[i] &= colours[i];
#endif
}

template <bool Lsb>
void andTableRow(quint32* __restrict out, const uchar* __restrict row, int first, int width, const ByteColours& t,
                 TwoColours c) {
  const uchar* in = row + (first >> 3);
  const int shift = first & 7;
  int x = 0;
  if (shift == 0) {
    for (; x + 8 <= width; x += 8, ++in)
      if (*in != t.white) andEight(out + x, t.pixels[*in]);
  } else {
    for (; x + 8 <= width; x += 8, ++in) {
      const unsigned byte = Lsb ? (unsigned{in[0]} >> shift) | (unsigned{in[1]} << (8 - shift))
                                : (unsigned{in[0]} << shift) | (unsigned{in[1]} >> (8 - shift));
      if ((byte & 0xFFu) != t.white) andEight(out + x, t.pixels[byte & 0xFFu]);
    }
  }
  const quint32 diff = c.zero ^ c.one;
  for (; x < width; ++x) out[x] &= c.zero ^ (diff & (0u - oneBit<Lsb>(row, first + x)));
}

// out[i] &= the colour of source pixel first + i, for width pixels (Store:
// out[i] = it): eight at a time, each byte's bits spread to masks that pick
// one entry or the other.
template <bool Lsb, bool Store>
void twoColourRow(quint32* __restrict out, const uchar* __restrict row, int first, int width, TwoColours c) {
  const quint32 diff = c.zero ^ c.one;
  // A byte whose every pixel is white leaves the target as it is.
  const int neutral = Store ? -1 : c.one == 0xFFFFFFFFu ? 0xFF : c.zero == 0xFFFFFFFFu ? 0x00 : -1;
  int x = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_set1_epi32(static_cast<int>(c.zero));
  const __m128i differ = _mm_set1_epi32(static_cast<int>(diff));
  // The bit of each of the eight pixels, first pixel in the lowest lane.
  const __m128i lowBits = Lsb ? _mm_set_epi32(0x08, 0x04, 0x02, 0x01) : _mm_set_epi32(0x10, 0x20, 0x40, 0x80);
  const __m128i highBits = Lsb ? _mm_set_epi32(0x80, 0x40, 0x20, 0x10) : _mm_set_epi32(0x01, 0x02, 0x04, 0x08);
  const auto put = [](quint32* at, __m128i colours) {
    auto* p = reinterpret_cast<__m128i*>(at);
    _mm_storeu_si128(p, Store ? colours : _mm_and_si128(_mm_loadu_si128(p), colours));
  };
  for (; x + 8 <= width; x += 8) {
    const unsigned byte = eightBits<Lsb>(row, first + x);
    if (static_cast<int>(byte) == neutral) continue;
    const __m128i bits = _mm_set1_epi32(static_cast<int>(byte));
    const __m128i setLow = _mm_cmpeq_epi32(_mm_and_si128(bits, lowBits), lowBits);
    const __m128i setHigh = _mm_cmpeq_epi32(_mm_and_si128(bits, highBits), highBits);
    put(out + x, _mm_xor_si128(zero, _mm_and_si128(differ, setLow)));
    put(out + x + 4, _mm_xor_si128(zero, _mm_and_si128(differ, setHigh)));
  }
#else
  for (; x + 8 <= width; x += 8) {
    const unsigned byte = eightBits<Lsb>(row, first + x);
    if (static_cast<int>(byte) == neutral) continue;
    for (int i = 0; i < 8; ++i) {
      const unsigned bit = (Lsb ? byte >> i : byte >> (7 - i)) & 1u;
      const quint32 colour = c.zero ^ (diff & (0u - bit));
      out[x + i] = Store ? colour : out[x + i] & colour;
    }
  }
#endif
  for (; x < width; ++x) {
    const quint32 colour = c.zero ^ (diff & (0u - oneBit<Lsb>(row, first + x)));
    out[x] = Store ? colour : out[x] & colour;
  }
}

template <bool Lsb>
void andTwoColour(QImage& target, const QImage& source, QPoint destination, QRect sourceRect) {
  const ClippedCopy copy = clipCopy(sourceRect, source.size(), destination, target.size());
  const QRect s = copy.source;
  if (s.isEmpty()) return;
  const TwoColours colours = twoColoursOf(source);
  const ByteColours* table = usualByteColours<Lsb>(colours);
  for (int row = 0; row < s.height(); ++row) {
    auto* out = reinterpret_cast<quint32*>(target.scanLine(copy.destination.y() + row)) + copy.destination.x();
    const uchar* in = source.constScanLine(s.top() + row);
    if (table)
      andTableRow<Lsb>(out, in, s.left(), s.width(), *table, colours);
    else
      twoColourRow<Lsb, false>(out, in, s.left(), s.width(), colours);
  }
}

template <bool Lsb>
void twoColourToRgb32(quint32* out, qsizetype wordsPerLine, const QImage& image) {
  const TwoColours colours = twoColoursOf(image);
  for (int y = 0; y < image.height(); ++y, out += wordsPerLine)
    twoColourRow<Lsb, true>(out, image.constScanLine(y), 0, image.width(), colours);
}

// What convertToFormat() carries over besides the pixels.
void copyMetadata(QImage& to, const QImage& from) {
  to.setDotsPerMeterX(from.dotsPerMeterX());
  to.setDotsPerMeterY(from.dotsPerMeterY());
  to.setDevicePixelRatio(from.devicePixelRatio());
  to.setOffset(from.offset());
  for (const QString& key : from.textKeys()) to.setText(key, from.text(key));
  to.setColorSpace(from.colorSpace());
}

}  // namespace

bool isTwoColour(const QImage& image) {
  const QImage::Format format = image.format();
  return (format == QImage::Format_Mono || format == QImage::Format_MonoLSB) && image.colorCount() == 2;
}

QImage twoColourOrRgb32(const QImage& image) { return isTwoColour(image) ? image : toRgb32(image); }

QImage toRgb32(const QImage& image) {
  QImage rgb;
  toRgb32Into(rgb, image);
  return rgb;
}

void toRgb32Into(QImage& target, const QImage& source) {
  if (source.format() == QImage::Format_RGB32 || !isTwoColour(source)) {
    // Qt converts a pixel at a time, but nothing else comes through here often.
    target = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    return;
  }
  if (target.format() != QImage::Format_RGB32 || target.size() != source.size() || !target.isDetached() ||
      !target.textKeys().isEmpty())
    target = QImage(source.size(), QImage::Format_RGB32);
  if (target.isNull()) return;
  auto* out = reinterpret_cast<quint32*>(target.bits());
  const qsizetype wordsPerLine = target.bytesPerLine() / 4;
  if (source.format() == QImage::Format_MonoLSB)
    twoColourToRgb32<true>(out, wordsPerLine, source);
  else
    twoColourToRgb32<false>(out, wordsPerLine, source);
  copyMetadata(target, source);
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
  if (isTwoColour(source)) {
    if (source.format() == QImage::Format_MonoLSB)
      andTwoColour<true>(target, source, destination, sourceRect);
    else
      andTwoColour<false>(target, source, destination, sourceRect);
    return;
  }
  forEachClippedRow(target, destination, toRgb32(source), sourceRect, andRow);
}

}  // namespace raster
