// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery through the real windows: its thumbnails are the picture
// window's own picture after an Open, scaled; a click or Return opens the
// picture exactly as Open does; a file that is no picture is a placeholder
// that opens nothing; kept thumbnails follow the file they were made from.
#include "FilesSession.h"
#include "MainWindowControls.h"

#include "app/BSXModule.h"
#include "files/FileCommands.h"
#include "files/GalleryFolder.h"
#include "files/PictureFiles.h"
#include "files/PictureHistory.h"
#include "files/PictureRender.h"
#include "files/frmGallery.h"
#include "raster/BsnFormat.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

using files::frmGallery;

// Pictures by name, oldest first: each a minute newer than the one before.
struct Shelf {
  // Appended directly to the pictures folder's path, which therefore has to end in a separator.
  QString name;
  // Written to the file unchanged, so it need not be a valid picture.
  QByteArray bytes;
};

// Takes pairs of group and item; groups not named keep the default of an empty picture. The group
// is used as an index without a check, so it must be one the picture has.
raster::bsn::Picture pictureOf(std::initializer_list<std::pair<int, qint16>> items, QList<PaintPoint> points = {}) {
  raster::bsn::Picture picture;
  for (const auto& [group, item] : items) picture.items[static_cast<size_t>(group)] = item;
  picture.points = std::move(points);
  return picture;
}

// A failed QVERIFY in here leaves only this helper; the calling test runs on with an incomplete
// shelf.
void putOnShelf(const FilesSession& s, const QList<Shelf>& shelf) {
  // Starting a day back keeps the shelf older than a file the test writes later, which then sorts
  // as the newest.
  const QDateTime start = QDateTime::currentDateTime().addDays(-1);
  for (qsizetype i = 0; i < shelf.size(); ++i) {
    QFile file(s.pictures() + shelf[i].name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(shelf[i].bytes);
    // The bytes must reach the file before its time is set, or the write on closing would replace
    // that time with the present one.
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(start.addSecs(60 * i), QFileDevice::FileModificationTime));
  }
}

// The gallery lists the newest first, so the order turns round there: 0 is gone, 1 painted, 2
// broken, 3 nose and 4 empty. The tests below address cells by these numbers, so a file added or
// moved here changes them.
QList<Shelf> standardShelf() {
  // Near the paper's top left the template is white: a point there floods.
  const PaintPoint paint{5, 5, 0x0000FFu, 0xFFFFFFu};
  return {{QStringLiteral("empty.bsn"), raster::bsn::encode(pictureOf({}))},
          {QStringLiteral("nose.bsn"), raster::bsn::encode(pictureOf({{1, 1}}))},
          {QStringLiteral("broken.bsn"), QByteArrayLiteral("not a picture")},
          {QStringLiteral("painted.BSN"), raster::bsn::encode(pictureOf({{0, 2}, {1, 1}, {4, 3}}, {paint}))},
          {QStringLiteral("gone.bsn"), raster::bsn::encode(pictureOf({{0, 1}, {3, 99}}))}};
}

// Shows the gallery without a modal loop, so the test can go on working beside it. The list behind
// opened is written through a pointer and must outlive the gallery; null means that nothing is
// recorded.
std::unique_ptr<frmGallery> openGallery(FilesSession& s, QStringList* opened = nullptr) {
  auto gallery = std::make_unique<frmGallery>(
      files::galleryEntries(s.pictures()), files::canvasOf(*s.form), BSXModule::folders().images,
      [opened](const QString& path) {
        if (opened) *opened << QFileInfo(path).fileName();
      },
      s.form);
  gallery->show();
  return gallery;
}

QTableWidget* grid(QWidget* gallery) { return gallery->findChild<QTableWidget*>(QStringLiteral("galleryGrid")); }

// Entries fill the grid row by row, so the quotient by Columns is the row and the remainder the
// column. The image comes from the item's data rather than from the screen, so it can be compared
// exactly.
QImage thumbnailAt(QWidget* gallery, int index) {
  return grid(gallery)
      ->item(index / frmGallery::Columns, index % frmGallery::Columns)
      ->data(frmGallery::ThumbnailRole)
      .value<QImage>();
}

