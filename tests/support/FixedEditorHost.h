// SPDX-License-Identifier: GPL-3.0-or-later
// The item editor's host with fixed values, for tests that open the editor
// without a Library Manager window.
#pragma once

#include "libmgr/ItemEditorSeam.h"

#include <QString>

class FixedEditorHost : public libmgr::ItemEditorHost {
 public:
  short mode = libmgr::EditorModeAdd;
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
