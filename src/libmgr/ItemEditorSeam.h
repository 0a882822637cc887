// SPDX-License-Identifier: GPL-3.0-or-later
// Where the Library Manager and the item editor meet: the editor mode, what
// the editor reads of the Library Manager's lists while it is open, and the
// call that opens the editor modally. The item editor's opener is installed
// at start; without one, Add and Change open nothing.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace libmgr {

// The editor mode, a 16-bit integer: set by the Library Manager just before
// the editor opens, read by the editor at its start and at Save.
inline constexpr short EditorModeAdd = 0;
inline constexpr short EditorModeChange = 1;

short editorMode();
void setEditorMode(short mode);

// What the item editor reads of the Library Manager while it is open, and the
// one thing it hands back.
class ItemEditorHost {
 public:
  virtual ~ItemEditorHost() = default;

  virtual short editorMode() const = 0;
  // The group list: selected index (the part group number) and its text.
  virtual int groupIndex() const = 0;
  virtual QString groupText() const = 0;
  // The item list: selected index (-1 without a selection) and number of entries.
  virtual int itemIndex() const = 0;
  virtual int itemCount() const = 0;
  // After an item has been added: the Change and Delete buttons.
  virtual void enableItemButtons() = 0;
};

// Shows the item editor modally over parent, reading host; returns when it has closed.
using ItemEditorOpener = std::function<void(ItemEditorHost& host, QWidget* parent)>;
void setItemEditorOpener(ItemEditorOpener opener);  // an empty function removes it
const ItemEditorOpener& itemEditorOpener();

}  // namespace libmgr
