// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures folder as the gallery shows it: its picture files, newest
// first, and their thumbnails, kept in a hidden folder beside them under a
// name made from the picture's name, size and modification time, so a
// changed picture gets a new thumbnail and an unchanged one is read back.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

#include <vector>

namespace files {

inline const QString GalleryCaption = QStringLiteral(QT_TRANSLATE_NOOP("files", "Gallery"));
inline const QString GalleryCacheFolder = QStringLiteral(".bumblesnoot-gallery");
// Thumbnails fit a square of this many pixels.
inline constexpr int ThumbnailSize = 160;

struct GalleryEntry {
  QString path;
  QString name;
  qint64 size = 0;
  QDateTime modified;
};

// The folder's *.bsn files (any case), newest first; the same time by name.
std::vector<GalleryEntry> galleryEntries(const QString& folder);

// Where entry's thumbnail is kept.
QString thumbnailCachePath(const GalleryEntry& entry);

// The picture as the gallery shows it: fitted into the thumbnail square,
// its proportions kept.
QImage thumbnailOf(const QImage& picture);

// What the gallery shows for a file that is no picture.
QImage placeholderThumbnail();

// The kept thumbnail, or a null image when there is none.
QImage readCachedThumbnail(const GalleryEntry& entry);
// Keeps thumbnail; a folder that cannot be written only means no cache.
void writeCachedThumbnail(const GalleryEntry& entry, const QImage& thumbnail);

}  // namespace files
