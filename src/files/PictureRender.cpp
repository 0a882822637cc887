// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PictureRender.h"

#include "model/ComposeGlobals.h"
#include "model/PictureView.h"
#include "paint/Repaint.h"
#include "raster/Redraw.h"

namespace files {

// Turns a picture's item numbers and paint points into an image in two stages. pictureRecipe looks
// the items up in the library and keeps their placements and image names, and drawPicture then
// works from that recipe, a canvas and a loader alone.
PictureCanvas canvasOf(PictureView& view) { return {view.templatePicture(), view.pictureImage().size()}; }

PictureRecipe pictureRecipe(const raster::bsn::Picture& picture) {
  PictureRecipe recipe;
  for (int group = 0; group < raster::picture::GroupCount; ++group) {
    const qint16 item = picture.items[static_cast<size_t>(group)];
    if (item < 0) continue;
    const std::optional<Globals::PlacedItem> placed = Globals::fncFindItem(group, item);
    if (!placed) continue;
    recipe.items[static_cast<size_t>(group)] = placed->placement;
    recipe.imageNames[static_cast<size_t>(group)] = placed->imageName;
  }
  recipe.points = picture.points;
  return recipe;
}

QImage drawPicture(const PictureCanvas& canvas, const PictureRecipe& recipe, const ItemImageLoader& loadImage) {
  // An empty or invalid size becomes 1 x 1, since a QImage without pixels is null and cannot be
  // painted on.
  QImage image(canvas.size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  // A template of another size than the canvas is left out, and a null image is passed instead.
  raster::clearToBackground(image, canvas.background.size() == canvas.size ? canvas.background : QImage(),
                            qRgb(255, 255, 255));
  std::array<QImage, raster::picture::GroupCount> holders;
  for (size_t group = 0; group < holders.size(); ++group)
    if (recipe.items[group].item >= 0) holders[group] = loadImage(recipe.imageNames[group]);
  raster::drawCurrentItems(image, recipe.items, holders);
  paint::replayPoints(image, recipe.points);
  return image;
}

}  // namespace files
