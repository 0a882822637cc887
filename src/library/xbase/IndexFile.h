// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the .BXI index file (layout in docs/index-format.md).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xb {
struct Table;
}

namespace xb::detail {

class IndexFile {
 public:
  enum class Result {
    Loaded,   // definitions and entries read; the tags are current
    Rebuild,  // definitions read; the entries are stale or damaged
    Missing,  // no index file: the table has no tags
    Failed,   // definitions unreadable or an expression does not parse (error set)
  };

  // Creates the table's tags from the index file; entries filled on Loaded.
  static Result load(Table& table, int& errorCode, std::string& error);
  static std::vector<unsigned char> serialize(const Table& table);
  static std::uint64_t recordAreaChecksum(const Table& table);
  static std::uint64_t tableHeaderChecksum(const Table& table);
};

}  // namespace xb::detail
