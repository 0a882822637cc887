// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryEdits.h"

#include "library/EngineCheck.h"
#include "library/LibraryTables.h"
#include "raster/ItemKey.h"

#include <QTest>

// Selects the GD_KEY tag, seeks the item and rewrites its field; a failed seek returns before the
// write, but only from here: the calling test runs on.
void setItemField(int group, int item, const char* field, const QString& value) {
  xb::Table* table = BSXModule::groupDtl();
  library::selectTag(table, "GD_KEY");
  QCOMPARE(xb::d4seek(table, raster::itemKey(group, item)), xb::r4success);
  library::assign(library::field(table, field), value);
  QCOMPARE(xb::d4flush(table), 0);
}
