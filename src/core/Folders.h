// SPDX-License-Identifier: GPL-3.0-or-later
// The program's folders, worked out once at start-up and read everywhere
// afterwards, and the lookup of names below them without regard to case.
#pragma once

#include <QString>

namespace BSXModule {

// Every folder ends in "/". Names below the application folder are matched on
// disk without regard to case.
struct Folders {
  QString app;       // the working folder at start-up
  QString library;   // app + library name
  QString images;    // library + "IMAGES/"
  QString pics;      // library + "PICS/"
  QString pictures;  // PictureDir, else app + "PICTURES/"
  QString data;      // app + "BSXDATA/"
};

const Folders& folders();
const QString& libraryName();
// Start-up sets them once it has read the configuration.
void setFolders(const Folders& folders, const QString& libraryName);

// Looks up each component of relative (separators "\" or "/") below base
// without regard to case: the exact name if it exists, else the first entry
// that matches ignoring case, else the name as given. base ends in "/"; the
// result keeps a trailing separator when relative has one.
QString resolvePath(const QString& base, const QString& relative);

// folder with a "/" at its end, added when it has none.
QString withSlash(QString folder);

}  // namespace BSXModule
