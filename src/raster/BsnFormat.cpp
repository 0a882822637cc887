// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/BsnFormat.h"

#include <QtEndian>

#include <algorithm>

namespace raster::bsn {

namespace {

// Converts a picture to its byte form and back. Encoding only appends, so the order of its calls
// is the layout; decoding finds the same fields by offsets computed from the point count. Nothing
// beyond the mark and the count is read until the length has been matched against that count, so a
// change to one direction needs the same change in the other.
void put16(QByteArray& out, qint16 value) {
  char bytes[2];
  qToLittleEndian(value, bytes);
  out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value) {
  char bytes[4];
  qToLittleEndian(value, bytes);
  out.append(bytes, 4);
}

// Explicit byte reads; callers have checked the length.
quint8 byteAt(const QByteArray& in, qsizetype at) { return static_cast<quint8>(in.at(at)); }

// The cast to qint16 brings the sign back: bytes FF FF combine to 65535 and become -1, the "no
// item" number.
qint16 get16(const QByteArray& in, qsizetype at) {
  return static_cast<qint16>(byteAt(in, at) | (byteAt(in, at + 1) << 8));
}

// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// would reach the sign bit.
quint32 get32(const QByteArray& in, qsizetype at) {
  return quint32(byteAt(in, at)) | (quint32(byteAt(in, at + 1)) << 8) | (quint32(byteAt(in, at + 2)) << 16) |
         (quint32(byteAt(in, at + 3)) << 24);
}

}  // namespace

QByteArray encode(const Picture& picture) {
  // Limited before narrowing to 16 bits, and used for the header and both loops, so the stored
  // count matches the points written.
  const auto count = static_cast<qint16>(std::min<qsizetype>(picture.points.size(), MaxPoints));
  QByteArray out;
  out.reserve(HeaderSize + PointSize * count);
  put16(out, FormatMark);
  for (qint16 item : picture.items) put16(out, item);
  put16(out, count);
  // All coordinates first, then all colours: the file keeps the two lists apart.
  for (qint16 i = 0; i < count; ++i) {
    put16(out, picture.points[i].x);
    put16(out, picture.points[i].y);
  }
  for (qint16 i = 0; i < count; ++i) {
    put32(out, picture.points[i].paintColor);
    put32(out, picture.points[i].surfaceColor);
  }
  return out;
}

Decoded decode(const QByteArray& bytes) {
  if (bytes.size() < 2 || get16(bytes, 0) != FormatMark) return {std::nullopt, Refusal::NotBsn};
  if (bytes.size() < HeaderSize) return {std::nullopt, Refusal::BadLength};
  const qint16 count = get16(bytes, 16);
  if (count < 0 || count > MaxPoints) return {std::nullopt, Refusal::BadCount};
  // The length must match exactly: two points need 18 + 24 = 42 bytes, and 41 or 43 are refused.
  if (bytes.size() != HeaderSize + PointSize * count) return {std::nullopt, Refusal::BadLength};

  Picture picture;
  for (int group = 0; group < raster::picture::GroupCount; ++group)
    picture.items[static_cast<size_t>(group)] = get16(bytes, 2 + 2 * group);
  picture.points.resize(count);
  // Colours begin after four coordinate bytes a point: with two points at 18 + 8 = 26.
  const qsizetype colours = HeaderSize + 4 * count;
  for (qint16 i = 0; i < count; ++i) {
    PaintPoint& point = picture.points[i];
    point.x = get16(bytes, HeaderSize + 4 * i);
    point.y = get16(bytes, HeaderSize + 4 * i + 2);
    point.paintColor = get32(bytes, colours + 8 * i);
    point.surfaceColor = get32(bytes, colours + 8 * i + 4);
  }
  return {std::move(picture), Refusal::None};
}

}  // namespace raster::bsn
