// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstdlib>

namespace raster {

namespace {

// Offsets of the bitmap file header and of the two info headers that follow it.
constexpr qsizetype FileHeaderSize = 14;
constexpr qsizetype PixelDataOffset = 10;
constexpr qsizetype InfoSize = 14;
constexpr qsizetype CoreHeaderSize = 12;  // OS/2: 16-bit width and height
constexpr qsizetype CoreWidth = 18, CoreHeight = 20, CoreBits = 24;
constexpr qsizetype InfoWidth = 18, InfoHeight = 22, InfoBits = 28, InfoCompression = 30, InfoImageSize = 34;
// Compressions whose pixel data has a size the header gives.
constexpr quint32 Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6;

// The info headers Windows and OS/2 wrote, from the first one on.
bool knownInfoSize(quint32 size) {
  return size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124;
}

// Byte by byte through at(): reading through constData() + at made GCC's
// sanitizer build see the empty array's one byte and refuse to compile.
quint32 u32(const QByteArray& b, qsizetype at) {
  quint32 value = 0;
  for (qsizetype i = 3; i >= 0; --i) value = (value << 8) | static_cast<quint8>(b.at(at + i));
  return value;
}
quint16 u16(const QByteArray& b, qsizetype at) {
  return static_cast<quint16>(static_cast<quint8>(b.at(at)) | (static_cast<quint8>(b.at(at + 1)) << 8));
}
qint32 i32(const QByteArray& b, qsizetype at) { return static_cast<qint32>(u32(b, at)); }

// The pixel data the header announces, as rows of bytes; rows -1 for a header
// that is not one of the bitmap headers, or does not say.
struct Announced {
  qint64 rowBytes = 0;
  qint64 rows = -1;
};

Announced announcedData(const QByteArray& b) {
  const quint32 info = u32(b, InfoSize);
  qint64 width = 0, height = 0, bits = 0;
  quint32 compression = Rgb;
  if (info == CoreHeaderSize && b.size() >= FileHeaderSize + CoreHeaderSize) {
    width = u16(b, CoreWidth);
    height = u16(b, CoreHeight);
    bits = u16(b, CoreBits);
  } else if (knownInfoSize(info) && b.size() >= FileHeaderSize + qsizetype{info}) {
    width = i32(b, InfoWidth);
    height = std::abs(qint64{i32(b, InfoHeight)});  // negative: rows top down
    bits = u16(b, InfoBits);
    compression = u32(b, InfoCompression);
    if (compression == Rle8 || compression == Rle4) {
      const quint32 size = u32(b, InfoImageSize);
      return size ? Announced{size, 1} : Announced{};
    }
  } else {
    return {};
  }
  if (compression != Rgb && compression != BitFields && compression != AlphaBitFields) return {};
  if (width <= 0 || bits <= 0) return {};
  return {(width * bits + 31) / 32 * 4, height};  // rows are padded to 32 bits
}

}  // namespace

bool bitmapDataComplete(const QByteArray& bytes) {
  if (!bytes.startsWith("BM")) return true;
  if (bytes.size() < FileHeaderSize + 4) return false;
  const Announced data = announcedData(bytes);
  if (data.rows < 0) return false;
  const qint64 available = bytes.size() - qint64{u32(bytes, PixelDataOffset)};
  if (available < 0) return data.rows == 0;
  // Divided, not multiplied: a header may announce more than 64 bits can count.
  return data.rows <= available / data.rowBytes;
}

QImage readPicture(const QByteArray& bytes) {
  if (!bitmapDataComplete(bytes)) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  return reader.read();
}

QImage readPictureFile(const QString& path) {
  if (!QFileInfo(path).isFile()) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return readPicture(file.readAll());
}

}  // namespace raster
