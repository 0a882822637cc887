// SPDX-License-Identifier: GPL-3.0-or-later
// The names the item editor proposes and stores: the file dialog's filter, the
// proposed item name, the item picture's file name, and the free names an
// item gets when the names the rule gives belong to another item.
#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace libmgr {

struct FilterEntry {
  QString description;
  QString pattern;
};

// The three choices of the Load dialog for a group: all bitmaps, the group's
// own bitmaps (its name trimmed, in lower case), all files.
QList<FilterEntry> loadFilter(const QString& groupName);
// The same list in the platform dialog's filter text ("A (*.x);;B (*.y)").
QString dialogFilter(const QList<FilterEntry>& entries);

// The proposed item name: the descriptive name of the file name, a space and
// the item number text trimmed ("EYES03.BMP" as item 4 gives "Eyes 4").
QString proposedName(const QString& fileName, const QString& itemNumberText);

// The item picture's file name: the text before the first "." (the whole
// text without one) followed by ".PIC"; the letters keep their case.
QString picNameFor(const QString& imageName);

// An image file name as a table field of width characters holds it whole:
// characters the tables cannot hold and "\" become "_"; a name too long is
// cut to eight characters before its extension and three after it.
QString fitName(const QString& name, int width);

// name with the number n before its first "." ("EYES03.BMP", 1 gives
// "EYES031.BMP"). An 8.3 name stays one, losing letters of its stem; any
// name stays within width characters.
QString numberedName(const QString& name, int n, int width);

// What another item already uses. Names compare without regard to case, as
// the library's folders match them.
struct TakenNames {
  QSet<QString> images;  // IMAGE_NAMEs of the other items and the templates, upper case
  QSet<QString> pics;    // PIC_NAMEs of the other items, upper case
  // Files on disk; a numbered name must be new there too.
  std::function<bool(const QString&)> imageFileExists;
  std::function<bool(const QString&)> picFileExists;
};

struct ItemNames {
  QString image;
  QString pic;
};

// The names to store for an item whose image file is wanted. writesImage:
// the save writes the image file (a bitmap from outside the IMAGES folder or
// a converted picture), so its name must be free too; otherwise the item
// uses the chosen file in IMAGES as it is, and only the picture's name moves.
ItemNames chooseNames(const QString& wanted, bool writesImage, const TakenNames& taken, int imageWidth, int picWidth);

}  // namespace libmgr
