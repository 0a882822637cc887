// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's File and Edit commands: Open, Save, Print, Print Setup
// and Copy, with the file dialogs' settings. The application puts
// them into the main window's hooks.
#pragma once

#include "core/Platform.h"

#include <QString>

class PictureView;

namespace files {

// The file-type text both dialogs offer, and the same as a Qt filter.
inline const QString FileTypes = QStringLiteral(
    QT_TRANSLATE_NOOP("files", "Bumblesnoot Pictures (*.bsn)|*.bsn|Bitmap Pictures (*.bmp)|*.bmp|All Files (*.*)|*.*"));
// Save offers PNG images too, after the types both dialogs offer.
inline const QString SaveFileTypes =
    FileTypes + QStringLiteral(QT_TRANSLATE_NOOP("files", "|PNG Pictures (*.png)|*.png"));
QString qtFilter(const QString& fileTypes);

inline const QString DefaultExtension = QStringLiteral("bsn");
inline const QString OpenTitle = QStringLiteral(QT_TRANSLATE_NOOP("files", "Load Picture"));
inline const QString SaveTitle = QStringLiteral(QT_TRANSLATE_NOOP("files", "Save Picture"));

// path with "." + extension added when its file name has no extension.
QString withDefaultExtension(const QString& path, const QString& extension);

// True when the last three characters of path are "BMP" ("PNG") in any case.
bool isBitmapName(const QString& path);
bool isPngName(const QString& path);

// The dialogs' settings; Open proposes the name last chosen in either dialog.
Platform::FileDialog openDialog();
Platform::FileDialog saveDialog();

// The path last chosen in either dialog (empty at start); tests start afresh with it.
void setLastChosenPath(const QString& path);

// Opens the picture in path as Open does once its dialog has answered: the
// picture and its name in the caption, or the message why not.
void subOpenPicture(PictureView& view, const QString& path);

void FILEOPEN_Click(PictureView& view);
// The gallery of the pictures folder; a picture chosen there opens as Open
// opens it ("frmBSXMain.FILEGALLERY_Click()").
void FILEGALLERY_Click(PictureView& view);
void FILESAVE_Click(PictureView& view);
void FILEPRINT_Click(PictureView& view);
void FILEPRINTSETUP_Click(PictureView& view);
void EDITCOPY_Click(PictureView& view);
// Prints the face's lines without the paint, as Print prints the picture.
void FILEPRINTCOLOURINGPAGE_Click(PictureView& view);

}  // namespace files
