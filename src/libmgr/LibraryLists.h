// What the Library Manager shows of the tables: the group list, a group's
// item list and the files of one item. Reads only; the window shows the
// results.
#pragma once

#include "library/xbase/xbase.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace libmgr {

// GROUP_NAME of GROUPHDR's first seven records, trimmed, in record order:
// entry n is part group n.
QStringList groupNames(xb::Table* groupHdr);

// IMAGE_DESC of group's items, trimmed, in GROUP_KEY order: entry n is item n.
QStringList itemDescriptions(xb::Table* groupDtl, int group);

// The files of item (group, item), found by GD_KEY; nullopt when it is not there.
struct ItemFiles {
  QString picName;
  QString imageName;
};
std::optional<ItemFiles> itemFiles(xb::Table* groupDtl, int group, int item);

}  // namespace libmgr
