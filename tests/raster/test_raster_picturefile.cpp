// SPDX-License-Identifier: GPL-3.0-or-later
// Reading picture files: a bitmap whose pixel data is shorter than its header
// says is refused, whichever header and row order it has; a whole one, or one
// with bytes to spare, is read as it is.
#include "raster/PictureFile.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// A picture with something in every row, so a missing row would show.
QImage pattern(QImage::Format format) {
  QImage image(67, 31, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, (x * 7 + y * 3) % 5 ? 0xFFFFFFFFu : 0xFF000000u);
  return image.convertToFormat(format);
}

QByteArray bmp(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

QByteArray png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The same bitmap with its rows stored top down (a negative height).
QByteArray topDown(QByteArray b) {
  const qint32 height = qFromLittleEndian<qint32>(b.constData() + 22);
  qToLittleEndian<qint32>(-height, b.data() + 22);
  return b;
}

// A 2 x 2 24-bit bitmap with the old 12-byte header: rows of 8 bytes.
QByteArray coreHeaderBitmap() {
  QByteArray b(14 + 12 + 16, '\0');
  auto* p = b.data();
  p[0] = 'B';
  p[1] = 'M';
  qToLittleEndian<quint32>(quint32(b.size()), p + 2);
  qToLittleEndian<quint32>(26, p + 10);
  qToLittleEndian<quint32>(12, p + 14);
  qToLittleEndian<quint16>(2, p + 18);
  qToLittleEndian<quint16>(2, p + 20);
  qToLittleEndian<quint16>(1, p + 22);
  qToLittleEndian<quint16>(24, p + 24);
  for (int i = 26; i < b.size(); ++i) p[i] = char(0x80);
  return b;
}

// An 8-bit run-length bitmap whose header announces dataSize bytes of pixel
// data (0: does not say).
QByteArray rle(quint32 dataSize) {
  QByteArray b = bmp(pattern(QImage::Format_Indexed8));
  qToLittleEndian<quint32>(1, b.data() + 30);  // RLE8
  qToLittleEndian<quint32>(dataSize, b.data() + 34);
  return b;
}

QByteArray withU32(QByteArray b, int at, quint32 value) {
  qToLittleEndian<quint32>(value, b.data() + at);
  return b;
}

}  // namespace

class PictureFileTest : public QObject {
  Q_OBJECT

 private slots:
  void bitmaps_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    const QByteArray mono = bmp(pattern(QImage::Format_Mono));
    const QByteArray rgb = bmp(pattern(QImage::Format_RGB888));
    const int monoRow = 12;  // 67 bits padded to 32-bit words
    QTest::newRow("whole 1-bit") << mono << true;
    QTest::newRow("1-bit without its last byte") << mono.chopped(1) << false;
    QTest::newRow("1-bit without its last row") << mono.chopped(monoRow) << false;
    QTest::newRow("1-bit header and palette only") << mono.left(62) << false;
    QTest::newRow("1-bit with bytes to spare") << mono + QByteArray(10, '\0') << true;
    QTest::newRow("whole 24-bit") << rgb << true;
    QTest::newRow("24-bit without its last byte") << rgb.chopped(1) << false;
    QTest::newRow("24-bit cut to half") << rgb.left(rgb.size() / 2) << false;
    QTest::newRow("whole top-down") << topDown(rgb) << true;
    QTest::newRow("top-down without its last byte") << topDown(rgb).chopped(1) << false;
    QTest::newRow("whole with the old header") << coreHeaderBitmap() << true;
    QTest::newRow("old header without its last byte") << coreHeaderBitmap().chopped(1) << false;
    const QByteArray indexed = bmp(pattern(QImage::Format_Indexed8));
    const quint32 offset = qFromLittleEndian<quint32>(indexed.constData() + 10);
    QTest::newRow("run-length data cut short") << rle(quint32(indexed.size()) - offset + 1) << false;
    QTest::newRow("run-length data of no size") << rle(0) << false;
    QTest::newRow("header of an unknown size") << withU32(rgb, 14, 0x21212100) << false;
    QTest::newRow("unknown compression") << withU32(rgb, 30, 0x21000000) << false;
    const QByteArray pngBytes = png(pattern(QImage::Format_RGB32));
    QTest::newRow("whole PNG") << pngBytes << true;
    QTest::newRow("PNG cut short") << pngBytes.left(pngBytes.size() / 2) << false;
    QTest::newRow("not a picture") << QByteArray("BM not a bitmap at all") << false;
  }
  void bitmaps() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    const QImage image = raster::readPicture(bytes);
    QCOMPARE(!image.isNull(), accepted);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("ITEM.PIC")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QCOMPARE(raster::readPictureFile(file.fileName()), image);
  }

  void wholeBitmapReadsAsWritten() {
    const QImage source = pattern(QImage::Format_Mono);
    const QImage read = raster::readPicture(bmp(source));
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), source.convertToFormat(QImage::Format_RGB32));
  }

  void notARegularFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(raster::readPictureFile(dir.path()).isNull());
    QVERIFY(raster::readPictureFile(dir.filePath(QStringLiteral("MISSING.BMP"))).isNull());
  }
};

QTEST_GUILESS_MAIN(PictureFileTest)
#include "test_raster_picturefile.moc"
