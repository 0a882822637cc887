// SPDX-License-Identifier: GPL-3.0-or-later
// Where the application folder is, and laying out the per-user one on a
// first start. Start-up then makes it the working folder, so every folder rule
// below it holds whether the program was started from a menu, a file manager
// or inside the folder itself.
#pragma once

#include <QString>

#include <memory>
#include <optional>

class QTemporaryDir;

namespace app::appfolder {

// What the choice depends on, read from the process once; tests make their own.
struct Surroundings {
  QString workingFolder;
  QString home;
  QString dataHome;            // $XDG_DATA_HOME, may be empty
  QString configHome;          // $XDG_CONFIG_HOME, may be empty
  QString picturesDir;         // $XDG_PICTURES_DIR, may be empty
  QString installedData;       // <prefix>/share/bumblesnoot, beside the installed program
  QString installedExtractor;  // <prefix>/lib/bumblesnoot/bsxlib-extractor

  static Surroundings ofProcess();
};

// The first of: explicit; the working folder when it is an application folder
// already; the per-user folder, laid out from the installed data when it does
// not exist or holds nothing of its library (layOut). Ends in "/". Throws
// BsxError when the per-user folder cannot be used or laid out; nothing of a
// layout is left behind then.
QString locate(const std::optional<QString>& explicitFolder, const Surroundings& where);

// True when folder holds bsxlib/ (the library, packed or not) or a BSX.INI,
// which may name a library of another name; either in any case.
bool isApplicationFolder(const QString& folder);

// True when folder holds its library unpacked: no archive waiting in bsxlib/,
// and all four tables of the library its BSX.INI names.
bool isWhole(const QString& folder);

// The folder a thumbnail reads its library from, laying nothing out and
// writing nothing to the user's folders: the one named; else the working
// folder or the per-user folder when whole; else a temporary folder the
// installed archive is unpacked into by the installed extractor, removed
// with this object. Throws BsxError when none can be had.
class ReadingFolder {
 public:
  ReadingFolder(const std::optional<QString>& explicitFolder, const Surroundings& where);
  ~ReadingFolder();
  ReadingFolder(const ReadingFolder&) = delete;
  ReadingFolder& operator=(const ReadingFolder&) = delete;

  const QString& folder() const { return folder_; }
  bool isTemporary() const { return unpacked_ != nullptr; }

 private:
  QString folder_;
  std::unique_ptr<QTemporaryDir> unpacked_;
};

// $XDG_DATA_HOME/bumblesnoot, else ~/.local/share/bumblesnoot.
QString perUserFolder(const Surroundings& where);

// The user's pictures folder as xdg-user-dir PICTURES names it: the
// user-dirs.dirs entry, else $XDG_PICTURES_DIR, else ~/Pictures (also when
// either names the home folder itself, which means "not set up").
QString picturesHome(const Surroundings& where);

// The configuration a laid-out folder starts with.
QByteArray initialConfiguration(const QString& picturesHome);

// Copies installedData to target through a temporary folder beside it that is
// renamed into place once complete, and writes BSX.INI. A target folder that
// holds its library (the archive, or the four tables of the library its
// BSX.INI names) is left as it is; one with neither archive nor tables of
// bsxlib/ gets from the copy only what it lacks, keeping all it holds. Throws
// BsxError for a link at target (never followed), a file there, or a library
// with only some tables, naming those missing. First clears the staging
// folders of layouts whose process is gone.
void layOut(const QString& target, const QString& installedData, const QString& picturesHome);

}  // namespace app::appfolder
