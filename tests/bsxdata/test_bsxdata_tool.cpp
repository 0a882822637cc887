// SPDX-License-Identifier: GPL-3.0-or-later
// The data folder tool's own parts: the manifest, borrowed SVG definitions,
// rendering at checked sizes, and the generated digest source.
#include "DataManifest.h"
#include "DigestSource.h"
#include "FileBytes.h"
#include "SvgArtwork.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the parts of the data folder tool on small inputs held in the test itself, and the manifest
// parser also on the real manifest. Manifest text goes through the parser, and the resulting error
// list or entries are checked. SVG text goes through borrowing, rendering and encoding, the stages
// that turn a drawing into a picture file, and failures are recognised by an empty result plus a
// message. The small square below is the shared drawing: a 10x8 document whose red part covers
// pixels 2 to 5 in both directions, so tests can tell drawing from background by coordinates.
const QByteArray kSquare =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"8\" viewBox=\"0 0 10 8\">"
    "<rect x=\"2\" y=\"2\" width=\"4\" height=\"4\" fill=\"#ff0000\"/></svg>";

}  // namespace

class TestBsxdataTool : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs a slot with the one of the same name plus _data, and runs it once for each row
  // added there. Renaming only one of the two leaves QFETCH without its columns.
  void manifest_data();
  void manifest();
  void manifestOfTheRepository();
  void borrowedDefinitions();
  void borrowingFailures_data();
  void borrowingFailures();
  void renderChecksSize();
  void renderBackgrounds();
  void digestSourceIsSortedAndComplete();
};

void TestBsxdataTool::manifest_data() {
  // Holds a whole manifest text, not strictly one line: the last row passes two lines to get a
  // duplicate.
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("complaint");  // empty: accepted
  QTest::newRow("bitmap") << "A.BMP|a.svg|20x10|black"
                          << "";
  QTest::newRow("white bitmap") << "A.BMP|a.svg|20x10|white"
                                << "";
  QTest::newRow("png") << "A.PNG|a.svg|32x32|none"
                       << "";
  QTest::newRow("tune") << "a.mid|tunes/a.txt"
                        << "";
  QTest::newRow("comment") << "# A.BMP|x"
                           << "";
  QTest::newRow("bitmap without alpha") << "A.BMP|a.svg|20x10|none"
                                        << "no alpha";
  QTest::newRow("other colour") << "A.BMP|a.svg|20x10|red"
                                << "black, white or none";
  QTest::newRow("bad size") << "A.BMP|a.svg|20by10|black"
                            << "WxH";
  QTest::newRow("zero size") << "A.BMP|a.svg|0x10|black"
                             << "WxH";
  QTest::newRow("missing fields") << "A.BMP|a.svg"
                                  << "four fields";
  QTest::newRow("tune with a size") << "a.mid|a.txt|20x10"
                                    << "two fields";
  QTest::newRow("other kind") << "A.JPG|a.svg|20x10|black"
                              << "only .BMP";
  QTest::newRow("no source") << "A.BMP"
                             << "a name and a source";
  // Names are compared without regard to case, and the complaint carries the number of the second
  // line, counted from 1.
  QTest::newRow("same name twice, other case") << "A.BMP|a.svg|20x10|black\na.bmp|b.svg|20x10|black"
                                               << "line 2: a.bmp is listed twice";
}

void TestBsxdataTool::manifest() {
  QFETCH(QString, line);
  QFETCH(QString, complaint);
  const DataManifest m = parseDataManifest(line);
  if (complaint.isEmpty()) {
    QVERIFY2(m.errors.isEmpty(), qPrintable(m.errors.join(QLatin1Char('\n'))));
  } else {
    // The complaint is only a fragment that must occur somewhere in the joined errors, so the full
    // wording may change around it.
    QVERIFY2(m.errors.join(QLatin1Char('\n')).contains(complaint), qPrintable(m.errors.join(QLatin1Char('\n'))));
  }
}

void TestBsxdataTool::manifestOfTheRepository() {
  QFile f(QStringLiteral(BSXDATA_ART "/manifest.txt"));
  QVERIFY(f.open(QIODevice::ReadOnly));
  const DataManifest m = parseDataManifest(QString::fromUtf8(f.readAll()));
  QVERIFY2(m.errors.isEmpty(), qPrintable(m.errors.join(QLatin1Char('\n'))));
  // Adding or removing a manifest entry means changing this count too.
  QCOMPARE(m.entries.size(), 11);
  for (const DataEntry& e : m.entries) {
    QVERIFY2(QFile::exists(QStringLiteral(BSXDATA_ART "/") + e.source), qPrintable(e.source));
    if (e.kind == DataEntry::Kind::Bitmap) QVERIFY(e.background.isValid());
    // An invalid QColor is how an entry says "none", the transparent background.
    if (e.kind == DataEntry::Kind::Png) QVERIFY(!e.background.isValid());
  }
}

