// SPDX-License-Identifier: GPL-3.0-or-later
#include "Payload.h"

#include "Handles.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bsxarc {

namespace {

// Far above any library we ship; stops a forged length from asking for all memory.
constexpr std::uint64_t MaxPayload = std::uint64_t{1} << 30;

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// Leaves the descriptor's own position alone. Reaching the end of the file before size bytes
// counts as failure.
bool preadAll(int fd, unsigned char* buf, std::size_t size, off_t offset) {
  while (size > 0) {
    ssize_t n = ::pread(fd, buf, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buf += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

}  // namespace

std::array<unsigned char, 32> sha256(const unsigned char* data, std::size_t size) {
  std::array<unsigned char, 32> digest{};
  unsigned int len = 0;
  EVP_Digest(data, size, digest.data(), &len, EVP_sha256(), nullptr);
  return digest;
}

// Layout: length in bytes 0 to 7, SHA-256 in 8 to 39, magic in 40 to 47. readPayload uses the same
// offsets, so both must change together.
Bytes makeTrailer(const Bytes& payload) {
  Bytes t;
  t.reserve(TrailerSize);
  std::uint64_t len = payload.size();
  // Lowest byte first on any machine: a length of 258 gives 2, 1 and six zeros.
  for (int i = 0; i < 8; ++i) t.push_back(static_cast<unsigned char>(len >> (8 * i)));
  auto digest = sha256(payload.data(), payload.size());
  t.insert(t.end(), digest.begin(), digest.end());
  t.insert(t.end(), TrailerMagic, TrailerMagic + 8);
  return t;
}

// Finds everything from the end of the file, so other data may stand before the payload. *payload
// is set only once the checksum matches.
bool readPayload(int fd, Bytes* payload, std::string* error) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    *error = errnoText("cannot examine the library archive");
    return false;
  }
  const auto fileSize = static_cast<std::uint64_t>(st.st_size);
  unsigned char trailer[TrailerSize];
  // The size test comes first, because a shorter file would make the offset negative.
  if (fileSize < TrailerSize || !preadAll(fd, trailer, TrailerSize, st.st_size - off_t(TrailerSize)) ||
      std::memcmp(trailer + 40, TrailerMagic, 8) != 0) {
    *error = "not a library archive (missing or damaged trailer)";
    return false;
  }
  std::uint64_t len = 0;
  for (int i = 0; i < 8; ++i) len |= std::uint64_t{trailer[i]} << (8 * i);
  // The subtraction cannot wrap, as the file was found to hold at least a trailer. Testing len
  // before the buffer is allocated limits the memory, and keeps the payload's start from falling
  // before the file's.
  if (len == 0 || len > MaxPayload || len > fileSize - TrailerSize) {
    *error = "the library archive is damaged (its length does not fit the file)";
    return false;
  }
  Bytes data(len);
  if (!preadAll(fd, data.data(), len, off_t(fileSize - TrailerSize - len))) {
    *error = errnoText("cannot read the library archive");
    return false;
  }
  auto digest = sha256(data.data(), data.size());
  if (std::memcmp(digest.data(), trailer + 8, 32) != 0) {
    *error = "the library archive is damaged (checksum mismatch)";
    return false;
  }
  *payload = std::move(data);
  return true;
}

bool readPayload(const std::string& path, Bytes* payload, std::string* error) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    *error = errnoText("cannot open " + path);
    return false;
  }
  return readPayload(fd.get(), payload, error);
}

bool writeArchive(const Bytes& payload, const std::string& out, std::string* error) {
  // Lies beside the final name, so the rename stays within one folder and replaces an older
  // archive in one step.
  const std::string tmp = out + ".part";
  ::unlink(tmp.c_str());
  UniqueFd dst(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!dst.valid()) {
    *error = errnoText("cannot create " + tmp);
    return false;
  }
  // Removes the half-written file on any failure below.
  struct Guard {
    // Refers to tmp, which is declared earlier and so outlives the guard. The guard is set up
    // after the open succeeded, so a file that could not be created is not removed.
    const std::string& path;
    bool keep = false;
    ~Guard() {
      if (!keep) ::unlink(path.c_str());
    }
  } guard{tmp};

  const Bytes trailer = makeTrailer(payload);
  // The trailer must come last, because readPayload looks for it at the end of the file.
  if (!writeAll(dst.get(), payload.data(), payload.size()) || !writeAll(dst.get(), trailer.data(), trailer.size())) {
    *error = errnoText("cannot write " + tmp);
    return false;
  }
  // The umask may have taken bits away at creation.
  if (::fchmod(dst.get(), 0644) != 0 || dst.close() != 0) {
    *error = errnoText("cannot finish " + tmp);
    return false;
  }
  if (::rename(tmp.c_str(), out.c_str()) != 0) {
    *error = errnoText("cannot rename " + tmp + " to " + out);
    return false;
  }
  // Set after the rename, when the temporary name is gone and there is nothing left to remove.
  guard.keep = true;
  return true;
}

}  // namespace bsxarc
