// SPDX-License-Identifier: GPL-3.0-or-later
// The list of files the data folder holds and what each is made from.
//
// One line per file, fields separated by "|", "#" starts a comment line:
//   NAME.BMP|source.svg|WxH|black     24-bit bitmap on a black or white background
//   NAME.PNG|source.svg|WxH|none      32-bit PNG with alpha
//   name.mid|tunes/source.txt         tune compiled from a note list
#pragma once

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

struct DataEntry {
  enum class Kind { Bitmap, Png, Tune };
  Kind kind = Kind::Bitmap;
  QString name;       // file name in the data folder, exactly as the program asks for it
  QString source;     // relative to the art folder
  QSize size;         // pictures only
  QColor background;  // invalid for a transparent PNG
  int line = 0;
};

struct DataManifest {
  QList<DataEntry> entries;
  QStringList errors;  // "line N: ..." texts; entries is incomplete when not empty
};

DataManifest parseDataManifest(const QString& text);
