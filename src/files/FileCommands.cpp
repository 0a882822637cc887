// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileCommands.h"

#include "core/Translated.h"

#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "core/Globals.h"
#include "files/PictureFiles.h"
#include "files/frmGallery.h"
#include "files/frmPrtBanner.h"
#include "model/PictureView.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace files {

namespace {

// Asks for a path through the platform's dialogs and hands it to the routines that load, save or
// print the picture. The path last chosen is shared state: opening and saving both set it before
// the file is touched, and the open dialog proposes its file name, so a failed attempt is still
// proposed next time. Opening by dialog and opening from the gallery meet in one routine. Each
// command body runs inside a guard under its own name.
QString g_lastChosen;

// The dialog's answer with the default extension; nullopt when cancelled.
// Where the extension made a name the dialog did not see, the replace
// question the dialog would have asked is asked here.
std::optional<QString> chooseSaveName(PictureView& view) {
  // Any answer but Yes to the replace question goes round again and shows the dialog afresh; only
  // an empty or cancelled dialog gives up.
  for (;;) {
    const std::optional<QString> chosen = platform().saveFileName(view.dialogParent(), saveDialog());
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    const QString path = withDefaultExtension(*chosen, DefaultExtension);
    // A typed "face" becomes "face.bsn", a name the dialog never checked, so it is looked up here.
    // A typed "face.bsn" comes back unchanged and is not asked about twice.
    if (path == *chosen || !QFileInfo::exists(path)) return path;
    const QString question = QCoreApplication::translate("files", "%1 already exists.\rDo you want to replace it?")
                                 .arg(QFileInfo(path).fileName());
    if (platform().messageBox(question, translated("files", SaveTitle), Platform::Buttons::YesNo,
                              Platform::Icon::Warning) == Platform::Answer::Yes)
      return path;
  }
}

std::optional<QString> chooseOpenName(PictureView& view) {
  const std::optional<QString> chosen = platform().openFileName(view.dialogParent(), openDialog());
  if (!chosen || chosen->isEmpty()) return std::nullopt;
  // A name typed without its extension means the picture file of that name.
  if (QFileInfo::exists(*chosen)) return *chosen;
  // The result need not exist: "face" turns into "face.bsn", while "face.old" keeps its name.
  return withDefaultExtension(*chosen, DefaultExtension);
}

}  // namespace

QString qtFilter(const QString& fileTypes) {
  const QStringList parts = fileTypes.split(QLatin1Char('|'));
  QStringList filters;
  // Descriptions and patterns alternate, so the step is two; a last description without a pattern
  // is dropped. "Faces|*.a;*.b" gives "Faces (*.a *.b)", while "Bitmap Pictures (*.bmp)|*.bmp"
  // keeps its description as it stands.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt takes the patterns from the last parentheses of the description.
    filters << (description.endsWith(QLatin1Char(')'))
                    ? description
                    : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return filters.join(QStringLiteral(";;"));
}

QString withDefaultExtension(const QString& path, const QString& extension) {
  // Only the file name counts, so a dot in a folder's name does not stop the extension. Any dot in
  // the file name does: "my.face" stays as it is.
  if (QFileInfo(path).fileName().contains(QLatin1Char('.'))) return path;
  return path + QLatin1Char('.') + extension;
}

bool isBitmapName(const QString& path) {
  return path.right(3).compare(QStringLiteral("BMP"), Qt::CaseInsensitive) == 0;
}

bool isPngName(const QString& path) { return path.right(3).compare(QStringLiteral("PNG"), Qt::CaseInsensitive) == 0; }

// Open lets a name that does not exist through: opening it then reports the missing file.
Platform::FileDialog openDialog() {
  return {translated("files", OpenTitle),
          BSXModule::folders().pictures,
          Globals::fncGetFileName(g_lastChosen),
          qtFilter(translated("files", FileTypes)),
          DefaultExtension,
          false};
}

Platform::FileDialog saveDialog() {
  // The shared types and the PNG addition are marked for translation as two separate texts, so
  // they are translated apart and joined afterwards. This relies on SaveFileTypes beginning with
  // FileTypes.
  return {translated("files", SaveTitle),
          BSXModule::folders().pictures,
          QString(),
          qtFilter(translated("files", FileTypes) + translated("files", SaveFileTypes.mid(FileTypes.size()))),
          DefaultExtension,
          false};
}

void setLastChosenPath(const QString& path) { g_lastChosen = path; }

void FILEOPEN_Click(PictureView& view) {
  guard("frmBSXMain.FILEOPEN_Click()", [&] {
    const std::optional<QString> path = chooseOpenName(view);
    if (path) subOpenPicture(view, *path);
  });
}

void subOpenPicture(PictureView& view, const QString& path) {
  g_lastChosen = path;
  // The caption follows only a nonzero result; a refused or failed load returns 0 and leaves the
  // old name standing.
  if (fncLoadBSNFile(view, path)) view.setCaption(Globals::fncGetFileName(path));
}

void FILEGALLERY_Click(PictureView& view) {
  guard("frmBSXMain.FILEGALLERY_Click()", [&] {
    // The callback holds view by reference, which is sound because exec() returns before this
    // function does.
    frmGallery gallery(
        galleryEntries(BSXModule::folders().pictures), canvasOf(view), BSXModule::folders().images,
        [&view](const QString& path) { subOpenPicture(view, path); }, view.dialogParent());
    gallery.exec();
  });
}

void FILESAVE_Click(PictureView& view) {
  guard("frmBSXMain.FILESAVE_Click()", [&] {
    const std::optional<QString> path = chooseSaveName(view);
    if (!path) return;
    g_lastChosen = *path;
    // The name alone picks the format, not the type selected in the dialog: "face.PNG" is written
    // as PNG, "face.bsn" and "face.jpg" both as BSN.
    if (isBitmapName(*path))
      subSaveBMPFile(view, *path);
    else if (isPngName(*path))
      subSavePNGFile(view, *path);
    else
      subSaveBSNFile(view, *path);
  });
}

namespace {

// The banner is given a pointer to image, so the image must live until exec() returns. A temporary
// argument does, as it lasts to the end of the calling expression.
void printThroughBanner(PictureView& view, const QImage& image) {
  frmPrtBanner banner(&image, view.dialogParent());
  banner.Form_Load();
  banner.exec();
}

}  // namespace

void FILEPRINT_Click(PictureView& view) {
  guard("frmBSXMain.FILEPRINT_Click()", [&] { printThroughBanner(view, view.pictureImage()); });
}

void FILEPRINTCOLOURINGPAGE_Click(PictureView& view) {
  guard("frmBSXMain.FILEPRINTCOLOURINGPAGE_Click()", [&] { printThroughBanner(view, linesPicture(view)); });
}

void FILEPRINTSETUP_Click(PictureView& view) {
  // A cancelled dialog ends the command; the printer keeps its settings.
  guard("frmBSXMain.FILEPRINTSETUP_Click()", [&] { platform().printerSetup(view.dialogParent()); });
}

void EDITCOPY_Click(PictureView& view) {
  // The clipboard gets pixels of its own, so later drawing into the view's image cannot change
  // them.
  guard("frmBSXMain.EDITCOPY_Click()", [&] { platform().setClipboardImage(view.pictureImage().copy()); });
}

}  // namespace files
