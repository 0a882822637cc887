// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/GalleryThumbnails.h"

#include "core/ErrorReport.h"
#include "files/PictureFiles.h"
#include "library/ItemImages.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace files {

namespace {
// Entries whose pictures are looked up in one turn of the event loop.
constexpr size_t PreparedPerTurn = 8;
}  // namespace

// What the workers share, read only; the item images come from the
// program's cache of them, which many pictures have in common.
struct GalleryThumbnails::Shared {
  PictureCanvas canvas;
  QString imagesFolder;

  QImage itemImage(const QString& name) const {
    try {
      return library::loadItemBitmap(imagesFolder, name);
    } catch (const BsxError&) {
      return QImage();  // the window would keep no image for the group either
    }
  }
};

GalleryThumbnails::GalleryThumbnails(std::vector<GalleryEntry> entries, PictureCanvas canvas, QString imagesFolder,
                                     QObject* parent)
    : QObject(parent), entries_(std::move(entries)), shared_(std::make_shared<Shared>()) {
  shared_->canvas = std::move(canvas);
  shared_->imagesFolder = std::move(imagesFolder);
  pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
}

GalleryThumbnails::~GalleryThumbnails() {
  pool_.clear();
  pool_.waitForDone();
}

void GalleryThumbnails::start() { prepareSome(); }

void GalleryThumbnails::prepareSome() {
  const size_t end = std::min(entries_.size(), next_ + PreparedPerTurn);
  for (; next_ < end; ++next_) prepare(static_cast<int>(next_));
  if (next_ < entries_.size()) QTimer::singleShot(0, this, &GalleryThumbnails::prepareSome);
}

void GalleryThumbnails::prepare(int index) {
  const GalleryEntry& entry = entries_[static_cast<size_t>(index)];
  if (QFileInfo::exists(thumbnailCachePath(entry))) {
    pool_.start([this, index, entry] {
      const QImage kept = readCachedThumbnail(entry);
      deliver(index, kept.isNull() ? placeholderThumbnail() : kept, !kept.isNull());
    });
    return;
  }
  std::optional<PictureRecipe> recipe;
  try {
    if (const std::optional<raster::bsn::Picture> picture = readBsnPicture(entry.path))
      recipe = pictureRecipe(*picture);
  } catch (const BsxError&) {
    // Shown as a placeholder; opening it would report the failure.
  }
  if (!recipe) {
    deliver(index, placeholderThumbnail(), false);
    return;
  }
  pool_.start([this, index, entry, recipe = std::move(*recipe), shared = shared_] {
    const QImage thumbnail = thumbnailOf(
        drawPicture(shared->canvas, recipe, [&shared](const QString& name) { return shared->itemImage(name); }));
    writeCachedThumbnail(entry, thumbnail);
    deliver(index, thumbnail, true);
  });
}

// From any thread; dropped once the gallery has gone.
void GalleryThumbnails::deliver(int index, const QImage& thumbnail, bool isPicture) {
  QMetaObject::invokeMethod(
      this, [this, index, thumbnail, isPicture] { emit ready(index, thumbnail, isPicture); }, Qt::QueuedConnection);
}

}  // namespace files
