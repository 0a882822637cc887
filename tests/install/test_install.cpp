// SPDX-License-Identifier: GPL-3.0-or-later
// The program as `cmake --install` lays it out under a prefix: the files a
// desktop needs, valid by the desktop's own tools, and a first and second
// start from a new, empty home as the menu entry starts it.
#include <QDir>
#include <QDirIterator>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include "FileBytes.h"

namespace {

const QString Stage = QStringLiteral(BSX_STAGE);
const QString AppId = QStringLiteral(BSX_APP_ID);
const QString MimeType = QStringLiteral("application/x-bumblesnoot-picture");

// The keys of a desktop-entry style file's one group.
QMap<QString, QString> keyFile(const QString& path) {
  QMap<QString, QString> keys;
  for (const QByteArray& line : fileBytes(path).split('\n')) {
    const qsizetype eq = line.indexOf('=');
    if (eq > 0 && !line.startsWith('#'))
      keys.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
  }
  return keys;
}

// The program's environment as a desktop gives it, with a home of its own.
QProcessEnvironment desktopEnvironment(const QString& home) {
  QProcessEnvironment env;
  env.insert("HOME", home);
  env.insert("PATH", Stage + "/bin:/usr/bin:/bin");
  env.insert("XDG_PICTURES_DIR", home + "/Bilder");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("BSX_MESSAGES_TO_STDERR", "1");
  return env;
}

// A picture of one item in each of the first groups, unpainted.
QByteArray pictureFile() {
  QByteArray bsn("\x00\x10", 2);
  for (int group = 0; group < 7; ++group) bsn.append(group < 4 ? "\x01\x00" : "\xff\xff", 2);
  return bsn.append("\x00\x00", 2);
}

QMap<QString, QByteArray> snapshot(const QString& folder) {
  QMap<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files.insert(QDir(folder).relativeFilePath(path), fileBytes(path));
  }
  return files;
}

}  // namespace

class TestInstall : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void filesInPlace();
  void desktopEntry();
  void validators_data();
  void validators();
  void pictureType_data();
  void pictureType();
  void firstAndSecondStartFromAnEmptyHome();
  void firstStartOnAHomeThatRunsNothing();
  void thumbnailLaysNothingOut();

 private:
  struct Thumbnail {
    QString failure;  // empty when made
    QImage image;
  };
  Thumbnail thumbnail(const QString& home);
};

void TestInstall::initTestCase() {
  QVERIFY2(QFileInfo(Stage + "/bin/bumblesnoot").isExecutable(), "the install_stage fixture did not run");
  // Qt's MIME database reads the package files of these folders.
  qputenv("XDG_DATA_DIRS", (Stage + "/share").toUtf8());
}

void TestInstall::filesInPlace() {
  QStringList expected = {"bin/bumblesnoot",
                          "lib/bumblesnoot/bsxlib-extractor",
                          "share/bumblesnoot/bsxlib/bsxlib.exe",
                          "share/doc/bumblesnoot/copyright",
                          "share/doc/bumblesnoot/changelog.gz",
                          "share/bumblesnoot/BSXDATA/TOON0.BMP",
                          "share/applications/" + AppId + ".desktop",
                          "share/metainfo/" + AppId + ".metainfo.xml",
                          "share/mime/packages/" + AppId + ".xml",
                          "share/thumbnailers/bumblesnoot.thumbnailer",
                          "share/man/man1/bumblesnoot.1.gz",
                          "share/icons/hicolor/scalable/apps/" + AppId + ".svg"};
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString png = QString("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId);
    expected << png;
    const QImage icon(Stage + "/" + png);
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
  }
  for (const QString& file : expected) QVERIFY2(QFileInfo(Stage + "/" + file).isFile(), qPrintable(file));
  // The extractor is the program; the archive it unpacks is data, so a
  // package may strip the one and a home may forbid running anything.
  QVERIFY(QFileInfo(Stage + "/lib/bumblesnoot/bsxlib-extractor").isExecutable());
  QVERIFY(!QFileInfo(Stage + "/share/bumblesnoot/bsxlib/bsxlib.exe").isExecutable());
  // What a first start copies: the packed library and the data folder, nothing of a user's;
  // beside them the catalogues, read where they are.
  QStringList shipped = QDir(Stage + "/share/bumblesnoot").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  QCOMPARE(shipped, QStringList({"BSXDATA", "bsxlib", "translations"}));
  QCOMPARE(QDir(Stage + "/share/bumblesnoot/translations").entryList(QDir::Files),
           QStringList({"bumblesnoot_de.qm", "bumblesnoot_es.qm", "bumblesnoot_fr.qm"}));
  QCOMPARE(QDir(Stage + "/share/bumblesnoot/bsxlib").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
           QStringList{"bsxlib.exe"});
}

