// SPDX-License-Identifier: GPL-3.0-or-later
// The child lock's way out: hold Ctrl and Shift and type the unlock word.
// A toddler's fist on the keyboard presses many keys at once and rarely both
// modifiers with six letters in order, so nothing else counts.
#pragma once

#include <QString>
#include <Qt>

namespace compose {

inline const QString UnlockWord = QStringLiteral("unlock");

class UnlockListener {
 public:
  // One key press; true when it completes the word. A press without both
  // Ctrl and Shift (or with Alt or Meta), or a wrong letter, starts over.
  bool keyPressed(int key, Qt::KeyboardModifiers modifiers);
  void reset() { matched_ = 0; }

 private:
  qsizetype matched_ = 0;
};

}  // namespace compose
