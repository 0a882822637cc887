// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppFolder.h"

#include "app/BSXModule.h"
#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "core/WholeFile.h"
#include "library/LibrarySchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace app::appfolder {

namespace {

const QChar Slash = QLatin1Char('/');

using BSXModule::withSlash;

QString withoutSlash(QString folder) {
  while (folder.size() > 1 && folder.endsWith(Slash)) folder.chop(1);
  return folder;
}

[[noreturn]] void cannotLayOut(const QString& target, const ErrorText& why) {
  raiseErrorAbout(err::PathFileAccess, ErrorText(err::Detail::NotLaidOut).arg(target, why));
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: a quoted path,
// absolute or starting with $HOME, as xdg-user-dirs writes it.
QString picturesEntry(const QString& file, const QString& home) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  static const QRegularExpression entry(QStringLiteral(R"(^\s*XDG_PICTURES_DIR\s*=\s*"([^"]*)\"\s*$)"));
  QString value;
  while (!f.atEnd()) {
    const QRegularExpressionMatch m = entry.match(QString::fromUtf8(f.readLine()).trimmed());
    if (m.hasMatch()) value = m.captured(1);  // the last one wins, as in the shell
  }
  if (value.startsWith(QStringLiteral("$HOME"))) value = home + value.mid(5);
  return value.startsWith(Slash) ? value : QString();
}

// Each returns what went wrong, nothing when nothing did.
using Failure = std::optional<ErrorText>;

Failure copyFile(const QString& from, const QString& to) {
  const QFileInfo info(from);
  if (!info.isFile()) return ErrorText(err::Detail::NotAFile).arg(from);
  if (!QFile::copy(from, to)) return ErrorText(err::Detail::NotCopied).arg(from);
  // The installed data is read-only; the user's copy is the user's to change.
  QFile::Permissions p = QFile::permissions(to) | QFile::ReadOwner | QFile::WriteOwner;
  if (info.isExecutable()) p |= QFile::ExeOwner;
  QFile::setPermissions(to, p);
  return std::nullopt;
}

// The program's catalogues ship beside its data but are read where installed.
bool isCatalogue(const QString& relativePath) {
  return relativePath.section(Slash, 0, 0) == QStringLiteral("translations");
}

Failure copyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  const QDir source(from);
  while (it.hasNext()) {
    const QString path = it.next();
    if (isCatalogue(source.relativeFilePath(path))) continue;
    const QString copy = to + Slash + source.relativeFilePath(path);
    if (it.fileInfo().isDir() && !it.fileInfo().isSymLink()) {
      if (!QDir().mkpath(copy)) return ErrorText(err::Detail::NotCreated).arg(copy);
    } else if (Failure why = copyFile(path, copy)) {
      return why;
    }
  }
  return std::nullopt;
}

Failure writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
    return ErrorText(err::Detail::NotWritten).arg(path);
  return std::nullopt;
}

// Moves each entry of from that to lacks (matched without regard to case)
// into to, going into the folders both have. Nothing of to is replaced.
Failure moveMissing(const QString& from, const QString& to) {
  const QStringList names = QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& name : names) {
    const QString source = from + Slash + name;
    const QFileInfo there(BSXModule::resolvePath(withSlash(to), name));
    if (there.isSymLink() || (there.exists() && !there.isDir())) continue;
    if (there.isDir()) {
      if (QFileInfo(source).isDir() && !QFileInfo(source).isSymLink())
        if (Failure why = moveMissing(source, there.filePath())) return why;
      continue;
    }
    // A start at the same moment may have moved the same in.
    if (!QDir().rename(source, there.filePath()) && !QFileInfo::exists(there.filePath()))
      return ErrorText(err::Detail::NotMovedIn).arg(source);
  }
  return std::nullopt;
}

// The per-user folder as it stands. A library is there when the archive is,
// or all four tables of the library its BSX.INI names.
struct Found {
  QStringList missingTables;  // below the folder, e.g. "BSXLIB/GROUPDTL.DBF"
  bool layOutAgain = false;   // nothing of the library at all, and the archive would make it
};

bool holdsArchive(const QString& app) {
  return QFileInfo(BSXModule::resolvePath(app, QStringLiteral("bsxlib/bsxlib.exe"))).isFile();
}