void TestInstall::desktopEntry() {
  const auto entry = keyFile(Stage + "/share/applications/" + AppId + ".desktop");
  // Started from a menu or a file manager: no working folder to rely on.
  QCOMPARE(entry.value("Exec"), QString("bumblesnoot %f"));
  QVERIFY(!entry.contains("Path"));
  QCOMPARE(entry.value("Icon"), AppId);
  // One main category, so no menu lists the program twice.
  const QStringList main = {"AudioVideo", "Audio",  "Video",   "Development", "Education", "Game",   "Graphics",
                            "Network",    "Office", "Science", "Settings",    "System",    "Utility"};
  QStringList mainCategories;
  for (const QString& category : entry.value("Categories").split(';'))
    if (main.contains(category)) mainCategories << category;
  QCOMPARE(mainCategories, QStringList{"Education"});
  QVERIFY(entry.value("MimeType").split(';').contains(MimeType));
  const auto thumbnailer = keyFile(Stage + "/share/thumbnailers/bumblesnoot.thumbnailer");
  QCOMPARE(thumbnailer.value("Exec"), QString("bumblesnoot --thumbnail %i %o %s"));
  QVERIFY(thumbnailer.value("MimeType").split(';').contains(MimeType));
  const QByteArray metainfo = fileBytes(Stage + "/share/metainfo/" + AppId + ".metainfo.xml");
  QVERIFY(metainfo.contains("<launchable type=\"desktop-id\">" + AppId.toUtf8() + ".desktop</launchable>"));
  QVERIFY(metainfo.contains("<content_rating type=\"oars-1.1\"/>"));
  QVERIFY(metainfo.contains("<mediatype>" + MimeType.toUtf8() + "</mediatype>"));
  QVERIFY(metainfo.contains("<project_license>GPL-3.0-or-later</project_license>"));
  // The release date is that of the changelog's newest entry.
  QProcess gunzip;
  gunzip.start("gzip", {"-dc", Stage + "/share/doc/bumblesnoot/changelog.gz"});
  QVERIFY(gunzip.waitForFinished(10000));
  const QByteArray changelog = gunzip.readAllStandardOutput();
  const QRegularExpressionMatch trailer =
      QRegularExpression("\\n -- [^\\n]*  \\w{3}, (\\d{1,2} \\w{3} \\d{4}) ").match(QString::fromUtf8(changelog));
  QVERIFY2(trailer.hasMatch(), changelog.constData());
  const QDate released = QLocale::c().toDate(trailer.captured(1), "d MMM yyyy");
  QVERIFY(released.isValid());
  QVERIFY2(metainfo.contains("date=\"" + released.toString(Qt::ISODate).toUtf8() + "\""), metainfo.constData());
}

void TestInstall::validators_data() {
  QTest::addColumn<QString>("tool");
  QTest::addColumn<QStringList>("arguments");
  QTest::newRow("desktop entry") << "desktop-file-validate"
                                 << QStringList{Stage + "/share/applications/" + AppId + ".desktop"};
  QTest::newRow("metainfo") << "appstreamcli"
                            << QStringList{"validate", "--no-net",
                                           Stage + "/share/metainfo/" + AppId + ".metainfo.xml"};
}

void TestInstall::validators() {
  QFETCH(QString, tool);
  QFETCH(QStringList, arguments);
  const QString program = QStandardPaths::findExecutable(tool);
  if (program.isEmpty()) QSKIP(qPrintable(tool + " is not installed"));
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, arguments);
  QVERIFY(p.waitForFinished(60000));
  const QByteArray output = p.readAll();
  QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, output.constData());
  QVERIFY2(!output.contains("error"), output.constData());
}

