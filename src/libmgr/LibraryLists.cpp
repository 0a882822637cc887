// SPDX-License-Identifier: GPL-3.0-or-later
#include "libmgr/LibraryLists.h"

#include "library/EngineCheck.h"
#include "library/LibrarySchema.h"
#include "raster/ItemKey.h"

namespace libmgr {

// Walks the group header records by position and finds an item's two file names by key, for the
// lists and the sample that the window shows.
QStringList groupNames(xb::Table* groupHdr) {
  library::requireTable(groupHdr);
  xb::Field* name = library::field(groupHdr, "GROUP_NAME");
  QStringList names;
  library::check(groupHdr, xb::d4top(groupHdr));
  for (int i = 0; i < schema::GroupCount; ++i) {
    // The field handle stays the same; each skip changes the record it reads.
    names << library::trimmedStr(name);
    library::check(groupHdr, xb::d4skip(groupHdr, 1));
  }
  return names;
}

std::optional<ItemFiles> itemFiles(xb::Table* groupDtl, int group, int item) {
  library::requireTable(groupDtl);
  // The seek searches the selected tag, so GD_KEY must be chosen first.
  library::selectTag(groupDtl, "GD_KEY");
  if (library::check(groupDtl, xb::d4seek(groupDtl, raster::itemKey(group, item))) != xb::r4success)
    return std::nullopt;
  return ItemFiles{library::trimmedStr(library::field(groupDtl, "PIC_NAME")),
                   library::trimmedStr(library::field(groupDtl, "IMAGE_NAME"))};
}

}  // namespace libmgr
