// What the item editor takes from the Library Manager while it is open, and
// the one thing it hands back. The Library Manager implements it over its
// lists; tests give fixed values.
#pragma once

#include <QString>

class ItemEditorHost {
 public:
  enum Mode : short { Add = 0, Change = 1 };

  virtual ~ItemEditorHost() = default;

  // 0 add, 1 change: set before the editor opens, read at its start and at Save.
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

// Fixed values, for a caller without a Library Manager window.
class FixedEditorHost : public ItemEditorHost {
 public:
  short mode = Add;
  int group = 0;
  QString groupName;
  int selectedItem = -1;
  int entries = 0;
  int buttonsEnabled = 0;  // how often enableItemButtons() was called

  short editorMode() const override { return mode; }
  int groupIndex() const override { return group; }
  QString groupText() const override { return groupName; }
  int itemIndex() const override { return selectedItem; }
  int itemCount() const override { return entries; }
  void enableItemButtons() override { ++buttonsEnabled; }
};
