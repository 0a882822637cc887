// SPDX-License-Identifier: GPL-3.0-or-later
// Storing one item in the library: its two files and its GROUPDTL record.
// Files are written first, each beside its place and renamed in, and the
// record last, flushed: a failure at any step leaves the library as it was,
// apart from files no record names.
//
// Several programs may edit one library. An add therefore runs under the
// table's lock on the table as it is on disk: its number follows the
// group's last there, and its files are created under names no file has
// yet, so two editors adding to one group never share a number or a file.
#pragma once

#include "core/Folders.h"
#include "libmgr/ItemNames.h"
#include "library/xbase/xbase.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>
#include <utility>

namespace libmgr {

// One GROUPDTL record as the editor writes it.
struct ItemRecord {
  int group = 0;
  int item = 0;
  int x = 0, y = 0, w = 0, h = 0;
  QString imageName;
  QString picName;
  QString description;
};

// Where the item image comes from.
struct ImageSource {
  QString chosenPath;    // the file chosen with Load, or the item's own file in IMAGES
  QByteArray converted;  // when not empty: the image is written from these bytes
};

// What the editor made, to be stored as an item of group.
struct ItemDraft {
  int group = 0;
  QPoint position;  // of the image on the template
  QSize size;       // of the item image
  QString description;
  QString wantedName;  // the image file's name as the editor shows it
  ImageSource source;
  QImage sample;  // the item picture
};

// An engine failure that left the save standing: only the index could not be written.
using IndexError = std::optional<std::pair<int, QString>>;

// What an add stored.
struct AddedItem {
  int item = 0;
  ItemNames names;
  IndexError indexError;
};

// ---- reading ------------------------------------------------------------------

// The record of item (group, item), found by GD_KEY; nullopt when it is not there.
std::optional<ItemRecord> readItem(xb::Table* groupDtl, int group, int item);
// The design-time template's file name in CTLFILE's record; empty without one.
QString designTemplateName(xb::Table* ctlFile);
// The width of IMAGE_DESC, the longest description an item holds; 0 without
// the table or the field.
int descriptionWidth(xb::Table* groupDtl);
// Rebuilds GROUPDTL's tags.
void reindexItems(xb::Table* groupDtl);

// ---- names --------------------------------------------------------------------

// True when path is a file in folder itself (the same folder on disk).
bool isInFolder(const QString& path, const QString& folder);

// Whether the save writes the image file: a converted picture, or a bitmap
// from outside the IMAGES folder.
bool writesImage(const ImageSource& source, const QString& imagesFolder);

// The names the other items and the templates use. except: the item being
// changed, whose own files may be replaced. Leaves GROUPDTL with no tag selected.
TakenNames takenNames(xb::Table* groupDtl, xb::Table* ctlFile, const QString& imagesFolder, const QString& picsFolder,
                      std::optional<std::pair<int, int>> except);

// The names an item with the image of source is stored under.
ItemNames namesFor(const ImageSource& source, const QString& wantedName, xb::Table* groupDtl, xb::Table* ctlFile,
                   const QString& imagesFolder, const QString& picsFolder, std::optional<std::pair<int, int>> except);

// ---- saving -------------------------------------------------------------------

// Adds draft as a new item of its group: under GROUPDTL's lock, on the table
// as it is on disk, numbered one past the group's highest number, its files
// created new (another name when one is taken meanwhile) and its record
// appended. A group holds items 0-999 at most: one more raises err::Overflow.
// Throws BsxError; nothing is then added and the files it created are gone.
AddedItem addItem(xb::Table* groupDtl, xb::Table* ctlFile, const BSXModule::Folders& folders, const ItemDraft& draft);

// Rewrites item (group, item) from draft: placement, names, description and
// its files. nullopt when GD_KEY does not find it (nothing written). A file
// of a new name is created new; the item's own files are replaced. Refused
// by the engine (BsxError) when another program changed the record meanwhile.
std::optional<ItemNames> changeItem(xb::Table* groupDtl, xb::Table* ctlFile, const BSXModule::Folders& folders,
                                    int item, const ItemDraft& draft);

}  // namespace libmgr
