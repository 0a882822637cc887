// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryBuilder.h"

#include "EngineSession.h"
#include "ItemRaster.h"

#include "core/ErrorReport.h"
#include "raster/ItemScaling.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Builds a library in a side folder and swaps it in when complete. build runs three stages:
// writeImages renders and saves the bitmaps, writeTables records the items in the database, and
// replaceFolder exchanges the folders. Each stage starts only if the errors list is still empty,
// and after a failure the side folder is removed. The image stage collects its errors, while the
// table stage stops at the first by exception.
bool hasBlack(const QImage& mono) {
  for (int y = 0; y < mono.height(); ++y)
    for (int x = 0; x < mono.width(); ++x)
      if (raster::scaling::isBlack(mono.pixel(x, y))) return true;
  return false;
}

// The closing slash is required by EngineSession::create, which takes the folder as a ready
// prefix.
std::string folderPath(const QString& dir) { return QDir(dir).absolutePath().toStdString() + "/"; }

}  // namespace

QImage LibraryBuilder::itemImage(const SourceItem& item, QString* reason) {
  return ItemRaster::renderSvg(item.svgPath, QSize(item.width, item.height), reason);
}

// Thresholds again after scaling, so the picture is two-coloured whatever format the scaled sample
// has.
QImage LibraryBuilder::itemPicture(const QImage& itemImage, const SourceItem& item) {
  return ItemRaster::toMono(raster::scaling::scaleItem(itemImage, item.squeeze, item.enhance).sample);
}

bool LibraryBuilder::build(const LibrarySources& sources, const QString& outDir, QStringList* errors) {
  if (!sources.ok()) {
    *errors = sources.errors();
    return false;
  }
  // cleanPath drops a trailing slash, so "/a/lib/" gives "/a/lib.new" beside the target and not a
  // folder inside it. As siblings the two can be swapped by renaming.
  const QString built = QDir::cleanPath(QDir(outDir).absolutePath()) + QStringLiteral(".new");
  // Clears what an interrupted run may have left, so stale files cannot slip into the new library.
  QDir(built).removeRecursively();
  if (!QDir().mkpath(built + QStringLiteral("/IMAGES")) || !QDir().mkpath(built + QStringLiteral("/PICS"))) {
    errors->append(built + QStringLiteral(": cannot be created"));
    return false;
  }

  writeImages(sources, built, errors);
  if (errors->isEmpty()) {
    try {
      writeTables(sources, built);
    } catch (const BsxError& e) {
      errors->append(QStringLiteral("tables: %1 (engine error %2)").arg(e.text()).arg(e.code()));
    }
  }
  QString reason;
  // writeTables has closed its tables by now, as its session ended with the call; the folder is
  // not renamed with files open in it.
  if (errors->isEmpty() && !replaceFolder(built, outDir, &reason)) errors->append(reason);
  if (!errors->isEmpty()) {
    QDir(built).removeRecursively();
    return false;
  }
  return true;
}

// Goes on after a bad drawing, so one run lists the problems of all sources. reason is reused and
// is read just after a call that failed.
void LibraryBuilder::writeImages(const LibrarySources& sources, const QString& dir, QStringList* errors) {
  const QString images = dir + QStringLiteral("/IMAGES/");
  const QString pics = dir + QStringLiteral("/PICS/");
  QString reason;

  const std::pair<QString, QString> templates[] = {{sources.runTimeTemplate(), QStringLiteral("RTIMAGE.BMP")},
                                                   {sources.designTimeTemplate(), QStringLiteral("DTIMAGE.BMP")}};
  for (const auto& [svg, name] : templates) {
    const QImage image =
        ItemRaster::renderSvg(svg, QSize(LibrarySources::TemplateWidth, LibrarySources::TemplateHeight), &reason);
    if (image.isNull() || !ItemRaster::saveBmp(image, images + name, &reason))
      errors->append(svg + QStringLiteral(": ") + reason);
  }

  for (const SourceGroup& group : sources.groups()) {
    for (const SourceItem& item : group.items) {
      const QImage image = itemImage(item, &reason);
      if (image.isNull()) {
        errors->append(item.svgPath + QStringLiteral(": ") + reason);
        continue;
      }
      // Tested after thresholding, so a drawing in pale grey alone is refused too. Such an item
      // would leave no mark on a face.
      if (!hasBlack(image)) {
        errors->append(item.svgPath + QStringLiteral(": draws nothing black"));
        continue;
      }
      if (!ItemRaster::saveBmp(image, images + item.imageName(), &reason))
        errors->append(images + item.imageName() + QStringLiteral(": ") + reason);
      // Made from the finished 1-bit image, not from the SVG, and tried even if saving the item
      // image failed.
      if (!ItemRaster::saveBmp(itemPicture(image, item), pics + item.picName(), &reason))
        errors->append(pics + item.picName() + QStringLiteral(": ") + reason);
    }
  }
}

