#include "core/WholeFile.h"

#include "core/ErrorReport.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

void writeWholeFile(const QString& path, const QByteArray& bytes) {
  const QFileInfo target(path);
  if (target.isDir()) raiseError(err::PathFileAccess);
  if (!target.absoluteDir().exists()) raiseError(err::PathNotFound);
  QSaveFile file(path);
  // Unbuffered: a buffered short write is lost in the flush and the cut file
  // would still be committed.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) raiseError(err::PathFileAccess);
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    raiseError(err::FileIo);
  }
  if (!file.commit()) raiseError(err::PathFileAccess);
}
