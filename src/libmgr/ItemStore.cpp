// SPDX-License-Identifier: GPL-3.0-or-later
#include "libmgr/ItemStore.h"

#include "core/ErrorReport.h"
#include "core/WholeFile.h"
#include "libmgr/ItemImage.h"
#include "library/EngineCheck.h"
#include "library/LibraryTables.h"
#include "raster/Cp1252.h"
#include "raster/ItemKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace libmgr {

namespace {

// Choosing names again after a clash: a few rounds at most, as each round
// only meets files made since the last.
constexpr int ClaimRounds = 100;
// GD_KEY writes the item number in three digits: item 1000 could never be found.
constexpr int MostItems = 1000;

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

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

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

// Appends the record with all nine fields.
void appendRecord(xb::Table* groupDtl, const ItemRecord& record) {
  library::check(groupDtl, xb::d4appendStart(groupDtl, 0));
  xb::d4blank(groupDtl);
  assignNumber(groupDtl, "GROUP_NBR", record.group);
  assignNumber(groupDtl, "ITEM_NBR", record.item);
  assignPlacement(groupDtl, record);
  library::check(groupDtl, xb::d4append(groupDtl));
}

ItemRecord recordOf(const ItemDraft& draft, int item, const ItemNames& names) {
  return {draft.group,         item,        draft.position.x(), draft.position.y(), draft.size.width(),
          draft.size.height(), names.image, names.pic,          draft.description};
}

// One past the highest item number of group in the table (0 for an empty group).
int nextItemNumber(xb::Table* groupDtl, int group) {
  xb::Field* itemNbr = library::field(groupDtl, "ITEM_NBR");
  library::selectTag(groupDtl, "GROUP_KEY");
  int next = 0;
  for (int rc = library::check(groupDtl, xb::d4seekDouble(groupDtl, group)); rc == xb::r4success;
       rc = library::check(groupDtl, xb::d4seekNextDouble(groupDtl, group)))
    next = std::max(next, xb::f4int(itemNbr) + 1);
  return next;
}

TakenNames takenNames(xb::Table* groupDtl, xb::Table* ctlFile, const QString& imagesFolder, const QString& picsFolder,
                      std::optional<std::pair<int, int>> except) {
  TakenNames taken;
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

// Names found taken on disk while claiming, upper case.
struct Clashes {
  QSet<QString> images;
  QSet<QString> pics;
};

// The names an item with the draft's image is stored under. except: the item
// being changed, whose own files may be replaced.
ItemNames namesFor(const ItemDraft& draft, xb::Table* groupDtl, xb::Table* ctlFile, const BSXModule::Folders& folders,
                   std::optional<std::pair<int, int>> except, const Clashes& clashes) {
  const ImageSource& source = draft.source;
  TakenNames taken = takenNames(groupDtl, ctlFile, folders.images, folders.pics, except);
  taken.images.unite(clashes.images);
  taken.pics.unite(clashes.pics);
  // A converted picture chosen inside IMAGES must not replace its own original.
  if (!source.converted.isEmpty() && isInFolder(source.chosenPath, folders.images))
    taken.images.insert(QFileInfo(source.chosenPath).fileName().toUpper());
  const int imageWidth = xb::f4len(library::field(groupDtl, "IMAGE_NAME"));
  const int picWidth = xb::f4len(library::field(groupDtl, "PIC_NAME"));
  const bool writes = writesImage(source, folders.images);
  // An item that uses a file of IMAGES as it is keeps that file's own name.
  const QString wanted = writes ? draft.wantedName : QFileInfo(source.chosenPath).fileName();
  return chooseNames(wanted, writes, taken, imageWidth, picWidth);
}

// The files a save creates, removed again unless the save is kept.
class NewFiles {
 public:
  NewFiles() = default;
  NewFiles(const NewFiles&) = delete;
  NewFiles& operator=(const NewFiles&) = delete;
  ~NewFiles() {
    if (!kept_) release();
  }

  // Creates path as a new empty file; false when anything is there already.
  bool claim(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) return false;
      raiseError(err::PathFileAccess);
    }
    ::close(fd);
    paths_ << path;
    return true;
  }
  void release() {
    for (const QString& path : std::as_const(paths_)) ::unlink(QFile::encodeName(path).constData());
    paths_.clear();
  }
  void keep() { kept_ = true; }

 private:
  QStringList paths_;
  bool kept_ = false;
};

// Claims the files of names that the save creates: each one not in own,
// the item's present names, which it replaces. False when a name is taken on
// disk: it joins clashes and nothing stays claimed.
bool claimNames(NewFiles& files, const ItemNames& names, bool writesImage, const ItemNames& own,
                const BSXModule::Folders& folders, Clashes& clashes) {
  if (!sameName(names.pic, own.pic) && !files.claim(BSXModule::resolvePath(folders.pics, names.pic))) {
    clashes.pics.insert(names.pic.toUpper());
    return false;
  }
  if (writesImage && !sameName(names.image, own.image) &&
      !files.claim(BSXModule::resolvePath(folders.images, names.image))) {
    files.release();
    clashes.images.insert(names.image.toUpper());
    return false;
  }
  return true;
}

