// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContactSheet.h"

#include "core/ErrorReport.h"
#include "library/LibrarySchema.h"
#include "raster/AndOverlay.h"

#include <QDir>
#include <QFont>
#include <QPainter>

#include <random>

namespace {

// Reads a built library and paints it onto one tall image: a titled grid of pictures for each
// group, then six faces put together from randomly chosen items. draw first adds up the height,
// because the image is allocated before painting, and then walks the groups again with top as the
// running vertical position. The two walks must use the same row arithmetic or the faces would
// land off the sheet. composeFace builds a face from files on disk and can be used without draw.
constexpr int Margin = 16;
// The pitch of the grid, not the frame size: frames are drawn from a 68 pixel square, and the rest
// is the gap to the next one.
constexpr int Cell = 75;
constexpr int CellHeight = 88;
constexpr int Columns = 16;
// 1240 holds both layouts: 16 cells of 75 take 1200, and three faces with two gaps take 3 * 405 +
// 2 * 12 = 1239.
constexpr int SheetWidth = 2 * Margin + 1240;
constexpr int GroupTitle = 30;
constexpr int FaceWidth = 405;
constexpr int FaceHeight = 388;
constexpr int FaceGap = 12;
constexpr int FaceLabel = 40;

// Sized in pixels, not points, so text fits the fixed boxes whatever the resolution.
QFont sheetFont(int pixels, bool bold = false) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The item image as the item loader reads it: its file, clipped to W x H.
bool overlayItem(QImage& face, const QString& images, const LibraryItem& item, QString* reason) {
  const QImage image(images + item.imageName);
  if (image.isNull()) {
    *reason = images + item.imageName + QStringLiteral(": cannot be read");
    return false;
  }
  raster::andOverlay(face, image, QPoint(item.x, item.y), QRect(0, 0, item.w, item.h));
  return true;
}

}  // namespace

// Starts from the template and lays the chosen items over it, group by group. Items are looked up
// by group and item number, so a number that no item carries draws nothing and is not an error. An
// unreadable file ends the composition with a null image.
QImage ContactSheet::composeFace(const QString& folder, const LibraryContents& contents, const int (&items)[7],
                                 QString* reason) {
  const QString images = QDir(folder).filePath(QStringLiteral("IMAGES")) + QStringLiteral("/");
  QImage face = raster::toRgb32(QImage(images + QStringLiteral("RTIMAGE.BMP")));
  if (face.isNull()) {
    *reason = images + QStringLiteral("RTIMAGE.BMP: cannot be read");
    return {};
  }
  for (int group = 0; group < schema::GroupCount; ++group) {
    if (items[group] < 0) continue;
    for (const LibraryItem& item : contents.items)
      if (item.group == group && item.item == items[group] && !overlayItem(face, images, item, reason)) return {};
  }
  return face;
}

