// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Reads or writes a file in one call without text mode, so line endings stay as they are. A write
// succeeds only when the full byte count was taken.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFileBytes(const QString& path, const QByteArray& bytes) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
