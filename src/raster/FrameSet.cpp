// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/FrameSet.h"

#include "raster/ColorRef.h"

#include <QPainter>

#include <algorithm>

// Derives nested outlines from a control's rectangle, or takes them as given, and paints each as a
// band along its inside edge. Both ways of building a set share one border rule, and a set whose
// step is 0 paints nothing.
FrameSet FrameSet::around(const QRect& control, int step, int borderGrowth) {
  const int w = step;
  // Each outline lies one step further out than the last, so bands of that width touch. For step 4
  // and a control at left 100 with width 50, inner starts at 96 and is 58 wide, middle at 92 with
  // 66, outer at 88 with 74.
  const QRect inner(control.left() - w, control.top() - w, control.width() + 2 * w, control.height() + 2 * w);
  const QRect middle(control.left() - 2 * w, control.top() - 2 * w, control.width() + 4 * w, control.height() + 4 * w);
  const QRect outer(control.left() - 3 * w, control.top() - 3 * w, control.width() + 6 * w, control.height() + 6 * w);
  return fromOutlines(inner, middle, outer, step, borderGrowth);
}

FrameSet FrameSet::fromOutlines(const QRect& inner, const QRect& middle, const QRect& outer, int step,
                                int borderGrowth) {
  FrameSet set;
  set.inner_ = inner;
  set.middle_ = middle;
  set.outer_ = outer;
  // The shift of 2 does not depend on the step. A borderGrowth of 4 puts the right and bottom
  // edges 2 pixels out as well.
  set.border_ = QRect(outer.left() - 2, outer.top() - 2, outer.width() + borderGrowth, outer.height() + borderGrowth);
  set.step_ = step;
  return set;
}

void paintBand(QPainter& painter, const QRect& rect, int width, const QColor& color) {
  if (rect.isEmpty() || width <= 0) return;
  // Four filled strips rather than a wide pen: a pen centred on the edge would
  // spill outside the rectangle and the bands would no longer touch.
  const int w = std::min({width, rect.width(), rect.height()});
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), w), color);
  painter.fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), color);
  // The side strips leave out the rows of the top and bottom strips, so a translucent colour is
  // not laid twice on the corners.
  painter.fillRect(QRect(rect.left(), rect.top() + w, w, rect.height() - 2 * w), color);
  painter.fillRect(QRect(rect.right() - w + 1, rect.top() + w, w, rect.height() - 2 * w), color);
}

void FrameSet::paint(QPainter& painter, QColor borderColor) const {
  if (isNull()) return;
  paintBand(painter, border_, 1, borderColor);
  paintBand(painter, outer_, step_, raster::colorref::toQColor(OuterColor));
  paintBand(painter, middle_, step_, raster::colorref::toQColor(MiddleColor));
  paintBand(painter, inner_, step_, raster::colorref::toQColor(InnerColor));
}

void paintFrameSets(QPainter& painter, std::span<const FrameSet> sets, QColor borderColor) {
  for (const FrameSet& set : sets) set.paint(painter, borderColor);
}
