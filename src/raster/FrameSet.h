// SPDX-License-Identifier: GPL-3.0-or-later
// The framed-panel look: three touching colour bands (green, blue, red from the
// inside out) and a one-pixel black line around an important control. The
// geometry is pure so every window that frames its controls places its sets
// the same way; framePainter() draws them onto the window's background.
#pragma once

#include <QColor>
#include <QRect>

#include <span>

class QPainter;

class FrameSet {
 public:
  // Colours in the Windows layout (red in the lowest byte).
  static constexpr quint32 InnerColor = 0x0000FF00;   // green
  static constexpr quint32 MiddleColor = 0x00FF0000;  // blue
  static constexpr quint32 OuterColor = 0x000000FF;   // red
  static constexpr quint32 BorderColor = 0x00000000;  // black

  FrameSet() = default;

  // The set around a control's rectangle with frame step w; the border is 2
  // pixels further out on the left and top and grows by borderGrowth in size.
  static FrameSet around(const QRect& control, int step, int borderGrowth);

  // A set whose three outlines are given (a column of controls framed as one);
  // the border follows the outer outline by the same rule.
  static FrameSet fromOutlines(const QRect& inner, const QRect& middle, const QRect& outer, int step, int borderGrowth);

  // Each outline is a band of lineWidth() pixels along the inside of its rectangle.
  QRect inner() const { return inner_; }
  QRect middle() const { return middle_; }
  QRect outer() const { return outer_; }
  QRect border() const { return border_; }
  int lineWidth() const { return step_; }
  bool isNull() const { return step_ == 0; }

  void paint(QPainter& painter, QColor borderColor = QColor(Qt::black)) const;

 private:
  QRect inner_, middle_, outer_, border_;
  int step_ = 0;
};

// Draws a band of width pixels along the inside edges of rect.
void paintBand(QPainter& painter, const QRect& rect, int width, const QColor& color);

// Draws every set of the list, in order.
void paintFrameSets(QPainter& painter, std::span<const FrameSet> sets, QColor borderColor = QColor(Qt::black));
