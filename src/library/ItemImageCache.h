// SPDX-License-Identifier: GPL-3.0-or-later
// Library bitmaps kept decoded between reads. An item pick or a demo face
// reads the same few files again and again; each read costs a file read, a
// one-bit-to-RGB32 conversion and a case-insensitive name lookup. Here a
// folder is listed once and watched, and a decoded image is handed out again
// until the kernel reports a change to its file, so a library changed by the
// Library Manager or by another program is read again. Where a folder cannot
// be watched, its listing follows its modification time and an image its
// file's size, times and inode, looked at on every read.
#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <list>
#include <mutex>

namespace library {

// A file as the file system last described it; two stamps differ when the
// file was rewritten or replaced.
struct FileStamp {
  std::int64_t size = -1;
  std::int64_t mtimeNs = 0;
  std::int64_t ctimeNs = 0;
  std::uint64_t inode = 0;
  std::uint64_t device = 0;
  bool operator==(const FileStamp& o) const {
    return size == o.size && mtimeNs == o.mtimeNs && ctimeNs == o.ctimeNs && inode == o.inode && device == o.device;
  }
  bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

// The stamp of the regular file at path; false when there is none.
bool stampOf(const QString& path, FileStamp& stamp);

// One listing of a folder (which ends in "/"): its entries matched without
// regard to case. A value, cheap to copy.
class FolderNames {
 public:
  FolderNames() = default;
  FolderNames(const QString& folder, const QStringList& entries);
  // The path of name: the exact entry, else the first entry in name order that
  // matches ignoring case, else folder + name.
  QString path(const QString& name) const;
  // True when an entry is name, or matches it ignoring case.
  bool has(const QString& name) const { return exact_.contains(name) || folded_.contains(name.toCaseFolded()); }
  bool hasExactly(const QString& name) const { return exact_.contains(name); }

 private:
  QString folder_;
  QSet<QString> exact_;
  QHash<QString, QString> folded_;  // case-folded entry -> first entry in name order
};

// What changed in watched folders, as the kernel reports it (inotify): a file
// written, replaced, removed or touched there is known without a look at the
// disk. Where inotify cannot be had, nothing is watched.
class FolderWatch {
 public:
  struct Changes {
    bool everything = false;  // the report overflowed, or a folder went
    QStringList folders;      // folders that gained or lost an entry
    QStringList paths;        // files changed in any way
  };

  explicit FolderWatch(bool enabled);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  bool watching() const { return fd_ >= 0; }
  // Starts watching folder (ending in "/"); false when it cannot.
  bool watch(const QString& folder);
  // The changes reported since the last call.
  Changes take();

 private:
  int fd_ = -1;
  QHash<int, QStringList> folders_;  // watch -> the folder as each caller spelt it
};

// The listings of folders. A watched folder is listed again when it gains or
// loses an entry, any other when its modification time changes.
class FolderListing {
 public:
  explicit FolderListing(bool watchFolders) : watch_(watchFolders) {}

  // The folder's entries as they are now.
  const FolderNames& names(const QString& folder);
  QString path(const QString& folder, const QString& name) { return names(folder).path(name); }
  // True when the folder's last listing holds name exactly: while that file is
  // there, it is the one path() gives, whatever else changed in the folder.
  bool listedExactly(const QString& folder, const QString& name) const;
  // True when every change to the folder's files is reported by takeChanges().
  bool watched(const QString& folder) const;
  // The changes to watched folders since the last call; listings they
  // outdate are forgotten.
  FolderWatch::Changes takeChanges();
  // Forgets the folder's listing, so the next lookup lists it again.
  void forget(const QString& folder) { folders_.remove(folder); }
  // How many times a folder was listed (for tests of the refresh).
  int listings() const { return listings_; }

 private:
  struct Listing {
    FileStamp stamp;
    FolderNames names;
    bool watched = false;
  };

  FolderWatch watch_;
  QHash<QString, Listing> folders_;
  int listings_ = 0;
};

// Decoded library bitmaps, least recently used first out once their pixels
// pass the byte budget. A two-colour bitmap (the library's items, templates
// and item pictures are 1-bit) stays one bit a pixel, as on disk, and counts
// its packed bytes; any other picture is kept as RGB32. Loads may come from
// several threads at once (the gallery draws on a pool of its own).
class ItemImageCache {
 public:
  static constexpr std::int64_t DefaultBudget = 32 * 1024 * 1024;

  // watchFolders false: every read looks at the file's stamp instead.
  explicit ItemImageCache(std::int64_t budgetBytes = DefaultBudget, bool watchFolders = true)
      : budget_(budgetBytes), listing_(watchFolders) {}

  // folder + name as raster::twoColourOrRgb32 makes it, from the cache while
  // the file is unchanged.
  // Throws FileNotFound when the name is not plain or the file is missing,
  // InvalidPicture when it is not a picture.
  QImage load(const QString& folder, const QString& name);
  // The path load() reads, found through the folder's listing; throws
  // FileNotFound as load() does.
  QString existingPath(const QString& folder, const QString& name);
  // The folder's entries as they are now, for many names at once: a copy,
  // as another thread's load may list the folder again meanwhile.
  FolderNames folderNames(const QString& folder);

  std::int64_t budget() const { return budget_; }
  std::int64_t usedBytes() const { return used_; }
  int count() const { return static_cast<int>(entries_.size()); }
  // How many files were read and decoded (for tests of the reuse).
  int decodes() const { return decodes_; }
  const FolderListing& listing() const { return listing_; }
  void clear();

 private:
  void clearLocked();
  struct Entry {
    QString path;
    FileStamp stamp;
    QImage image;
    bool watched = false;  // its folder was watched before it was read
  };
  using Entries = std::list<Entry>;  // most recently used first

  void takeChanges();
  QString pathAndStamp(const QString& folder, const QString& name, FileStamp& stamp);
  void keep(const QString& path, const FileStamp& stamp, const QImage& image, bool watched);
  void drop(Entries::iterator entry);

  std::int64_t budget_;
  std::int64_t used_ = 0;
  int decodes_ = 0;
  Entries entries_;
  QHash<QString, Entries::iterator> byPath_;
  FolderListing listing_;
  std::mutex mutex_;
};

}  // namespace library
