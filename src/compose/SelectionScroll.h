// SPDX-License-Identifier: GPL-3.0-or-later
// What one move of the selection window's scroll bar does to its column of
// four slots, as plain arithmetic: whether the column moves (and where) and
// how far the highlight moves. subDoScroll applies it to the window.
#pragma once

namespace compose {

struct ColumnState {
  int topItem = 0;     // the item in the first slot
  int bottomItem = 0;  // the item in the last slot
  int highlight = 0;   // the highlighted slot, 0-3
  int lastValue = 0;   // the scroll value before this move
};

struct ScrollStep {
  bool refill = false;  // the column moved: the slots show topItem.. again
  int topItem = 0;
  int bottomItem = 0;
  int highlightDelta = 0;  // slots the highlight moves by, after any refill
};

// value: the new scroll value; minimum and maximum: the bar's range (items 0
// to count - 1). A value still inside the column only moves the highlight; one
// above it puts it in the highlighted slot, or the column at the top when that
// would run past it; one below it likewise, or the column at the bottom.
ScrollStep scrollStep(const ColumnState& column, int value, int minimum, int maximum);

}  // namespace compose
