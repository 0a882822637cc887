// SPDX-License-Identifier: GPL-3.0-or-later
#include "libmgr/ItemImage.h"

#include "core/ErrorReport.h"
#include "raster/AndOverlay.h"
#include "raster/PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace libmgr {

namespace {
// Turns a picture file into an image to draw and, when it had to be converted, the bytes of a
// 1-bit bitmap. loadItemImage checks the file before decoding it; a two-colour bitmap then only
// changes its pixel format, while any other picture goes through toTwoColour and then
// twoColourBitmapBytes. Both use the same threshold, so the shown image and the stored bytes agree
// pixel by pixel.
constexpr QRgb Black = 0xFF000000u;
constexpr QRgb White = 0xFFFFFFFFu;
constexpr int MiddleGrey = 128;

[[noreturn]] void invalidPicture() { raiseError(err::InvalidPicture); }
}  // namespace

bool isTwoColourBitmap(const QByteArray& format, const QImage& image) {
  if (format.toLower() != "bmp" || image.depth() != 1) return false;
  // OR with Black forces the alpha to opaque before comparing: 0x00FFFFFF counts as white, while
  // 0xFF0000FF matches neither colour.
  for (const QRgb colour : image.colorTable())
    if ((colour | Black) != Black && (colour | Black) != White) return false;
  return true;
}

QImage toTwoColour(const QImage& picture) {
  QImage flat(picture.size(), QImage::Format_RGB32);
  // A new QImage has undefined pixels, and drawing leaves this ground showing wherever the picture
  // is transparent.
  flat.fill(White);
  {
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
  }
  for (int y = 0; y < flat.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(flat.scanLine(y));
    for (int x = 0; x < flat.width(); ++x) row[x] = qGray(row[x]) < MiddleGrey ? Black : White;
  }
  return flat;
}

QByteArray twoColourBitmapBytes(const QImage& image) {
  QImage mono(image.size(), QImage::Format_MonoLSB);
  // The order matters: setPixel below stores table indexes, 0 for black and 1 for white.
  mono.setColorTable({Black, White});
  const QImage rgb = raster::toRgb32(image);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) mono.setPixel(x, y, qGray(in[x]) < MiddleGrey ? 0 : 1);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "bmp");
  if (!writer.write(mono)) raiseError(err::FileIo);
  return bytes;
}

LoadedImage loadItemImage(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) raiseError(err::FileNotFound);
  if (!info.isFile()) invalidPicture();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) invalidPicture();
  QByteArray bytes = file.readAll();
  // Qt would hand out a bitmap cut short with its missing rows made up.
  if (!raster::bitmapDataComplete(bytes)) invalidPicture();
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  // Asked before read(), because QImageReader does not report the format dependably afterwards.
  const QByteArray format = reader.format();
  const QImage picture = reader.read();
  if (picture.isNull()) invalidPicture();
  LoadedImage loaded;
  if (isTwoColourBitmap(format, picture)) {
    loaded.image = raster::toRgb32(picture);
    return loaded;
  }
  loaded.converted = true;
  loaded.image = toTwoColour(picture);
  loaded.bytes = twoColourBitmapBytes(loaded.image);
  return loaded;
}

QString bitmapName(const QString& fileName) {
  if (fileName.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive)) return fileName;
  // Only the last extension goes: "face.v2.png" gives "face.v2.BMP".
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  return (dot < 0 ? fileName : fileName.left(dot)) + QStringLiteral(".BMP");
}

}  // namespace libmgr
