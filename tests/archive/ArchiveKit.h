// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the archive tests: tar payloads built entry by entry (good or
// hostile), application folders in a temporary folder, snapshots of a folder
// tree and runs of the extractor as its own process.
#pragma once

#include "FileBytes.h"
#include "Pack.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace kit {

struct TarEntry {
  enum Type { File, Folder, Symlink, Hardlink, CharDevice, Fifo };
  QByteArray name;
  Type type = File;
  QByteArray data;  // a file's contents
  QByteArray link;  // target of a link
};

// A tar (pax) of the entries exactly as given, compressed.
QByteArray makeTar(const QList<TarEntry>& entries, bsxarc::Compression compression = bsxarc::Compression::Gzip);

bsxarc::Bytes toBytes(const QByteArray& a);
QByteArray fromBytes(const bsxarc::Bytes& b);

// A small library: tables, an item image and item pictures sorting both before
// and after the marker PICS/BEARD39.PIC.
void makeLibrary(const QString& folder);

// Every entry below folder: relative name -> contents for files, "<folder>"
// for folders, "<link> target" for links.
QMap<QString, QByteArray> snapshot(const QString& folder);

// appDir/bsxlib/bsxlib.exe made of payload with its proper trailer; raw
// writes exactly these bytes instead.
bool installPayload(const QString& appDir, const QByteArray& payload);
bool installRaw(const QString& appDir, const QByteArray& tail);
QString exePath(const QString& appDir);

struct Run {
  bool finished = false;
  int exitCode = -1;
  QByteArray stdErr;
};
// Starts the extractor from appDir with switches and then appDir's archive, as
// start-up does; orderLog, when given, gets the order in which files were put
// in place.
Run runExtractor(const QString& appDir, const QStringList& switches, const QString& orderLog = {},
                 const QString& workingDir = {});
// Starts the given extractor program with exactly args.
Run runExtractorWith(const QString& program, const QStringList& args, const QString& workingDir);

Run runPacker(const QStringList& args);

}  // namespace kit