QStringList missingTables(const QString& app, const QString& name) {
  const QString library = withSlash(BSXModule::resolvePath(app, name));
  QStringList missing;
  for (const char* table : {schema::GroupHdrFile, schema::GroupDtlFile, schema::CtlFileFile, schema::ErrorLogFile})
    if (!QFileInfo(BSXModule::resolvePath(library, QLatin1String(table))).isFile())
      missing << name + Slash + QLatin1String(table);
  return missing;
}

Found examine(const QString& folder) {
  const QString app = withSlash(folder);
  Found found;
  if (holdsArchive(app)) return found;
  const QString name = BSXModule::libraryNameIn(app);
  found.missingTables = missingTables(app, name);
  found.layOutAgain =
      found.missingTables.size() == 4 && name.compare(QStringLiteral("bsxlib"), Qt::CaseInsensitive) == 0;
  return found;
}

// What a layout killed before its rename left beside the folder: staging
// folders of ended processes, and those of the earlier form (a six-letter
// part, no process named) once old.
void clearStagingLeftovers(const QString& folder) {
  const QFileInfo info(folder);
  const QString stem = QLatin1Char('.') + info.fileName();
  const QRegularExpression earlier(
      QRegularExpression::anchoredPattern(QRegularExpression::escape(stem) + QStringLiteral("-[A-Za-z0-9]{6}")));
  const QFileInfoList entries =
      QDir(info.absolutePath()).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  for (const QFileInfo& entry : entries) {
    if (entry.isSymLink()) continue;
    if (isPendingOfGoneProcess(entry.fileName(), stem) ||
        (earlier.match(entry.fileName()).hasMatch() && isStale(entry)))
      QDir(entry.absoluteFilePath()).removeRecursively();
  }
}

// Throws unless folder may be used as it is or laid out again; true for the latter.
bool needsLayout(const QString& folder) {
  const QFileInfo info(folder);
  if (info.isSymLink()) cannotLayOut(folder, ErrorText(err::Detail::LinkNotFollowed));
  if (!info.exists()) return true;
  if (!info.isDir()) cannotLayOut(folder, ErrorText(err::Detail::FileInTheWay));
  const Found found = examine(folder);
  if (found.missingTables.isEmpty()) return false;
  if (found.layOutAgain) return true;
  const auto incomplete = found.missingTables.size() == 1 ? err::Detail::OneTableMissing : err::Detail::TablesMissing;
  raiseErrorAbout(err::FileNotFound, ErrorText(incomplete).arg(folder, found.missingTables.join(QStringLiteral(", "))));
}

}  // namespace

Surroundings Surroundings::ofProcess() {
  Surroundings s;
  s.workingFolder = QDir::currentPath();
  s.home = QDir::homePath();
  s.dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  s.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
  s.picturesDir = qEnvironmentVariable("XDG_PICTURES_DIR");
  const QString bin = QCoreApplication::applicationDirPath();
  s.installedData = QDir::cleanPath(bin + QStringLiteral("/../share/bumblesnoot"));
  s.installedExtractor = QDir::cleanPath(bin + QStringLiteral("/../lib/bumblesnoot/bsxlib-extractor"));
  return s;
}

bool isApplicationFolder(const QString& folder) {
  const QString app = withSlash(folder);
  return QFileInfo(BSXModule::resolvePath(app, QStringLiteral("bsxlib"))).isDir() ||
         QFileInfo(BSXModule::resolvePath(app, QStringLiteral("BSX.INI"))).isFile();
}

bool isWhole(const QString& folder) {
  const QFileInfo info(folder);
  if (info.isSymLink() || !info.isDir()) return false;
  const QString app = withSlash(folder);
  return !holdsArchive(app) && missingTables(app, BSXModule::libraryNameIn(app)).isEmpty();
}

ReadingFolder::ReadingFolder(const std::optional<QString>& explicitFolder, const Surroundings& where) {
  if (explicitFolder) {
    folder_ = locate(explicitFolder, where);
    return;
  }
  for (const QString& candidate : {where.workingFolder, perUserFolder(where)}) {
    if (isWhole(candidate)) {
      folder_ = withSlash(candidate);
      return;
    }
  }
  const QString archive = withoutSlash(where.installedData) + QStringLiteral("/bsxlib/bsxlib.exe");
  if (!QFileInfo(archive).isFile())
    raiseErrorAbout(err::FileNotFound, ErrorText(err::Detail::ArchiveMissing).arg(archive));
  unpacked_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/bumblesnoot-XXXXXX"));
  const QString library = unpacked_->filePath(QStringLiteral("bsxlib"));
  if (!unpacked_->isValid() || !QDir().mkdir(library))
    raiseErrorAbout(err::PathFileAccess, ErrorText(err::Detail::NoTemporaryFolder));
  BSXModule::unpackArchive(where.installedExtractor, archive, library);
  folder_ = withSlash(unpacked_->path());
}

