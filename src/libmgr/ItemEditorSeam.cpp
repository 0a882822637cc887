// SPDX-License-Identifier: GPL-3.0-or-later
#include "libmgr/ItemEditorSeam.h"

#include <utility>

namespace libmgr {

namespace {
// Keeps the mode and the opener as process-wide state, where the last setter call wins.
short g_editorMode = EditorModeAdd;

// Built on first use, so a call during static initialisation already finds it constructed.
ItemEditorOpener& opener() {
  static ItemEditorOpener o;
  return o;
}
}  // namespace

short editorMode() { return g_editorMode; }
void setEditorMode(short mode) { g_editorMode = mode; }

void setItemEditorOpener(ItemEditorOpener o) { opener() = std::move(o); }
const ItemEditorOpener& itemEditorOpener() { return opener(); }

}  // namespace libmgr
