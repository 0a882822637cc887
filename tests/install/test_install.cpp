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

namespace {

const QString Stage = QStringLiteral(BSX_STAGE);
const QString AppId = QStringLiteral(BSX_APP_ID);
const QString MimeType = QStringLiteral("application/x-bumblesnoot-picture");

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The keys of a desktop-entry style file's one group.
QMap<QString, QString> keyFile(const QString& path) {
  QMap<QString, QString> keys;
  for (const QByteArray& line : readFile(path).split('\n')) {
    const qsizetype eq = line.indexOf('=');
    if (eq > 0 && !line.startsWith('#'))
      keys.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
  }
  return keys;
}

QMap<QString, QByteArray> snapshot(const QString& folder) {
  QMap<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files.insert(QDir(folder).relativeFilePath(path), readFile(path));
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
};

void TestInstall::initTestCase() {
  QVERIFY2(QFileInfo(Stage + "/bin/bumblesnoot").isExecutable(), "the install_stage fixture did not run");
  // Qt's MIME database reads the package files of these folders.
  qputenv("XDG_DATA_DIRS", (Stage + "/share").toUtf8());
}

void TestInstall::filesInPlace() {
  QStringList expected = {"bin/bumblesnoot",
                          "share/bumblesnoot/bsxlib/bsxlib.exe",
                          "share/bumblesnoot/BSXDATA/TOON0.BMP",
                          "share/applications/" + AppId + ".desktop",
                          "share/metainfo/" + AppId + ".metainfo.xml",
                          "share/mime/packages/" + AppId + ".xml",
                          "share/thumbnailers/bumblesnoot.thumbnailer",
                          "share/man/man1/bumblesnoot.1.gz",
                          "share/icons/hicolor/scalable/apps/" + AppId + ".svg"};
  for (int size : {48, 64, 128, 256}) {
    const QString png = QString("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId);
    expected << png;
    const QImage icon(Stage + "/" + png);
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
  }
  for (const QString& file : expected) QVERIFY2(QFileInfo(Stage + "/" + file).isFile(), qPrintable(file));
  QVERIFY(QFileInfo(Stage + "/share/bumblesnoot/bsxlib/bsxlib.exe").isExecutable());
  // What a first start copies: the packed library and the data folder, nothing of a user's.
  QStringList shipped = QDir(Stage + "/share/bumblesnoot").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  QCOMPARE(shipped, QStringList({"BSXDATA", "bsxlib"}));
  QCOMPARE(QDir(Stage + "/share/bumblesnoot/bsxlib").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
           QStringList{"bsxlib.exe"});
}

void TestInstall::desktopEntry() {
  const auto entry = keyFile(Stage + "/share/applications/" + AppId + ".desktop");
  // Started from a menu or a file manager: no working folder to rely on.
  QCOMPARE(entry.value("Exec"), QString("bumblesnoot %f"));
  QVERIFY(!entry.contains("Path"));
  QCOMPARE(entry.value("Icon"), AppId);
  QVERIFY(entry.value("Categories").split(';').contains("Education"));
  QVERIFY(entry.value("MimeType").split(';').contains(MimeType));
  const auto thumbnailer = keyFile(Stage + "/share/thumbnailers/bumblesnoot.thumbnailer");
  QCOMPARE(thumbnailer.value("Exec"), QString("bumblesnoot --thumbnail %i %o %s"));
  QVERIFY(thumbnailer.value("MimeType").split(';').contains(MimeType));
  const QByteArray metainfo = readFile(Stage + "/share/metainfo/" + AppId + ".metainfo.xml");
  QVERIFY(metainfo.contains("<launchable type=\"desktop-id\">" + AppId.toUtf8() + ".desktop</launchable>"));
  QVERIFY(metainfo.contains("<content_rating type=\"oars-1.1\"/>"));
  QVERIFY(metainfo.contains("<mediatype>" + MimeType.toUtf8() + "</mediatype>"));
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
    QProcessEnvironment env;
    env.insert("HOME", home.path());
    env.insert("PATH", Stage + "/bin:/usr/bin:/bin");
    env.insert("XDG_PICTURES_DIR", home.path() + "/Bilder");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("BSX_MESSAGES_TO_STDERR", "1");
    program.setProcessEnvironment(env);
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
  QCOMPARE(readFile(folder + "BSX.INI"),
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

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
