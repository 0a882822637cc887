// SPDX-License-Identifier: GPL-3.0-or-later
// The built standard library as the program and a child meet it: seven named
// groups with enough items, gapless numbering, file names by the naming rule,
// 1-bit images on the template, item pictures our scaling makes, and closed
// regions that a paint click fills without leaking into the face.
#include "ItemRaster.h"
#include "LibraryBuilder.h"
#include "LibraryReader.h"
#include "LibrarySources.h"

#include "core/ErrorReport.h"
#include "raster/AndOverlay.h"
#include "raster/ItemScaling.h"

#include <QFileInfo>
#include <QTest>

#include <vector>

namespace {

// Both macros have to be defined by the build as quoted strings, since QStringLiteral accepts only
// a literal.
const QString Library = QStringLiteral(BSX_STDLIB_DIR);
const QString Art = QStringLiteral(BSX_STDLIB_ART);
// GroupNames, Stems and the rows of Overhang are all indexed by group number 0 to 6, so their
// order must stay in step.
const QStringList GroupNames{"Hair", "Eyes", "Noses", "Mouths", "Ears", "Eyebrows", "Beards"};
const QStringList Stems{"HAIR", "EYES", "NOSE", "MOUTH", "EARS", "BROWS", "BEARD"};
constexpr int TemplateWidth = 405;
constexpr int TemplateHeight = 388;

// Pixels an item's black may deliberately reach past each template edge
// (left, top, right, bottom), by group: a beard may run off the bottom edge
// as the neck does, by no more than an item image's blank margin.
constexpr int Overhang[7][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
                                {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 3}};

// Reads the library on the first call and returns the same object from then on. A BsxError is
// logged and turned into empty contents, so the data functions can still loop over the items
// without an exception escaping into QtTest. The empty result is kept too: a failed read is not
// tried again.
const LibraryContents& contents() {
  static const LibraryContents built = [] {
    try {
      return LibraryReader::read(Library);
    } catch (const BsxError& e) {
      qWarning("%s: %s", qPrintable(Library), qPrintable(e.text()));
      return LibraryContents{};
    }
  }();
  return built;
}

// Loaded once and kept for the whole run, which keeps the pointers handed out by sourceItem valid.
// Strict mode is not asked for, so short groups do not make ok() false; groupSizes does that check
// on the built library.
const LibrarySources& sources() {
  static const LibrarySources art = LibrarySources::load(Art);
  return art;
}

// Finds the art's entry for a library item, or nullptr when either number is out of range. The
// item number serves directly as the list index, which works because items are numbered from 0
// without gaps.
const SourceItem* sourceItem(int group, int item) {
  if (group < 0 || group >= sources().groups().size()) return nullptr;
  const auto& items = sources().groups()[group].items;
  return item >= 0 && item < items.size() ? &items[item] : nullptr;
}

// HAIR01.BMP gives the row name HAIR01.
QString rowName(const LibraryItem& item) { return QFileInfo(item.imageName).completeBaseName(); }

// 4-connected fill of the colour at start; returns the filled pixels' bounds.
QRect floodFillBounds(const QImage& image, QPoint start) {
  // The start must lie inside the image; closedRegions checks that before calling.
  const QRgb colour = image.pixel(start);
  std::vector<char> seen(static_cast<size_t>(image.width()) * image.height(), 0);
  // An explicit stack replaces recursion, which could go far too deep on a template of 405 x 388 =
  // 157,140 pixels.
  std::vector<QPoint> stack{start};
  QRect bounds(start, QSize(1, 1));
  auto index = [&image](QPoint p) { return static_cast<size_t>(p.y()) * image.width() + p.x(); };
  // Pixels are marked when they are pushed, not when they are popped, so each one enters the stack
  // at most once.
  seen[index(start)] = 1;
  while (!stack.empty()) {
    const QPoint p = stack.back();
    stack.pop_back();
    bounds |= QRect(p, QSize(1, 1));
    // Diagonal steps are left out, so an outline whose pixels touch only at their corners still
    // holds the fill.
    for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
      const QPoint n = p + step;
      // The bounds check has to come first, since the index and the pixel read are meaningful only
      // inside the image.
      if (!image.valid(n) || seen[index(n)] || image.pixel(n) != colour) continue;
      seen[index(n)] = 1;
      stack.push_back(n);
    }
  }
  return bounds;
}

