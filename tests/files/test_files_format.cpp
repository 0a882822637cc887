// SPDX-License-Identifier: GPL-3.0-or-later
// The picture file's bytes, the print rectangle and the dialogs' name rules,
// without any window.
#include "files/FileCommands.h"
#include "files/PicturePrint.h"
#include "raster/BsnFormat.h"
#include "raster/Rounding.h"

#include <QTest>

namespace {

// The spaces are dropped before decoding, so expected bytes can be written in pairs as they lie in
// the file: "02 00" gives two bytes.
QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// Each point differs from its neighbours in both coordinates and both colours, so a lost or
// swapped point shows when the pictures are compared. The items mix real numbers with -1, the
// value an empty picture has in all its groups.
raster::bsn::Picture sampleWithPoints(int count) {
  raster::bsn::Picture picture;
  picture.items = {0, 1, -1, 4, 2, -1, 0};
  // Point 0 is at (-1, 400) and point 1 at (2, 399), so the first x also tests a negative number.
  for (int i = 0; i < count; ++i)
    picture.points.append(PaintPoint{static_cast<short>(i * 3 - 1), static_cast<short>(400 - i),
                                     0x00010203u + static_cast<quint32>(i), 0x00FFFFFFu - static_cast<quint32>(i)});
  return picture;
}

// Header bytes of a file with the given mark and count, then extra payload bytes.
QByteArray header(qint16 mark, qint16 count, int payload) {
  QByteArray bytes;
  // Low byte first. Masking after the shift keeps negative values right: -1 gives FF FF, and 4096
  // gives 00 10.
  auto put = [&](qint16 v) {
    bytes.append(char(v & 0xFF));
    bytes.append(char((v >> 8) & 0xFF));
  };
  put(mark);
  // Seven empty item slots of two bytes; with the mark and the count that makes 2 + 14 + 2 = 18
  // bytes.
  for (int i = 0; i < 7; ++i) put(-1);
  put(count);
  bytes.append(QByteArray(payload, '\x11'));
  return bytes;
}

}  // namespace

class FilesFormatTest : public QObject {
  Q_OBJECT

 private slots:
  // The mark 4096 is stored as 00 10, then come seven items of -1 and a count of zero. Decoding
  // must return an equal picture, not just a valid one.
  void emptyPictureIsEighteenBytes() {
    const QByteArray bytes = raster::bsn::encode(raster::bsn::Picture{});
    QCOMPARE(bytes, hex("00 10 FF FF FF FF FF FF FF FF FF FF FF FF FF FF 00 00"));
    const raster::bsn::Decoded back = raster::bsn::decode(bytes);
    QVERIFY(back.picture);
    QCOMPARE(*back.picture, raster::bsn::Picture{});
  }

  // Items start at byte 2 and take two bytes each, so group 2 lies at bytes 6 and 7, which are
  // offsets 4 and 5 of the slice compared here.
  void groupTwoItemFive() {
    raster::bsn::Picture picture;
    picture.items[2] = 5;
    QCOMPARE(raster::bsn::encode(picture).mid(2, 14), hex("FF FF FF FF 05 00 FF FF FF FF FF FF FF FF"));
  }

  // All coordinates come first, then all colours, each little-endian.
  void coordinatesThenColours() {
    raster::bsn::Picture picture;
    // The negative x and the y above 255 show sign and byte order: -3 becomes FD FF, and 260, or
    // 0x0104, becomes 04 01.
    picture.points = {PaintPoint{1, 2, 0x000000FF, 0x00FFFFFF}, PaintPoint{-3, 260, 0x00123456, 0x00000000}};
    const QByteArray bytes = raster::bsn::encode(picture);
    QCOMPARE(bytes.size(), 18 + 24);
    QCOMPARE(bytes.mid(16, 2), hex("02 00"));
    QCOMPARE(bytes.mid(18, 8), hex("01 00 02 00 FD FF 04 01"));
    // The colours start at 18 + 2 * 4 = 26. Both colours of the first point come before those of
    // the second, and 0x00123456 is stored as 56 34 12 00.
    QCOMPARE(bytes.mid(26, 16), hex("FF 00 00 00 FF FF FF 00 56 34 12 00 00 00 00 00"));
  }

