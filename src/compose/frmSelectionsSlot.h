// SPDX-License-Identifier: GPL-3.0-or-later
// One picture slot of the selection window: a single black border around a
// white surface that shows an item picture from its top-left corner. The
// highlight is drawn on the surface, not into the picture, so repainting the
// slot from its picture removes it.
#pragma once

#include <QImage>
#include <QWidget>

class frmSelectionsSlot : public QWidget {
  Q_OBJECT

 public:
  static constexpr int BorderWidth = 1;
  static constexpr QRgb HighlightColor = 0xFF0000FF;  // blue
  // A dotted line: runs of DotLength pixels drawn, then as many left out.
  static constexpr int DotLength = 3;

  explicit frmSelectionsSlot(QWidget* parent = nullptr);

  // The picture shown; a null image leaves the slot blank. Repaints the slot.
  void setPicture(const QImage& picture);
  const QImage& picture() const { return picture_; }

  // Redraws the surface from the picture (the highlight disappears).
  void repaintSlot();
  // Draws the dotted highlight rectangle on the surface: (1, 1) to
  // (W - 4, H - 4) of the surface, W x H being the slot's outer size.
  void drawHighlight();

  // The surface inside the border, as shown (RGB32).
  const QImage& surface() const { return surface_; }
  QRect highlightRect() const;

  // A dotted one-pixel outline of rect (corners included) in color.
  static void drawDottedRect(QImage& image, const QRect& rect, QRgb color);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QSize surfaceSize() const;

  QImage picture_;
  QImage surface_;
  bool pressedInside_ = false;
};
