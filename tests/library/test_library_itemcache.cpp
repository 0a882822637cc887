// SPDX-License-Identifier: GPL-3.0-or-later
// The cache of decoded library bitmaps on a folder of its own: a file read
// once while it is unchanged, read again once another program changed it, a
// missing or damaged file raising as without the cache, names matched
// ignoring case through one listing, the memory it keeps bounded (a two-colour
// bitmap by its bits, as kept), and loads from several threads while the
// files change under them.
#include "core/ErrorReport.h"
#include "library/ItemImageCache.h"
#include "raster/AndOverlay.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// A two-colour bitmap of size with a black square at spot.
QImage drawing(QSize size, QPoint spot) {
  QImage image(size, QImage::Format_Mono);
  image.fill(1);
  image.setColor(0, qRgb(0, 0, 0));
  image.setColor(1, qRgb(255, 255, 255));
  for (int y = spot.y(); y < spot.y() + 4 && y < size.height(); ++y)
    for (int x = spot.x(); x < spot.x() + 4 && x < size.width(); ++x) image.setPixel(x, y, 0);
  return image;
}

bool writeBitmap(const QString& path, const QImage& image) { return image.save(path, "BMP"); }

// The error number load() raised, 0 when it returned.
int raisedBy(library::ItemImageCache& cache, const QString& folder, const QString& name) {
  try {
    cache.load(folder, name);
    return 0;
  } catch (const BsxError& e) {
    return e.code();
  }
}

bool setModified(const QString& path, const QDateTime& when) {
  QFile file(path);
  return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

}  // namespace

class ItemCacheTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    folder_ = dir_.path() + QStringLiteral("/IMAGES/");
    QVERIFY(QDir().mkpath(folder_));
    QVERIFY(writeBitmap(folder_ + QStringLiteral("NOSE1.BMP"), drawing({40, 30}, {2, 2})));
  }
  void cleanup() { QVERIFY(QDir(folder_).removeRecursively()); }

  void unchangedFileIsReadOnce();
  void changedFileIsReadAgain_data();
  void changedFileIsReadAgain();
  void namesIgnoreCaseThroughOneListing();
  void memoryStaysInBudget();
  void budgetCountsKeptBytes_data();
  void budgetCountsKeptBytes();
  void loadsFromManyThreads();

 private:
  QTemporaryDir dir_;
  QString folder_;
};

void ItemCacheTest::unchangedFileIsReadOnce() {
  library::ItemImageCache cache;
  const QImage first = cache.load(folder_, QStringLiteral("NOSE1.BMP"));
  const QImage again = cache.load(folder_, QStringLiteral("NOSE1.BMP"));
  QCOMPARE(first.format(), QImage::Format_Mono);  // kept as the 1-bit file holds it
  QCOMPARE(first.pixel(3, 3), qRgb(0, 0, 0));
  QCOMPARE(cache.decodes(), 1);
  // Handed out shared, not copied: a pick costs no pixels.
  QCOMPARE(again.constBits(), first.constBits());
}

void ItemCacheTest::changedFileIsReadAgain_data() {
  QTest::addColumn<bool>("watched");
  QTest::addColumn<QString>("change");
  QTest::addColumn<int>("raised");
  for (const bool watched : {true, false}) {
    const char* how = watched ? "watched" : "stamped";
    QTest::addRow("%s: rewritten, another size", how) << watched << "size" << 0;
    QTest::addRow("%s: rewritten, same size, later time", how) << watched << "time" << 0;
    QTest::addRow("%s: replaced by a rename", how) << watched << "rename" << 0;
    QTest::addRow("%s: deleted", how) << watched << "delete" << err::FileNotFound;
    QTest::addRow("%s: rewritten as no picture", how) << watched << "garbage" << err::InvalidPicture;
  }
}

