#include "library/ItemImageCache.h"

#include "core/ErrorReport.h"
#include "library/ItemImages.h"
#include "raster/AndOverlay.h"
#include "raster/PictureFile.h"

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

QString FolderListing::path(const QString& folder, const QString& name) {
  const Listing& listing = current(folder);
  if (listing.exact.contains(name)) return folder + name;
  const auto match = listing.folded.constFind(name.toCaseFolded());
  return folder + (match == listing.folded.cend() ? name : *match);
}

bool FolderListing::listedExactly(const QString& folder, const QString& name) const {
  const auto known = folders_.constFind(folder);
  return known != folders_.cend() && known->exact.contains(name);
}

const FolderListing::Listing& FolderListing::current(const QString& folder) {
  FileStamp stamp;
  bool regular = false;
  if (!statOf(folder, stamp, regular)) stamp = {};
  auto known = folders_.find(folder);
  if (known != folders_.end() && known->stamp == stamp) return *known;
  Listing listing = list(folder);
  listing.stamp = stamp;
  return *folders_.insert(folder, std::move(listing));
}

FolderListing::Listing FolderListing::list(const QString& folder) {
  ++listings_;
  Listing listing;
  for (const QString& entry : entryNames(folder)) {
    listing.exact.insert(entry);
    const QString folded = entry.toCaseFolded();
    if (!listing.folded.contains(folded)) listing.folded.insert(folded, entry);
  }
  return listing;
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
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) raiseError(err::FileNotFound);
  ++decodes_;
  const QImage decoded = raster::readPicture(file.readAll());
  if (decoded.isNull()) raiseError(err::InvalidPicture);
  const QImage image = raster::toRgb32(decoded);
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
