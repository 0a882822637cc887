// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmaps named by the library tables. A name from a table is a file name
// inside its folder, never a path: one that holds a separator or ".." is
// refused like a missing file, so a damaged or hostile table cannot make the
// program read outside the library.
#pragma once

#include <QImage>
#include <QString>

namespace library {

class ItemImageCache;

// True when name (already trimmed) is a plain file name: not empty, no "/" or
// "\", no "..".
bool isPlainFileName(const QString& name);

// The path of folder + name, matched on disk without regard to case. Throws
// BsxError FileNotFound for a name that is not plain.
QString libraryPath(const QString& folder, const QString& name);

// Loads folder + name as RGB32. Throws FileNotFound when the name is not plain
// or the file is missing, InvalidPicture when it is not a picture. Read
// through itemImageCache(): an unchanged file is not read again.
QImage loadLibraryBitmap(const QString& folder, const QString& name);

// The same picture as the cache keeps it, shared and not converted: two
// colours one bit a pixel (raster::isTwoColour), else RGB32. For what only
// draws it with the AND overlay.
QImage loadItemBitmap(const QString& folder, const QString& name);

// The picture at path (found by the library's lookup) in its own format, not
// converted. Throws FileNotFound when it cannot be opened, InvalidPicture when
// it is not a picture.
QImage readLibraryPicture(const QString& path);

// The program's decoded library bitmaps, shared by every window that shows
// library items; it lives as long as the folders it reads.
ItemImageCache& itemImageCache();

}  // namespace library