void ItemCacheTest::changedFileIsReadAgain() {
  QFETCH(bool, watched);
  QFETCH(QString, change);
  QFETCH(int, raised);
  library::ItemImageCache cache(library::ItemImageCache::DefaultBudget, watched);
  const QString path = folder_ + QStringLiteral("NOSE1.BMP");
  QCOMPARE(cache.load(folder_, QStringLiteral("NOSE1.BMP")).pixel(3, 3), qRgb(0, 0, 0));

  const QImage moved = drawing({40, 30}, {20, 20});
  if (change == QLatin1String("size")) {
    QVERIFY(writeBitmap(path, drawing({40, 40}, {20, 20})));
  } else if (change == QLatin1String("time")) {
    const QDateTime before = QFileInfo(path).lastModified();
    QVERIFY(writeBitmap(path, moved));
    QVERIFY(setModified(path, before.addSecs(2)));
  } else if (change == QLatin1String("rename")) {
    QVERIFY(writeBitmap(folder_ + QStringLiteral("NEW.BMP"), moved));
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(folder_ + QStringLiteral("NEW.BMP"), path));
  } else if (change == QLatin1String("delete")) {
    QVERIFY(QFile::remove(path));
  } else {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a picture");
  }

  QCOMPARE(raisedBy(cache, folder_, QStringLiteral("NOSE1.BMP")), raised);
  if (raised) return;
  const QImage now = cache.load(folder_, QStringLiteral("NOSE1.BMP"));
  QCOMPARE(now.pixel(3, 3), qRgb(255, 255, 255));
  QCOMPARE(now.pixel(21, 21), qRgb(0, 0, 0));
  QCOMPARE(cache.count(), 1);  // the old image went
}

void ItemCacheTest::namesIgnoreCaseThroughOneListing() {
  library::ItemImageCache cache;
  QCOMPARE(raisedBy(cache, folder_, QStringLiteral("nose1.bmp")), 0);
  for (int i = 0; i < 5; ++i) cache.load(folder_, QStringLiteral("Nose1.Bmp"));
  QCOMPARE(cache.decodes(), 1);  // one file, however it is spelt
  QCOMPARE(cache.listing().listings(), 1);

  // A file another program adds is found at once; a name that is not plain never reaches the disk.
  QVERIFY(writeBitmap(folder_ + QStringLiteral("EYES2.BMP"), drawing({10, 10}, {0, 0})));
  QCOMPARE(raisedBy(cache, folder_, QStringLiteral("eyes2.bmp")), 0);
  QCOMPARE(raisedBy(cache, folder_, QStringLiteral("MOUTH3.BMP")), err::FileNotFound);
  QCOMPARE(raisedBy(cache, folder_, QStringLiteral("../IMAGES/NOSE1.BMP")), err::FileNotFound);
  QVERIFY(QDir().mkpath(folder_ + QStringLiteral("EARS4.BMP")));
  QCOMPARE(raisedBy(cache, folder_, QStringLiteral("ears4.bmp")), err::FileNotFound);
}

void ItemCacheTest::memoryStaysInBudget() {
  const QSize size(64, 64);
  const std::int64_t one = 64 / 8 * 64;  // one bit a pixel
  library::ItemImageCache cache(3 * one);
  for (int i = 0; i < 4; ++i)
    QVERIFY(writeBitmap(folder_ + QStringLiteral("ITEM%1.BMP").arg(i), drawing(size, {i, i})));
  const auto load = [&](int i) { cache.load(folder_, QStringLiteral("ITEM%1.BMP").arg(i)); };

  load(0), load(1), load(2);
  load(0);  // item 1 is now the least recently used
  load(3);
  QCOMPARE(cache.count(), 3);
  QCOMPARE(cache.usedBytes(), 3 * one);
  QCOMPARE(cache.decodes(), 4);
  load(0), load(2), load(3);
  QCOMPARE(cache.decodes(), 4);
  load(1);
  QCOMPARE(cache.decodes(), 5);

  // A picture larger than the whole budget is read, shown and not kept.
  QVERIFY(writeBitmap(folder_ + QStringLiteral("BIG.BMP"), drawing({128, 128}, {0, 0})));
  QCOMPARE(cache.load(folder_, QStringLiteral("BIG.BMP")).size(), QSize(128, 128));
  QVERIFY(cache.usedBytes() <= cache.budget());
  QCOMPARE(cache.count(), 3);
}