ReadingFolder::~ReadingFolder() = default;

QString perUserFolder(const Surroundings& where) {
  // A relative XDG_DATA_HOME is not to be trusted: fall back to the default.
  const QString base =
      QDir::isAbsolutePath(where.dataHome) ? where.dataHome : where.home + QStringLiteral("/.local/share");
  return withSlash(QDir::cleanPath(base + QStringLiteral("/bumblesnoot")));
}

QString picturesHome(const Surroundings& where) {
  const QString config =
      QDir::isAbsolutePath(where.configHome) ? where.configHome : where.home + QStringLiteral("/.config");
  QString pictures = picturesEntry(config + QStringLiteral("/user-dirs.dirs"), where.home);
  if (pictures.isEmpty() && QDir::isAbsolutePath(where.picturesDir)) pictures = where.picturesDir;
  pictures = withoutSlash(QDir::cleanPath(pictures));
  if (pictures.isEmpty() || pictures == QStringLiteral(".") || pictures == withoutSlash(QDir::cleanPath(where.home)))
    pictures = QDir::cleanPath(where.home + QStringLiteral("/Pictures"));
  return pictures;
}

QByteArray initialConfiguration(const QString& picturesHome) {
  return "[Bumblesnoot]\r\nImageLibrary=BSXLIB\r\nPictureDir=" + picturesHome.toUtf8() + "/Bumblesnoot\r\n";
}

void layOut(const QString& target, const QString& installedData, const QString& picturesHome) {
  const QString folder = withoutSlash(target);
  clearStagingLeftovers(folder);
  if (!needsLayout(folder)) return;

  const QString data = withoutSlash(installedData);
  if (!QFileInfo(data + QStringLiteral("/bsxlib/bsxlib.exe")).isFile() ||
      !QFileInfo(data + QStringLiteral("/BSXDATA")).isDir())
    cannotLayOut(folder, ErrorText(err::Detail::DataMissing).arg(data));

  const QString parent = QFileInfo(folder).absolutePath();
  if (!QDir().mkpath(parent)) cannotLayOut(folder, ErrorText(err::Detail::NotCreated).arg(parent));
  QTemporaryDir staging(parent + Slash + pendingStem(QLatin1Char('.') + QFileInfo(folder).fileName()) +
                        QStringLiteral("XXXXXX"));
  if (!staging.isValid()) cannotLayOut(folder, staging.errorString());

  Failure why = copyTree(data, staging.path());
  if (!why) why = writeFile(staging.filePath(QStringLiteral("BSX.INI")), initialConfiguration(picturesHome));
  if (why) cannotLayOut(folder, *why);
  // Start-up creates the last level of the pictures folder itself.
  QDir().mkpath(picturesHome);

  // A folder there already keeps all it holds; only what it lacks comes in.
  if (QFileInfo(folder).isDir()) {
    if (why = moveMissing(staging.path(), folder); why) cannotLayOut(folder, *why);
    return;
  }
  if (!QDir().rename(staging.path(), folder)) {
    // A second first start that got there first laid out the same folder.
    if (QFileInfo(folder).isDir()) return;
    cannotLayOut(folder, ErrorText(err::Detail::NotRenamed).arg(staging.path()));
  }
  staging.setAutoRemove(false);
}

QString locate(const std::optional<QString>& explicitFolder, const Surroundings& where) {
  if (explicitFolder) {
    const QString folder = QDir::cleanPath(QDir(where.workingFolder).absoluteFilePath(*explicitFolder));
    if (!QFileInfo(folder).isDir())
      raiseErrorAbout(err::PathFileAccess, ErrorText(err::Detail::NotAFolder).arg(folder));
    return withSlash(folder);
  }
  if (isApplicationFolder(where.workingFolder)) return withSlash(where.workingFolder);
  const QString folder = perUserFolder(where);
  layOut(folder, where.installedData, picturesHome(where));
  return folder;
}

}  // namespace app::appfolder
