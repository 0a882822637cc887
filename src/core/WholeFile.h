// Writing a whole file so that a failure or a crash never leaves it cut:
// the bytes go beside the file and are renamed into its place once all are
// on disk.
#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to path, replacing any file there only once all are written.
// Throws BsxError; the file at path is then as it was.
void writeWholeFile(const QString& path, const QByteArray& bytes);
