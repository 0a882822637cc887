// SPDX-License-Identifier: GPL-3.0-or-later
// Folder set-up: the folders below the working folder and BSX.INI's values.
#include "app/BSXModule.h"

#include "app/ProfileFile.h"
#include "core/ErrorReport.h"
#include "core/WholeFile.h"

#include <QDir>
#include <QFileInfo>

namespace BSXModule {

namespace {

// Works out the folders the program uses and makes them known to the rest of it. Everything starts
// from the working folder: BSX.INI there may name the library and the pictures folder, and the
// image, picture and data folders follow from the library or the working folder. The set is handed
// to setFolders before anything on disk is changed; then the pictures folder is created if need be
// and leftovers are cleared.
const QChar Slash = QLatin1Char('/');

}  // namespace

// An entry that is there but empty does not count as missing: it goes through resolvePath as a
// relative path instead of giving PICTURES/.
QString picturesFolderFor(const QString& app, const std::optional<QString>& pictureDir) {
  if (!pictureDir) return resolvePath(app, QStringLiteral("PICTURES/"));
  QString value = *pictureDir;
  // Tested by hand on the Windows form too: D:\ART counts as absolute by its colon, while ART\KIDS
  // becomes ART/KIDS below app.
  const bool absolute = value.startsWith(QLatin1Char('\\')) || value.startsWith(Slash) ||
                        (value.size() >= 2 && value[1] == QLatin1Char(':'));
  value.replace(QLatin1Char('\\'), Slash);
  if (absolute) return withSlash(value);
  return withSlash(resolvePath(app, value));
}

QString libraryNameIn(const QString& app) {
  const QString library =
      ProfileFile::readString(resolvePath(app, QStringLiteral("BSX.INI")), QStringLiteral("Bumblesnoot"),
                              QStringLiteral("ImageLibrary"), ProfileFile::NotFound);
  return library == ProfileFile::NotFound ? QStringLiteral("BSXLIB") : library;
}

namespace {

// Creates the pictures folder, one level. A folder that is already there is fine.
void createPicturesFolder(const QString& folder) {
  // With a trailing slash absolutePath() would give the folder itself, not its parent. A lone "/"
  // is kept.
  QString path = folder;
  while (path.size() > 1 && path.endsWith(Slash)) path.chop(1);
  const QFileInfo info(path);
  if (info.isDir()) return;
  if (info.exists()) raiseErrorAbout(err::PathFileAccess, ErrorText(err::Detail::FileNotFolder).arg(path));
  if (!QFileInfo(info.absolutePath()).isDir()) raiseErrorAbout(err::PathNotFound, info.absolutePath());
  // A failed mkdir is no error if the folder has appeared since the check above.
  if (!QDir().mkdir(path) && !QFileInfo(path).isDir())
    raiseErrorAbout(err::PathFileAccess, ErrorText(err::Detail::FolderNotCreated).arg(path));
}

}  // namespace

short fncSetPathInfo() {
  // Stays the result when a step below raises an error.
  short result = err::Reported;
  guardNoLog("BSXModule.fncSetPathInfo()", [&] {
    Folders f;
    f.app = withSlash(QDir::currentPath());

    const QString ini = resolvePath(f.app, QStringLiteral("BSX.INI"));
    const QString section = QStringLiteral("Bumblesnoot");
    const QString libraryName = libraryNameIn(f.app);

    f.library = withSlash(resolvePath(f.app, libraryName));
    f.images = resolvePath(f.library, QStringLiteral("IMAGES/"));
    f.pics = resolvePath(f.library, QStringLiteral("PICS/"));
    f.data = resolvePath(f.app, QStringLiteral("BSXDATA/"));

    const QString pictureDir =
        ProfileFile::readString(ini, section, QStringLiteral("PictureDir"), ProfileFile::NotFound);
    f.pictures = picturesFolderFor(
        f.app, pictureDir == ProfileFile::NotFound ? std::nullopt : std::optional<QString>(pictureDir));
    setFolders(f, libraryName);
    createPicturesFolder(f.pictures);
    // Saves and unpacks killed before their rename left hidden files there.
    for (const QString& folder : {f.library, f.images, f.pics, f.pictures}) clearLeftovers(folder);
    result = 0;
  });
  return result;
}

}  // namespace BSXModule
