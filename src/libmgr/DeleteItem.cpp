// SPDX-License-Identifier: GPL-3.0-or-later
#include "libmgr/DeleteItem.h"

#include "library/EngineCheck.h"
#include "raster/Cp1252.h"
#include "raster/ItemKey.h"

namespace libmgr {

std::optional<Renumbering> deleteItem(xb::Table* table, int group, int item) {
  library::requireTable(table);
  xb::Field* itemNbr = library::field(table, "ITEM_NBR");
  xb::Tag* groupKey = library::tag(table, "GROUP_KEY");
  library::selectTag(table, "GD_KEY");
  if (library::check(table, xb::d4seek(table, raster::itemKey(group, item))) != xb::r4success) return std::nullopt;

  // The mark and the renumbering reach the disk together in the packed copy,
  // or not at all: no instant shows the group with a gap in its numbers.
  Renumbering done{group, item, {}, {}};
  library::check(table, xb::d4delete(table));
  const int rc = xb::d4packWith(table, [&](xb::Table* copy) {
    done.numbers.clear();
    xb::d4tagSelect(copy, groupKey);
    int next = 0;
    for (int found = library::check(copy, xb::d4seekDouble(copy, group)); found == xb::r4success;
         found = library::check(copy, xb::d4seekNextDouble(copy, group))) {
      done.numbers.emplace(xb::f4int(itemNbr), next);
      xb::f4assignLong(itemNbr, next++);
    }
    return xb::r4success;
  });
  if (rc < 0) {
    // Only the index failed: the new table stands, and its index is written
    // at the next flush or rebuilt at the next open.
    xb::Engine* engine = xb::d4engine(table);
    if (xb::code4errorCode(engine) != xb::e4index) library::raiseEngineError(engine);
    done.indexError = {xb::e4index, raster::cp1252::toUnicode(xb::code4errorText(engine))};
    xb::code4errorReset(engine);
  }
  return done;
}

void followRenumbering(CurrentItems& items, const Renumbering& renumbering) {
  if (renumbering.group < 0 || renumbering.group >= static_cast<int>(items.size())) return;
  CurrentItem& current = items[static_cast<size_t>(renumbering.group)];
  if (current.item < 0) return;
  if (current.item == renumbering.deleted) {
    current.item = -1;
    return;
  }
  const auto found = renumbering.numbers.find(current.item);
  if (found != renumbering.numbers.end()) current.item = static_cast<short>(found->second);
}

}  // namespace libmgr
