// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/SelectionScroll.h"

namespace compose {

namespace {
constexpr int LastSlot = 3;  // the column shows four items: top .. top + 3
}  // namespace

ScrollStep scrollStep(const ColumnState& column, int value, int minimum, int maximum) {
  const int v = value;
  if (column.topItem <= v && v <= column.bottomItem)
    return {false, column.topItem, column.bottomItem, v - column.lastValue};
  if (v - column.lastValue <= 0) {
    // Too close to the start to keep the slot: value 1 with highlight 3 gives column 0..3 and a
    // move of -2, to slot 1.
    if (v - LastSlot < minimum) return {true, minimum, minimum + LastSlot, v - column.highlight};
    const int top = v - column.highlight;
    return {true, top, top + LastSlot, 0};
  }
  // The same at the end: maximum 9, highlight 1 and value 8 give column 6..9 and a move of 1, so
  // slot 2 shows item 8.
  if (maximum < v + LastSlot) return {true, maximum - LastSlot, maximum, v - maximum - column.highlight + LastSlot};
  const int top = v - column.highlight;
  return {true, top, top + LastSlot, 0};
}

}  // namespace compose