void ItemCacheTest::budgetCountsKeptBytes_data() {
  QTest::addColumn<QImage>("written");
  QTest::addColumn<bool>("twoColour");
  QTest::addColumn<qint64>("bytes");
  // 67 pixels: rows of 9 bytes of bits, 12 with the bitmap's padding to 32 bits.
  const QImage mono = drawing({67, 20}, {30, 5});
  QImage reversed = mono.copy();
  reversed.invertPixels();
  reversed.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  QImage coloured = mono.copy();
  coloured.setColorTable({qRgb(200, 30, 40), qRgb(250, 250, 100)});
  QTest::newRow("1-bit bitmap") << mono << true << qint64{12 * 20};
  QTest::newRow("1-bit bitmap, white first") << reversed << true << qint64{12 * 20};
  QTest::newRow("1-bit bitmap of two colours") << coloured << true << qint64{12 * 20};
  QTest::newRow("24-bit bitmap") << mono.convertToFormat(QImage::Format_RGB888) << false << qint64{67 * 4 * 20};
  QTest::newRow("8-bit bitmap") << mono.convertToFormat(QImage::Format_Indexed8) << false << qint64{67 * 4 * 20};
}

void ItemCacheTest::budgetCountsKeptBytes() {
  QFETCH(QImage, written);
  QFETCH(bool, twoColour);
  QFETCH(qint64, bytes);
  QVERIFY(writeBitmap(folder_ + QStringLiteral("ITEM.BMP"), written));
  library::ItemImageCache cache;
  const QImage kept = cache.load(folder_, QStringLiteral("ITEM.BMP"));
  QCOMPARE(raster::isTwoColour(kept), twoColour);
  if (!twoColour) QCOMPARE(kept.format(), QImage::Format_RGB32);
  QCOMPARE(cache.usedBytes(), bytes);
  // Whatever it keeps, its pixels are the file's.
  QCOMPARE(raster::toRgb32(kept), written.convertToFormat(QImage::Format_RGB32));
}

// The gallery draws on worker threads while the window reads on its own:
// drops and reads of one cache at once must leave it whole.
void ItemCacheTest::loadsFromManyThreads() {
  constexpr int Files = 6;
  for (int i = 0; i < Files; ++i)
    QVERIFY(writeBitmap(folder_ + QStringLiteral("ITEM%1.BMP").arg(i), drawing({64, 64}, {i, i})));
  library::ItemImageCache cache(3 * 64 / 8 * 64);  // small: every thread evicts
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t)
    readers.emplace_back([&, t] {
      for (int n = 0; n < 400; ++n) {
        const int i = (n + t) % Files;
        try {
          if (cache.load(folder_, QStringLiteral("ITEM%1.BMP").arg(i)).pixel(i, i) != qRgb(0, 0, 0)) ++wrong;
        } catch (const BsxError&) {
          ++wrong;
        }
      }
    });
  // Rewrites beside the readers: change reports empty and refill the cache.
  for (int n = 0; n < 40; ++n) {
    const QString spare = folder_ + QStringLiteral("SPARE%1.BMP").arg(n % 3);
    QVERIFY(writeBitmap(spare, drawing({16, 16}, {0, 0})));
    QFile::remove(spare);
  }
  for (std::thread& reader : readers) reader.join();
  QCOMPARE(wrong.load(), 0);
  QVERIFY(cache.usedBytes() <= cache.budget());
}

QTEST_GUILESS_MAIN(ItemCacheTest)
#include "test_library_itemcache.moc"
