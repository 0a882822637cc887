// SPDX-License-Identifier: GPL-3.0-or-later
// An owned POSIX file descriptor, the advisory locks that order the writers
// of one table, and the write-beside-then-rename step that keeps a table or
// index whole across a crash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xb::detail {

// Bytes written one piece after the other, as one write.
struct Piece {
  const unsigned char* data;
  std::size_t size;
};
using Pieces = std::vector<Piece>;

// What a file is and when it last changed, to see another writer's work.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

class PosixFile {
 public:
  PosixFile() = default;
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile();
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;
  PosixFile(PosixFile&& other) noexcept;
  PosixFile& operator=(PosixFile&& other) noexcept;

  // Opens for reading and writing, or for reading only when writing is refused.
  static PosixFile openExisting(const std::string& path, bool& readOnly);
  static PosixFile openReadOnly(const std::string& path);

  bool isOpen() const { return fd_ >= 0; }
  // The whole file into out, which keeps its capacity: a buffer used again
  // costs no fresh pages.
  bool readAll(std::vector<unsigned char>& out) const;
  bool readAt(std::uint64_t offset, void* data, std::size_t size) const;
  bool writeAt(std::uint64_t offset, const void* data, std::size_t size) const;
  bool writeAt(std::uint64_t offset, const Pieces& pieces) const;
  bool sync() const;
  bool stamp(FileStamp& out) const;
  // Whole-file fcntl record lock, waiting for other processes' locks. The
  // locks of a process on a file go when it closes any descriptor of it.
  bool lock(bool exclusive) const;
  bool tryLock() const;  // exclusive, without waiting
  void unlock() const;
  void close();
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

bool fileExists(const std::string& path);
// True when the file at path holds exactly bytes; scratch is for reading it.
bool holds(const std::string& path, const std::vector<unsigned char>& bytes, std::vector<unsigned char>& scratch);
bool pathStamp(const std::string& path, FileStamp& out);
std::string errnoText();

// Writes bytes to a fresh file of a unique name beside path (made with
// O_EXCL|O_NOFOLLOW, so nothing planted there is followed), gives it path's
// mode, flushes it (when sync), locks it, renames it over path, flushes the
// folder and removes the beside files a killed writer left for path. On success and when keepOpen is given it receives
// the new file open for reading and writing, still locked. On failure path is untouched and the beside file removed;
// error gets the reason.
bool replaceFile(const std::string& path, const Pieces& pieces, bool sync, bool failBeside, PosixFile* keepOpen,
                 std::string& error);
bool replaceFile(const std::string& path, const std::vector<unsigned char>& bytes, bool sync, bool failBeside,
                 PosixFile* keepOpen, std::string& error);

// Test hook of the file layer: from now on the n-th write, rename or sync
// fails as a full disk would (0: none). ioCount() counts them.
void failIoAt(long n);
long ioCount();

}  // namespace xb::detail
