// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/frmSelectionsSlot.h"

#include "raster/AndOverlay.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>

// Keeps the item picture apart from an RGB32 surface built from it, and painting just blits that
// surface inside a black border. A new picture or a changed size rebuilds the surface, which wipes
// the highlight, so the highlight must be drawn afterwards. A click is reported on release, once
// the left button has gone down and up within the slot.
frmSelectionsSlot::frmSelectionsSlot(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  repaintSlot();
}

QSize frmSelectionsSlot::surfaceSize() const {
  return (size() - QSize(2 * BorderWidth, 2 * BorderWidth)).expandedTo(QSize(1, 1));
}

void frmSelectionsSlot::setPicture(const QImage& picture) {
  picture_ = picture.isNull() ? QImage() : raster::toRgb32(picture);
  repaintSlot();
}

void frmSelectionsSlot::repaintSlot() {
  const QSize size = surfaceSize();
  if (surface_.size() != size || surface_.format() != QImage::Format_RGB32)
    surface_ = QImage(size, QImage::Format_RGB32);
  surface_.fill(Qt::white);
  if (!picture_.isNull()) {
    // Unscaled from the top-left corner; a larger picture is cut at the edge.
    const int width = std::min(picture_.width(), size.width());
    const int height = std::min(picture_.height(), size.height());
    // Copied row by row because the two images may differ in row length; setPicture made the
    // picture RGB32, so both have four bytes a pixel.
    for (int y = 0; y < height; ++y)
      std::memcpy(surface_.scanLine(y), picture_.constScanLine(y), static_cast<size_t>(width) * sizeof(QRgb));
  }
  update();
}

// Both corner points belong to the rectangle: a 71 x 71 slot gives (1, 1) to (67, 67) on a surface
// running from 0 to 68.
QRect frmSelectionsSlot::highlightRect() const { return QRect(QPoint(1, 1), QPoint(width() - 4, height() - 4)); }

void frmSelectionsSlot::drawHighlight() {
  drawDottedRect(surface_, highlightRect(), HighlightColor);
  update();
}

void frmSelectionsSlot::drawDottedRect(QImage& image, const QRect& rect, QRgb color) {
  if (rect.isEmpty()) return;
  // The pattern runs once round the outline, clockwise from the top-left corner.
  int step = 0;
  auto plot = [&](int x, int y) {
    // Steps 0 to 2 are drawn, 3 to 5 left out. The count also advances off the image, so clipping
    // does not shift the dots.
    if ((step++ / DotLength) % 2 == 0 && image.valid(x, y)) reinterpret_cast<QRgb*>(image.scanLine(y))[x] = color;
  };
  const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
  // Each side stops short of its last corner, which the next side plots.
  for (int x = l; x < r; ++x) plot(x, t);
  for (int y = t; y < b; ++y) plot(r, y);
  for (int x = r; x > l; --x) plot(x, b);
  for (int y = b; y > t; --y) plot(l, y);
}

void frmSelectionsSlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  painter.drawImage(QPoint(BorderWidth, BorderWidth), surface_);
}

void frmSelectionsSlot::mousePressEvent(QMouseEvent* event) {
  // A click is the left button's, as everywhere else in the window.
  pressedInside_ = event->button() == Qt::LeftButton;
  event->accept();
}

void frmSelectionsSlot::mouseReleaseEvent(QMouseEvent* event) {
  const bool inside =
      pressedInside_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressedInside_ = false;
  event->accept();
  // Emitted last, with the press already cleared, because the receiver may close the window.
  if (inside) emit clicked();
}

void frmSelectionsSlot::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (surface_.size() != surfaceSize()) repaintSlot();
}
