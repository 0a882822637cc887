// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tag.h"

#include <algorithm>

namespace xb {

TagEntry Tag::entryFor(const unsigned char* record, std::uint32_t rec) const {
  TagEntry e;
  e.rec = rec;
  if (numeric())
    e.number = key.numericKey(record);
  else
    e.key = key.characterKey(record);
  return e;
}

namespace {

// The order of each kind, chosen once per search or sort rather than at
// every comparison.
inline bool byNumber(const TagEntry& a, const TagEntry& b) {
  return a.number != b.number ? a.number < b.number : a.rec < b.rec;
}

inline bool byKey(const TagEntry& a, const TagEntry& b) {
  const int c = a.key.compare(b.key);  // char_traits<char> compares as unsigned bytes
  return c != 0 ? c < 0 : a.rec < b.rec;
}

}  // namespace

bool Tag::less(const TagEntry& a, const TagEntry& b) const { return numeric() ? byNumber(a, b) : byKey(a, b); }

bool Tag::sameKey(const TagEntry& a, const TagEntry& b) const {
  return numeric() ? a.number == b.number : a.key == b.key;
}

std::size_t Tag::lowerBound(const TagEntry& e) const {
  const auto it = numeric() ? std::lower_bound(entries.begin(), entries.end(), e, byNumber)
                            : std::lower_bound(entries.begin(), entries.end(), e, byKey);
  return static_cast<std::size_t>(it - entries.begin());
}

std::size_t Tag::lowerBound(std::string_view probe) const {
  // Keys are short and differ early: a byte loop beats a call of memcmp.
  const auto below = [](const TagEntry& a, std::string_view k) {
    const std::size_t n = std::min(a.key.size(), k.size());
    for (std::size_t i = 0; i < n; ++i)
      if (a.key[i] != k[i]) return static_cast<unsigned char>(a.key[i]) < static_cast<unsigned char>(k[i]);
    return a.key.size() < k.size();
  };
  const auto it = std::lower_bound(entries.begin(), entries.end(), probe, below);
  return static_cast<std::size_t>(it - entries.begin());
}

std::size_t Tag::find(const TagEntry& e) const {
  const std::size_t p = lowerBound(e);
  if (p < entries.size() && entries[p].rec == e.rec && sameKey(entries[p], e)) return p;
  return entries.size();
}

void Tag::rebuild(const unsigned char* area, std::uint32_t count, int recordLength) {
  // Into the entries there are, whose key strings keep their buffers.
  entries.resize(count);
  for (std::uint32_t r = 0; r < count; ++r) {
    TagEntry& e = entries[r];
    const unsigned char* record = area + static_cast<std::size_t>(r) * recordLength;
    e.rec = r + 1;
    if (numeric())
      e.number = key.numericKey(record);
    else
      key.characterKey(record, e.key);
  }
  // Tables are mostly appended in key order, and a renumbering keeps it.
  const auto order = [this](auto inOrder) {
    if (!std::is_sorted(entries.begin(), entries.end(), inOrder)) std::sort(entries.begin(), entries.end(), inOrder);
  };
  if (numeric())
    order(byNumber);
  else
    order(byKey);
}

void Tag::insert(const TagEntry& e) { entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(lowerBound(e)), e); }

void Tag::update(const TagEntry& before, const TagEntry& after) {
  const std::size_t from = find(before);
  if (from == entries.size()) {  // not there: keep the tag whole anyway
    insert(after);
    return;
  }
  const std::size_t bound = lowerBound(after);
  entries[from] = after;
  auto base = entries.begin();
  if (bound <= from)
    std::rotate(base + static_cast<std::ptrdiff_t>(bound), base + static_cast<std::ptrdiff_t>(from),
                base + static_cast<std::ptrdiff_t>(from) + 1);
  else
    std::rotate(base + static_cast<std::ptrdiff_t>(from), base + static_cast<std::ptrdiff_t>(from) + 1,
                base + static_cast<std::ptrdiff_t>(bound));
}

}  // namespace xb
