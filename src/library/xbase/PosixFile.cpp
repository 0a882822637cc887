#include "PosixFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace xb::detail {

PosixFile::~PosixFile() { close(); }

PosixFile::PosixFile(PosixFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

PosixFile& PosixFile::operator=(PosixFile&& other) noexcept {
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
  out.clear();
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;  // shrank while reading: keep what is there
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return true;
}

bool PosixFile::writeAt(std::uint64_t offset, const void* data, std::size_t size) const {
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

bool PosixFile::sync() const { return fd_ >= 0 && ::fsync(fd_) == 0; }

void PosixFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string errnoText() { return std::strerror(errno); }

namespace {

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool replaceFile(const std::string& path, const std::vector<unsigned char>& bytes, bool sync, bool failBeside,
                 PosixFile* keepOpen, std::string& error) {
  const std::string beside = path + ".tmp";
  if (failBeside) {
    error = "cannot write " + beside + ": simulated failure";
    return false;
  }
  PosixFile out(::open(beside.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!out.isOpen()) {
    error = "cannot create " + beside + ": " + errnoText();
    return false;
  }
  if (!out.writeAt(0, bytes.data(), bytes.size()) || (sync && !out.sync())) {
    error = "cannot write " + beside + ": " + errnoText();
    out.close();
    ::unlink(beside.c_str());
    return false;
  }
  if (::rename(beside.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + beside + " to " + path + ": " + errnoText();
    out.close();
    ::unlink(beside.c_str());
    return false;
  }
  if (sync) {
    // Without this the rename itself may not survive a power cut.
    PosixFile folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isOpen()) folder.sync();
  }
  if (keepOpen) *keepOpen = std::move(out);
  return true;
}

}  // namespace xb::detail
