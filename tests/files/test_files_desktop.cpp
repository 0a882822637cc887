// A picture file in a file manager: its thumbnail is the picture window's
// image scaled to the size asked, made without a window.
#include "FilesSession.h"

#include "files/PictureFiles.h"
#include "raster/BsnFormat.h"

#include <QProcess>
#include <QTest>

namespace {

struct Run {
  bool finished = false;
  int exitCode = -1;
  QString err;
};

Run thumbnail(const QString& appFolder, const QStringList& arguments) {
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The thumbnail needs no display: the program must not look for one.
  env.remove("DISPLAY");
  env.insert("QT_QPA_PLATFORM", "xcb");
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(BSX_EXECUTABLE), QStringList{"--app-folder", appFolder, "--thumbnail"} + arguments);
  Run r;
  r.finished = program.waitForFinished(30000) && program.exitStatus() == QProcess::NormalExit;
  r.exitCode = program.exitCode();
  r.err = QString::fromLocal8Bit(program.readAllStandardError());
  return r;
}

QImage scaled(const QImage& picture, int size) {
  return picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class TestFilesDesktop : public QObject {
  Q_OBJECT

 private slots:
  void thumbnailIsThePictureScaled_data();
  void thumbnailIsThePictureScaled();
  void thumbnailOfPictureWithLostItems();
  void thumbnailOfAFileThatIsNoPicture();
};

void TestFilesDesktop::thumbnailIsThePictureScaled_data() {
  QTest::addColumn<int>("size");
  QTest::addColumn<QSize>("expected");
  QTest::newRow("128") << 128 << QSize(128, 122);
  QTest::newRow("256") << 256 << QSize(256, 245);
  QTest::newRow("larger than the picture") << 512 << QSize(512, 490);
  QTest::newRow("tiny") << 1 << QSize(1, 1);
}

void TestFilesDesktop::thumbnailIsThePictureScaled() {
  QFETCH(int, size);
  QFETCH(QSize, expected);
  FilesSession s;
  QVERIFY(s.ok());
  s.choose({{0, 2}, {1, 1}, {6, 0}});
  s.paintAt(60, 300, 0x0000FF00);
  s.paintAt(200, 40, 0x00FF0000);
  const QString path = s.pictures() + "face.bsn";
  s.saveAs(path);
  const QImage picture = s.picture();

  const QString out = s.pictures() + "face.png";
  const Run r = thumbnail(s.app.folder(), {path, out, QString::number(size)});
  QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
  const QImage made(out);
  QCOMPARE(made.size(), expected);
  QCOMPARE(made.convertToFormat(QImage::Format_RGB32), scaled(picture, size));
}

// The library lost an item since the picture was saved: the thumbnail shows
// what Open shows.
void TestFilesDesktop::thumbnailOfPictureWithLostItems() {
  FilesSession s;
  QVERIFY(s.ok());
  bsn::Picture picture;
  picture.items = {99, 1, -1, -1, -1, -1, -1};  // hair 99 was never in the library
  picture.points = {PaintPoint{200, 40, 0x000000FF, 0x00FFFFFF}};
  const QString in = s.pictures() + "old.bsn";
  files::writeWholeFile(in, bsn::encode(picture));
  s.open(in);
  const QImage opened = s.picture();
  QCOMPARE(opened.pixel(200, 40), qRgb(255, 0, 0));  // red is the lowest byte

  const QString out = s.pictures() + "old.png";
  const Run r = thumbnail(s.app.folder(), {in, out, "256"});
  QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
  QCOMPARE(QImage(out).convertToFormat(QImage::Format_RGB32), scaled(opened, 256));
}

void TestFilesDesktop::thumbnailOfAFileThatIsNoPicture() {
  FilesSession s;
  QVERIFY(s.ok());
  const QString in = s.pictures() + "notes.bsn";
  QFile f(in);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("\x10\x00 not a picture");
  f.close();
  const QString out = s.pictures() + "notes.png";
  for (const QString& input : {in, s.pictures() + "missing.bsn"}) {
    const Run r = thumbnail(s.app.folder(), {input, out, "128"});
    QVERIFY2(r.finished, qPrintable(r.err));
    QCOMPARE(r.exitCode, 1);
    QVERIFY(!QFileInfo::exists(out));
  }
}

QTEST_MAIN(TestFilesDesktop)
#include "test_files_desktop.moc"