// Smallest rectangle around the black pixels. It starts as a null rectangle, which a union
// ignores, so an image without black returns an empty one.
QRect blackBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (raster::scaling::isBlack(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// One row per library item, holding just its index. The index still fits when the test body runs,
// because contents() returns the same cached object.
void addItemRows() {
  QTest::addColumn<int>("index");
  for (int i = 0; i < contents().items.size(); ++i) QTest::newRow(qPrintable(rowName(contents().items[i]))) << i;
}

}  // namespace

// The tests only read the library and the art and share the two cached objects above, so nothing
// one test does changes what another sees.
class TestStdlibConsistency : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void tables();
  void groupSizes();
  void numbering();
  void files_data();
  void files();
  void pictureMatchesScaling_data();
  void pictureMatchesScaling();
  void closedRegions_data();
  void closedRegions();
};

// QtTest runs this first and skips the other tests if it fails. Checking for the group table on
// disk before contents() is first used gives a plain "is not built" message instead of a row of
// failures on empty contents.
void TestStdlibConsistency::initTestCase() {
  QVERIFY2(QFileInfo::exists(Library + "/GROUPDTL.DBF"), qPrintable(Library + " is not built"));
  QVERIFY2(sources().ok(), qPrintable(sources().errors().join('\n')));
}

void TestStdlibConsistency::tables() {
  QCOMPARE(contents().groups.size(), 7);
  for (int g = 0; g < 7; ++g) {
    QCOMPARE(contents().groups[g].number, g);
    QCOMPARE(contents().groups[g].name, GroupNames[g]);
  }
  QCOMPARE(contents().ctlRecords, 1L);
  QCOMPARE(contents().rtImage, QString("RTIMAGE.BMP"));
  QCOMPARE(contents().dtImage, QString("DTIMAGE.BMP"));
  QCOMPARE(contents().errorLogRecords, 0L);
  for (const QString& name : {contents().rtImage, contents().dtImage}) {
    const QString path = Library + "/IMAGES/" + name;
    QCOMPARE(ItemRaster::bmpBitDepth(path), 1);
    QCOMPARE(QImage(path).size(), QSize(TemplateWidth, TemplateHeight));
  }
  // Numbering starts at 00, so number 39 is the fortieth beard, the least that groupSizes accepts.
  QVERIFY(QFileInfo::exists(Library + "/PICS/BEARD39.PIC"));
}

// Collects the groups that are too small and fails once at the end, so a single run names them
// all.
void TestStdlibConsistency::groupSizes() {
  QStringList shortGroups;
  for (int g = 0; g < 7; ++g) {
    const int count = int(contents().itemsOf(g).size());
    const int least = g == 6 ? 40 : 20;
    if (count < least) shortGroups << QStringLiteral("%1 has %2 of %3").arg(GroupNames[g]).arg(count).arg(least);
  }
  QVERIFY2(shortGroups.isEmpty(), qPrintable(shortGroups.join(", ")));
}

// Walks the items in table order. The group may stay or rise but never fall back, and the item
// number restarts at 0 with each new group: 0/0, 0/1, 1/0 passes, while 0/0, 0/2 fails. A group
// without items is not noticed here but by groupSizes.
void TestStdlibConsistency::numbering() {
  int group = 0;
  int next = 0;
  for (const LibraryItem& item : contents().items) {
    QVERIFY2(item.group >= group && item.group < 7, qPrintable(rowName(item)));
    if (item.group != group) {
      group = item.group;
      next = 0;
    }
    QVERIFY2(item.item == next,
             qPrintable(QStringLiteral("%1 has number %2, expected %3").arg(rowName(item)).arg(item.item).arg(next)));
    ++next;
  }
}

void TestStdlibConsistency::files_data() { addItemRows(); }

