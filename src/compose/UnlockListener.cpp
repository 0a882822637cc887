// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/UnlockListener.h"

namespace compose {

namespace {

bool isModifierKey(int key) {
  return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

// The letter a key stands for, lower case; 0 for any other key.
char16_t letterOf(int key) {
  return key >= Qt::Key_A && key <= Qt::Key_Z ? static_cast<char16_t>(u'a' + (key - Qt::Key_A)) : 0;
}

}  // namespace

bool UnlockListener::keyPressed(int key, Qt::KeyboardModifiers modifiers) {
  // Pressing Ctrl or Shift again halfway through the word must not lose the letters typed so far.
  if (isModifierKey(key)) return false;
  const Qt::KeyboardModifiers wanted = Qt::ControlModifier | Qt::ShiftModifier;
  const char16_t letter = letterOf(key);
  if ((modifiers & ~Qt::KeypadModifier) != wanted || letter == 0) {
    reset();
    return false;
  }
  // A wrong letter can still begin the word: after "un", another "u" drops the count to 0 and the
  // next line raises it to 1.
  if (letter != UnlockWord[matched_].unicode()) matched_ = 0;
  if (letter == UnlockWord[matched_].unicode()) ++matched_;
  if (matched_ < UnlockWord.size()) return false;
  // Keeps matched_ a valid index into the word for the next press.
  reset();
  return true;
}

}  // namespace compose
