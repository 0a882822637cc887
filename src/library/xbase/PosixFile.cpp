// SPDX-License-Identifier: GPL-3.0-or-later
#include "PosixFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <string_view>

namespace xb::detail {

namespace {

// Does the file work beneath the tables: positioned reads and writes on an owned descriptor,
// whole-file locks, and replacement of a file by rename. replaceFile writes a uniquely named
// neighbour, gives it the right mode, syncs it if asked, locks it and only then renames it over
// the target, so the path leads to either the old contents or the new. Failures come back as
// false, mostly with errno set for errnoText to read at once. The two counters here are shared by
// all writes, syncs and the rename, so that failIoAt can make a chosen one fail.
long ioDone = 0;
// 0 means no fault: the counter is raised before the comparison, so it is at least 1 there.
long ioFailAt = 0;

// Counts one write, rename or sync; true when the test hook wants it to fail.
bool injectedFault() {
  if (++ioDone != ioFailAt) return false;
  errno = EIO;
  return true;
}

FileStamp stampOf(const struct stat& st) {
  FileStamp s;
  s.device = static_cast<std::uint64_t>(st.st_dev);
  s.inode = static_cast<std::uint64_t>(st.st_ino);
  s.size = static_cast<std::uint64_t>(st.st_size);
  // Seconds and nanoseconds joined in one number, so stamps also differ for two changes within the
  // same second where the file system records that finely.
  s.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}

// These locks belong to the process, not the descriptor: closing any descriptor of the same file
// in this process drops them. The command decides between waiting (F_SETLKW) and failing at once
// (F_SETLK).
bool setLock(int fd, short type, int command) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;  // start 0, length 0: the whole file, however it grows
  while (::fcntl(fd, command, &range) != 0)
    if (errno != EINTR) return false;
  return true;
}

}  // namespace

// n counts from 1 starting at the next operation, since the counter restarts here.
void failIoAt(long n) {
  ioDone = 0;
  ioFailAt = n;
}

long ioCount() { return ioDone; }

PosixFile::~PosixFile() { close(); }

// The source is left at -1, so its destructor does not close the descriptor now owned here.
PosixFile::PosixFile(PosixFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

PosixFile& PosixFile::operator=(PosixFile&& other) noexcept {
  // Without this test a self-move would close the descriptor and lose it.
  if (this != &other) {
    close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

PosixFile PosixFile::openExisting(const std::string& path, bool& readOnly) {
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  readOnly = false;
  // Only a refusal of write access leads to the read-only try; a missing file stays an error.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    readOnly = fd >= 0;
  }
  return PosixFile(fd);
}

PosixFile PosixFile::openReadOnly(const std::string& path) {
  return PosixFile(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

bool PosixFile::readAll(std::vector<unsigned char>& out) const {
  struct stat st {};
  // Regular files only, because the buffer is sized from st_size.
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    out.clear();
    return false;
  }
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      // out keeps its full size here with only part of it read, so its contents count only after
      // true.
      return false;
    }
    if (n == 0) break;  // shrank while reading: keep what is there
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return true;
}

bool PosixFile::readAt(std::uint64_t offset, void* data, std::size_t size) const {
  auto* p = static_cast<unsigned char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd_, p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // End of file before size bytes is a failure too: the caller gets the whole range or false.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool PosixFile::writeAt(std::uint64_t offset, const void* data, std::size_t size) const {
  // One call counts as one operation for the test hook, however many pwrite calls it takes.
  if (injectedFault()) return false;
  const auto* p = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd_, p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool PosixFile::writeAt(std::uint64_t offset, const Pieces& pieces) const {
  if (injectedFault()) return false;
  // Empty pieces are left out: one at the end would never be stepped past, as the inner loop stops
  // when done reaches 0, and the outer loop would not finish.
  std::vector<iovec> left;
  for (const Piece& p : pieces)
    if (p.size > 0) left.push_back({const_cast<unsigned char*>(p.data), p.size});
  std::size_t first = 0;
  while (first < left.size()) {
    // pwritev takes at most IOV_MAX pieces per call; the rest follow in the next round.
    const int count = static_cast<int>(std::min<std::size_t>(left.size() - first, IOV_MAX));
    const ssize_t n = ::pwritev(fd_, left.data() + first, count, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    offset += static_cast<std::uint64_t>(n);
    // With pieces of 10 and 20 bytes and 15 written, the first step uses up piece 0, the second
    // moves piece 1 on by 5 and leaves 15 bytes for the next call.
    for (auto done = static_cast<std::size_t>(n); done > 0;) {  // past the pieces written, into a piece cut short
      const std::size_t step = std::min(done, left[first].iov_len);
      left[first].iov_base = static_cast<unsigned char*>(left[first].iov_base) + step;
      left[first].iov_len -= step;
      done -= step;
      if (left[first].iov_len == 0) ++first;
    }
  }
  return true;
}

bool PosixFile::sync() const { return fd_ >= 0 && !injectedFault() && ::fsync(fd_) == 0; }

bool PosixFile::stamp(FileStamp& out) const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
  out = stampOf(st);
  return true;
}

// Waits until the lock is free. An exclusive lock needs a descriptor open for writing, a shared
// one a descriptor open for reading.
bool PosixFile::lock(bool exclusive) const { return fd_ >= 0 && setLock(fd_, exclusive ? F_WRLCK : F_RDLCK, F_SETLKW); }

bool PosixFile::tryLock() const { return fd_ >= 0 && setLock(fd_, F_WRLCK, F_SETLK); }

void PosixFile::unlock() const {
  if (fd_ >= 0) setLock(fd_, F_UNLCK, F_SETLK);
}

// May be called repeatedly: the descriptor is set to -1, so the destructor after an explicit close
// does nothing.
void PosixFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The size is compared first, so a file of another length is not read at all. scratch is
// overwritten and lets the caller reuse one buffer.
bool holds(const std::string& path, const std::vector<unsigned char>& bytes, std::vector<unsigned char>& scratch) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) != bytes.size())
    return false;
  return PosixFile::openReadOnly(path).readAll(scratch) && scratch == bytes;
}

