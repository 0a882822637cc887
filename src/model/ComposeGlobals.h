// SPDX-License-Identifier: GPL-3.0-or-later
// Shared procedures of the picture composition: library items into the
// picture and the redraw. They work on the current view
// (model::currentView()) and report their own failures.
#pragma once

#include "raster/PictureTypes.h"

#include <QString>

#include <optional>

namespace Globals {

// A library item as subLoadItem would place it: its placement and the name
// of its item image in the IMAGES folder.
struct PlacedItem {
  CurrentItem placement;
  QString imageName;
};

// The item's record without changing anything; nullopt when the library
// has no such item. Throws BsxError.
std::optional<PlacedItem> fncFindItem(int group, int item);

// Makes the item the group's current item: its placement into the current
// items, then (loadImage) its item image into the view's holder for the group
// and (setButton) its item picture onto the group's button. An item the
// library does not have changes nothing and is not reported.
void subLoadItem(int group, int item, bool loadImage, bool setButton);

// Shows item 0's picture on the group's button, or the logo (and the group
// gets no current item) when the group has no item 0.
void subSetButtonPic(int group);

// The descriptive name of a bitmap file name: BEARD39.BMP gives Beard.
QString fncSetImageName(const QString& fileName);

// Clears the picture to the run-time template and draws every group's current
// item over it with the AND overlay. The paint is not replayed here.
void subRedraw();

// The same picture as subRedraw makes, redrawing only the places of the
// groups whose item changed while the picture still holds the last redraw
// untouched (no paint, no other drawing since); else the whole of it.
void subRedrawChanged();

}  // namespace Globals