void clickCell(QWidget* gallery, int index) {
  QTableWidget* g = grid(gallery);
  // The item's rectangle is in viewport coordinates, which is why the click goes to the viewport
  // and not to the table.
  const QRect cell = g->visualItemRect(g->item(index / frmGallery::Columns, index % frmGallery::Columns));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// Runs body once the modal gallery of the File menu is up, then returns.
void withMenuGallery(FilesSession& s, std::function<void(frmGallery*)> body) {
  bool ran = false;
  // Set up before the trigger below, which does not return while the modal gallery is up; the
  // timer fires inside the gallery's own event loop.
  QTimer::singleShot(0, s.form, [&] {
    auto* gallery = s.form->findChild<frmGallery*>();
    QVERIFY(gallery);
    // Expects the five files of standardShelf; the broken one counts as ready too, with its
    // placeholder.
    QTRY_COMPARE(gallery->readyCount(), 5);
    body(gallery);
    // Stays false if the gallery was not found or not ready, because a failed check above leaves
    // only this lambda. The caller's QVERIFY then reports it.
    ran = true;
    // A body that opened a picture has already closed the gallery; otherwise it is closed here so
    // that the trigger can return.
    if (gallery->isVisible()) gallery->reject();
  });
  s.form->findChild<QAction*>(QStringLiteral("FILEGALLERY"))->trigger();
  QVERIFY(ran);
}

}  // namespace

class GalleryTest : public QObject {
  Q_OBJECT

 private slots:
  void thumbnailsAreTheOpenedPictures();
  void keptThumbnailsFollowTheirFile();
  void clickOpensAsOpen_data();
  void clickOpensAsOpen();
  void placeholderOpensNothing();
};

// Opens each listed picture in the main window and compares the gallery's thumbnail with one made
// from the window's picture.
void GalleryTest::thumbnailsAreTheOpenedPictures() {
  FilesSession s;
  QVERIFY(s.ok());
  putOnShelf(s, standardShelf());
  QStringList opened;
  const auto gallery = openGallery(s, &opened);
  QTRY_COMPARE(gallery->readyCount(), 5);
  const std::vector<files::GalleryEntry> entries = files::galleryEntries(s.pictures());
  QStringList names;
  for (const auto& entry : entries) names << entry.name;
  QCOMPARE(names, QStringList({QStringLiteral("gone.bsn"), QStringLiteral("painted.BSN"), QStringLiteral("broken.bsn"),
                               QStringLiteral("nose.bsn"), QStringLiteral("empty.bsn")}));
  for (int i = 0; i < 5; ++i) {
    const QImage shown = thumbnailAt(gallery.get(), i);
    QVERIFY2(qMax(shown.width(), shown.height()) >= files::ThumbnailSize, qPrintable(names[i]));
    if (names[i] == QStringLiteral("broken.bsn")) {
      // The broken file is compared with the placeholder and then skipped, as there is no opened
      // picture to hold it against.
      QCOMPARE(shown, files::placeholderThumbnail());
      continue;
    }
    // Cleared for each file, so that a message is blamed on the picture that caused it.
    s.fake.messages.clear();
    s.open(s.pictures() + names[i]);
    QVERIFY2(s.fake.messages.isEmpty(), qPrintable(names[i]));
    QVERIFY2(shown == files::thumbnailOf(s.picture()), qPrintable(names[i]));
  }
  // Neither drawing the thumbnails nor opening through the session may call the gallery's own open
  // function.
  QVERIFY(opened.isEmpty());
}

