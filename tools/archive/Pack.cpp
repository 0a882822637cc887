// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pack.h"

#include "EntryCheck.h"
#include "Handles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace bsxarc {

namespace {

// Packs a folder into a compressed tar in memory. listFolder gathers the entries, checks their
// names and sorts them; checkEntryList then judges the list, and packFolder writes a header for
// each entry, with writeEntryData adding the contents of files. libarchive hands its finished
// output to appendToBytes, which adds it to the Bytes given as client data and reports the full
// size as taken. The caller's payload is set only after the archive has been closed without error.
la_ssize_t appendToBytes(archive*, void* client, const void* buf, size_t size) {
  auto out = static_cast<Bytes*>(client);
  auto p = static_cast<const unsigned char*>(buf);
  out->insert(out->end(), p, p + size);
  return static_cast<la_ssize_t>(size);
}

// Takes the variable only if it is a whole non-negative number: "86400" is used, while "86400s",
// "-1" or a value without digits falls back to FixedMtime.
std::int64_t entryMtime() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    long long v = std::strtoll(epoch, &end, 10);
    if (end != epoch && *end == '\0' && v >= 0) return v;
  }
  return FixedMtime;
}

bool listFolder(const fs::path& root, std::vector<EntryInfo>* entries, std::string* error) {
  std::error_code ec;
  // symlink_status does not follow a final link, so a link to a folder is refused as well.
  if (!fs::is_directory(fs::symlink_status(root, ec))) {
    *error = root.string() + " is not a folder";
    return false;
  }
  fs::recursive_directory_iterator it(root, ec), end;
  // A failing step sets ec, which ends the loop; the breaks inside leave by the same route, and
  // the test after the loop reports them all.
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path rel = it->path().lexically_relative(root);
    // Does not follow links, so a link ends in the refusal below instead of being packed as what
    // it points to.
    const fs::file_status st = it->symlink_status(ec);
    if (ec) break;
    EntryInfo info;
    if (fs::is_regular_file(st)) {
      info.kind = EntryKind::File;
      info.size = static_cast<std::int64_t>(it->file_size(ec));
      if (ec) break;
    } else if (fs::is_directory(st)) {
      info.kind = EntryKind::Folder;
    } else {
      *error = it->path().string() + " is neither a file nor a folder";
      return false;
    }
    std::string why;
    if (!checkEntryName(rel.generic_string(), false, &info.name, &why)) {
      *error = it->path().string() + ": " + why;
      return false;
    }
    entries->push_back(std::move(info));
  }
  if (ec) {
    *error = "cannot read " + root.string() + ": " + ec.message();
    return false;
  }
  // Directory order is not fixed, so sorting is needed for equal output. It also puts a folder
  // before its contents, as "pics" sorts before "pics/a.pic".
  std::sort(entries->begin(), entries->end(), [](const EntryInfo& a, const EntryInfo& b) { return a.name < b.name; });
  return true;
}

// The header with size has already been written when this runs, so exactly that many bytes must
// follow.
bool writeEntryData(archive* a, const fs::path& file, std::int64_t size, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = "cannot open " + file.string();
    return false;
  }
  char buf[1 << 16];
  std::int64_t total = 0;
  while (in) {
    in.read(buf, sizeof buf);
    // The last read usually comes up short and puts the stream in a failed state, yet its bytes
    // count: a file of 70000 bytes gives 65536, then 4464, and then the loop ends.
    const std::streamsize n = in.gcount();
    if (n <= 0) break;
    total += n;
    // The size is tested first, so a file that has grown does not get its surplus into the
    // archive.
    if (total > size || archive_write_data(a, buf, static_cast<std::size_t>(n)) != n) {
      *error = total > size ? file.string() + " changed while being packed"
                            : archiveError(a, "cannot pack " + file.string());
      return false;
    }
  }
  // A file that has shrunk since it was listed shows up here as a total below size.
  if (in.bad() || total != size) {
    *error = file.string() + " could not be read whole";
    return false;
  }
  return true;
}

}  // namespace

bool packFolder(const std::string& folder, Compression compression, Bytes* payload, std::string* error) {
  const fs::path root(folder);
  std::vector<EntryInfo> entries;
  std::size_t marker = 0;
  if (!listFolder(root, &entries, error) || !checkEntryList(entries, false, &marker, error)) return false;

  // Declared before the archive handle so that it is destroyed after it: freeing an unfinished
  // writer may still send output to appendToBytes.
  Bytes out;
  WriteArchive a(archive_write_new());
  Entry entry(archive_entry_new());
  if (!a || !entry) {
    *error = "out of memory";
    return false;
  }
  // Restricted pax is plain ustar unless a name needs more.
  int r = archive_write_set_format_pax_restricted(a.get());
  if (r == ARCHIVE_OK)
    r = compression == Compression::Gzip ? archive_write_add_filter_gzip(a.get())
                                         : archive_write_add_filter_xz(a.get());
  // gzip would otherwise stamp the packing time into its header.
  if (r == ARCHIVE_OK && compression == Compression::Gzip) r = archive_write_set_options(a.get(), "gzip:!timestamp");
  if (r == ARCHIVE_OK) r = archive_write_open(a.get(), &out, nullptr, appendToBytes, nullptr);
  if (r != ARCHIVE_OK) {
    *error = archiveError(a.get(), "cannot start the archive");
    return false;
  }
  const std::int64_t mtime = entryMtime();
  for (const EntryInfo& e : entries) {
    // One entry object serves the whole loop; clearing it keeps fields of the previous entry out
    // of the next header.
    archive_entry_clear(entry.get());
    archive_entry_set_pathname(entry.get(), e.name.c_str());
    archive_entry_set_mtime(entry.get(), mtime, 0);
    archive_entry_set_uid(entry.get(), 0);
    archive_entry_set_gid(entry.get(), 0);
    if (e.kind == EntryKind::File) {
      archive_entry_set_filetype(entry.get(), AE_IFREG);
      archive_entry_set_perm(entry.get(), 0644);
      archive_entry_set_size(entry.get(), e.size);
    } else {
      archive_entry_set_filetype(entry.get(), AE_IFDIR);
      archive_entry_set_perm(entry.get(), 0755);
      archive_entry_set_size(entry.get(), 0);
    }
    if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK) {
      *error = archiveError(a.get(), "cannot pack " + e.name);
      return false;
    }
    if (e.kind == EntryKind::File && !writeEntryData(a.get(), root / e.name, e.size, error)) return false;
  }
  // Closing writes the end of the tar and the compressor's last bytes, so out is complete only
  // after this succeeds.
  if (archive_write_close(a.get()) != ARCHIVE_OK) {
    *error = archiveError(a.get(), "cannot finish the archive");
    return false;
  }
  *payload = std::move(out);
  return true;
}

}  // namespace bsxarc