// Stamps whatever the path leads to now, whereas PosixFile::stamp describes the open file; after a
// rename over the path the two differ.
bool pathStamp(const std::string& path, FileStamp& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  out = stampOf(st);
  return true;
}

// Call it before anything else can change errno.
std::string errnoText() { return std::strerror(errno); }

namespace {

// "A.DBF" gives ".", "/A.DBF" gives "/" and "/data/A.DBF" gives "/data".
std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t UniqueSize = 6;
constexpr std::string_view Suffix = ".tmp";

std::string baseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".NAME.DBF.k3Xq9Z.tmp" in path's folder: hidden, and recognisable as ours.
std::string besideName(const std::string& path, std::mt19937_64& random) {
  const auto slash = path.find_last_of('/');
  // Keeps its slash, so a bare name gives an empty folder and the result stays relative.
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string unique(UniqueSize, 'x');
  // The array ends in a zero byte, hence sizeof less 1.
  for (char& c : unique) c = Letters[random() % (sizeof Letters - 1)];
  return folder + "." + baseName(path) + "." + unique + std::string(Suffix);
}

bool isBesideName(std::string_view entry, const std::string& name) {
  const std::string prefix = "." + name + ".";
  // The exact length comes first, so prefix, unique part and suffix cannot overlap and the substr
  // below is in range. The match is strict because removeLeftovers deletes what passes.
  if (entry.size() != prefix.size() + UniqueSize + Suffix.size() || !entry.starts_with(prefix) ||
      !entry.ends_with(Suffix))
    return false;
  const std::string_view unique = entry.substr(prefix.size(), UniqueSize);
  return unique.find_first_not_of(std::string_view(Letters, sizeof Letters - 1)) == std::string_view::npos;
}

// Files a killed writer left beside path. Beside files of a table and its
// index are only written under the table's lock, which the caller holds.
void removeLeftovers(const std::string& path) {
  DIR* folder = ::opendir(folderOf(path).c_str());
  // Cleaning up is optional: a folder that cannot be listed is passed over.
  if (!folder) return;
  const std::string name = baseName(path);
  while (const dirent* entry = ::readdir(folder))
    if (isBesideName(entry->d_name, name)) ::unlinkat(::dirfd(folder), entry->d_name, 0);
  ::closedir(folder);
}

// The mode the replacement gets: the replaced file's, or for a new file what
// an ordinary create would give.
mode_t targetMode(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  // The mask can only be read by setting it, so the next line puts it back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // A mask of 077 turns 0644 into 0600.
  return 0644 & ~mask;
}

PosixFile createBeside(const std::string& path, std::string& beside) {
  std::random_device seed;
  std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^ static_cast<std::uint64_t>(::getpid()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    beside = besideName(path, random);
    // O_EXCL makes the open fail if the name exists, so no other file is overwritten. Mode 0600
    // keeps the contents private until replaceFile sets the final mode.
    const int fd = ::open(beside.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Only a name already taken is worth another try; any other error returns a closed file with
    // errno kept for the message.
    if (fd >= 0 || errno != EEXIST) return PosixFile(fd);
  }
  return PosixFile();
}

}  // namespace

bool replaceFile(const std::string& path, const std::vector<unsigned char>& bytes, bool sync, bool failBeside,
                 PosixFile* keepOpen, std::string& error) {
  return replaceFile(path, Pieces{{bytes.data(), bytes.size()}}, sync, failBeside, keepOpen, error);
}

bool replaceFile(const std::string& path, const Pieces& pieces, bool sync, bool failBeside, PosixFile* keepOpen,
                 std::string& error) {
  // Names the file for the simulated failure only; createBeside puts the real name in its place.
  std::string beside = path + ".tmp";
  if (failBeside) {
    error = "cannot write " + beside + ": simulated failure";
    return false;
  }
  const mode_t mode = targetMode(path);
  PosixFile out = createBeside(path, beside);
  if (!out.isOpen()) {
    error = "cannot create " + beside + ": " + errnoText();
    return false;
  }
  const auto abandon = [&](const std::string& what) {
    // The text is made first, since close and unlink may change errno.
    error = what + ": " + errnoText();
    out.close();
    ::unlink(beside.c_str());
    return false;
  };
  // fchmod is needed because the file was created with 0600. The sync comes before the rename, so
  // that after a power cut the path does not lead to data that never reached the disk.
  if (!out.writeAt(0, pieces) || ::fchmod(out.fd(), mode) != 0 || (sync && !out.sync()))
    return abandon("cannot write " + beside);
  // Locked before it becomes the table, so a writer that opens it waits
  // until the caller is done (the index is written under the same lock).
  if (!out.tryLock()) return abandon("cannot lock " + beside);
  // The old file is untouched up to here, so every failure so far leaves it in place.
  if (injectedFault() || ::rename(beside.c_str(), path.c_str()) != 0)
    return abandon("cannot rename " + beside + " to " + path);
  if (sync) {
    // Without this the rename itself may not survive a power cut. The new
    // file is in place already, so a failure here is not the caller's.
    PosixFile folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isOpen()) folder.sync();
  }
  // Run after the rename, when this call's own beside name no longer exists and only those of
  // earlier writers can match.
  removeLeftovers(path);
  // The lock goes with the descriptor to the caller. Without keepOpen, out closes on return and
  // the lock ends there.
  if (keepOpen) *keepOpen = std::move(out);
  return true;
}

}  // namespace xb::detail