void GalleryTest::keptThumbnailsFollowTheirFile() {
  FilesSession s;
  QVERIFY(s.ok());
  putOnShelf(s, standardShelf());
  {
    // The gallery is gone at the end of the block, so the next one has to take its thumbnails from
    // the folder on disk.
    const auto gallery = openGallery(s);
    QTRY_COMPARE(gallery->readyCount(), 5);
  }
  const QDir cache(s.pictures() + files::GalleryCacheFolder);
  QCOMPARE(cache.entryList(QDir::Files).size(), 4);  // the broken file has none

  // A kept thumbnail is what the gallery shows, not a new drawing.
  const files::GalleryEntry nose = files::galleryEntries(s.pictures())[3];
  QCOMPARE(nose.name, QStringLiteral("nose.bsn"));
  QImage marked = files::placeholderThumbnail();
  // One changed pixel makes an image that no drawing of the file would give. If the gallery shows
  // it, the image came from the cache.
  marked.setPixel(0, 0, qRgb(1, 2, 3));
  files::writeCachedThumbnail(nose, marked);
  {
    const auto gallery = openGallery(s);
    QTRY_COMPARE(gallery->readyCount(), 5);
    QCOMPARE(thumbnailAt(gallery.get(), 3), marked);
  }

  // The same file rewritten is drawn again.
  putOnShelf(s, {{QStringLiteral("zz.bsn"), {}}});
  QFile::remove(s.pictures() + QStringLiteral("zz.bsn"));
  {
    // The block closes the file, and so writes its bytes, before the next gallery reads the
    // folder. The new modification time both outdates the marked thumbnail and moves the file from
    // place 3 to place 0.
    QFile file(nose.path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(raster::bsn::encode(pictureOf({{2, 5}, {0, 1}})));
  }
  const auto gallery = openGallery(s);
  QTRY_COMPARE(gallery->readyCount(), 5);
  s.open(nose.path);
  QCOMPARE(files::galleryEntries(s.pictures())[0].name, QStringLiteral("nose.bsn"));
  QVERIFY(thumbnailAt(gallery.get(), 0) == files::thumbnailOf(s.picture()));
}

void GalleryTest::clickOpensAsOpen_data() {
  QTest::addColumn<bool>("byKeyboard");
  QTest::newRow("click") << false;
  QTest::newRow("arrows and Return") << true;
}

// Runs once by mouse and once by keyboard, first through the gallery and then through Open, and
// expects the same picture from both.
void GalleryTest::clickOpensAsOpen() {
  QFETCH(bool, byKeyboard);
  FilesSession s;
  QVERIFY(s.ok());
  putOnShelf(s, standardShelf());
  s.choose({{0, 1}});
  // Records the chosen item as a step of its own, so that one undo after the opening leads back to
  // exactly this state.
  files::recordPictureStep();
  const QImage before = s.picture();
  const raster::bsn::Picture beforePicture = files::currentPicture();

  withMenuGallery(s, [&](frmGallery* gallery) {
    if (byKeyboard) {
      // The current cell starts at 0, so one step to the right reaches painted.BSN, the cell the
      // mouse row clicks.
      QTest::keyClick(grid(gallery), Qt::Key_Right);
      QTest::keyClick(grid(gallery), Qt::Key_Return);
    } else {
      clickCell(gallery, 1);
    }
    QVERIFY(!gallery->isVisible());
  });
  QCOMPARE(s.form->windowTitle(), QStringLiteral("Bumblesnoot (painted.BSN)"));
  const QImage shown = s.picture();
  const raster::bsn::Picture shownPicture = files::currentPicture();

  // The same picture and the same undo step as Open gives.
  s.form->findChild<QAction*>(QStringLiteral("EDITUNDO"))->trigger();
  // A single undo must restore both the picture's data and its drawn image; an opening that took
  // two steps would fail here.
  QCOMPARE(files::currentPicture(), beforePicture);
  QCOMPARE(s.picture(), before);
  s.open(s.pictures() + QStringLiteral("painted.BSN"));
  QCOMPARE(files::currentPicture(), shownPicture);
  QCOMPARE(s.picture(), shown);
  QVERIFY(s.fake.messages.isEmpty());
}

void GalleryTest::placeholderOpensNothing() {
  FilesSession s;
  QVERIFY(s.ok());
  putOnShelf(s, standardShelf());
  const QString caption = s.form->windowTitle();
  withMenuGallery(s, [&](frmGallery* gallery) {
    // Cell 2 is broken.bsn. The click also makes it the current cell, so Return is tried on the
    // same placeholder.
    clickCell(gallery, 2);
    QTest::keyClick(grid(gallery), Qt::Key_Return);
    QVERIFY(gallery->isVisible());
  });
  QCOMPARE(s.form->windowTitle(), caption);
  QVERIFY(s.fake.messages.isEmpty());
}

// The gallery and the main window are widgets, so a full QApplication is needed here.
QTEST_MAIN(GalleryTest)
#include "test_files_gallery.moc"
