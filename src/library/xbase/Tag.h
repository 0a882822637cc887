// SPDX-License-Identifier: GPL-3.0-or-later
// One tag: its definition and its entries as a vector sorted by (key, record
// number), so equal keys stay in record order.
#pragma once

#include "KeyExpression.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xb {

struct Table;

struct TagEntry {
  std::string key;    // character tags
  double number = 0;  // numeric tags
  std::uint32_t rec = 0;
};

struct Tag {
  Table* table = nullptr;
  std::string name;        // upper case
  std::string expression;  // as given
  detail::KeyExpression key;
  std::vector<TagEntry> entries;

  bool numeric() const { return key.kind() == detail::KeyExpression::Kind::Numeric; }
  TagEntry entryFor(const unsigned char* record, std::uint32_t rec) const;
  bool less(const TagEntry& a, const TagEntry& b) const;
  bool sameKey(const TagEntry& a, const TagEntry& b) const;

  // First position whose entry is not less than e.
  std::size_t lowerBound(const TagEntry& e) const;
  // First position whose character key is not below probe (of the key length).
  std::size_t lowerBound(std::string_view probe) const;
  // Position of exactly this entry, or entries.size().
  std::size_t find(const TagEntry& e) const;

  void rebuild(const unsigned char* area, std::uint32_t count, int recordLength);
  void insert(const TagEntry& e);
  // Moves a record's entry from its old key to its new one; only the entries
  // in between shift.
  void update(const TagEntry& before, const TagEntry& after);
};

}  // namespace xb
