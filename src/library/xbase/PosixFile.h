// An owned POSIX file descriptor, and the write-beside-then-rename step that
// keeps a table or index whole across a crash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xb::detail {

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
  bool readAll(std::vector<unsigned char>& out) const;
  bool writeAt(std::uint64_t offset, const void* data, std::size_t size) const;
  bool sync() const;
  void close();

 private:
  int fd_ = -1;
};

bool fileExists(const std::string& path);
std::string errnoText();

// Writes bytes to "<path>.tmp", flushes it to disk (when sync), renames it
// over path and flushes the folder. On success and when keepOpen is given it
// receives the new file open for reading and writing. On failure path is
// untouched and the beside file removed; error gets the reason.
bool replaceFile(const std::string& path, const std::vector<unsigned char>& bytes, bool sync, bool failBeside,
                 PosixFile* keepOpen, std::string& error);

}  // namespace xb::detail
