// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryReader.h"

#include "EngineSession.h"

#include <QDir>

// Loads a library's tables into plain lists that outlive the database session. read opens the four
// tables in turn and copies groups and items record by record, and itemsOf then filters the copied
// items by group, keeping their order.
QList<LibraryItem> LibraryContents::itemsOf(int group) const {
  QList<LibraryItem> result;
  for (const LibraryItem& item : items)
    if (item.group == group) result.append(item);
  return result;
}

LibraryContents LibraryReader::read(const QString& folder) {
  using library::check;
  using library::field;
  const std::string dir = QDir(folder).absolutePath().toStdString() + "/";
  // Closes the tables on return and also when a check throws midway.
  EngineSession session;
  LibraryContents contents;

  xb::Table* hdr = session.open(dir + schema::GroupHdrFile);
  // The selected tag sets the order of the walk, and so the order of contents.groups.
  library::selectTag(hdr, "GH_KEY");
  for (check(hdr, xb::d4top(hdr)); !xb::d4eof(hdr); check(hdr, xb::d4skip(hdr, 1)))
    contents.groups.append({xb::f4int(field(hdr, "GROUP_NBR")), library::trimmedStr(field(hdr, "GROUP_NAME"))});

  xb::Table* dtl = session.open(dir + schema::GroupDtlFile);
  library::selectTag(dtl, "GROUP_KEY");
  // Each move is checked as it is made, so an engine error throws instead of passing for the end
  // of the table.
  for (check(dtl, xb::d4top(dtl)); !xb::d4eof(dtl); check(dtl, xb::d4skip(dtl, 1))) {
    LibraryItem item;
    item.group = xb::f4int(field(dtl, "GROUP_NBR"));
    item.item = xb::f4int(field(dtl, "ITEM_NBR"));
    item.x = xb::f4int(field(dtl, "X"));
    item.y = xb::f4int(field(dtl, "Y"));
    item.w = xb::f4int(field(dtl, "W"));
    item.h = xb::f4int(field(dtl, "H"));
    item.imageName = library::trimmedStr(field(dtl, "IMAGE_NAME"));
    item.picName = library::trimmedStr(field(dtl, "PIC_NAME"));
    item.description = library::trimmedStr(field(dtl, "IMAGE_DESC"));
    contents.items.append(item);
  }

  xb::Table* ctl = session.open(dir + schema::CtlFileFile);
  contents.ctlRecords = xb::d4recCount(ctl);
  // Just the first record is read; without one the template names keep their defaults, and the
  // count lets a caller tell.
  if (contents.ctlRecords > 0) {
    check(ctl, xb::d4top(ctl));
    contents.rtImage = library::trimmedStr(field(ctl, "RT_IMAGE"));
    contents.dtImage = library::trimmedStr(field(ctl, "DT_IMAGE"));
  }

  // Counted, not read.
  xb::Table* log = session.open(dir + schema::ErrorLogFile);
  contents.errorLogRecords = xb::d4recCount(log);
  return contents;
}
