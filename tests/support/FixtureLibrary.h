// SPDX-License-Identifier: GPL-3.0-or-later
// A small image library on disk for tests and for trying the program: the four
// tables, item images, item pictures and both templates, built from options.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct FixtureOptions {
  // Items per group 0-6 (at most 999 each).
  std::array<int, 7> itemCounts{3, 2, 1, 0, 5, 2, 1};
  // GROUP_NAME of each group; GROUPHDR gets one record per entry, GROUP_NBR =
  // position unless groupNumbers gives other numbers.
  QStringList groupNames{QStringLiteral("Hair"),   QStringLiteral("Eyes"), QStringLiteral("Noses"),
                         QStringLiteral("Mouths"), QStringLiteral("Ears"), QStringLiteral("Eyebrows"),
                         QStringLiteral("Beards")};
  QList<int> groupNumbers;  // empty: 0, 1, 2, ...
  // Tables left out (a file name such as "GROUPDTL.DBF").
  QStringList omitTables;
  bool ctlRecord = true;  // CTLFILE gets its one record
  QString rtImage = QStringLiteral("RTIMAGE.BMP");
  QString dtImage = QStringLiteral("DTIMAGE.BMP");
  bool writeImages = true;  // item images, item pictures and templates
  // Not empty: the application folder gets a copy of this library folder
  // (the standard library, say) in place of the fixture's own.
  QString libraryFrom;
  // Not empty: BSXDATA is a copy of this data folder (the built one with its
  // tunes and artwork), else empty.
  QString dataFrom;
};

// One item as the fixture lays it out.
struct FixtureItem {
  int group = 0;
  int item = 0;
  int x = 0, y = 0, w = 0, h = 0;
  QString imageName;  // e.g. "NOSE01.BMP"
  QString picName;    // e.g. "NOSE01.PIC"
  QString description;
};

class FixtureLibrary {
 public:
  // Stems of the item file names per group, as the standard library names them.
  static const std::array<const char*, 7> Stems;

  // The item the fixture makes for (group, item).
  static FixtureItem item(int group, int item);

  // Builds the library in folder (created if missing; "IMAGES" and "PICS"
  // inside). Returns false with a reason in *error on failure.
  static bool build(const QString& folder, const FixtureOptions& options = {}, QString* error = nullptr);

  // Lays out an application folder: the library in app/BSXLIB, an empty
  // BSXDATA, a PICTURES folder and a BSX.INI naming them.
  static bool buildAppFolder(const QString& app, const FixtureOptions& options = {}, QString* error = nullptr);

  // Copies a folder and everything in it; false when a copy fails.
  static bool copyFolder(const QString& from, const QString& to);
  // The 1-bit drawing of an item image and of the 405 x 388 templates.
  static QImage itemImage(int group, int item);
  static QImage templateImage(bool designTime);
};
