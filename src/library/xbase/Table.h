// SPDX-License-Identifier: GPL-3.0-or-later
// An open table: its file, the record area held in memory, the tags, the
// current position and the record buffer. A changed record goes into the
// area when the handle moves on and into the file with the next writing
// operation (see WriteScope in Table.cpp).
#pragma once

#include "DbfLayout.h"
#include "Field.h"
#include "PosixFile.h"
#include "Tag.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xb {

struct Engine;

struct Table {
  Engine* engine = nullptr;
  std::string dbfPath;
  std::string indexPath;
  detail::PosixFile file;
  bool readOnly = false;
  detail::DbfLayout layout;
  std::vector<unsigned char> header;  // the file's header bytes as read or written
  std::vector<unsigned char> area;    // recordCount * recordLength bytes
  // A buffer of the file's size kept between operations (for reading the
  // file, for a packed area): fresh pages cost a fault each.
  std::vector<unsigned char> spare;
  std::uint64_t fileSize = 0;
  detail::FileStamp stamp;  // of the file when this process last read or wrote it
  std::vector<std::unique_ptr<Field>> fields;
  std::vector<std::unique_ptr<Tag>> tags;
  Tag* selected = nullptr;

  std::uint32_t recNo = 0;  // 0: none (eof or not positioned)
  std::size_t pos = 0;      // position in the current order
  bool eof = true;
  bool bof = false;
  std::vector<unsigned char> buffer;
  bool changed = false;
  bool appending = false;
  bool headerDirty = false;
  bool indexDirty = false;
  // Records changed in area but not yet in the file, each with the bytes the
  // file held when this handle last read it: another process's change of
  // one of them meanwhile refuses ours.
  std::map<std::uint32_t, std::vector<unsigned char>> unwritten;

  int lockDepth = 0;     // nested write scopes; the outermost holds the lock
  bool staging = false;  // inside d4packWith's edit: changes stay in memory

  int fail(int code, std::string text);
  const unsigned char* record(std::uint32_t rec) const {
    return area.data() + static_cast<std::size_t>(rec - 1) * layout.recordLength;
  }
  std::size_t orderSize() const { return selected ? selected->entries.size() : layout.recordCount; }

  // Reads the whole file under a shared lock (the index too, when loadIndex).
  int load(bool loadIndex);
  void makeFields();
  void rebuildTags();
  void blankBuffer();

  // Writes a changed current record; abandons an unfinished append.
  int settle();
  int positionAt(std::size_t p);
  int go(std::uint32_t rec);
  void syncPosition();

  int writeRecord();
  void storeRecord(std::uint32_t rec, const unsigned char* bytes);  // into area and tags
  int writeUnwritten(std::vector<std::uint32_t>& lost);
  void takeTheirs(std::uint32_t rec, const unsigned char* bytes);
  int changedElsewhere(std::vector<std::uint32_t> lost);
  int append();
  int flush();
  int pack();
  int packWith(const std::function<int(Table*)>& edit);
  int reindex();
  // unlessSame: an index file that holds these very bytes already stays.
  int writeIndex(bool unlessSame = false);
  int commitArea();

  int seekCharacter(std::string_view key);
  int seekNumber(double value, bool next);
  int skip(long n);

  // The write lock (see WriteScope in Table.cpp).
  int lockFile(bool exclusive);
  int catchUp(bool whole);
  int refresh(bool whole, std::vector<std::uint32_t>& lost);
  bool headerAsSeen() const;
  void takeIn(const detail::DbfLayout& fresh, const std::vector<unsigned char>& bytes, const detail::FileStamp& now);
  using Versions = std::vector<std::pair<std::uint32_t, std::vector<unsigned char>>>;
  Versions takeBackUnwritten();
  void putBackUnwritten(const Versions& mine, std::vector<std::uint32_t>& lost);
  void takeHeader(const std::vector<unsigned char>& bytes, const detail::FileStamp& now);
  void takeArea(const std::vector<unsigned char>& bytes, const detail::FileStamp& now);
  void writeFixedStart(const unsigned char start[8]);
};

}  // namespace xb
