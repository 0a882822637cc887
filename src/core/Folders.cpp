// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Folders.h"

#include <QDir>
#include <QFileInfo>

namespace BSXModule {

namespace {

// Keeps the folders and the library name in one static object and finds names on disk ignoring
// case. The getters return references into that object, so one taken earlier shows what
// setFolders() stores later. resolvePath() builds its result one component at a time through
// findEntry().
struct Values {
  Folders folders;
  QString libraryName;
};

Values& values() {
  static Values v;
  return v;
}

const QChar Slash = QLatin1Char('/');

// The entry of folder that is name, or matches it ignoring case; name when none does.
QString findEntry(const QString& folder, const QString& name) {
  if (name == QLatin1String(".") || name == QLatin1String("..")) return name;
  if (QFileInfo::exists(folder + name)) return name;
  // Sorting by name settles which entry wins when several differ only in case.
  const QStringList entries =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
  return name;
}

}  // namespace

const Folders& folders() { return values().folders; }
const QString& libraryName() { return values().libraryName; }

void setFolders(const Folders& folders, const QString& libraryName) {
  values().folders = folders;
  values().libraryName = libraryName;
}

QString withSlash(QString folder) {
  if (!folder.endsWith(Slash)) folder += Slash;
  return folder;
}

QString resolvePath(const QString& base, const QString& relative) {
  QString path = withSlash(base);
  QString rel = relative;
  rel.replace(QLatin1Char('\\'), Slash);
  const QStringList parts = rel.split(Slash, Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < parts.size(); ++i) {
    // path must end in "/" here. With IMAGES on disk, "images\a.bmp" adds "IMAGES/" first, then
    // looks for a.bmp inside it.
    path += findEntry(path, parts[i]);
    if (i + 1 < parts.size()) path += Slash;
  }
  if (!parts.isEmpty() && rel.endsWith(Slash)) path += Slash;
  return path;
}

}  // namespace BSXModule
