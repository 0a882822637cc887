// SPDX-License-Identifier: GPL-3.0-or-later
// What the Library Manager shows of the tables: the group list, a group's
// item list and the files of one item. Reads only; the window shows the
// results.
#pragma once

#include "library/GroupTables.h"
#include "library/xbase/xbase.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace libmgr {

// GROUP_NAME of GROUPHDR's first seven records, trimmed, in record order:
// entry n is part group n.
QStringList groupNames(xb::Table* groupHdr);

// The item list: the selection window names its slots from it too.
using library::itemDescriptions;

// The files of item (group, item), found by GD_KEY; nullopt when it is not there.
struct ItemFiles {
  QString picName;
  QString imageName;
};
std::optional<ItemFiles> itemFiles(xb::Table* groupDtl, int group, int item);

}  // namespace libmgr
