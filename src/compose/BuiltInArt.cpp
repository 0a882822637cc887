// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/BuiltInArt.h"

#include <QPainter>

namespace compose::builtinart {

namespace {
// The white fill has to come first: a QImage made from a size starts with undefined pixels, and
// the drawings cover only part of it.
QImage blank(int size) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}
}  // namespace

QImage logo() {
  QImage image = blank(67);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 3));
  // Drawn while the brush is still unset, so the face is an outline. Its centre is 12.5 + 42 / 2 =
  // 33.5, the middle of 67 pixels.
  painter.drawEllipse(QRectF(12.5, 8.5, 42, 50));
  painter.setBrush(Qt::black);
  painter.drawEllipse(QPointF(26, 28), 3, 3);
  painter.drawEllipse(QPointF(41, 28), 3, 3);
  painter.setBrush(Qt::NoBrush);
  // Angles are in sixteenths of a degree, anticlockwise from three o'clock: from 200 through 270
  // to 340 degrees, the lower curve.
  painter.drawArc(QRectF(23, 34, 21, 14), 200 * 16, 140 * 16);
  return image;
}

QImage paintButton() {
  QImage image = blank(67);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 2));
  const QColor colours[] = {Qt::red, Qt::yellow, Qt::green, Qt::blue, QColor(255, 128, 0), QColor(160, 0, 200)};
  const QPointF spots[] = {{20, 20}, {33, 14}, {47, 20}, {50, 35}, {17, 36}, {30, 48}};
  painter.drawEllipse(QRectF(6, 6, 55, 55));
  // The count must match both arrays, which are read in step.
  for (int i = 0; i < 6; ++i) {
    painter.setBrush(colours[i]);
    painter.drawEllipse(spots[i], 6, 6);
  }
  return image;
}

QImage windowIcon() {
  QImage image(32, 32, QImage::Format_ARGB32);
  // Transparent, so whatever lies behind the icon shows around the disc.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 2));
  painter.setBrush(QColor(255, 220, 0));
  painter.drawEllipse(QRectF(3, 3, 26, 26));
  painter.setBrush(Qt::black);
  painter.drawEllipse(QPointF(12, 13), 2, 2);
  painter.drawEllipse(QPointF(20, 13), 2, 2);
  painter.setBrush(Qt::NoBrush);
  painter.drawArc(QRectF(10, 14, 12, 9), 200 * 16, 140 * 16);
  return image;
}

}  // namespace compose::builtinart
