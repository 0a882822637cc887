// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/frmGallery.h"

#include "core/Translated.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace files {

namespace {

// Shows picture files as a grid of thumbnails, four to a row, and hands the chosen path to the
// opener. The constructor lays out a cell for each entry at once, then starts the thumbnail
// loader, whose results arrive one by one and are stored in the cells as item data. The delegate
// paints from that data, and choose reads it to decide whether a cell may be opened. Entry index
// and cell are tied by index = row * Columns + column throughout.
constexpr int CellSize = ThumbnailSize + 2 * frmGallery::CellPadding;

// The thumbnail as it is, centred, with a frame round the current cell: the
// style's icon modes would tint the picture.
class ThumbnailDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QImage image = index.data(frmGallery::ThumbnailRole).value<QImage>();
    if (!image.isNull()) {
      // QRect::center rounds towards the top left when a side is even, and the added point makes
      // up for it. In a cell 100 wide starting at 0 the centre is 49, so an image 80 wide starts
      // at 49 - 40 + 1 = 10 and leaves 10 on both sides.
      const QPoint at = option.rect.center() - QPoint(image.width() / 2, image.height() / 2) + QPoint(1, 1);
      painter->drawImage(at, image);
    }
    if (option.state & QStyle::State_HasFocus || option.state & QStyle::State_Selected) {
      // The pen straddles the rectangle's edge, 2 pixels to each side, so the inset of 2 keeps the
      // whole frame inside the cell.
      painter->setPen(QPen(option.palette.highlight(), 4));
      painter->drawRect(option.rect.adjusted(2, 2, -2, -2));
    }
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {CellSize, CellSize}; }
};

// Return opens the current picture, as a click does.
class GalleryGrid : public QTableWidget {
 public:
  GalleryGrid(int rows, int columns, std::function<void()> chooseCurrent, QWidget* parent)
      : QTableWidget(rows, columns, parent), chooseCurrent_(std::move(chooseCurrent)) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // The base class is not called for these keys, so the key press ends here and does not go on
      // to the dialog.
      chooseCurrent_();
      return;
    }
    QTableWidget::keyPressEvent(event);
  }

 private:
  std::function<void()> chooseCurrent_;
};

// Rounds up so that a part-filled row counts: 9 pictures give (9 + 3) / 4 = 3 rows, and none give
// 0.
int rowsFor(size_t count) { return static_cast<int>((count + frmGallery::Columns - 1) / frmGallery::Columns); }

}  // namespace

frmGallery::frmGallery(std::vector<GalleryEntry> entries, PictureCanvas canvas, QString imagesFolder, Opener open,
                       QWidget* parent)
    : QDialog(parent), open_(std::move(open)) {
  setObjectName(QStringLiteral("frmGallery"));
  setWindowTitle(translated("files", GalleryCaption));
  // Above the locked window when the child lock keeps that on top.
  if (parent && parent->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    setWindowFlag(Qt::WindowStaysOnTopHint);
  const int rows = rowsFor(entries.size());
  // The lambda reads grid_ when a key is pressed, by which time the member has been set.
  grid_ = new GalleryGrid(
      rows, Columns, [this] { choose(grid_->currentRow(), grid_->currentColumn()); }, this);
  grid_->setObjectName(QStringLiteral("galleryGrid"));
  grid_->setAccessibleName(translated("files", GalleryCaption));
  grid_->setItemDelegate(new ThumbnailDelegate(grid_));
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->horizontalHeader()->setDefaultSectionSize(CellSize);
  grid_->verticalHeader()->setDefaultSectionSize(CellSize);
  grid_->setShowGrid(false);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  const int frame = 2 * grid_->frameWidth();
  // Exactly Columns by VisibleRows cells fit. The scroll bar is always on, so its width is part of
  // the sum whatever the number of rows.
  grid_->setFixedSize(Columns * CellSize + frame + grid_->verticalScrollBar()->sizeHint().width(),
                      VisibleRows * CellSize + frame);
  for (size_t i = 0; i < entries.size(); ++i) {
    auto* cell = new QTableWidgetItem;
    cell->setToolTip(entries[i].name);
    // The cells have no text of their own, so a screen reader gets the file name from here.
    cell->setData(Qt::AccessibleTextRole, entries[i].name);
    grid_->setItem(static_cast<int>(i) / Columns, static_cast<int>(i) % Columns, cell);
  }
  // The cells after the last picture of the last row take no focus.
  for (int i = static_cast<int>(entries.size()); i < rows * Columns; ++i) {
    auto* empty = new QTableWidgetItem;
    empty->setFlags(Qt::NoItemFlags);
    grid_->setItem(i / Columns, i % Columns, empty);
  }
  // Gives Return a picture to open from the start. In an empty gallery the current row is -1,
  // which choose turns away.
  if (!entries.empty()) grid_->setCurrentCell(0, 0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(grid_, &QTableWidget::cellClicked, this, &frmGallery::choose);

  // The entries are moved away here, so the cells above must be filled first; from now on the list
  // is read through thumbnails_->entries().
  thumbnails_ = new GalleryThumbnails(std::move(entries), std::move(canvas), std::move(imagesFolder), this);
  connect(thumbnails_, &GalleryThumbnails::ready, this, &frmGallery::showThumbnail);
  // Started only once ready is connected, so that no thumbnail is announced before there is a slot
  // to receive it.
  thumbnails_->start();
}

void frmGallery::showThumbnail(int index, const QImage& thumbnail, bool isPicture) {
  QTableWidgetItem* cell = grid_->item(index / Columns, index % Columns);
  if (!cell) return;
  cell->setData(ThumbnailRole, thumbnail);
  // Stored for placeholders too, as false. A cell without this value is one whose thumbnail has
  // not arrived.
  cell->setData(IsPictureRole, isPicture);
  ++ready_;
}

void frmGallery::choose(int row, int column) {
  const int index = row * Columns + column;
  const auto& entries = thumbnails_->entries();
  // Covers the filler cells as well: with 5 pictures, row 1 column 3 is index 7 and opens nothing.
  // Past this test the cell has an item, so item() below is not null.
  if (row < 0 || column < 0 || index >= static_cast<int>(entries.size())) return;
  // Not yet known: Open checks it as it would any file.
  const QVariant isPicture = grid_->item(row, column)->data(IsPictureRole);
  if (isPicture.isValid() && !isPicture.toBool()) return;
  const QString path = entries[static_cast<size_t>(index)].path;
  // The gallery is closed before the opener runs, so anything the opener shows does not appear
  // behind it.
  accept();
  open_(path);
}

}  // namespace files
