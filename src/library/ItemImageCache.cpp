#include "library/ItemImageCache.h"

#include "core/ErrorReport.h"
#include "library/ItemImages.h"
#include "raster/AndOverlay.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace library {

namespace {

std::int64_t nanoseconds(const timespec& t) { return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }

// The stat of path whatever it is; false when there is nothing there.
bool statOf(const QString& path, FileStamp& stamp, bool& regular) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  stamp = {std::int64_t{st.st_size}, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim), std::uint64_t{st.st_ino},
           std::uint64_t{st.st_dev}};
  regular = S_ISREG(st.st_mode);
  return true;
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// The folder's entry names in name order; empty when it cannot be read.
QStringList entryNames(const QString& folder) {
  QStringList names;
  const std::unique_ptr<DIR, DirCloser> dir(opendir(QFile::encodeName(folder).constData()));
  if (!dir) return names;
  while (const dirent* entry = readdir(dir.get())) {
    const QString name = QFile::decodeName(entry->d_name);
    if (name != QLatin1String(".") && name != QLatin1String("..")) names << name;
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

bool stampOf(const QString& path, FileStamp& stamp) {
  bool regular = false;
  return statOf(path, stamp, regular) && regular;
}

// ---- the folder listings ------------------------------------------------------------

FolderNames::FolderNames(const QString& folder, const QStringList& entries) : folder_(folder) {
  for (const QString& entry : entries) {
    exact_.insert(entry);
    const QString folded = entry.toCaseFolded();
    if (!folded_.contains(folded)) folded_.insert(folded, entry);
  }
}

QString FolderNames::path(const QString& name) const {
  if (exact_.contains(name)) return folder_ + name;
  const auto match = folded_.constFind(name.toCaseFolded());
  return folder_ + (match == folded_.cend() ? name : *match);
}

bool FolderListing::listedExactly(const QString& folder, const QString& name) const {
  const auto known = folders_.constFind(folder);
  return known != folders_.cend() && known->names.hasExactly(name);
}

const FolderNames& FolderListing::names(const QString& folder) {
  FileStamp stamp;
  bool regular = false;
  if (!statOf(folder, stamp, regular)) stamp = {};
  auto known = folders_.find(folder);
  if (known != folders_.end() && known->stamp == stamp) return known->names;
  ++listings_;
  return folders_.insert(folder, {stamp, FolderNames(folder, entryNames(folder))})->names;
}

// ---- the decoded images ---------------------------------------------------------------

QString ItemImageCache::pathAndStamp(const QString& folder, const QString& name, FileStamp& stamp) {
  if (!compose::isPlainFileName(name)) raiseError(err::FileNotFound);
  // The common case, a name as the folder spells it, costs one stat and no look at the folder.
  if (listing_.listedExactly(folder, name) && stampOf(folder + name, stamp)) return folder + name;
  QString path = listing_.path(folder, name);
  if (stampOf(path, stamp)) return path;
  // A folder changed twice within its clock's tick keeps its time: list it again before giving up.
  listing_.forget(folder);
  path = listing_.path(folder, name);
  if (!stampOf(path, stamp)) raiseError(err::FileNotFound);
  return path;
}

QString ItemImageCache::existingPath(const QString& folder, const QString& name) {
  FileStamp stamp;
  return pathAndStamp(folder, name, stamp);
}

QImage ItemImageCache::load(const QString& folder, const QString& name) {
  FileStamp stamp;
  const QString path = pathAndStamp(folder, name, stamp);
  const auto known = byPath_.constFind(path);
  if (known != byPath_.cend()) {
    const Entries::iterator entry = *known;
    if (entry->stamp == stamp) {
      entries_.splice(entries_.begin(), entries_, entry);
      return entry->image;
    }
    drop(entry);
  }
  // Stamped before the read: a file changed meanwhile has another stamp next time.
  ++decodes_;
  const QImage image = raster::toRgb32(compose::readLibraryPicture(path));
  keep(path, stamp, image);
  return image;
}

void ItemImageCache::keep(const QString& path, const FileStamp& stamp, const QImage& image) {
  const std::int64_t bytes = image.sizeInBytes();
  if (bytes > budget_) return;
  entries_.push_front({path, stamp, image});
  byPath_.insert(path, entries_.begin());
  used_ += bytes;
  while (used_ > budget_) drop(std::prev(entries_.end()));
}

void ItemImageCache::drop(Entries::iterator entry) {
  used_ -= entry->image.sizeInBytes();
  byPath_.remove(entry->path);
  entries_.erase(entry);
}

void ItemImageCache::clear() {
  entries_.clear();
  byPath_.clear();
  used_ = 0;
}

}  // namespace library
