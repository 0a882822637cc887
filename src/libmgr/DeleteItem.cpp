#include "libmgr/DeleteItem.h"

#include "library/EngineCheck.h"
#include "raster/ItemKey.h"

namespace libmgr {

std::optional<Renumbering> deleteItem(xb::Table* table, int group, int item) {
  library::requireTable(table);
  xb::Field* itemNbr = library::field(table, "ITEM_NBR");
  library::selectTag(table, "GD_KEY");
  if (library::check(table, xb::d4seek(table, library::itemKey(group, item))) != xb::r4success) return std::nullopt;

  Renumbering done{group, item, {}};
  library::check(table, xb::d4delete(table));
  library::check(table, xb::d4pack(table));
  library::selectTag(table, "GROUP_KEY");
  int next = 0;
  for (int rc = library::check(table, xb::d4seekDouble(table, group)); rc == xb::r4success;
       rc = library::check(table, xb::d4seekNextDouble(table, group))) {
    done.numbers.emplace(xb::f4int(itemNbr), next);
    xb::f4assignLong(itemNbr, next++);
  }
  if (next == 0) return done;
  library::check(table, xb::d4flush(table));
  library::check(table, xb::d4reindex(table));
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
