// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the standard library folder from its sources: item images, item
// pictures, both templates and the four tables.
#pragma once

#include "LibrarySources.h"

#include <QImage>
#include <QString>
#include <QStringList>

class LibraryBuilder {
 public:
  // Writes the library into outDir, replacing what was there only once the
  // new one is complete. Returns false with the reasons in errors.
  static bool build(const LibrarySources& sources, const QString& outDir, QStringList* errors);

  // The 1-bit item image of a source item; null with a reason on failure.
  static QImage itemImage(const SourceItem& item, QString* reason);
  // Its item picture, made by the scaling its item list chose.
  static QImage itemPicture(const QImage& itemImage, const SourceItem& item);

 private:
  static void writeImages(const LibrarySources& sources, const QString& dir, QStringList* errors);
  static void writeTables(const LibrarySources& sources, const QString& dir);
  static bool replaceFolder(const QString& built, const QString& outDir, QString* reason);
};
