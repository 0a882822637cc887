#include "libmgr/ItemStore.h"

#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "core/WholeFile.h"
#include "libmgr/ItemImage.h"
#include "library/EngineCheck.h"
#include "library/LibraryTables.h"
#include "raster/ItemKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace itemstore {

namespace {

QByteArray readWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) raiseError(err::FileNotFound);
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) raiseError(err::FileIo);
  return bytes;
}

bool existsIn(const QString& folder, const QString& name) {
  return QFileInfo::exists(BSXModule::resolvePath(folder, name));
}

// Assignments return nothing; the engine keeps what went wrong.
void checkAssigned(xb::Table* table) {
  xb::Engine* engine = xb::d4engine(table);
  if (xb::code4errorCode(engine) != xb::e4none) library::raiseEngineError(engine);
}

void assignNumber(xb::Table* table, const char* name, int value) {
  xb::f4assignN(library::field(table, name), std::to_string(value));
  checkAssigned(table);
}

void assignText(xb::Table* table, const char* name, const QString& value) {
  library::assign(library::field(table, name), value);
  checkAssigned(table);
}

// The seven fields a change rewrites.
void assignPlacement(xb::Table* table, const ItemRecord& record) {
  assignNumber(table, "X", record.x);
  assignNumber(table, "Y", record.y);
  assignNumber(table, "W", record.w);
  assignNumber(table, "H", record.h);
  assignText(table, "IMAGE_NAME", record.imageName);
  assignText(table, "PIC_NAME", record.picName);
  assignText(table, "IMAGE_DESC", record.description);
}

}  // namespace

bool isInFolder(const QString& path, const QString& folder) {
  const QString dir = QFileInfo(path).absoluteDir().canonicalPath();
  return !dir.isEmpty() && dir == QDir(folder).canonicalPath();
}

bool writesImage(const ImageSource& source, const QString& imagesFolder) {
  return !source.converted.isEmpty() || !isInFolder(source.chosenPath, imagesFolder);
}

itemnames::TakenNames takenNames(xb::Table* groupDtl, xb::Table* ctlFile, const QString& imagesFolder,
                                 const QString& picsFolder, std::optional<std::pair<int, int>> except) {
  itemnames::TakenNames taken;
  xb::Field* group = library::field(groupDtl, "GROUP_NBR");
  xb::Field* item = library::field(groupDtl, "ITEM_NBR");
  xb::Field* image = library::field(groupDtl, "IMAGE_NAME");
  xb::Field* pic = library::field(groupDtl, "PIC_NAME");
  xb::d4tagSelect(groupDtl, nullptr);
  for (int rc = library::check(groupDtl, xb::d4top(groupDtl)); rc == xb::r4success && !xb::d4eof(groupDtl);
       rc = library::check(groupDtl, xb::d4skip(groupDtl, 1))) {
    if (xb::d4deleted(groupDtl)) continue;
    if (except && std::pair(xb::f4int(group), xb::f4int(item)) == *except) continue;
    taken.images.insert(library::trimmedStr(image).toUpper());
    taken.pics.insert(library::trimmedStr(pic).toUpper());
  }
  // The templates are no items, but an item must never replace them either.
  if (ctlFile && xb::d4recCount(ctlFile) > 0 && library::check(ctlFile, xb::d4top(ctlFile)) == xb::r4success) {
    for (const char* name : {"RT_IMAGE", "DT_IMAGE"})
      if (xb::d4field(ctlFile, name)) taken.images.insert(library::trimmedStr(library::field(ctlFile, name)).toUpper());
  }
  taken.images.remove(QString());
  taken.pics.remove(QString());
  taken.imageFileExists = [imagesFolder](const QString& name) { return existsIn(imagesFolder, name); };
  taken.picFileExists = [picsFolder](const QString& name) { return existsIn(picsFolder, name); };
  return taken;
}

itemnames::ItemNames namesFor(const ImageSource& source, const QString& wantedName, xb::Table* groupDtl,
                              xb::Table* ctlFile, const QString& imagesFolder, const QString& picsFolder,
                              std::optional<std::pair<int, int>> except) {
  itemnames::TakenNames taken = takenNames(groupDtl, ctlFile, imagesFolder, picsFolder, except);
  // A converted picture chosen inside IMAGES must not replace its own original.
  if (!source.converted.isEmpty() && isInFolder(source.chosenPath, imagesFolder))
    taken.images.insert(QFileInfo(source.chosenPath).fileName().toUpper());
  const int imageWidth = xb::f4len(library::field(groupDtl, "IMAGE_NAME"));
  const int picWidth = xb::f4len(library::field(groupDtl, "PIC_NAME"));
  const bool writes = writesImage(source, imagesFolder);
  // An item that uses a file of IMAGES as it is keeps that file's own name.
  const QString wanted = writes ? wantedName : QFileInfo(source.chosenPath).fileName();
  return itemnames::chooseNames(wanted, writes, taken, imageWidth, picWidth);
}

void writeItemFiles(const QImage& sample, const ImageSource& source, const itemnames::ItemNames& names,
                    const QString& imagesFolder, const QString& picsFolder) {
  writeWholeFile(BSXModule::resolvePath(picsFolder, names.pic), itemimage::twoColourBitmapBytes(sample));
  if (!writesImage(source, imagesFolder)) return;
  const QByteArray bytes = source.converted.isEmpty() ? readWholeFile(source.chosenPath) : source.converted;
  writeWholeFile(BSXModule::resolvePath(imagesFolder, names.image), bytes);
}

void appendItem(xb::Table* groupDtl, const ItemRecord& record) {
  xb::code4errorReset(xb::d4engine(groupDtl));
  library::check(groupDtl, xb::d4appendStart(groupDtl, 0));
  xb::d4blank(groupDtl);
  assignNumber(groupDtl, "GROUP_NBR", record.group);
  assignNumber(groupDtl, "ITEM_NBR", record.item);
  assignPlacement(groupDtl, record);
  library::check(groupDtl, xb::d4append(groupDtl));
  library::check(groupDtl, xb::d4flush(groupDtl));
}

bool seekItem(xb::Table* groupDtl, int group, int item) {
  library::selectTag(groupDtl, "GD_KEY");
  return library::check(groupDtl, xb::d4seek(groupDtl, library::itemKey(group, item))) == xb::r4success;
}

void changeCurrentItem(xb::Table* groupDtl, const ItemRecord& record) {
  xb::code4errorReset(xb::d4engine(groupDtl));
  assignPlacement(groupDtl, record);
  // Written now: a change left in the record buffer is lost with the process.
  library::check(groupDtl, xb::d4flush(groupDtl));
}

}  // namespace itemstore