void TestStdlibConsistency::files() {
  QFETCH(int, index);
  const LibraryItem& item = contents().items[index];
  // The number is padded with zeros to two digits: group 0, item 1 gives HAIR01.BMP. The group
  // indexes Stems here and Overhang below, so it must be 0 to 6.
  const QString expectedName = QStringLiteral("%1%2.BMP").arg(Stems[item.group]).arg(item.item, 2, 10, QChar('0'));
  QCOMPARE(item.imageName, expectedName);
  QCOMPARE(item.picName, item.imageName.section('.', 0, 0) + ".PIC");

  const QString imagePath = Library + "/IMAGES/" + item.imageName;
  const QString picPath = Library + "/PICS/" + item.picName;
  QCOMPARE(ItemRaster::bmpBitDepth(imagePath), 1);
  QCOMPARE(ItemRaster::bmpBitDepth(picPath), 1);
  const QImage image(imagePath);
  // The size recorded in the table must be that of the bitmap itself.
  QCOMPARE(image.size(), QSize(item.w, item.h));
  QCOMPARE(QImage(picPath, "BMP").size(), QSize(raster::scaling::SampleSize, raster::scaling::SampleSize));

  // The drawing lies on the template, apart from a listed overhang.
  const QRect placed = blackBounds(image).translated(item.x, item.y);
  QVERIFY2(!placed.isEmpty(), "draws nothing");
  const int* over = Overhang[item.group];
  // Built from its two corner points, the rectangle includes both, hence the - 1. For group 6 it
  // runs from (0, 0) to (404, 390), three rows below the template's last row 387.
  const QRect allowed(QPoint(-over[0], -over[1]), QPoint(TemplateWidth - 1 + over[2], TemplateHeight - 1 + over[3]));
  QVERIFY2(allowed.contains(placed), qPrintable(QStringLiteral("drawing at (%1, %2)-(%3, %4) leaves the template")
                                                    .arg(placed.left())
                                                    .arg(placed.top())
                                                    .arg(placed.right())
                                                    .arg(placed.bottom())));
}

void TestStdlibConsistency::pictureMatchesScaling_data() { addItemRows(); }

// Scales the stored image again with the squeeze and enhance settings from the art and expects
// exactly the stored picture. A change to the scaling code or to these settings therefore fails
// here until the library is rebuilt.
void TestStdlibConsistency::pictureMatchesScaling() {
  QFETCH(int, index);
  const LibraryItem& item = contents().items[index];
  const SourceItem* source = sourceItem(item.group, item.item);
  QVERIFY2(source, "not in the art's item list");
  const QImage image(Library + "/IMAGES/" + item.imageName);
  const QImage pic(Library + "/PICS/" + item.picName, "BMP");
  const QImage expected = raster::scaling::scaleItem(image, source->squeeze, source->enhance).sample;
  QCOMPARE(pic.convertToFormat(QImage::Format_RGB32), expected);
}

// One row for each closed point listed in the art, with the point relative to the item's image.
// Items unknown to the art are passed over, as pictureMatchesScaling already reports them.
void TestStdlibConsistency::closedRegions_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QPoint>("point");
  for (int i = 0; i < contents().items.size(); ++i) {
    const LibraryItem& item = contents().items[i];
    const SourceItem* source = sourceItem(item.group, item.item);
    if (!source) continue;
    for (const QPoint& p : source->closedPoints)
      QTest::newRow(qPrintable(QStringLiteral("%1 at %2,%3").arg(rowName(item)).arg(p.x()).arg(p.y()))) << i << p;
  }
}

// Lays the item over the template, fills from the listed point and requires the filled area to
// stay within the item's rectangle. The fill runs on the combined picture, so lines of the
// template may help to close a region, just as they do under a paint click.
void TestStdlibConsistency::closedRegions() {
  QFETCH(int, index);
  QFETCH(QPoint, point);
  const LibraryItem& item = contents().items[index];
  QImage picture = raster::toRgb32(QImage(Library + "/IMAGES/" + contents().rtImage));
  const QImage image(Library + "/IMAGES/" + item.imageName);
  QVERIFY(!picture.isNull() && !image.isNull());
  raster::andOverlay(picture, image, QPoint(item.x, item.y), QRect(0, 0, item.w, item.h));

  // Moves the point from item to template coordinates: (60, 20) in an item placed at (142, 60)
  // becomes (202, 80).
  const QPoint start = point + QPoint(item.x, item.y);
  QVERIFY2(picture.valid(start), "point off the template");
  // A start on a line would fill the line's own black, which could stay within the item and pass
  // without testing any region.
  QVERIFY2(!raster::scaling::isBlack(picture.pixel(start)), "point lies on a line");
  const QRect filled = floodFillBounds(picture, start);
  const QRect itemRect(item.x, item.y, item.w, item.h);
  // The bounds lie inside the item's rectangle exactly when each filled pixel does. Touching its
  // edge is allowed; one pixel beyond counts as a leak.
  QVERIFY2(itemRect.contains(filled),
           qPrintable(QStringLiteral("paint leaks to (%1, %2)-(%3, %4), item is (%5, %6)-(%7, %8)")
                          .arg(filled.left())
                          .arg(filled.top())
                          .arg(filled.right())
                          .arg(filled.bottom())
                          .arg(itemRect.left())
                          .arg(itemRect.top())
                          .arg(itemRect.right())
                          .arg(itemRect.bottom())));
}

QTEST_MAIN(TestStdlibConsistency)
#include "test_stdlib_consistency.moc"
