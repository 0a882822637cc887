// What the Library Manager hands the item editor: the editor mode, and the
// call that opens the editor modally over the Library Manager. The item
// editor installs its opener at start; without one, Add and Change open
// nothing.
#pragma once

#include <functional>

class frmLibMgr;

namespace libmgr {

inline constexpr short EditorModeAdd = 0;
inline constexpr short EditorModeChange = 1;

// Set by the Library Manager just before the editor opens.
short editorMode();
void setEditorMode(short mode);

// Shows the item editor modally over window; returns when it has closed.
using ItemEditorOpener = std::function<void(frmLibMgr& window)>;
void setItemEditorOpener(ItemEditorOpener opener);  // an empty function removes it
const ItemEditorOpener& itemEditorOpener();

}  // namespace libmgr
