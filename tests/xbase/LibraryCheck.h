// SPDX-License-Identifier: GPL-3.0-or-later
// The item table as a list of plain items, the Library Manager's delete, and
// the checks run after a failure or a kill: the table opens as the program
// opens it, and its tags agree with its records. Engine and standard C++
// only, so child processes and plain test programs use it too.
#pragma once

#include "library/LibrarySchema.h"
#include "library/xbase/xbase.h"

#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>

namespace check {

struct Item {
  int group = 0;
  int item = 0;
  std::string image;
  std::string desc;
  bool deleted = false;
  bool operator==(const Item&) const = default;
};
using Items = std::vector<Item>;  // in record order

inline std::string trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

inline std::string itemKey(int group, int item) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d%3d", group, item);
  return buf;
}

inline Item current(xb::Table* t) {
  return {xb::f4int(xb::d4field(t, "GROUP_NBR")), xb::f4int(xb::d4field(t, "ITEM_NBR")),
          trim(xb::f4str(xb::d4field(t, "IMAGE_NAME"))), trim(xb::f4str(xb::d4field(t, "IMAGE_DESC"))),
          xb::d4deleted(t) != 0};
}

inline Items readItems(xb::Table* t) {
  Items items;
  for (long r = 1; r <= xb::d4recCount(t); ++r)
    if (xb::d4go(t, r) == xb::r4success) items.push_back(current(t));
  return items;
}

inline bool appendItem(xb::Table* t, const Item& it) {
  if (xb::d4appendStart(t, 0) != xb::r4success) return false;
  xb::d4blank(t);
  xb::f4assignN(xb::d4field(t, "GROUP_NBR"), " " + std::to_string(it.group));
  xb::f4assignN(xb::d4field(t, "ITEM_NBR"), " " + std::to_string(it.item));
  xb::f4assignN(xb::d4field(t, "IMAGE_NAME"), it.image);
  xb::f4assignN(xb::d4field(t, "IMAGE_DESC"), it.desc);
  return xb::d4append(t) == xb::r4success;
}

// As the program opens a library table: an index whose definitions cannot be
// read is removed, and the schema's tags are restored.
inline xb::Table* openAsProgram(xb::Engine* engine, const std::string& path) {
  xb::Table* t = xb::d4open(engine, path);
  const int error = xb::code4errorCode(engine);
  if (!t && (error == xb::e4index || error == xb::e4expr)) {
    ::unlink(xb::d4indexPath(path).c_str());
    xb::code4errorReset(engine);
    t = xb::d4open(engine, path);
  }
  if (t && xb::d4tagsRestore(t, schema::groupDtl().tags) != xb::r4success) {
    xb::d4close(t);
    return nullptr;
  }
  return t;
}

// The delete of item i of group g: marked, packed out and the rest of the
// group numbered 0, 1, 2, ... in one commit.
inline int deleteAndRenumber(xb::Table* t, int group, int item) {
  xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
  if (xb::d4seek(t, itemKey(group, item)) != xb::r4success) return xb::r4error;
  if (xb::d4delete(t) != xb::r4success) return xb::r4error;
  xb::Field* number = xb::d4field(t, "ITEM_NBR");
  return xb::d4packWith(t, [&](xb::Table* copy) {
    xb::d4tagSelect(copy, xb::d4tag(copy, "GROUP_KEY"));
    int n = 0;
    int rc = xb::d4seekDouble(copy, group);
    for (; rc == xb::r4success; rc = xb::d4seekNextDouble(copy, group))
      xb::f4assignN(number, " " + std::to_string(n++));
    return rc == xb::r4error ? xb::r4error : xb::r4success;
  });
}

// What deleteAndRenumber makes of items.
inline Items afterDelete(Items items, int group, int item) {
  Items out;
  int n = 0;
  for (auto& it : items) {
    if (it.deleted || (it.group == group && it.item == item)) continue;
    if (it.group == group) it.item = n++;
    out.push_back(it);
  }
  return out;
}

// Empty when every tag holds each record once, in key order, and a seek of
// each record's item key finds a record with that key; else what is wrong.
inline std::string tagsDisagree(xb::Table* t, const Items& items) {
  const long count = xb::d4recCount(t);
  for (const char* name : {"GROUP_KEY", "GD_KEY"}) {
    xb::Tag* tag = xb::d4tag(t, name);
    if (!tag) return std::string("no tag ") + name;
    xb::d4tagSelect(t, tag);
    std::vector<bool> seen(static_cast<std::size_t>(count) + 1, false);
    long walked = 0;
    std::pair<int, int> last{-1, -1};
    for (int rc = xb::d4top(t); rc == xb::r4success && !xb::d4eof(t); rc = xb::d4skip(t, 1)) {
      const long r = xb::d4recNo(t);
      if (r < 1 || r > count || seen[static_cast<std::size_t>(r)]) return std::string(name) + " repeats a record";
      seen[static_cast<std::size_t>(r)] = true;
      const Item it = current(t);
      const std::pair<int, int> k =
          std::string(name) == "GROUP_KEY" ? std::pair{it.group, 0} : std::pair{it.group, it.item};
      if (k < last) return std::string(name) + " is out of order at record " + std::to_string(r);
      last = k;
      ++walked;
    }
    if (walked != count) return std::string(name) + " holds " + std::to_string(walked) + " of " + std::to_string(count);
  }
  for (const Item& it : items) {
    if (xb::d4seek(t, itemKey(it.group, it.item)) != xb::r4success) return "seek of " + itemKey(it.group, it.item);
    const Item found = current(t);
    if (found.group != it.group || found.item != it.item)
      return "seek of " + itemKey(it.group, it.item) + " lands wrong";
  }
  return {};
}

// Empty when every group's live items are numbered 0..n-1.
inline std::string gapInGroups(const Items& items) {
  for (int g = 0; g < schema::GroupCount; ++g) {
    std::vector<int> numbers;
    for (const Item& it : items)
      if (it.group == g && !it.deleted) numbers.push_back(it.item);
    std::vector<bool> have(numbers.size(), false);
    for (int n : numbers) {
      if (n < 0 || n >= static_cast<int>(numbers.size()) || have[static_cast<std::size_t>(n)])
        return "group " + std::to_string(g) + " is not numbered 0.." + std::to_string(numbers.size() - 1);
      have[static_cast<std::size_t>(n)] = true;
    }
  }
  return {};
}

}  // namespace check
