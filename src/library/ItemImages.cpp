// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ItemImages.h"

#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "library/ItemImageCache.h"
#include "raster/AndOverlay.h"
#include "raster/PictureFile.h"

#include <QFile>

namespace library {

namespace {
// Resolves picture names from the library tables to files and decodes them. Both load functions go
// through one shared cache, which returns a bitmap in its stored form; the RGB32 variant converts
// that result on each call. A refused name and an unopenable file raise the same error, so callers
// cannot tell them apart.
[[noreturn]] void fileNotFound() { raiseError(err::FileNotFound); }
}  // namespace

bool isPlainFileName(const QString& name) {
  if (name.isEmpty()) return false;
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return false;
  // Two dots anywhere refuse the name, so "a..bmp" fails as well as "..".
  if (name.contains(QStringLiteral(".."))) return false;
  return true;
}

QString libraryPath(const QString& folder, const QString& name) {
  if (!isPlainFileName(name)) fileNotFound();
  return BSXModule::resolvePath(folder, name);
}

QImage readLibraryPicture(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) fileNotFound();
  const QImage picture = raster::readPicture(file.readAll());
  if (picture.isNull()) raiseError(err::InvalidPicture);
  return picture;
}

library::ItemImageCache& itemImageCache() {
  static library::ItemImageCache cache;
  return cache;
}

QImage loadItemBitmap(const QString& folder, const QString& name) { return itemImageCache().load(folder, name); }

QImage loadLibraryBitmap(const QString& folder, const QString& name) {
  return raster::toRgb32(loadItemBitmap(folder, name));
}

}  // namespace library
