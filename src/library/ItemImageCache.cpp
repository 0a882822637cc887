// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ItemImageCache.h"

#include "core/ErrorReport.h"
#include "library/ItemImages.h"
#include "raster/AndOverlay.h"

#include <QFile>

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

namespace library {

namespace {

// Keeps decoded library images in memory, most recently used first, and decodes a file again when
// it may have changed. load() takes in the reported folder changes, then tries an entry from a
// watched folder without a stat, then compares a fresh stamp with the stored one, and decodes when
// neither serves. Folder listings turn a name in another letter case into the spelling on disk.
// The methods that take mutex_ call helpers that expect it to be held already.
std::int64_t nanoseconds(const timespec& t) { return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }

// The stat of path whatever it is; false when there is nothing there.
bool statOf(const QString& path, FileStamp& stamp, bool& regular) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  // Inode, device and change time count too, so a file replaced by one of equal size and
  // modification time still gets another stamp.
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
  // readdir promises no order; sorting fixes which spelling FolderNames picks when two names
  // differ only in case.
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
    // The first spelling wins: with "A.bmp" and "a.bmp" listed, "A.BMP" leads to "A.bmp", while
    // each exact name still finds its own file.
    if (!folded_.contains(folded)) folded_.insert(folded, entry);
  }
}

QString FolderNames::path(const QString& name) const {
  if (exact_.contains(name)) return folder_ + name;
  const auto match = folded_.constFind(name.toCaseFolded());
  // An unknown name is returned as asked, and the caller's stat then fails. No separator is added,
  // so folder must end with one.
  return folder_ + (match == folded_.cend() ? name : *match);
}

bool FolderListing::listedExactly(const QString& folder, const QString& name) const {
  const auto known = folders_.constFind(folder);
  return known != folders_.cend() && known->names.hasExactly(name);
}

const FolderNames& FolderListing::names(const QString& folder) {
  auto known = folders_.find(folder);
  // A watched listing needs no stat, because takeChanges() removes it once a change is reported.
  if (known != folders_.end() && known->watched) return known->names;
  FileStamp stamp;
  bool regular = false;
  // A missing folder gets the empty stamp, so its empty listing is reused until the folder
  // appears.
  if (!statOf(folder, stamp, regular)) stamp = {};
  if (known != folders_.end() && known->stamp == stamp) return known->names;
  // Watched before it is read: a change made meanwhile is reported, not lost.
  const bool watched = watch_.watch(folder);
  ++listings_;
  return folders_.insert(folder, {stamp, FolderNames(folder, entryNames(folder)), watched})->names;
}

bool FolderListing::watched(const QString& folder) const {
  const auto known = folders_.constFind(folder);
  return known != folders_.cend() && known->watched;
}

FolderWatch::Changes FolderListing::takeChanges() {
  FolderWatch::Changes changes = watch_.take();
  if (changes.everything) folders_.clear();
  for (const QString& folder : changes.folders) folders_.remove(folder);
  return changes;
}

// ---- the folder watch -----------------------------------------------------------------

FolderWatch::FolderWatch(bool enabled) {
  // Non-blocking, so take() can read until the queue is empty. If this fails, fd_ is negative,
  // watch() returns false and the stamps decide instead.
  if (enabled) fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) close(fd_);
}

bool FolderWatch::watch(const QString& folder) {
  if (fd_ < 0) return false;
  constexpr std::uint32_t Events = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE |
                                   IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
  const int wd = inotify_add_watch(fd_, QFile::encodeName(folder).constData(), Events);
  if (wd < 0) return false;
  // inotify returns the same descriptor for a folder already watched, so several spellings of one
  // folder can share it, and each must be reported.
  QStringList& spellings = folders_[wd];
  if (!spellings.contains(folder)) spellings << folder;
  return true;
}

