// SPDX-License-Identifier: GPL-3.0-or-later
// A picture file in a file manager: its thumbnail is the picture window's
// image scaled to the size asked, made without a window.
#include "FilesSession.h"

#include "files/PictureFiles.h"
#include "raster/BsnFormat.h"

#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The defaults describe a run that never ended well; err is kept so that a failed check can print
// what the program said.
struct Run {
  bool finished = false;
  int exitCode = -1;
  QString err;
};

// Runs the built program as a process of its own on the given app folder and waits for it. A crash
// or a run of over 30 seconds leaves finished false, so callers check that before trusting the
// exit code.
Run thumbnail(const QString& appFolder, const QStringList& arguments) {
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The thumbnail needs no display: the program must not look for one.
  env.remove("DISPLAY");
  // The xcb plugin cannot start without a display, so a program that did set up a window system
  // would fail here instead of passing unnoticed.
  env.insert("QT_QPA_PLATFORM", "xcb");
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(BSX_EXECUTABLE), QStringList{"--app-folder", appFolder, "--thumbnail"} + arguments);
  Run r;
  r.finished = program.waitForFinished(30000) && program.exitStatus() == QProcess::NormalExit;
  r.exitCode = program.exitCode();
  r.err = QString::fromLocal8Bit(program.readAllStandardError());
  return r;
}

// Uses lstat, so a symbolic link is described itself and not the file it points to. The structure
// starts zeroed, which is what a failed call leaves.
struct stat statOf(const QString& path) {
  struct stat st {};
  ::lstat(QFile::encodeName(path).constData(), &st);
  return st;
}