QImage ContactSheet::draw(const QString& folder, unsigned seed, QString* reason) {
  LibraryContents contents;
  try {
    contents = LibraryReader::read(folder);
  } catch (const BsxError& e) {
    *reason = QStringLiteral("%1: %2").arg(folder, e.text());
    return {};
  }
  const QString pics = QDir(folder).filePath(QStringLiteral("PICS")) + QStringLiteral("/");

  int height = Margin;
  for (const LibraryGroup& group : contents.groups) {
    // Rounds up to whole rows: 16 items give 1, 17 give (17 + 15) / 16 = 2. An empty group still
    // takes one row.
    const int rows = std::max(1, int((contents.itemsOf(group.number).size() + Columns - 1) / Columns));
    height += GroupTitle + rows * CellHeight;
  }
  // Two rows of three faces, which fits a FaceCount of 4 to 6; a larger count needs more height
  // here.
  height += GroupTitle + 2 * (FaceHeight + FaceLabel) + Margin;

  QImage sheet(SheetWidth, height, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  int top = Margin;
  for (const LibraryGroup& group : contents.groups) {
    const QList<LibraryItem> items = contents.itemsOf(group.number);
    painter.setFont(sheetFont(18, true));
    painter.setPen(Qt::black);
    painter.drawText(QRect(Margin, top, SheetWidth, GroupTitle), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("%1  %2  (%3 items)").arg(group.number).arg(group.name).arg(items.size()));
    top += GroupTitle;
    painter.setFont(sheetFont(12));
    for (int i = 0; i < items.size(); ++i) {
      // Item 17 goes to column 1, row 1: x = 16 + 75 = 91 and y = top + 88.
      const QPoint at(Margin + (i % Columns) * Cell, top + (i / Columns) * CellHeight);
      const QImage pic(pics + items[i].picName);
      painter.setPen(QColor(170, 170, 170));
      painter.drawRect(QRect(at, QSize(68, 68)));
      // A missing picture leaves an empty frame marked "missing" and the sheet goes on, unlike a
      // missing item image, which makes composeFace fail and the whole sheet with it.
      if (!pic.isNull()) painter.drawImage(at + QPoint(1, 1), pic);
      painter.setPen(Qt::black);
      painter.drawText(QRect(at.x(), at.y() + 70, 68, 16), Qt::AlignHCenter | Qt::AlignTop,
                       pic.isNull() ? QStringLiteral("%1 missing").arg(items[i].item) : QString::number(items[i].item));
    }
    // Must match the row count in the height sum above.
    top += std::max(1, int((items.size() + Columns - 1) / Columns)) * CellHeight;
  }

  painter.setFont(sheetFont(18, true));
  painter.drawText(QRect(Margin, top, SheetWidth, GroupTitle), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Random faces (seed %1)").arg(seed));
  top += GroupTitle;
  painter.setFont(sheetFont(12));

  // The generator's sequence for a seed is fixed by the C++ standard, but the distribution's
  // mapping is not, so another standard library may pick other faces.
  std::mt19937 random(seed);
  for (int f = 0; f < FaceCount; ++f) {
    int chosen[schema::GroupCount];
    QStringList label;
    for (int group = 0; group < schema::GroupCount; ++group) {
      const int count = int(contents.itemsOf(group).size());
      // The drawn index serves as an item number in composeFace, which relies on a group's items
      // being numbered from 0 without gaps.
      chosen[group] = count > 0 ? std::uniform_int_distribution<int>(0, count - 1)(random) : -1;
    }
    // Some faces go without hair or beard, as the demo's do.
    if (f % 3 == 1) chosen[0] = -1;
    // Faces 1 and 4 lose group 0, and faces 0, 2 and 4 lose group 6, so face 4 has neither.
    // Dropping them after the draws keeps the other picks for a seed unchanged.
    if (f % 2 == 0) chosen[6] = -1;
    for (int group = 0; group < schema::GroupCount; ++group) {
      // Looks up by position, so the groups must be in number order from 0; beyond the list the
      // bare number stands in.
      const QString name = group < contents.groups.size() ? contents.groups[group].name : QString::number(group);
      label.append(chosen[group] < 0 ? QStringLiteral("no %1").arg(name.toLower())
                                     : QStringLiteral("%1 %2").arg(name).arg(chosen[group]));
    }
    const QImage face = composeFace(folder, contents, chosen, reason);
    if (face.isNull()) return {};
    // Face 4 sits in column 1, row 1: x = 16 + 417 = 433 and y = top + 428.
    const QPoint at(Margin + (f % 3) * (FaceWidth + FaceGap), top + (f / 3) * (FaceHeight + FaceLabel));
    painter.drawImage(at, face);
    painter.setPen(QColor(170, 170, 170));
    // One less each way because drawRect's outline is a pixel wider and higher than its rectangle;
    // this keeps it on the face's edge pixels.
    painter.drawRect(QRect(at, QSize(FaceWidth - 1, FaceHeight - 1)));
    painter.setPen(Qt::black);
    painter.drawText(QRect(at.x(), at.y() + FaceHeight + 2, FaceWidth, FaceLabel - 4),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label.join(QStringLiteral(", ")));
  }
  return sheet;
}