FolderWatch::Changes FolderWatch::take() {
  Changes changes;
  if (fd_ < 0) return changes;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      inotify_event event{};
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + static_cast<ssize_t>(sizeof event);
      // The name's length varies: a 16-byte header with len 16 moves on by 32 bytes, and len 0
      // means no name follows.
      at += static_cast<ssize_t>(sizeof event + event.len);
      const auto folder = folders_.constFind(event.wd);
      // After an overflow or the loss of a folder it is unknown what changed, so everything is
      // given up. IN_IGNORED means the kernel has ended the watch, so its descriptor goes too.
      if ((event.mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) || folder == folders_.cend()) {
        changes.everything = true;
        if (event.mask & IN_IGNORED) folders_.remove(event.wd);
        continue;
      }
      for (const QString& spelt : *folder) {
        // Only a change of names makes the listing stale; writing to a file reports its path
        // alone.
        if (event.mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) changes.folders << spelt;
        if (event.len > 0) changes.paths << spelt + QFile::decodeName(name);
      }
    }
  }
  return changes;
}

// ---- the decoded images ---------------------------------------------------------------

QString ItemImageCache::pathAndStamp(const QString& folder, const QString& name, FileStamp& stamp) {
  if (!library::isPlainFileName(name)) raiseError(err::FileNotFound);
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
  const std::lock_guard<std::mutex> lock(mutex_);
  FileStamp stamp;
  return pathAndStamp(folder, name, stamp);
}

void ItemImageCache::takeChanges() {
  const FolderWatch::Changes changes = listing_.takeChanges();
  if (changes.everything) {
    clearLocked();
    return;
  }
  for (const QString& path : changes.paths) {
    const auto known = byPath_.constFind(path);
    if (known != byPath_.cend()) drop(*known);
  }
}

QImage ItemImageCache::load(const QString& folder, const QString& name) {
  const std::lock_guard<std::mutex> lock(mutex_);
  takeChanges();
  if (library::isPlainFileName(name) && listing_.listedExactly(folder, name)) {
    // Read since its folder was watched and not reported changed: as it is on disk.
    const auto known = byPath_.constFind(folder + name);
    if (known != byPath_.cend() && (*known)->watched) {
      // splice moves the entry to the front without invalidating iterators, so those in byPath_
      // stay good.
      entries_.splice(entries_.begin(), entries_, *known);
      return (*known)->image;
    }
  }
  FileStamp stamp;
  const QString path = pathAndStamp(folder, name, stamp);
  const auto known = byPath_.constFind(path);
  if (known != byPath_.cend()) {
    const Entries::iterator entry = *known;
    if (entry->stamp == stamp) {
      entries_.splice(entries_.begin(), entries_, entry);
      return entry->image;
    }
    // The outdated entry must go before keep() adds the same path, or it would stay in the list
    // with no key leading to it.
    drop(entry);
  }
  // Stamped before the read: a file changed meanwhile has another stamp next time.
  ++decodes_;
  const QImage image = raster::twoColourOrRgb32(library::readLibraryPicture(path));
  keep(path, stamp, image, listing_.watched(folder));
  return image;
}

void ItemImageCache::keep(const QString& path, const FileStamp& stamp, const QImage& image, bool watched) {
  const std::int64_t bytes = image.sizeInBytes();
  // An image larger than the whole budget is returned but not kept; adding it would push out every
  // entry, itself included.
  if (bytes > budget_) return;
  entries_.push_front({path, stamp, image, watched});
  byPath_.insert(path, entries_.begin());
  // The oldest entries make room: with a budget of 100 and 80 used, adding 30 gives 110, and
  // dropping a last entry of 20 leaves 90.
  used_ += bytes;
  while (used_ > budget_) drop(std::prev(entries_.end()));
}

// The size and path are read before erase ends the entry's life. The iterator is passed by value,
// so removing its copy from byPath_ does not disturb it.
void ItemImageCache::drop(Entries::iterator entry) {
  used_ -= entry->image.sizeInBytes();
  byPath_.remove(entry->path);
  entries_.erase(entry);
}

FolderNames ItemImageCache::folderNames(const QString& folder) {
  const std::lock_guard<std::mutex> lock(mutex_);
  return listing_.names(folder);
}

void ItemImageCache::clear() {
  const std::lock_guard<std::mutex> lock(mutex_);
  clearLocked();
}

void ItemImageCache::clearLocked() {
  entries_.clear();
  byPath_.clear();
  used_ = 0;
}

}  // namespace library
