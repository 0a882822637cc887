// SPDX-License-Identifier: GPL-3.0-or-later
// One picture of a whole built library for people to look over: every item
// picture by group, and a few random faces composed as the program draws them.
#pragma once

#include "LibraryReader.h"

#include <QImage>
#include <QString>

class ContactSheet {
 public:
  static constexpr int FaceCount = 6;

  // Draws the sheet of the library in folder; null with a reason on failure.
  static QImage draw(const QString& folder, unsigned seed, QString* reason);

  // The run-time template with one item per group (item number, -1 for none)
  // drawn with the AND overlay; null with a reason when a file is missing.
  static QImage composeFace(const QString& folder, const LibraryContents& contents, const int (&items)[7],
                            QString* reason);
};
