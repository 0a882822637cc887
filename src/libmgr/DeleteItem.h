// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting one library item: the record goes and the rest of its group is
// renumbered 0, 1, 2, ... in GROUP_KEY order, in one commit, so the library on
// disk holds the whole old group or the whole new one at every instant. The
// model only: no message, no window.
#pragma once

#include "library/xbase/xbase.h"
#include "model/CompositionState.h"

#include <QString>

#include <map>
#include <optional>
#include <utility>

namespace libmgr {

// What the delete did to a group: the item that went, and each remaining
// item's former number with its new one.
struct Renumbering {
  int group = 0;
  int deleted = 0;
  std::map<int, int> numbers;  // former ITEM_NBR -> new ITEM_NBR
  // Set when the delete stands but its index could not be written.
  std::optional<std::pair<int, QString>> indexError;
};

// Deletes item (group, item) of GROUPDTL. nullopt when the table has no such
// item (nothing changed). Throws BsxError when the engine fails; the table,
// on disk and open, is then as it was.
std::optional<Renumbering> deleteItem(xb::Table* groupDtl, int group, int item);

// The current items after a delete: the deleted item is none, and an item
// of the group that was renumbered keeps naming the same record.
void followRenumbering(CurrentItems& items, const Renumbering& renumbering);

}  // namespace libmgr