  void roundTrip_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("no paint") << 0;
    QTest::newRow("one point") << 1;
    QTest::newRow("full list") << 100;
  }
  void roundTrip() {
    QFETCH(int, count);
    const raster::bsn::Picture picture = sampleWithPoints(count);
    const QByteArray bytes = raster::bsn::encode(picture);
    // A point takes 4 bytes of coordinates and 8 of colours, so the full list of 100 gives 1218
    // bytes.
    QCOMPARE(bytes.size(), 18 + 12 * count);
    const raster::bsn::Decoded back = raster::bsn::decode(bytes);
    QCOMPARE(back.refusal, raster::bsn::Refusal::None);
    QVERIFY(back.picture);
    QCOMPARE(*back.picture, picture);
  }

  // Written out in full, 130 points would need 18 + 12 * 130 = 1578 bytes; the encoder has to stop
  // at MaxSize instead.
  void neverWritesMoreThanTheList() {
    QCOMPARE(raster::bsn::encode(sampleWithPoints(130)).size(), raster::bsn::MaxSize);
  }

  // The rows also fix which refusal wins. Files too short to hold the mark are NotBsn, while a
  // good mark with the rest of the header cut off is BadLength.
  void refusals_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("refusal");
    const int notBsn = int(raster::bsn::Refusal::NotBsn), count = int(raster::bsn::Refusal::BadCount),
              length = int(raster::bsn::Refusal::BadLength);
    QTest::newRow("empty file") << QByteArray() << notBsn;
    QTest::newRow("one byte") << hex("00") << notBsn;
    // The length is given because the bytes contain zeros; without it QByteArray would stop at the
    // first one.
    QTest::newRow("bitmap") << QByteArray("BM\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00", 14) << notBsn;
    // 0x0010 is written as 10 00, the two bytes of the right mark the wrong way round.
    QTest::newRow("mark byte-swapped") << header(0x0010, 0, 0) << notBsn;
    QTest::newRow("header cut short") << header(4096, 0, 0).left(17) << length;
    // The payload fits the announced 101 points exactly, so only the count itself can be the
    // reason for refusal.
    QTest::newRow("count 101") << header(4096, 101, 12 * 101) << count;
    QTest::newRow("count -1") << header(4096, -1, 0) << count;
    QTest::newRow("truncated points") << header(4096, 3, 12 * 3 - 1) << length;
    // Twelve bytes hold the coordinates of three points, but their 24 bytes of colours are absent.
    QTest::newRow("colours missing") << header(4096, 3, 4 * 3) << length;
    QTest::newRow("longer than announced") << header(4096, 2, 12 * 2 + 1) << length;
    // The count of 100 is still allowed; the 1201st payload byte is what makes the file too long.
    QTest::newRow("full list plus one byte") << header(4096, 100, 1201) << length;
  }
  void refusals() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, refusal);
    const raster::bsn::Decoded decoded = raster::bsn::decode(bytes);
    QVERIFY(!decoded.picture);
    QCOMPARE(int(decoded.refusal), refusal);
  }

  // Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Negative numbers follow
  // the same rule, so -2.5 gives -2, while -1.51 goes to the nearer -2.
  void roundHalfEven_data() {
    QTest::addColumn<qint64>("numerator");
    QTest::addColumn<qint64>("denominator");
    QTest::addColumn<qint64>("rounded");
    QTest::newRow("exact") << qint64(10) << qint64(2) << qint64(5);
    QTest::newRow("half to even down") << qint64(5) << qint64(2) << qint64(2);
    QTest::newRow("half to even up") << qint64(7) << qint64(2) << qint64(4);
    QTest::newRow("below half") << qint64(149) << qint64(100) << qint64(1);
    QTest::newRow("above half") << qint64(151) << qint64(100) << qint64(2);
    QTest::newRow("negative half") << qint64(-5) << qint64(2) << qint64(-2);
    QTest::newRow("negative above half") << qint64(-151) << qint64(100) << qint64(-2);
  }
  void roundHalfEven() {
    QFETCH(qint64, numerator);
    QFETCH(qint64, denominator);
    QFETCH(qint64, rounded);
    QCOMPARE(raster::roundHalfEven(numerator, denominator), rounded);
  }

  // The expected rectangle starts 0.5 inch from the left and 1.5 from the top, and is 7 inches
  // wide and 6.72 high. At 300 dpi that is 150, 450, 2100 and 2016.
  void printRect_data() {
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("300 dpi") << 300 << QRect(150, 450, 2100, 2016);
    QTest::newRow("600 dpi") << 600 << QRect(300, 900, 4200, 4032);
    QTest::newRow("72 dpi: 483.84 rounds up") << 72 << QRect(36, 108, 504, 484);
    // Left is 37.5 and goes up to 38, top is 112.5 and goes down to 112; rounding halves always
    // upwards would fail here.
    QTest::newRow("75 dpi: halves to even") << 75 << QRect(38, 112, 525, 504);
    QTest::newRow("odd 101 dpi") << 101 << QRect(50, 152, 707, 679);
    // 7 x 4800 does not fit 16 bits; wide integers print it.
    QTest::newRow("4800 dpi") << 4800 << QRect(2400, 7200, 33600, 32256);
  }
  void printRect() {
    QFETCH(int, resolution);
    QFETCH(QRect, rect);
    QCOMPARE(files::printRect(resolution), rect);
  }

  void filter() {
    QCOMPARE(files::qtFilter(files::FileTypes),
             QStringLiteral("Bumblesnoot Pictures (*.bsn);;Bitmap Pictures (*.bmp);;All Files (*.*)"));
    // The bar separates description from patterns, and the semicolon between patterns becomes a
    // space, since Qt uses ";;" to separate whole filters.
    QCOMPARE(files::qtFilter(QStringLiteral("Pictures|*.bsn;*.bmp")), QStringLiteral("Pictures (*.bsn *.bmp)"));
  }

  // An extension is added only if the last part of the path has no dot. Any extension already
  // there stays, even a foreign one, and a dot in a folder's name does not count.
  void defaultExtension_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");
    QTest::newRow("bare name") << "/p/face"
                               << "/p/face.bsn";
    QTest::newRow("own extension") << "/p/face.txt"
                                   << "/p/face.txt";
    QTest::newRow("bitmap") << "/p/FACE.BMP"
                            << "/p/FACE.BMP";
    QTest::newRow("dot in the folder only") << "/p.d/face"
                                            << "/p.d/face.bsn";
  }
  void defaultExtension() {
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QCOMPARE(files::withDefaultExtension(chosen, files::DefaultExtension), path);
  }

  // The last three letters decide, in any case and without asking for a dot, so "facebmp" counts
  // as a bitmap. A name shorter than three letters must give false.
  void bitmapNames_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("bitmap");
    QTest::newRow("face.bmp") << "/p/face.bmp" << true;
    QTest::newRow("FACE.BMP") << "/p/FACE.BMP" << true;
    QTest::newRow("mixed case") << "/p/face.bMp" << true;
    QTest::newRow("no dot") << "/p/facebmp" << true;
    QTest::newRow("face.bsn") << "/p/face.bsn" << false;
    QTest::newRow("bmp not last") << "/p/face.bmp.bsn" << false;
    QTest::newRow("short") << "mp" << false;
  }
  void bitmapNames() {
    QFETCH(QString, path);
    QFETCH(bool, bitmap);
    QCOMPARE(files::isBitmapName(path), bitmap);
  }
};

// Starts only a QCoreApplication, so nothing tested here may create a widget.
QTEST_GUILESS_MAIN(FilesFormatTest)
#include "test_files_format.moc"
