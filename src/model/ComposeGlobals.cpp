// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ComposeGlobals.h"

#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "library/EngineCheck.h"
#include "library/ItemImages.h"
#include "library/LibraryTables.h"
#include "model/CompositionState.h"
#include "model/PictureView.h"
#include "raster/ItemKey.h"
#include "raster/Redraw.h"

namespace {

// Positions GROUPDTL on (group, item) by GD_KEY; false when there is no such item.
bool seekItem(xb::Table* table, int group, int item) {
  // The tag is selected before each seek because d4seek() searches by whichever tag the table has
  // selected at that moment.
  library::selectTag(table, "GD_KEY");
  const int rc = library::check(table, xb::d4seek(table, raster::itemKey(group, item)));
  // A seek that misses can still stop on a neighbouring record, so only an exact match counts, and
  // callers leave before reading fields otherwise.
  return rc == xb::r4success;
}

// The placement fields of the record GROUPDTL is on.
CurrentItem readPlacement(xb::Table* table) {
  // The values are gathered in a local, so a field lookup or conversion that throws leaves the
  // caller's current item as it was.
  CurrentItem placed;
  placed.item = checkedCast<short>(xb::f4int(library::field(table, "ITEM_NBR")));
  placed.x = checkedCast<short>(xb::f4int(library::field(table, "X")));
  placed.y = checkedCast<short>(xb::f4int(library::field(table, "Y")));
  placed.w = checkedCast<short>(xb::f4int(library::field(table, "W")));
  placed.h = checkedCast<short>(xb::f4int(library::field(table, "H")));
  return placed;
}

using ItemImages = std::array<QImage, raster::picture::GroupCount>;

// Fetches each group's image once, so that the drawing and the record made of it work from the
// same set. Copying a QImage shares its pixels.
ItemImages itemImages(const PictureView& view) {
  ItemImages holders;
  for (size_t group = 0; group < holders.size(); ++group) holders[group] = view.itemImage(static_cast<int>(group));
  return holders;
}

// What the view's picture was drawn from last, for the next subRedrawChanged().
raster::DrawnPicture& drawnPicture() {
  // Lives across calls: redrawWhole() writes it and the next subRedrawChanged() compares against
  // it.
  static raster::DrawnPicture drawn;
  return drawn;
}

// The order matters: the items go over a cleared picture, and the record is made last, when the
// picture holds exactly what these items and images produced.
void redrawWhole(PictureView& view, const ItemImages& holders) {
  view.clearPicture();
  QImage& picture = view.pictureImage();
  raster::drawCurrentItems(picture, composition().currentItems, holders);
  drawnPicture().record(picture, view.templatePicture(), composition().currentItems, holders);
}

}  // namespace

namespace Globals {

// Has no guard of its own, so errors reach the caller. Although no composition state changes, the
// seek does move GROUPDTL to another record.
std::optional<PlacedItem> fncFindItem(int group, int item) {
  requireIndex(group, raster::picture::GroupCount);
  xb::Table* table = library::requireTable(BSXModule::groupDtl());
  xb::Field* imageName = library::field(table, "IMAGE_NAME");
  if (!seekItem(table, group, item)) return std::nullopt;
  return PlacedItem{readPlacement(table), library::trimmedStr(imageName)};
}

// Works in the order seek, placement, names, images. The two flags are independent; with loadImage
// false the view's holder keeps the image it had while the placement is already the new item's.
void subLoadItem(int group, int item, bool loadImage, bool setButton) {
  guard("Globals.subLoadItem()", [&] {
    // Checked before anything else because group indexes currentItems further down.
    requireIndex(group, raster::picture::GroupCount);
    PictureView& view = model::requireView();
    xb::Table* table = library::requireTable(BSXModule::groupDtl());
    xb::Field* imageName = library::field(table, "IMAGE_NAME");
    xb::Field* picName = library::field(table, "PIC_NAME");
    if (!seekItem(table, group, item)) return;

    composition().currentItems[static_cast<size_t>(group)] = readPlacement(table);
    // Both names are read before any file is loaded: loading must not move the record.
    const QString image = library::trimmedStr(imageName);
    const QString pic = library::trimmedStr(picName);
    if (loadImage) view.setItemImage(group, library::loadItemBitmap(BSXModule::folders().images, image));
    // The button converts the picture into the buffer of the one before.
    if (setButton) view.setButtonPicture(group, library::loadItemBitmap(BSXModule::folders().pics, pic));
  });
}

// Only the button and, on a miss, the group's item number are touched; a found item 0 does not
// become the current item.
void subSetButtonPic(int group) {
  guard("Globals.subSetButtonPic()", [&] {
    requireIndex(group, raster::picture::GroupCount);
    PictureView& view = model::requireView();
    xb::Table* table = library::requireTable(BSXModule::groupDtl());
    xb::Field* picName = library::field(table, "PIC_NAME");
    if (!seekItem(table, group, 0)) {
      // -1 marks the group as having no item. The placement fields keep their old values.
      composition().currentItems[static_cast<size_t>(group)].item = -1;
      view.setButtonPicture(group, view.logoPicture());
      return;
    }
    view.setButtonPicture(group, library::loadItemBitmap(BSXModule::folders().pics, library::trimmedStr(picName)));
  });
}

QString fncSetImageName(const QString& fileName) {
  return guardValue("Globals.fncSetImageName()", QString(), [&] {
    // The stem ends at the first dot, so A.B.BMP is cut to A.
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? fileName : fileName.left(dot);
    // An empty name, or one that starts with its dot such as .BMP, has no stem and is an error.
    if (stem.isEmpty()) raiseError(err::InvalidCall);
    // BEARD39 becomes Beard39, and the loop below then drops 9 and 3. Digits inside the name stay,
    // and a name of digits alone ends up empty.
    QString result = stem.left(1).toUpper() + stem.mid(1).toLower();
    while (!result.isEmpty() && result.back().isDigit() && result.back().unicode() < 128) result.chop(1);
    return result;
  });
}

void subRedraw() {
  guard("Globals.subRedraw()", [] {
    PictureView& view = model::requireView();
    redrawWhole(view, itemImages(view));
    view.refreshPicture();
  });
}

void subRedrawChanged() {
  // The same procedure as subRedraw to the error reports.
  guard("Globals.subRedraw()", [] {
    PictureView& view = model::requireView();
    // Taken once and passed to both paths, so the fallback draws the same images that were just
    // compared.
    const ItemImages holders = itemImages(view);
    // A false result means the partial redraw was not possible, and the whole picture is drawn and
    // recorded afresh. The refresh follows on both paths.
    if (!drawnPicture().redrawChanged(view.pictureImage(), view.templatePicture(), composition().currentItems, holders))
      redrawWhole(view, holders);
    view.refreshPicture();
  });
}

}  // namespace Globals