// The item picture at PICS + its name, and the item image at IMAGES + its
// name when the save writes it.
void writeItemFiles(const ItemDraft& draft, const ItemNames& names, const BSXModule::Folders& folders) {
  writeWholeFile(BSXModule::resolvePath(folders.pics, names.pic), twoColourBitmapBytes(draft.sample));
  if (!writesImage(draft.source, folders.images)) return;
  const ImageSource& source = draft.source;
  const QByteArray bytes = source.converted.isEmpty() ? readWholeFile(source.chosenPath) : source.converted;
  writeWholeFile(BSXModule::resolvePath(folders.images, names.image), bytes);
}

// Chooses the names of draft and claims the files it creates, choosing again
// while a name turns out taken on disk. own: the item's present names.
ItemNames claimedNames(NewFiles& files, const ItemDraft& draft, xb::Table* groupDtl, xb::Table* ctlFile,
                       const BSXModule::Folders& folders, std::optional<std::pair<int, int>> except,
                       const ItemNames& own) {
  Clashes clashes;
  const bool writes = writesImage(draft.source, folders.images);
  for (int round = 0; round < ClaimRounds; ++round) {
    const ItemNames names = namesFor(draft, groupDtl, ctlFile, folders, except, clashes);
    if (claimNames(files, names, writes, own, folders, clashes)) return names;
  }
  raiseError(err::PathFileAccess);
}

}  // namespace

std::optional<ItemRecord> readItem(xb::Table* groupDtl, int group, int item) {
  library::requireTable(groupDtl);
  library::selectTag(groupDtl, "GD_KEY");
  if (library::check(groupDtl, xb::d4seek(groupDtl, raster::itemKey(group, item))) != xb::r4success)
    return std::nullopt;
  auto number = [&](const char* name) { return xb::f4int(library::field(groupDtl, name)); };
  auto text = [&](const char* name) { return library::trimmedStr(library::field(groupDtl, name)); };
  return ItemRecord{group,
                    item,
                    number("X"),
                    number("Y"),
                    number("W"),
                    number("H"),
                    text("IMAGE_NAME"),
                    text("PIC_NAME"),
                    text("IMAGE_DESC")};
}

QString designTemplateName(xb::Table* ctlFile) {
  library::requireTable(ctlFile);
  if (xb::d4recCount(ctlFile) < 1) return {};
  library::check(ctlFile, xb::d4top(ctlFile));
  return library::trimmedStr(library::field(ctlFile, "DT_IMAGE"));
}

int descriptionWidth(xb::Table* groupDtl) {
  xb::Field* description = groupDtl ? xb::d4field(groupDtl, "IMAGE_DESC") : nullptr;
  return description ? xb::f4len(description) : 0;
}

void reindexItems(xb::Table* groupDtl) { library::check(library::requireTable(groupDtl), xb::d4reindex(groupDtl)); }

bool isInFolder(const QString& path, const QString& folder) {
  const QString dir = QFileInfo(path).absoluteDir().canonicalPath();
  return !dir.isEmpty() && dir == QDir(folder).canonicalPath();
}

bool writesImage(const ImageSource& source, const QString& imagesFolder) {
  return !source.converted.isEmpty() || !isInFolder(source.chosenPath, imagesFolder);
}

AddedItem addItem(xb::Table* groupDtl, xb::Table* ctlFile, const BSXModule::Folders& folders, const ItemDraft& draft) {
  library::requireTable(groupDtl);
  xb::Engine* engine = xb::d4engine(groupDtl);
  xb::code4errorReset(engine);
  AddedItem added;
  NewFiles files;
  // The copy the pack hands over is the table as it is on disk, under its
  // lock until the copy is in place: nobody numbers or names in between.
  const int rc = xb::d4packWith(groupDtl, [&](xb::Table* copy) {
    files.release();
    added.item = nextItemNumber(copy, draft.group);
    if (added.item >= MostItems) raiseError(err::Overflow);
    added.names = claimedNames(files, draft, copy, ctlFile, folders, std::nullopt, {});
    writeItemFiles(draft, added.names, folders);
    appendRecord(copy, recordOf(draft, added.item, added.names));
    return xb::r4success;
  });
  if (rc < 0) {
    // Only the index failed: the new table stands, and its index is written
    // at the next flush or rebuilt at the next open.
    if (xb::code4errorCode(engine) != xb::e4index) library::raiseEngineError(engine);
    added.indexError = {xb::e4index, raster::cp1252::toUnicode(xb::code4errorText(engine))};
    xb::code4errorReset(engine);
  }
  files.keep();
  return added;
}

std::optional<ItemNames> changeItem(xb::Table* groupDtl, xb::Table* ctlFile, const BSXModule::Folders& folders,
                                    int item, const ItemDraft& draft) {
  library::requireTable(groupDtl);
  xb::code4errorReset(xb::d4engine(groupDtl));
  const std::optional<ItemRecord> stored = readItem(groupDtl, draft.group, item);
  if (!stored) return std::nullopt;
  NewFiles files;
  // The names first: finding them walks the table, and the record must be current for the change.
  const ItemNames names = claimedNames(files, draft, groupDtl, ctlFile, folders, std::pair(draft.group, item),
                                       {stored->imageName, stored->picName});
  if (!readItem(groupDtl, draft.group, item)) return std::nullopt;
  writeItemFiles(draft, names, folders);
  assignPlacement(groupDtl, recordOf(draft, item, names));
  // Written now: a change left in the record buffer is lost with the process.
  library::check(groupDtl, xb::d4flush(groupDtl));
  files.keep();
  return names;
}

}  // namespace libmgr
