// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PictureFiles.h"

#include "core/Translated.h"

#include "core/ErrorReport.h"
#include "core/Platform.h"
#include "core/ProgramTitle.h"
#include "model/ComposeGlobals.h"
#include "model/CompositionState.h"
#include "model/PictureView.h"
#include "paint/PaintState.h"
#include "raster/Redraw.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>

namespace files {

namespace {

// Moves the picture between the program's state and files. Saving gathers the current items and
// paint points, encodes them and writes the bytes whole; the bitmap and PNG saves encode the shown
// image instead. Loading reads a bounded number of bytes, decodes them and only then replaces the
// items and paint. Failures are raised as errors, which the guarded save and load routines catch
// at their outer edge.
[[noreturn]] void raiseAccess() { raiseError(err::PathFileAccess); }

[[noreturn]] void raiseIo() { raiseError(err::FileIo); }

// The bytes of the file at path, at most limit of them; nullopt when it is not
// a regular file. It is opened without blocking and looked at before any read:
// a FIFO or a device would otherwise hold the program for good.
std::optional<QByteArray> readFileStart(const QString& path, qint64 limit) {
  if (!QFileInfo::exists(path)) {
    // The open of a missing name fails quietly; it is the first read that fails.
    raiseError(err::BadFileName);
  }
  // Opening a folder read-only would succeed on POSIX systems, so it is turned away before the
  // open.
  if (QFileInfo(path).isDir()) raiseAccess();
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) raiseAccess();
  QFile file;
  // When this open fails, the descriptor is still ours to close; once it succeeds, file closes it
  // on every way out, raised errors included.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    raiseAccess();
  }
  struct stat st {};
  // The check is made on the open descriptor, not the path, so what is checked is what gets read,
  // even if the name is replaced meanwhile.
  if (::fstat(fd, &st) != 0) raiseIo();
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  // An empty result can mean an empty file or a failed read; the error state tells them apart.
  const QByteArray bytes = file.read(limit);
  if (file.error() != QFileDevice::NoError) raiseIo();
  return bytes;
}

void showMessage(const QString& text) {
  platform().messageBox(text, kProgramTitle, Platform::Buttons::Ok, Platform::Icon::None);
}

}  // namespace

void applyPicture(PictureView& view, const raster::bsn::Picture& picture) {
  // The reset comes first because the loop below loads only groups that have an item; a negative
  // number leaves the group as the reset left it.
  view.resetPicture();
  for (int group = 0; group < raster::picture::GroupCount; ++group) {
    const qint16 item = picture.items[static_cast<size_t>(group)];
    if (item >= 0) Globals::subLoadItem(group, item, true, true);
  }
  PaintState& paint = paintState();
  // The copy needs picture.points to fit into paint.points. Older points past the new count may
  // remain there, and pointCount marks where the valid ones end.
  std::copy(picture.points.cbegin(), picture.points.cend(), paint.points.begin());
  paint.pointCount = static_cast<short>(picture.points.size());
  view.redrawPicture();
  // Paint lies over the face, so it is replayed after the redraw, which would otherwise cover it.
  if (paint.pointCount > 0) view.repaintPicture();
}

raster::bsn::Picture currentPicture() {
  raster::bsn::Picture picture;
  for (int group = 0; group < raster::picture::GroupCount; ++group)
    picture.items[static_cast<size_t>(group)] = composition().currentItems[static_cast<size_t>(group)].item;
  const PaintState& paint = paintState();
  // Keeps the range inside the array whatever the count says: -1 gives no points, and a count
  // above MaxPoints gives MaxPoints.
  const int count = std::clamp<int>(paint.pointCount, 0, PaintState::MaxPoints);
  picture.points = QList<PaintPoint>(paint.points.cbegin(), paint.points.cbegin() + count);
  return picture;
}

QImage linesPicture(PictureView& view) {
  std::array<QImage, raster::picture::GroupCount> holders;
  for (size_t group = 0; group < holders.size(); ++group) holders[group] = view.itemImage(static_cast<int>(group));
  // A fresh image of the same size is drawn on, so the picture in the window and its paint stay
  // untouched.
  QImage lines(view.pictureImage().size(), QImage::Format_RGB32);
  raster::clearToBackground(lines, view.templatePicture(), qRgb(255, 255, 255));
  raster::drawCurrentItems(lines, composition().currentItems, holders);
  return lines;
}

namespace {

QByteArray imageBytes(const QImage& image, const char* format) {
  // Checked first so that a missing picture raises its own error and not the general write error
  // below.
  if (image.isNull()) raiseError(err::InvalidPicture);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) raiseIo();
  return bytes;
}

}  // namespace

// Qt writes RGB32 images as 24-bit bitmaps.
QByteArray bitmapBytes(const QImage& image) { return imageBytes(image, "bmp"); }

void subSaveBSNFile(PictureView&, const QString& path) {
  guard("frmBSXMain.subSaveBSNFile()", [&] {
    // The bytes are complete before the target is touched, and a raised error skips the message,
    // so it appears only after a finished write.
    writeWholeFile(path, raster::bsn::encode(currentPicture()));
    showMessage(translated("files", PictureSavedText));
  });
}

std::optional<raster::bsn::Picture> readBsnPicture(const QString& path) {
  // One byte more than the largest file, so a longer file shows as too long.
  const std::optional<QByteArray> bytes = readFileStart(path, raster::bsn::MaxSize + 1);
  if (!bytes) return std::nullopt;
  return raster::bsn::decode(*bytes).picture;
}

short fncLoadBSNFile(PictureView& view, const QString& path) {
  // The 0 here is the result when an error is raised inside; success is -1, so callers test for
  // nonzero and not for a positive number.
  return guardValue<short>("frmBSXMain.fncLoadBSNFile()", 0, [&]() -> short {
    const std::optional<raster::bsn::Picture> picture = readBsnPicture(path);
    if (!picture) {
      showMessage(translated("files", NotBsnText));
      return 0;
    }
    // Reached only after the whole file has been decoded, so a bad file leaves the current picture
    // as it was.
    applyPicture(view, *picture);
    return -1;
  });
}

void subSaveBMPFile(PictureView& view, const QString& path) {
  guard("frmBSXMain.subSaveBMPFile()", [&] {
    writeWholeFile(path, bitmapBytes(view.pictureImage()));
    showMessage(translated("files", BitmapCreatedText));
  });
}

void subSavePNGFile(PictureView& view, const QString& path) {
  guard("frmBSXMain.subSavePNGFile()", [&] {
    // This takes the image as shown, paint included, so the items and points cannot be loaded back
    // from it.
    writeWholeFile(path, imageBytes(view.pictureImage(), "png"));
    showMessage(translated("files", PngCreatedText));
  });
}

}  // namespace files