void TestInstall::pictureType_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<bool>("ours");
  const QByteArray picture = QByteArray("\x00\x10", 2) + QByteArray(16, '\xff');
  QTest::newRow("by extension") << "face.bsn" << QByteArray() << true;
  QTest::newRow("by its mark") << "face" << picture << true;
  QTest::newRow("renamed to an unknown extension") << "face.old" << picture << true;
  QTest::newRow("another file without the mark") << "notes" << QByteArray("\x10\x00 plain", 8) << false;
}

void TestInstall::pictureType() {
  QFETCH(QString, name);
  QFETCH(QByteArray, content);
  QFETCH(bool, ours);
  QMimeDatabase db;
  QVERIFY2(db.mimeTypeForName(MimeType).isValid(), "the installed package file was not read");
  const QMimeType type = content.isEmpty() ? db.mimeTypeForFile(name, QMimeDatabase::MatchExtension)
                                           : db.mimeTypeForFileNameAndData(name, content);
  QCOMPARE(type.name() == MimeType, ours);
}

void TestInstall::firstAndSecondStartFromAnEmptyHome() {
  QTemporaryDir home;
  QVERIFY(home.isValid());
  const QString folder = home.path() + "/.local/share/bumblesnoot/";
  auto start = [&](int seconds) -> QString {
    QProcess program;
    program.setWorkingDirectory(home.path());
    program.setProcessEnvironment(desktopEnvironment(home.path()));
    program.start(Stage + "/bin/bumblesnoot", {});
    if (!program.waitForStarted(10000)) return "did not start";
    // The first start unpacks the library and renames its archive last.
    for (int i = 0; i < 600 && !QFileInfo::exists(folder + "bsxlib/bsxlib.xxx") && program.state() == QProcess::Running;
         ++i)
      program.waitForFinished(100);
    // Still running a while later: the window is open and nothing was reported.
    const bool ended = program.waitForFinished(seconds * 1000);
    if (!ended) {
      program.kill();
      program.waitForFinished(5000);
    }
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    return ended ? "ended: " + err : err.contains("[Bumblesnoot]") ? "reported: " + err : QString();
  };

  QCOMPARE(start(3), QString());
  // The archive unpacks into its own folder, which is the library folder BSXLIB names.
  QVERIFY(QFileInfo(folder + "bsxlib/PICS/BEARD39.PIC").isFile());
  QVERIFY(QFileInfo(folder + "bsxlib/GROUPDTL.DBF").isFile());
  QVERIFY(!QFileInfo::exists(folder + "bsxlib/bsxlib.exe"));
  QCOMPARE(fileBytes(folder + "BSX.INI"),
           "[Bumblesnoot]\r\nImageLibrary=BSXLIB\r\nPictureDir=" + home.path().toUtf8() + "/Bilder/Bumblesnoot\r\n");
  QVERIFY(QFileInfo(home.path() + "/Bilder/Bumblesnoot").isDir());

  // The second start finds the folder and keeps everything in it.
  QFile mine(folder + "bsxlib/PICS/MINE.PIC");
  QVERIFY(mine.open(QIODevice::WriteOnly));
  mine.write("a parent's own item");
  mine.close();
  const auto before = snapshot(home.path());
  QCOMPARE(start(2), QString());
  QCOMPARE(snapshot(home.path()), before);
}

// A home mounted noexec, as far as a test can have one: the user's folder is
// laid out with nothing in it that may be run, and the first start still
// unpacks the library, with the installed extractor.
void TestInstall::firstStartOnAHomeThatRunsNothing() {
  QTemporaryDir home;
  QVERIFY(home.isValid());
  const QString folder = home.path() + "/.local/share/bumblesnoot";
  QVERIFY(QDir().mkpath(folder));
  const QString shipped = Stage + "/share/bumblesnoot";
  QDirIterator it(shipped, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString copy = folder + "/" + QDir(shipped).relativeFilePath(path);
    if (it.fileInfo().isDir()) {
      QVERIFY(QDir().mkpath(copy));
    } else {
      QVERIFY(QFile::copy(path, copy));
      QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }
  }
  QProcess program;
  program.setWorkingDirectory(home.path());
  program.setProcessEnvironment(desktopEnvironment(home.path()));
  program.start(Stage + "/bin/bumblesnoot", {});
  QVERIFY(program.waitForStarted(10000));
  for (int i = 0; i < 600 && !QFileInfo::exists(folder + "/bsxlib/bsxlib.xxx") && program.state() == QProcess::Running;
       ++i)
    program.waitForFinished(100);
  program.kill();
  program.waitForFinished(5000);
  const QByteArray err = program.readAllStandardError();
  QVERIFY2(QFileInfo(folder + "/bsxlib/bsxlib.xxx").isFile(), err.constData());
  QVERIFY(QFileInfo(folder + "/bsxlib/PICS/BEARD39.PIC").isFile());
  QVERIFY(QFileInfo(folder + "/bsxlib/GROUPDTL.DBF").isFile());
}

