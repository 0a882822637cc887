// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/GroupTables.h"

#include "core/ErrorReport.h"
#include "library/EngineCheck.h"
#include "library/LibraryTables.h"

// Counts the items of each group and reads the group names into arrays indexed by group number.
// The two readers walk their tables in the order of a selected tag; the getters answer from the
// arrays alone, giving 0 or an empty name until a reader has run. The tables are looked up at each
// read, so BSXModule's current ones are used unless the object was given its own.
xb::Table* GroupTables::hdr() const { return own_ ? groupHdr_ : BSXModule::groupHdr(); }

xb::Table* GroupTables::dtl() const { return own_ ? groupDtl_ : BSXModule::groupDtl(); }

void GroupTables::InitItemCount() {
  guard("frmBSXMain.InitItemCount()", [&] {
    xb::Table* table = library::requireTable(dtl());
    library::selectTag(table, "GROUP_KEY");
    for (int group = 0; group < schema::GroupCount; ++group) {
      int count = 0;
      int rc = xb::d4seekDouble(table, group);
      while (rc == xb::r4success) {
        ++count;
        rc = xb::d4seekNextDouble(table, group);
      }
      // Tested before the count is stored: a failed seek raises and leaves this group's old count,
      // while lower groups already have their new ones.
      library::check(table, rc);
      counts_[static_cast<size_t>(group)] = checkedCast<short>(count);
    }
  });
}

short GroupTables::fncGetItemCount(int group) const {
  return guardValue("frmBSXMain.fncGetItemCount()", short(0), [&] {
    requireIndex(group, schema::GroupCount);
    return counts_[static_cast<size_t>(group)];
  });
}

void GroupTables::subSetGroupNames() {
  guard("frmBSXMain.subSetGroupNames()", [&] {
    xb::Table* table = library::requireTable(hdr());
    library::selectTag(table, "GH_KEY");
    xb::Field* number = library::field(table, "GROUP_NBR");
    xb::Field* name = library::field(table, "GROUP_NAME");
    library::check(table, xb::d4top(table));
    while (!xb::d4eof(table)) {
      const int group = xb::f4int(number);
      // The number comes from the record, so it is checked before it indexes names_.
      requireIndex(group, schema::GroupCount);
      names_[static_cast<size_t>(group)] = library::str(name);
      library::check(table, xb::d4skip(table, 1));
    }
  });
}

QString GroupTables::groupName(int group) const {
  if (group < 0 || group >= schema::GroupCount) return {};
  return names_[static_cast<size_t>(group)];
}

namespace library {

QStringList itemDescriptions(xb::Table* groupDtl, int group) {
  requireTable(groupDtl);
  xb::Field* description = field(groupDtl, "IMAGE_DESC");
  selectTag(groupDtl, "GROUP_KEY");
  QStringList descriptions;
  for (int rc = check(groupDtl, xb::d4seekDouble(groupDtl, group)); rc == xb::r4success;
       rc = check(groupDtl, xb::d4seekNextDouble(groupDtl, group)))
    descriptions << trimmedStr(description);
  return descriptions;
}

}  // namespace library