void TestBsxdataTool::borrowedDefinitions() {
  QTemporaryDir dir;
  // The borrowed box has no position of its own. The use element moves it to x 3 and y 2, so it
  // covers pixels 3 to 6 across and 2 to 5 down: (4,3) is green and (1,1) stays black.
  QVERIFY(writeFileBytes(dir.filePath("parts.svg"),
                         "<svg xmlns=\"http://www.w3.org/2000/svg\"><defs><rect id=\"box\" width=\"4\" height=\"4\" "
                         "fill=\"#00ff00\"/></defs></svg>"));
  const QByteArray source =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"10\" "
      "height=\"8\" viewBox=\"0 0 10 8\"><use xlink:href=\"parts.svg#box\" x=\"3\" y=\"2\"/></svg>";
  QString error;
  const QByteArray svg = inlineSharedDefs(source, dir.path(), &error);
  QVERIFY2(!svg.isEmpty(), qPrintable(error));
  // The result must stand alone, because renderSvg receives only the bytes and no folder in which
  // to find parts.svg.
  QVERIFY(!svg.contains("parts.svg#"));
  const QImage img = renderSvg(svg, QSize(10, 8), Qt::black, &error);
  QVERIFY2(!img.isNull(), qPrintable(error));
  QCOMPARE(img.pixel(4, 3) & 0xFFFFFF, 0x00FF00u);
  QCOMPARE(img.pixel(1, 1) & 0xFFFFFF, 0u);
  // A document that borrows nothing is left as it is.
  QCOMPARE(inlineSharedDefs(kSquare, dir.path(), &error), kSquare);
}

void TestBsxdataTool::borrowingFailures_data() {
  QTest::addColumn<QByteArray>("lender");  // empty: no such file
  QTest::addColumn<QString>("complaint");
  QTest::newRow("missing file") << QByteArray() << "cannot read";
  QTest::newRow("no defs") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect id=\"box\"/></svg>")
                           << "no <defs>";
}

void TestBsxdataTool::borrowingFailures() {
  QFETCH(QByteArray, lender);
  QFETCH(QString, complaint);
  QTemporaryDir dir;
  // With an empty lender nothing is written, so the reference points at a file that does not
  // exist.
  if (!lender.isEmpty()) QVERIFY(writeFileBytes(dir.filePath("parts.svg"), lender));
  QString error;
  const QByteArray svg = inlineSharedDefs(
      "<svg xmlns=\"http://www.w3.org/2000/svg\"><use href=\"parts.svg#box\"/></svg>", dir.path(), &error);
  QVERIFY(svg.isEmpty());
  QVERIFY2(error.contains(complaint), qPrintable(error));
}

void TestBsxdataTool::renderChecksSize() {
  QString error;
  // One row more than the document's own 10x8. The mismatch is refused rather than scaled, and the
  // message names the document's size.
  QVERIFY(renderSvg(kSquare, QSize(10, 9), Qt::black, &error).isNull());
  QVERIFY2(error.contains(QLatin1String("10x8")), qPrintable(error));
  QVERIFY(renderSvg("<svg", QSize(10, 8), Qt::black, &error).isNull());
  QCOMPARE(renderSvg(kSquare, QSize(10, 8), Qt::black, &error).size(), QSize(10, 8));
}

void TestBsxdataTool::renderBackgrounds() {
  QString error;
  const QImage onWhite = renderSvg(kSquare, QSize(10, 8), Qt::white, &error);
  QCOMPARE(onWhite.pixel(0, 0), qRgb(255, 255, 255));
  QCOMPARE(onWhite.pixel(3, 3), qRgb(255, 0, 0));
  // An invalid colour asks for no background, so undrawn pixels keep alpha 0.
  const QImage clear = renderSvg(kSquare, QSize(10, 8), QColor(), &error);
  QVERIFY(clear.hasAlphaChannel());
  QCOMPARE(qAlpha(clear.pixel(0, 0)), 0);
  QCOMPARE(clear.pixel(3, 3), qRgba(255, 0, 0, 255));
  // The encoded files read back as the same pixels.
  QImage bmp;
  QVERIFY(bmp.loadFromData(encodeBitmap(onWhite), "BMP"));
  // Image equality also depends on the pixel format, and a decoder may choose another one, so both
  // sides are converted before comparing.
  QCOMPARE(bmp.convertToFormat(QImage::Format_RGB32), onWhite.convertToFormat(QImage::Format_RGB32));
  QImage png;
  QVERIFY(png.loadFromData(encodePng(clear), "PNG"));
  QCOMPARE(png.convertToFormat(QImage::Format_ARGB32), clear.convertToFormat(QImage::Format_ARGB32));
}

void TestBsxdataTool::digestSourceIsSortedAndComplete() {
  const QByteArray a = QCryptographicHash::hash("a", QCryptographicHash::Sha256);
  const QByteArray b = QCryptographicHash::hash("b", QCryptographicHash::Sha256);
  // The names are given out of order on purpose. Two of them share a digest, so the searches below
  // include the name as well as the hash.
  const QByteArray src = digestSource({{"qxtune1.mid", a}, {"BSX.PNG", b}, {"LOGO.BMP", a}});
  const qsizetype bsx = src.indexOf("\"BSX.PNG\", \"" + b.toHex() + "\"");
  const qsizetype logo = src.indexOf("\"LOGO.BMP\", \"" + a.toHex() + "\"");
  const qsizetype tune = src.indexOf("\"qxtune1.mid\", \"" + a.toHex() + "\"");
  // indexOf gives -1 for a missing entry, so this chain checks presence as well as order. Capitals
  // sort before small letters, which puts qxtune1.mid last.
  QVERIFY(bsx > 0 && logo > bsx && tune > logo);
  QVERIFY(src.contains("artworkDigests()"));
}

QTEST_MAIN(TestBsxdataTool)
#include "test_bsxdata_tool.moc"
