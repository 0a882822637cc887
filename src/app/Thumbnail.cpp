// A picture file rendered for a file manager: the picture window's image of
// it, made by the same start-up and loading as the program's own Open.
#include "app/BSXModule.h"
#include "app/CommandHooks.h"

#include "compose/frmBSXMain.h"
#include "core/ErrorReport.h"
#include "files/PictureFiles.h"

#include <QImageWriter>
#include <QSaveFile>

namespace BSXModule {

namespace {

void writePng(const QImage& image, const QString& path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    raiseErrorAbout(err::PathFileAccess, QStringLiteral("%1 could not be written").arg(path));
  QImageWriter writer(&file, "png");
  if (!writer.write(image) || !file.commit())
    raiseErrorAbout(err::FileIo, QStringLiteral("%1 could not be written").arg(path));
}

}  // namespace

bool fncMakeThumbnail(const QString& input, const QString& output, int size) {
  if (!startUp()) return false;
  installPaintCommands();
  installFileCommands();
  // Loaded, never shown; its unload closes the tables.
  frmBSXMain* form = frmBSXMain::loadMainWindow();
  bool written = false;
  if (files::fncLoadBSNFile(*form, input))
    written = guardNoLog("BSXModule.fncMakeThumbnail()", [&] {
      writePng(form->pictureImage().scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation), output);
    });
  form->close();
  return written;
}

}  // namespace BSXModule
