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

bool Tag::less(const TagEntry& a, const TagEntry& b) const {
  if (numeric()) {
    if (a.number != b.number) return a.number < b.number;
  } else {
    const int c = a.key.compare(b.key);  // char_traits<char> compares as unsigned bytes
    if (c != 0) return c < 0;
  }
  return a.rec < b.rec;
}

bool Tag::sameKey(const TagEntry& a, const TagEntry& b) const {
  return numeric() ? a.number == b.number : a.key == b.key;
}

std::size_t Tag::lowerBound(const TagEntry& e) const {
  const auto it = std::lower_bound(entries.begin(), entries.end(), e,
                                   [this](const TagEntry& a, const TagEntry& b) { return less(a, b); });
  return static_cast<std::size_t>(it - entries.begin());
}

std::size_t Tag::find(const TagEntry& e) const {
  const std::size_t p = lowerBound(e);
  if (p < entries.size() && entries[p].rec == e.rec && sameKey(entries[p], e)) return p;
  return entries.size();
}

void Tag::rebuild(const unsigned char* area, std::uint32_t count, int recordLength) {
  entries.clear();
  entries.reserve(count);
  for (std::uint32_t r = 0; r < count; ++r)
    entries.push_back(entryFor(area + static_cast<std::size_t>(r) * recordLength, r + 1));
  // Tables are mostly appended in key order, and a renumbering keeps it.
  const auto inOrder = [this](const TagEntry& a, const TagEntry& b) { return less(a, b); };
  if (!std::is_sorted(entries.begin(), entries.end(), inOrder)) std::sort(entries.begin(), entries.end(), inOrder);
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
