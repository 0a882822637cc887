// SPDX-License-Identifier: GPL-3.0-or-later
// A picture file rendered for a file manager: the picture window's image of
// it, made by the same start-up and loading as the program's own Open.
#include "app/BSXModule.h"
#include "app/CommandHooks.h"

#include "compose/frmBSXMain.h"
#include "core/ErrorReport.h"
#include "files/PictureFiles.h"

#include <QFile>
#include <QImageWriter>
#include <QSaveFile>

#include <sys/stat.h>

namespace BSXModule {

namespace {

// The file OUT names is replaced by a rename: a node that is not a regular file
// would be replaced with one keeping its mode, and the input would be lost.
void refuseOutput(const QString& input, const QString& output) {
  struct stat out {};
  if (::lstat(QFile::encodeName(output).constData(), &out) != 0) return;
  if (!S_ISREG(out.st_mode)) raiseErrorAbout(err::PathFileAccess, ErrorText(err::Detail::NotARegularFile).arg(output));
  struct stat in {};
  if (::stat(QFile::encodeName(input).constData(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
    raiseErrorAbout(err::PathFileAccess, ErrorText(err::Detail::IsThePictureFile).arg(output));
}

void writePng(const QImage& image, const QString& input, const QString& path) {
  // Checked again: the picture took a while to load.
  refuseOutput(input, path);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    raiseErrorAbout(err::PathFileAccess, ErrorText(err::Detail::NotWritten).arg(path));
  QImageWriter writer(&file, "png");
  if (!writer.write(image) || !file.commit())
    raiseErrorAbout(err::FileIo, ErrorText(err::Detail::NotWritten).arg(path));
}

}  // namespace

bool fncMakeThumbnail(const QString& input, const QString& output, int size) {
  if (!guardNoLog("BSXModule.fncMakeThumbnail()", [&] { refuseOutput(input, output); })) return false;
  if (!startUp()) return false;
  installPaintCommands();
  installFileCommands();
  // Loaded, never shown; its unload closes the tables.
  frmBSXMain* form = frmBSXMain::loadMainWindow();
  bool written = false;
  if (files::fncLoadBSNFile(*form, input))
    written = guardNoLog("BSXModule.fncMakeThumbnail()", [&] {
      writePng(form->pictureImage().scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation), input, output);
    });
  form->close();
  return written;
}

}  // namespace BSXModule
