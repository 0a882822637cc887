// Writing a whole file so that a failure or a crash never leaves it cut:
// the bytes go beside the file and are renamed into its place once all are
// on disk.
#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to path, replacing any file there only once all are written.
// Throws BsxError; the file at path is then as it was. The bytes go first to
// a hidden file beside the target, "." + its name + "." + six letters or
// digits + BesideSuffix, which a parent browsing the folder does not see;
// once a save of the target succeeds, such files that a killed save left of
// it are removed.
void writeWholeFile(const QString& path, const QByteArray& bytes);

inline constexpr char BesideSuffix[] = ".bsxtmp";
inline constexpr int BesideRandomLength = 6;

// True when name is a beside file of the target named targetName.
bool isBesideName(const QString& name, const QString& targetName);
