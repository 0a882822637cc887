// Storing one item in the library: its two files and its GROUPDTL record.
// Files are written first, each beside its place and renamed in, and the
// record last, flushed: a failure at any step leaves the library as it was,
// apart from files no record names.
#pragma once

#include "libmgr/ItemNames.h"
#include "library/xbase/xbase.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <utility>

namespace itemstore {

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

// True when path is a file in folder itself (the same folder on disk).
bool isInFolder(const QString& path, const QString& folder);

// Whether the save writes the image file: a converted picture, or a bitmap
// from outside the IMAGES folder.
bool writesImage(const ImageSource& source, const QString& imagesFolder);

// The names the other items and the templates use. except: the item being
// changed, whose own files may be replaced. Leaves GROUPDTL with no tag selected.
itemnames::TakenNames takenNames(xb::Table* groupDtl, xb::Table* ctlFile, const QString& imagesFolder,
                                 const QString& picsFolder, std::optional<std::pair<int, int>> except);

// The names an item with the image of source is stored under.
itemnames::ItemNames namesFor(const ImageSource& source, const QString& wantedName, xb::Table* groupDtl,
                              xb::Table* ctlFile, const QString& imagesFolder, const QString& picsFolder,
                              std::optional<std::pair<int, int>> except);

// The item picture as its file holds it (a 1-bit Windows bitmap) at PICS +
// name, and the item image at IMAGES + name when the save writes it.
void writeItemFiles(const QImage& sample, const ImageSource& source, const itemnames::ItemNames& names,
                    const QString& imagesFolder, const QString& picsFolder);

// Appends the record with all nine fields and flushes it to disk.
void appendItem(xb::Table* groupDtl, const ItemRecord& record);

// Positions GROUPDTL on the item by GD_KEY; false when it is not there.
bool seekItem(xb::Table* groupDtl, int group, int item);

// Rewrites placement, names and description of the current record and
// flushes it to disk.
void changeCurrentItem(xb::Table* groupDtl, const ItemRecord& record);

}  // namespace itemstore
