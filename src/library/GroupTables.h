// SPDX-License-Identifier: GPL-3.0-or-later
// The item counts and group names the main window reads from the library at
// load time. The main window owns one; its procedures report their own failures.
#pragma once

#include "library/LibrarySchema.h"
#include "library/xbase/xbase.h"

#include <QString>
#include <QStringList>

#include <array>

class GroupTables {
 public:
  // Reads BSXModule's tables at each call.
  GroupTables() = default;
  // Reads the given tables (tests, benchmarks).
  GroupTables(xb::Table* groupHdr, xb::Table* groupDtl) : groupHdr_(groupHdr), groupDtl_(groupDtl), own_(true) {}

  // Recounts the items of all seven groups ("frmBSXMain.InitItemCount()").
  void InitItemCount();
  // Item count of group 0-6; 0 after reporting a group outside that range.
  short fncGetItemCount(int group) const;
  // Reads the group names in GH_KEY order ("frmBSXMain.subSetGroupNames()").
  void subSetGroupNames();

  // Name of group 0-6 exactly as the field holds it (blank padded); empty
  // outside that range or before it is read.
  QString groupName(int group) const;
  const std::array<short, schema::GroupCount>& itemCounts() const { return counts_; }
  const std::array<QString, schema::GroupCount>& groupNames() const { return names_; }

 private:
  xb::Table* hdr() const;
  xb::Table* dtl() const;

  xb::Table* groupHdr_ = nullptr;
  xb::Table* groupDtl_ = nullptr;
  bool own_ = false;
  std::array<short, schema::GroupCount> counts_{};
  std::array<QString, schema::GroupCount> names_{};
};

namespace library {

// IMAGE_DESC of group's items, trimmed, in GROUP_KEY order: entry n is item n.
QStringList itemDescriptions(xb::Table* groupDtl, int group);

}  // namespace library
