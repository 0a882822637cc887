// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/ArtworkCheck.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

// Compares a file's SHA-256 with a compiled-in digest looked up by bare file name, whatever folder
// the file lies in; an unknown name yields an empty digest, which the byte check refuses before
// hashing anything.
QByteArray artworkDigest(const QString& fileName) {
  for (const ArtworkDigest& d : artworkDigests())
    if (fileName.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0)
      return QByteArray::fromHex(QByteArray(d.sha256));
  return {};
}

bool artworkBytesAreOurs(const QString& fileName, const QByteArray& bytes) {
  const QByteArray expected = artworkDigest(fileName);
  return !expected.isEmpty() && QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) == expected;
}

bool artworkIsOurs(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return artworkBytesAreOurs(QFileInfo(path).fileName(), file.readAll());
}
