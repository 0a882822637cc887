// SPDX-License-Identifier: GPL-3.0-or-later
#include "Extract.h"

#include "Handles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

namespace bsxarc {

namespace {

// Unpacks a tar held in memory into a folder, in two passes over the same bytes. scanEntries and
// checkEntryList judge the whole list first, then preflight compares it with what is on disk, and
// clearLeftovers tidies up. The second pass streams each file through Writer, which uses
// openFolder to reach the folder and PendingFile to write and rename. The marker's data waits in
// memory until the rest has been flushed. A failure in the second pass leaves files that were
// already renamed where they are.
constexpr std::size_t MaxEntries = 100000;
// 4 GiB, 4294967296 bytes; the shift is done in 64 bits because the result does not fit a 32-bit
// int.
constexpr std::int64_t MaxTotalSize = std::int64_t{4} << 30;
// The marker is held in memory until the end; it is a small item picture.
constexpr std::int64_t MaxMarkerSize = std::int64_t{64} << 20;

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// The reader works on the payload's own memory, so payload must outlive the returned handle. An
// empty handle means failure, with *error set.
ReadArchive openReader(const Bytes& payload, std::string* error) {
  ReadArchive a(archive_read_new());
  if (!a) {
    *error = "out of memory";
    return {};
  }
  archive_read_support_filter_gzip(a.get());
  archive_read_support_filter_xz(a.get());
  archive_read_support_format_tar(a.get());
  if (archive_read_open_memory(a.get(), payload.data(), payload.size()) != ARCHIVE_OK) {
    *error = archiveError(a.get(), "the library archive cannot be read");
    return {};
  }
  return a;
}

// "a/b" gives "a" and "b"; a path without "/" gives itself, so the result has at least one part.
std::vector<std::string> split(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = path.find('/', start);
    parts.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Checks the places the entries land on in the target folder as it is now:
// every folder on the way must be a real folder (a link there could lead
// outside), and existing files may only be replaced with overwrite.
bool preflight(int root, const std::vector<EntryInfo>& entries, const ExtractOptions& options, std::string* error) {
  std::set<std::string> checkedFolders;
  for (const EntryInfo& e : entries) {
    const std::string dest = destinationOf(e, !options.createFolders);
    if (dest.empty()) continue;
    const auto parts = split(dest);
    // For the file "a/b/c.pic" the folders to examine are "a" and "a/b"; for a folder entry its
    // own last component counts too.
    const std::size_t folderParts = e.kind == EntryKind::Folder ? parts.size() : parts.size() - 1;
    std::string prefix;
    bool missing = false;
    for (std::size_t i = 0; i < folderParts && !missing; ++i) {
      prefix += (i ? "/" : "") + parts[i];
      // Each folder is examined once. One found missing earlier is skipped here without setting
      // missing again, which does no harm: the lookups further down then give ENOENT as well.
      if (!checkedFolders.insert(prefix).second) continue;
      struct stat st {};
      // AT_SYMLINK_NOFOLLOW covers just the last component of the path. Going from the shortest
      // prefix to the longest means the earlier components have already been found to be real
      // folders.
      if (::fstatat(root, prefix.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
          *error = errnoText("cannot examine " + prefix);
          return false;
        }
        // Nothing can exist below a missing folder, so both the deeper prefixes and the file
        // itself need no look.
        missing = true;
      } else if (!S_ISDIR(st.st_mode)) {
        *error = "\"" + prefix + "\" is in the way: it exists and is not a folder";
        return false;
      }
    }
    if (e.kind != EntryKind::File || missing) continue;
    struct stat st {};
    if (::fstatat(root, dest.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      // Refused even with overwrite, since a rename cannot put a file in the place of a folder. A
      // link at this place counts as an existing file; the rename replaces the link, not what it
      // points to.
      if (S_ISDIR(st.st_mode)) {
        *error = "\"" + dest + "\" is in the way: it is a folder";
        return false;
      }
      if (!options.overwrite) {
        *error = "\"" + dest + "\" exists already (-o replaces existing files)";
        return false;
      }
    } else if (errno != ENOENT) {
      *error = errnoText("cannot examine " + dest);
      return false;
    }
  }
  return true;
}

// Opens the folder rel below root one component at a time, never following a
// link, creating missing components when asked.
UniqueFd openFolder(int root, const std::string& rel, bool create, std::string* error) {
  // Opens a descriptor of its own for the root, so that closing cur, or the caller closing the
  // result, leaves the caller's root open.
  UniqueFd cur(::openat(root, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!cur.valid()) {
    *error = errnoText("cannot open the target folder");
    return {};
  }
  if (rel.empty()) return cur;
  for (const std::string& part : split(rel)) {
    // O_NOFOLLOW acts on the last component, and each call here has just one, so a link put
    // anywhere on the way since preflight makes the open fail.
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    UniqueFd next(::openat(cur.get(), part.c_str(), flags));
    if (!next.valid() && errno == ENOENT && create) {
      // EEXIST is accepted because something else may have made the name in the meantime; the
      // second open, with the same flags, decides whether it is a real folder.
      if (::mkdirat(cur.get(), part.c_str(), 0755) != 0 && errno != EEXIST) {
        *error = errnoText("cannot create folder " + rel);
        return {};
      }
      next = UniqueFd(::openat(cur.get(), part.c_str(), flags));
    }
    if (!next.valid()) {
      *error = errnoText("cannot open folder " + rel);
      return {};
    }
    // The move closes the parent's descriptor, so no more than two are held at a time however deep
    // the path is.
    cur = std::move(next);
  }
  return cur;
}

// One file being written beside its final name; removed again unless placed.
class PendingFile {
 public:
  // The process number and a counter that runs through the whole process keep names apart: process
  // 4711 makes ".bsxtmp.4711.1", then ".bsxtmp.4711.2". isLeftoverOfGoneUnpack takes this form
  // apart, so the two must change together.
  PendingFile(int dir, std::string finalName) : dir_(dir), final_(std::move(finalName)) {
    static unsigned counter = 0;
    temp_ = ".bsxtmp." + std::to_string(::getpid()) + "." + std::to_string(++counter);
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile() {
    fd_.reset();
    // Without created_, a create that failed because the name existed would lead to removing a
    // file this object did not make.
    if (created_ && !placed_) ::unlinkat(dir_, temp_.c_str(), 0);
  }

  bool create(std::string* error) {
    // O_EXCL makes the call fail on an existing name instead of writing into it.
    fd_ = UniqueFd(::openat(dir_, temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd_.valid()) {
      *error = errnoText("cannot create a file beside " + final_);
      return false;
    }
    created_ = true;
    return true;
  }
  int fd() const { return fd_.get(); }

  // The order matters: data is flushed if asked, then close reports late write errors, and the
  // final name appears last. On failure placed_ stays false and the destructor removes the
  // temporary file.
  bool place(bool sync, std::string* error) {
    if ((sync && ::fsync(fd_.get()) != 0) || fd_.close() != 0) {
      *error = errnoText("cannot write " + final_);
      return false;
    }
    if (::renameat(dir_, temp_.c_str(), dir_, final_.c_str()) != 0) {
      *error = errnoText("cannot put " + final_ + " in place");
      return false;
    }
    placed_ = true;
    return true;
  }

 private:
  // Borrowed, not owned: the folder's descriptor must stay open until the destructor has run. The
  // callers see to this by declaring the descriptor before the PendingFile.
  int dir_;
  std::string final_;
  std::string temp_;
  UniqueFd fd_;
  bool created_ = false;
  bool placed_ = false;
};

// Must match the start of the name built in PendingFile's constructor.
constexpr char PendingMark[] = ".bsxtmp.";

bool allDigits(const std::string& s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// A name PendingFile gives, ".bsxtmp.PID.N", of an unpack whose process is gone.
bool isLeftoverOfGoneUnpack(const std::string& name) {
  if (name.rfind(PendingMark, 0) != 0) return false;
  const std::string rest = name.substr(std::strlen(PendingMark));
  const std::size_t dot = rest.find('.');
  // For ".bsxtmp.4711.3" rest is "4711.3", which splits into "4711" and "3". A name with more
  // behind it, such as ".bsxtmp.4711.3.x", fails because "3.x" is not all digits.
  if (dot == std::string::npos || !allDigits(rest.substr(dot + 1))) return false;
  const std::string pid = rest.substr(0, dot);
  // Nine digits reach 999999999 at most, which fits a 32-bit pid_t. Process numbers are written
  // without leading zeros, so such a name is not one of ours.
  if (!allDigits(pid) || pid[0] == '0' || pid.size() > 9) return false;
  const long value = std::strtol(pid.c_str(), nullptr, 10);
  // Signal 0 sends nothing and just asks whether the process exists. ESRCH alone means it is gone;
  // EPERM means it runs under another user, and its file is kept. Process 0 would address our own
  // process group.
  return value > 1 && ::kill(static_cast<pid_t>(value), 0) != 0 && errno == ESRCH;
}

// Best effort: failures are passed over, since a leftover does not stop the unpack. The listing
// works on a duplicate because closedir closes the descriptor it was given, and the duplicate
// shares its read position with folder, hence the rewind.
void removeLeftovers(int folder) {
  const int listing = ::dup(folder);
  if (listing < 0) return;
  DIR* dir = ::fdopendir(listing);
  if (!dir) {
    ::close(listing);
    return;
  }
  ::rewinddir(dir);
  while (const dirent* entry = ::readdir(dir)) {
    struct stat st {};
    if (isLeftoverOfGoneUnpack(entry->d_name) && ::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
      ::unlinkat(folder, entry->d_name, 0);
  }
  ::closedir(dir);
}

// What an unpack killed before its renames left in the folders this one writes to.
void clearLeftovers(int root, const std::vector<EntryInfo>& entries, bool flat) {
  // The empty name stands for the target folder itself, which is looked through in every case.
  std::set<std::string> folders{""};
  for (const EntryInfo& e : entries) {
    const std::string dest = destinationOf(e, flat);
    if (e.kind == EntryKind::File && !dest.empty()) {
      const std::size_t slash = dest.rfind('/');
      folders.insert(slash == std::string::npos ? std::string() : dest.substr(0, slash));
    }
  }
  for (const std::string& rel : folders) {
    std::string ignored;
    // Opened without creating: a folder that does not exist yet holds no leftovers, so the failure
    // is ignored.
    const UniqueFd folder = openFolder(root, rel, false, &ignored);
    if (folder.valid()) removeLeftovers(folder.get());
  }
}

// Holds the root descriptor and the options by reference to the caller's, so both must outlive it;
// the log descriptor is its own.
struct Writer {
  int root;
  const ExtractOptions& options;
  UniqueFd log;

  bool note(const std::string& dest, std::string* error) {
    if (!log.valid()) return true;
    // One name per line is unambiguous because checkEntryName refuses control characters, line
    // breaks among them.
    const std::string line = dest + "\n";
    if (!writeAll(log.get(), line.data(), line.size())) {
      *error = errnoText("cannot write the order log");
      return false;
    }
    return true;
  }

  // "pics/a.pic" gives "pics" and "a.pic"; "a.pic" gives an empty parent, which openFolder takes
  // as the root.
  static std::pair<std::string, std::string> parentAndName(const std::string& dest) {
    auto slash = dest.rfind('/');
    if (slash == std::string::npos) return {"", dest};
    return {dest.substr(0, slash), dest.substr(slash + 1)};
  }

  bool streamFile(archive* a, const std::string& dest, std::int64_t size, std::string* error) {
    auto [parent, name] = parentAndName(dest);
    UniqueFd dir = openFolder(root, parent, options.createFolders, error);
    if (!dir.valid()) return false;
    PendingFile file(dir.get(), name);
    if (!file.create(error)) return false;
    std::int64_t total = 0;
    char buf[1 << 16];
    for (;;) {
      la_ssize_t n = archive_read_data(a, buf, sizeof buf);
      if (n < 0) {
        *error = archiveError(a, "the library archive is damaged at " + dest);
        return false;
      }
      if (n == 0) break;
      if (!writeAll(file.fd(), buf, static_cast<std::size_t>(n))) {
        *error = errnoText("cannot write " + dest);
        return false;
      }
      total += n;
    }
    // Compares with the size the first pass took from the header, before the file gets its final
    // name.
    if (total != size) {
      *error = "the library archive is damaged at " + dest + " (short data)";
      return false;
    }
    // No flush for each file, as extractPayload flushes the whole file system once before the
    // marker. The name is logged only after the rename succeeded.
    return file.place(false, error) && note(dest, error);
  }

  bool bufferedFile(const std::string& dest, const Bytes& data, std::string* error) {
    auto [parent, name] = parentAndName(dest);
    UniqueFd dir = openFolder(root, parent, options.createFolders, error);
    if (!dir.valid()) return false;
    PendingFile file(dir.get(), name);
    if (!file.create(error)) return false;
    if (!writeAll(file.fd(), data.data(), data.size())) {
      *error = errnoText("cannot write " + dest);
      return false;
    }
    // Flushes the data before the rename, so the marker's name does not reach the disk ahead of
    // its contents.
    if (!file.place(true, error)) return false;
    ::fsync(dir.get());  // makes the rename itself durable
    return note(dest, error);
  }
};

// The buffer is sized from the header, so the caller must have limited size first; extractPayload
// refuses markers above MaxMarkerSize.
bool readWhole(archive* a, std::int64_t size, Bytes* out, std::string* error) {
  out->resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  while (got < out->size()) {
    la_ssize_t n = archive_read_data(a, out->data() + got, out->size() - got);
    if (n < 0) {
      *error = archiveError(a, "the library archive is damaged");
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  char extra;
  // Asks for one byte more and expects the end, so both too little and too much data are refused.
  if (got != out->size() || archive_read_data(a, &extra, 1) != 0) {
    *error = "the library archive is damaged (marker size)";
    return false;
  }
  return true;
}

}  // namespace

// On failure *entries may hold the part of the list read so far.
bool scanEntries(const Bytes& payload, std::vector<EntryInfo>* entries, std::string* error) {
  ReadArchive a = openReader(payload, error);
  if (!a) return false;
  entries->clear();
  std::int64_t total = 0;
  for (;;) {
    archive_entry* e = nullptr;
    int r = archive_read_next_header(a.get(), &e);
    if (r == ARCHIVE_EOF) break;
    // Warnings from libarchive count as failures too, because they are not ARCHIVE_OK.
    if (r != ARCHIVE_OK) {
      *error = archiveError(a.get(), "the library archive is damaged");
      return false;
    }
    const char* raw = archive_entry_pathname(e);
    const std::string shown = raw ? raw : "(no name)";
    if (!raw) {
      *error = "an entry of the library archive has no name";
      return false;
    }
    // Tested apart from the type below: a hard link is known by its link target and may carry the
    // type of a regular file.
    if (archive_entry_hardlink(e)) {
      *error = "\"" + shown + "\" is a hard link";
      return false;
    }
    if (archive_entry_symlink(e) || archive_entry_filetype(e) == AE_IFLNK) {
      *error = "\"" + shown + "\" is a symbolic link";
      return false;
    }
    EntryInfo info;
    switch (archive_entry_filetype(e)) {
      case AE_IFREG:
        info.kind = EntryKind::File;
        break;
      case AE_IFDIR:
        info.kind = EntryKind::Folder;
        break;
      default:
        *error = "\"" + shown + "\" is a device or other special file";
        return false;
    }
    std::string why;
    if (!checkEntryName(raw, info.kind == EntryKind::Folder, &info.name, &why)) {
      *error = "\"" + shown + "\" is refused: " + why;
      return false;
    }
    if (info.kind == EntryKind::File) {
      if (!archive_entry_size_is_set(e) || archive_entry_size(e) < 0) {
        *error = "\"" + shown + "\" has no size";
        return false;
      }
      info.size = archive_entry_size(e);
      total += info.size;
    }
    // Tested before the entry is added, so 100000 entries pass and the next one is refused.
    if (entries->size() >= MaxEntries || total > MaxTotalSize) {
      *error = "the library archive is larger than any library";
      return false;
    }
    // Skipping still decompresses, so damage in the data shows up here too.
    if (archive_read_data_skip(a.get()) != ARCHIVE_OK) {
      *error = archiveError(a.get(), "the library archive is damaged at " + shown);
      return false;
    }
    entries->push_back(std::move(info));
  }
  return true;
}

bool extractPayload(const Bytes& payload, const std::string& targetDir, const ExtractOptions& options,
                    std::string* error) {
  std::vector<EntryInfo> entries;
  std::size_t marker = 0;
  if (!scanEntries(payload, &entries, error) || !checkEntryList(entries, !options.createFolders, &marker, error))
    return false;
  if (entries[marker].size > MaxMarkerSize) {
    *error = "the marker file is implausibly large";
    return false;
  }

  // The target folder itself may be reached through a link. From here on everything is done
  // relative to this descriptor, so renaming the path does not redirect the writes.
  UniqueFd root(::open(targetDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root.valid()) {
    *error = errnoText("cannot open " + targetDir);
    return false;
  }
  if (!preflight(root.get(), entries, options, error)) return false;
  // Comes after preflight, so an archive refused by the checks removes nothing.
  clearLeftovers(root.get(), entries, !options.createFolders);

  Writer writer{root.get(), options, {}};
  if (!options.orderLog.empty()) {
    writer.log = UniqueFd(::open(options.orderLog.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (!writer.log.valid()) {
      *error = errnoText("cannot open the order log " + options.orderLog);
      return false;
    }
  }

  // libarchive reads forward only, so the second pass needs a new reader.
  ReadArchive a = openReader(payload, error);
  if (!a) return false;
  Bytes markerData;
  for (std::size_t i = 0;; ++i) {
    archive_entry* e = nullptr;
    int r = archive_read_next_header(a.get(), &e);
    if (r == ARCHIVE_EOF && i == entries.size()) break;
    // The same bytes were read once already; anything else is memory gone bad.
    const char* raw = r == ARCHIVE_OK ? archive_entry_pathname(e) : nullptr;
    std::string name, why;
    // The order of the tests matters: i is compared with the size before entries[i] is used. An
    // early end also lands here, since raw is then null.
    if (!raw || i >= entries.size() || !checkEntryName(raw, entries[i].kind == EntryKind::Folder, &name, &why) ||
        name != entries[i].name) {
      *error = "the library archive reads differently the second time";
      return false;
    }
    const EntryInfo& info = entries[i];
    const std::string dest = destinationOf(info, !options.createFolders);
    if (info.kind == EntryKind::Folder) {
      if (!dest.empty() && !openFolder(root.get(), dest, true, error).valid()) return false;
    } else if (i == marker) {
      // The marker's data must be taken when the reader passes it, wherever it stands in the
      // archive; writing it waits until after the loop.
      if (!readWhole(a.get(), info.size, &markerData, error)) return false;
    } else if (!writer.streamFile(a.get(), dest, info.size, error)) {
      return false;
    }
  }
  // Everything else reaches the disk before the marker appears.
  if (::syncfs(root.get()) != 0) {
    *error = errnoText("cannot flush the library to disk");
    return false;
  }
  return writer.bufferedFile(destinationOf(entries[marker], !options.createFolders), markerData, error);
}

}  // namespace bsxarc
