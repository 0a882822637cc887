#include "library/ItemImages.h"

#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "raster/AndOverlay.h"
#include "raster/PictureFile.h"

#include <QFileInfo>

namespace compose {

namespace {
[[noreturn]] void fileNotFound() { raiseError(err::FileNotFound); }
}  // namespace

bool isPlainFileName(const QString& name) {
  if (name.isEmpty()) return false;
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return false;
  if (name.contains(QStringLiteral(".."))) return false;
  return true;
}

QString libraryPath(const QString& folder, const QString& name) {
  if (!isPlainFileName(name)) fileNotFound();
  return BSXModule::resolvePath(folder, name);
}

QImage loadLibraryBitmap(const QString& folder, const QString& name) {
  const QString path = libraryPath(folder, name);
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile()) fileNotFound();
  const QImage image = raster::readPictureFile(path);
  if (image.isNull()) raiseError(err::InvalidPicture);
  return raster::toRgb32(image);
}

}  // namespace compose