TestInstall::Thumbnail TestInstall::thumbnail(const QString& home) {
  QTemporaryDir files;
  if (!files.isValid()) return {"no folder for the files", {}};
  const QString in = files.filePath("face.bsn"), out = files.filePath("face.png");
  QFile picture(in);
  if (!picture.open(QIODevice::WriteOnly) || picture.write(pictureFile()) != 18) return {"no picture", {}};
  picture.close();
  // Whatever it unpacks for itself goes where the test can see it go again.
  QTemporaryDir temporary, runtime;
  QProcessEnvironment env = desktopEnvironment(home);
  env.insert("TMPDIR", temporary.path());
  env.insert("XDG_RUNTIME_DIR", runtime.path());
  QProcess program;
  program.setWorkingDirectory(files.path());
  program.setProcessEnvironment(env);
  program.start(Stage + "/bin/bumblesnoot", {"--thumbnail", in, out, "128"});
  if (!program.waitForFinished(60000)) return {"did not end", {}};
  const QString err = QString::fromLocal8Bit(program.readAllStandardError());
  if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) return {"failed: " + err, {}};
  if (!QDir(temporary.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
    return {"left its temporary files", {}};
  return {{}, QImage(out)};
}

// A file manager's sandbox may give a home that cannot be written: the
// thumbnail lays nothing out there, and reads a user's folder only when it
// holds its library unpacked.
void TestInstall::thumbnailLaysNothingOut() {
  QTemporaryDir home;
  QVERIFY(home.isValid());
  QVERIFY(QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::ExeOwner));
  const Thumbnail fromInstalled = thumbnail(home.path());
  QVERIFY(QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  QVERIFY2(fromInstalled.failure.isEmpty(), qPrintable(fromInstalled.failure));
  QCOMPARE(qMax(fromInstalled.image.width(), fromInstalled.image.height()), 128);
  QVERIFY(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

  // A folder laid out but not yet unpacked is left as it is.
  const QString folder = home.path() + "/.local/share/bumblesnoot/";
  QVERIFY(QDir().mkpath(folder + "bsxlib"));
  QVERIFY(QFile::copy(Stage + "/share/bumblesnoot/bsxlib/bsxlib.exe", folder + "bsxlib/bsxlib.exe"));
  auto before = snapshot(home.path());
  const Thumbnail fromPacked = thumbnail(home.path());
  QVERIFY2(fromPacked.failure.isEmpty(), qPrintable(fromPacked.failure));
  QCOMPARE(fromPacked.image, fromInstalled.image);
  QCOMPARE(snapshot(home.path()), before);

  // An unpacked one is read where it is, and nothing is unpacked elsewhere.
  QProcess unpack;
  unpack.start(Stage + "/lib/bumblesnoot/bsxlib-extractor", {"-d", "-o", folder + "bsxlib/bsxlib.exe"});
  QVERIFY(unpack.waitForFinished(60000));
  QCOMPARE(unpack.exitCode(), 0);
  QVERIFY(QFile::rename(folder + "bsxlib/bsxlib.exe", folder + "bsxlib/bsxlib.xxx"));
  before = snapshot(home.path());
  const Thumbnail fromUsers = thumbnail(home.path());
  QVERIFY2(fromUsers.failure.isEmpty(), qPrintable(fromUsers.failure));
  QCOMPARE(fromUsers.image, fromInstalled.image);
  QCOMPARE(snapshot(home.path()), before);
}

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
