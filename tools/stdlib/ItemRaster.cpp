// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemRaster.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

namespace {
// Takes drawings to two-colour bitmaps and checks what reached the disk. renderSvg paints in full
// colour and hands over to toMono for the cut; saveBmp converts when needed, saves, and reads the
// header back through bmpBitDepth.
constexpr QRgb Black = 0xFF000000u;
constexpr QRgb White = 0xFFFFFFFFu;
}  // namespace

QImage ItemRaster::renderSvg(const QString& path, QSize size, QString* reason) {
  QSvgRenderer renderer(path);
  if (!renderer.isValid()) {
    *reason = QStringLiteral("not a valid SVG drawing");
    return {};
  }
  QImage canvas(size, QImage::Format_RGB32);
  canvas.fill(White);
  {
    // The inner scope ends the painter before the canvas is read.
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  return toMono(canvas);
}

QImage ItemRaster::toMono(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  QImage mono(rgb.size(), QImage::Format_MonoLSB);
  // setPixel below writes indexes into this table, so 0 must stay black and 1 white.
  mono.setColorTable({Black, White});
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    // qGray weighs red, green and blue 11:16:5 out of 32. Pure green gives 127 and turns black;
    // yellow gives 215 and turns white.
    for (int x = 0; x < rgb.width(); ++x) mono.setPixel(x, y, qGray(in[x]) < 128 ? 0 : 1);
  }
  return mono;
}

bool ItemRaster::saveBmp(const QImage& image, const QString& path, QString* reason) {
  const QImage mono = image.format() == QImage::Format_MonoLSB && image.colorCount() == 2 ? image : toMono(image);
  if (!mono.save(path, "BMP")) {
    *reason = QStringLiteral("cannot be written");
    return false;
  }
  if (const int depth = bmpBitDepth(path); depth != 1) {
    *reason = QStringLiteral("was written with %1 bits per pixel, not 1").arg(depth);
    return false;
  }
  return true;
}

int ItemRaster::bmpBitDepth(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  // The bit depth is the two bytes at offset 28, so 30 bytes are enough.
  const QByteArray header = file.read(30);
  if (header.size() < 30 || !header.startsWith("BM")) return 0;
  return qFromLittleEndian<quint16>(header.constData() + 28);
}