// Writes the four tables one after another. An engine error leaves by exception, and the session's
// destructor then closes what is still open.
void LibraryBuilder::writeTables(const LibrarySources& sources, const QString& dir) {
  using library::check;
  using library::field;
  const std::string folder = folderPath(dir);
  EngineSession session;

  xb::Table* hdr = session.create(folder, schema::groupHdr());
  for (const SourceGroup& group : sources.groups()) {
    // The same steps make each record: start an append, blank the buffer so unassigned fields hold
    // no leftovers, assign the fields, then append.
    check(hdr, xb::d4appendStart(hdr, 0));
    xb::d4blank(hdr);
    xb::f4assignLong(field(hdr, "GROUP_NBR"), group.number);
    library::assign(field(hdr, "GROUP_NAME"), group.name);
    check(hdr, xb::d4append(hdr));
  }
  check(hdr, xb::d4flush(hdr));
  // Closed here and not left to the destructor, which ignores the result; a failed final write has
  // to reach build as an error.
  session.close(hdr);

  xb::Table* dtl = session.create(folder, schema::groupDtl());
  for (const SourceGroup& group : sources.groups()) {
    for (const SourceItem& item : group.items) {
      check(dtl, xb::d4appendStart(dtl, 0));
      xb::d4blank(dtl);
      // The group number ties the item to its row in the group table; item numbers are stored as
      // the sources give them.
      xb::f4assignLong(field(dtl, "GROUP_NBR"), group.number);
      xb::f4assignLong(field(dtl, "ITEM_NBR"), item.number);
      xb::f4assignLong(field(dtl, "X"), item.x);
      xb::f4assignLong(field(dtl, "Y"), item.y);
      xb::f4assignLong(field(dtl, "W"), item.width);
      xb::f4assignLong(field(dtl, "H"), item.height);
      library::assign(field(dtl, "IMAGE_NAME"), item.imageName());
      library::assign(field(dtl, "PIC_NAME"), item.picName());
      library::assign(field(dtl, "IMAGE_DESC"), item.description);
      check(dtl, xb::d4append(dtl));
    }
  }
  check(dtl, xb::d4flush(dtl));
  session.close(dtl);

  // A single record naming the two templates, with the same file names that writeImages uses;
  // change them together.
  xb::Table* ctl = session.create(folder, schema::ctlFile());
  check(ctl, xb::d4appendStart(ctl, 0));
  xb::d4blank(ctl);
  library::assign(field(ctl, "RT_IMAGE"), QStringLiteral("RTIMAGE.BMP"));
  library::assign(field(ctl, "DT_IMAGE"), QStringLiteral("DTIMAGE.BMP"));
  check(ctl, xb::d4append(ctl));
  check(ctl, xb::d4flush(ctl));
  session.close(ctl);

  // Created without records; the library just has to contain the table.
  xb::Table* log = session.create(folder, schema::errorLog());
  check(log, xb::d4flush(log));
  session.close(log);
}

// Swaps by two renames: lib becomes lib.old, then lib.new becomes lib. If the first fails the old
// library has not moved, and if the second fails it is moved back.
bool LibraryBuilder::replaceFolder(const QString& built, const QString& outDir, QString* reason) {
  const QString target = QDir::cleanPath(QDir(outDir).absolutePath());
  const QString old = target + QStringLiteral(".old");
  // A leftover .old folder would block the rename below.
  QDir(old).removeRecursively();
  if (QFileInfo::exists(target) && !QDir().rename(target, old)) {
    *reason = target + QStringLiteral(": cannot be moved aside");
    return false;
  }
  if (!QDir().rename(built, target)) {
    *reason = target + QStringLiteral(": cannot be put in place");
    QDir().rename(old, target);
    return false;
  }
  // The previous library is deleted last, once the new one is in place.
  QDir(old).removeRecursively();
  return true;
}
