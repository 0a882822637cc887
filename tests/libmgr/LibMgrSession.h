// SPDX-License-Identifier: GPL-3.0-or-later
// One program run for the Library Manager tests: the files session (fake
// platform, fixture library, main window with the file and paint commands)
// with the Library Manager installed; and the library read back from disk.
#pragma once

#include "../files/FilesSession.h"

#include "libmgr/frmLibMgr.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace libmgrtest {

struct Session : FilesSession {
  explicit Session(const FixtureOptions& options = {});
  ~Session();

  QString library() const { return app.folder() + QStringLiteral("BSXLIB/"); }
  // Options > Library Manager, as the user opens it.
  frmLibMgr* openManager();
  // The group chosen in the drop-down list, the entry clicked, Delete, the answer.
  void deleteThrough(frmLibMgr& window, int group, int item, bool yes = true);
};

// One GROUPDTL record as the tests compare it.
struct ItemRecord {
  int group = 0;
  int item = 0;
  QString imageName;
  bool operator==(const ItemRecord&) const = default;
};

// Every live record of GROUPDTL in GROUP_KEY order, as a fresh engine reads
// the files on disk; nullopt when the table does not open.
std::optional<QList<ItemRecord>> recordsOnDisk(const QString& libraryFolder);
// The same through the program's open table.
QList<ItemRecord> recordsOpen();
// The fixture's records with item `deleted` of `group` removed and the rest of
// that group renumbered (deleted < 0: the fixture as built).
QList<ItemRecord> expectedRecords(const FixtureOptions& options, int group, int deleted);
// Empty when every group of the table on disk is dense from 0 in GROUP_KEY
// order and GD_KEY finds each record; else what is wrong.
QString checkDenseAndIndexed(const QString& libraryFolder);

}  // namespace libmgrtest