// Sets the process's umask for its lifetime; the program started inherits it.
class Umask {
 public:
  // umask() sets the new mask and returns the old one, which the destructor puts back. Copying is
  // ruled out because each copy would restore the mask again.
  explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
  ~Umask() { ::umask(saved_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t saved_;
};

// The expected thumbnail: the picture fitted into a square of the given size with its proportions
// kept. RGB32 on both sides lets QImage compare the pixels alone.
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
  void thumbnailOutputThatIsNoFileIsRefused_data();
  void thumbnailOutputThatIsNoFileIsRefused();
  void thumbnailFileMode_data();
  void thumbnailFileMode();
};

void TestFilesDesktop::thumbnailIsThePictureScaled_data() {
  QTest::addColumn<int>("size");
  QTest::addColumn<QSize>("expected");
  // The picture is slightly wider than high, so the width takes the full size and the height
  // follows: 256 gives 245 and 512 gives 490, which also shows that small pictures are enlarged.
  // At size 1 a row must still remain.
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
  raster::bsn::Picture picture;
  picture.items = {99, 1, -1, -1, -1, -1, -1};  // hair 99 was never in the library
  picture.points = {PaintPoint{200, 40, 0x000000FF, 0x00FFFFFF}};
  const QString in = s.pictures() + "old.bsn";
  // Written directly, since an item the library lacks cannot be chosen in the window.
  files::writeWholeFile(in, raster::bsn::encode(picture));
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
  // Unreadable content and a missing file end the same way: exit code 1 and no output file left
  // behind.
  for (const QString& input : {in, s.pictures() + "missing.bsn"}) {
    const Run r = thumbnail(s.app.folder(), {input, out, "128"});
    QVERIFY2(r.finished, qPrintable(r.err));
    QCOMPARE(r.exitCode, 1);
    QVERIFY(!QFileInfo::exists(out));
  }
}

void TestFilesDesktop::thumbnailOutputThatIsNoFileIsRefused_data() {
  QTest::addColumn<QString>("kind");
  QTest::newRow("a FIFO open to all") << "fifo";
  QTest::newRow("a device node") << "device";
  QTest::newRow("a folder") << "folder";
  QTest::newRow("a link to a file") << "link";
  QTest::newRow("the picture itself") << "input";
  QTest::newRow("the picture by another path") << "input, other path";
  QTest::newRow("the picture by a hard link") << "hard link";
}

void TestFilesDesktop::thumbnailOutputThatIsNoFileIsRefused() {
  QFETCH(QString, kind);
  FilesSession s;
  QVERIFY(s.ok());
  s.choose({{0, 2}});
  const QString in = s.pictures() + "face.bsn";
  s.saveAs(in);
  const struct stat picture = statOf(in);
  QString out = s.pictures() + "face.png";
  const QByteArray native = QFile::encodeName(out);
  if (kind == "fifo") {
    QCOMPARE(::mkfifo(native.constData(), 0666), 0);
    // mkfifo's mode is reduced by the umask; chmod makes the FIFO really open to all.
    QCOMPARE(::chmod(native.constData(), 0666), 0);
  } else if (kind == "device" && ::mknod(native.constData(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
    QSKIP("making a device node takes root");
  } else if (kind == "folder") {
    QVERIFY(QDir().mkdir(out));
  } else if (kind == "link") {
    // The link's target is created empty, so its size at the end tells whether anything was
    // written through the link.
    QFile other(s.pictures() + "other.png");
    QVERIFY(other.open(QIODevice::WriteOnly));
    QVERIFY(QFile::link(s.pictures() + "other.png", out));
  } else if (kind == "input") {
    out = in;
  } else if (kind == "input, other path") {
    // Builds a path that goes up from the pictures folder and back into it. pictures() ends in a
    // slash, so dir() is that folder itself and dirName() its own name. Comparing path strings
    // would not find the match.
    out = s.pictures() + "../" + QFileInfo(s.pictures()).dir().dirName() + "/./face.bsn";
  } else if (kind == "hard link") {
    QCOMPARE(::link(QFile::encodeName(in).constData(), native.constData()), 0);
  }
  const struct stat before = statOf(out);

  const Run r = thumbnail(s.app.folder(), {in, out, "128"});
  QVERIFY2(r.finished, qPrintable(r.err));
  QCOMPARE(r.exitCode, 1);
  QVERIFY2(r.err.contains(QStringLiteral("Error Code: 75")), qPrintable(r.err));
  const struct stat after = statOf(out);
  // The same inode and mode mean the output was neither replaced nor turned into a plain file,
  // whatever kind it was.
  QCOMPARE(after.st_ino, before.st_ino);
  QCOMPARE(after.st_mode, before.st_mode);
  // A file renamed over it would be a new one.
  QCOMPARE(statOf(in).st_ino, picture.st_ino);
  QCOMPARE(statOf(in).st_size, picture.st_size);
  if (kind == "link") QCOMPARE(statOf(s.pictures() + "other.png").st_size, 0);
}

void TestFilesDesktop::thumbnailFileMode_data() {
  QTest::addColumn<int>("umask");
  QTest::addColumn<int>("existing");  // the mode of a file there before, 0 for none
  QTest::addColumn<int>("expected");
  // A new file starts from 0666 less the umask: 022 leaves 0644 and 077 leaves 0600. The last row
  // uses 0640 because a fresh file under 022 would get 0644, so a lost mode shows.
  QTest::newRow("new, umask 022") << 022 << 0 << 0644;
  QTest::newRow("new, umask 077") << 077 << 0 << 0600;
  QTest::newRow("replaced keeps its mode") << 022 << 0640 << 0640;
}

void TestFilesDesktop::thumbnailFileMode() {
  QFETCH(int, umask);
  QFETCH(int, existing);
  QFETCH(int, expected);
  FilesSession s;
  QVERIFY(s.ok());
  const QString in = s.pictures() + "face.bsn";
  s.saveAs(in);
  const QString out = s.pictures() + "face.png";
  if (existing) {
    QFile old(out);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Set with chmod because the mode given at creation would depend on the umask the test was
    // started with.
    QCOMPARE(::chmod(QFile::encodeName(out).constData(), static_cast<mode_t>(existing)), 0);
  }
  // Set only now, so that it affects the program's output and not the files the test made above.
  Umask mask(static_cast<mode_t>(umask));
  const Run r = thumbnail(s.app.folder(), {in, out, "64"});
  QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
  QVERIFY(S_ISREG(statOf(out).st_mode));
  // Masks off the file type bits, leaving the permissions and the set-ID and sticky bits.
  QCOMPARE(int(statOf(out).st_mode & 07777), expected);
}

QTEST_MAIN(TestFilesDesktop)
#include "test_files_desktop.moc"
