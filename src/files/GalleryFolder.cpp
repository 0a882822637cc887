// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/GalleryFolder.h"

#include "core/ErrorReport.h"
#include "core/WholeFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>

namespace files {

// Lists a folder's picture files and makes, stores and reads back their thumbnails. An entry's
// name, size and modification time determine its cache path, which reading and writing both use,
// so a changed file misses its old thumbnail. Reading gives a null image on a miss, and writing
// gives up quietly on failure.
std::vector<GalleryEntry> galleryEntries(const QString& folder) {
  std::vector<GalleryEntry> entries;
  const QDir dir(folder);
  const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.bsn")}, QDir::Files | QDir::Readable, QDir::NoSort);
  entries.reserve(static_cast<size_t>(files.size()));
  for (const QFileInfo& info : files)
    entries.push_back({info.absoluteFilePath(), info.fileName(), info.size(), info.lastModified()});
  std::sort(entries.begin(), entries.end(), [](const GalleryEntry& a, const GalleryEntry& b) {
    if (a.modified != b.modified) return a.modified > b.modified;
    return a.name < b.name;
  });
  return entries;
}

QString thumbnailCachePath(const GalleryEntry& entry) {
  // The line breaks keep the fields apart; without them size 12 with time 3 would read the same as
  // size 1 with time 23.
  const QString key = entry.name + QLatin1Char('\n') + QString::number(entry.size) + QLatin1Char('\n') +
                      QString::number(entry.modified.toMSecsSinceEpoch());
  const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
  return QFileInfo(entry.path).absolutePath() + QLatin1Char('/') + GalleryCacheFolder + QLatin1Char('/') +
         QString::fromLatin1(digest) + QStringLiteral(".png");
}

QImage thumbnailOf(const QImage& picture) {
  // A 640 by 480 picture becomes 160 by 120; a smaller one is enlarged to fit.
  return picture.scaled(ThumbnailSize, ThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_RGB32);
}

QImage placeholderThumbnail() {
  QImage image(ThumbnailSize, ThumbnailSize, QImage::Format_RGB32);
  image.fill(qRgb(208, 208, 208));
  QPainter painter(&image);
  painter.setPen(QPen(QColor(128, 128, 128), 4));
  // The pen is 4 wide and reaches 2 to either side of the line, so an inset of 2 keeps the whole
  // border inside the image.
  painter.drawRect(image.rect().adjusted(2, 2, -2, -2));
  return image;
}

QImage readCachedThumbnail(const GalleryEntry& entry) {
  QImageReader reader(thumbnailCachePath(entry), "png");
  const QImage image = reader.read();
  if (image.isNull()) return {};
  return image.convertToFormat(QImage::Format_RGB32);
}

void writeCachedThumbnail(const GalleryEntry& entry, const QImage& thumbnail) {
  const QString path = thumbnailCachePath(entry);
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Encoding goes to memory first, so a failed encoding leaves no file behind.
  if (!QImageWriter(&buffer, "png").write(thumbnail)) return;
  try {
    writeWholeFile(path, bytes);
  } catch (const BsxError&) {
    // Only the next gallery pays: it draws the picture again.
  }
}

}  // namespace files
