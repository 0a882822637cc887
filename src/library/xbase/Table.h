// An open table: its file, the record area held in memory and written
// through, the tags, the current position and the record buffer.
#pragma once

#include "DbfLayout.h"
#include "Field.h"
#include "PosixFile.h"
#include "Tag.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
  std::vector<unsigned char> area;  // recordCount * recordLength bytes
  std::uint64_t fileSize = 0;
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

  int fail(int code, std::string text);
  const unsigned char* record(std::uint32_t rec) const {
    return area.data() + static_cast<std::size_t>(rec - 1) * layout.recordLength;
  }
  std::size_t orderSize() const { return selected ? selected->entries.size() : layout.recordCount; }

  void makeFields();
  void rebuildTags();
  void blankBuffer();

  // Writes a changed current record; abandons an unfinished append.
  int settle();
  int positionAt(std::size_t p);
  int go(std::uint32_t rec);
  void syncPosition();

  int writeRecord();
  int append();
  int flush();
  int pack();
  int reindex();
  int writeIndex();

  int seekCharacter(std::string_view key);
  int seekNumber(double value, bool next);
  int skip(long n);
};

}  // namespace xb
