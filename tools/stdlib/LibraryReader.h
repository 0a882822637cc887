// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a built library folder back through the engine: the group names, the
// items in GROUP_KEY order and the control record.
#pragma once

#include <QList>
#include <QString>

struct LibraryItem {
  int group = 0;
  int item = 0;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  QString imageName;  // trimmed
  QString picName;
  QString description;
};

struct LibraryGroup {
  int number = 0;
  QString name;  // trimmed
};

struct LibraryContents {
  QList<LibraryGroup> groups;  // GH_KEY order
  QList<LibraryItem> items;    // GROUP_KEY order
  long ctlRecords = 0;
  QString rtImage;
  QString dtImage;
  long errorLogRecords = 0;

  QList<LibraryItem> itemsOf(int group) const;
};

class LibraryReader {
 public:
  // folder holds the four tables; throws BsxError on an engine failure.
  static LibraryContents read(const QString& folder);
};
