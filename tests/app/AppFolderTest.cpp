// Where the application folder is, and laying out the per-user folder from a
// staged install prefix into a temporary home.
#include "app/AppFolder.h"
#include "core/ErrorReport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Relative path -> bytes of every file below folder ("dir/" entries for folders).
QMap<QString, QByteArray> snapshot(const QString& folder) {
  QMap<QString, QByteArray> files;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString name = QDir(folder).relativeFilePath(path);
    files.insert(it.fileInfo().isDir() ? name + "/" : name, it.fileInfo().isDir() ? QByteArray() : readFile(path));
  }
  return files;
}

}  // namespace

class AppFolderTest : public QObject {
  Q_OBJECT

 private slots:
  void init();

  void workingFolderWithLibraryIsUsed_data();
  void workingFolderWithLibraryIsUsed();
  void explicitFolderComesFirst();
  void explicitFolderMustExist();
  void firstStartLaysOutTheFolder();
  void secondStartUsesItAsItIs();
  void dataHomeFollowsTheEnvironment();
  void failedLayoutLeavesNoFolder_data();
  void failedLayoutLeavesNoFolder();
  void picturesHome_data();
  void picturesHome();

 private:
  QString root() const { return dir_->path(); }
  appfolder::Surroundings where_;
  std::unique_ptr<QTemporaryDir> dir_;
};

void AppFolderTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  // A staged install prefix as `cmake --install` lays it out.
  writeFile(root() + "/prefix/share/bumblesnoot/bsxlib/bsxlib.exe", "packed library");
  QVERIFY(QFile::setPermissions(root() + "/prefix/share/bumblesnoot/bsxlib/bsxlib.exe",
                                QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
  writeFile(root() + "/prefix/share/bumblesnoot/BSXDATA/TOON0.BMP", "strip");
  writeFile(root() + "/prefix/share/bumblesnoot/BSXDATA/qxtune1.mid", "tune");
  QVERIFY(QDir().mkpath(root() + "/home/work"));
  where_ = {};
  where_.home = root() + "/home";
  where_.workingFolder = where_.home;
  where_.installedData = root() + "/prefix/share/bumblesnoot";
}

void AppFolderTest::workingFolderWithLibraryIsUsed_data() {
  QTest::addColumn<QString>("library");
  QTest::newRow("packed, as shipped") << "bsxlib/bsxlib.exe";
  QTest::newRow("unpacked, upper case") << "BSXLIB/GROUPHDR.DBF";
}

void AppFolderTest::workingFolderWithLibraryIsUsed() {
  QFETCH(QString, library);
  writeFile(root() + "/home/work/" + library, "x");
  where_.workingFolder = root() + "/home/work";
  QCOMPARE(appfolder::locate(std::nullopt, where_), root() + "/home/work/");
  QVERIFY(!QFileInfo::exists(root() + "/home/.local"));
}

void AppFolderTest::explicitFolderComesFirst() {
  writeFile(root() + "/home/work/bsxlib/bsxlib.exe", "x");
  where_.workingFolder = root() + "/home/work";
  QVERIFY(QDir().mkpath(root() + "/elsewhere"));
  QCOMPARE(appfolder::locate(QString(root() + "/elsewhere"), where_), root() + "/elsewhere/");
  // Relative to the working folder, as a shell user means it.
  QCOMPARE(appfolder::locate(QString("../../elsewhere"), where_), root() + "/elsewhere/");
  QVERIFY(!QFileInfo::exists(root() + "/home/.local"));
}

void AppFolderTest::explicitFolderMustExist() {
  try {
    appfolder::locate(QString(root() + "/missing"), where_);
    QFAIL("a missing folder was taken");
  } catch (const BsxError& e) {
    QCOMPARE(e.code(), err::PathFileAccess);
    QVERIFY2(e.text().contains(root() + "/missing"), qPrintable(e.text()));
  }
  QVERIFY(!QFileInfo::exists(root() + "/missing"));
}

void AppFolderTest::firstStartLaysOutTheFolder() {
  where_.picturesDir = root() + "/home/Bilder";
  const QString folder = appfolder::locate(std::nullopt, where_);
  QCOMPARE(folder, root() + "/home/.local/share/bumblesnoot/");

  QMap<QString, QByteArray> expected = snapshot(where_.installedData);
  expected.insert("BSX.INI", "[Bumblesnoot]\r\nImageLibrary=BSXLIB\r\nPictureDir=" + root().toUtf8() +
                                 "/home/Bilder/Bumblesnoot\r\n");
  QCOMPARE(snapshot(folder), expected);
  QVERIFY(QFileInfo(folder + "bsxlib/bsxlib.exe").isExecutable());
  QVERIFY(QFileInfo(folder + "bsxlib/bsxlib.exe").isWritable());
  // Start-up makes the last level; its parent is there for it.
  QVERIFY(QFileInfo(root() + "/home/Bilder").isDir());
  // Nothing beside it: the staging folder became the folder.
  QCOMPARE(QDir(root() + "/home/.local/share").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList{"bumblesnoot"});
}

void AppFolderTest::secondStartUsesItAsItIs() {
  const QString folder = appfolder::locate(std::nullopt, where_);
  // The parent's own items and configuration, and an unpacked library.
  writeFile(folder + "BSX.INI", "[Bumblesnoot]\r\nPictureDir=/srv/class\r\n");
  writeFile(folder + "BSXLIB/PICS/MYNOSE.PIC", "a parent's nose");
  QVERIFY(QFile::rename(folder + "bsxlib/bsxlib.exe", folder + "bsxlib/bsxlib.xxx"));
  const auto before = snapshot(folder);
  // A newer installed version does not reach it either.
  writeFile(where_.installedData + "/BSXDATA/TOON0.BMP", "new strip");

  QCOMPARE(appfolder::locate(std::nullopt, where_), folder);
  QCOMPARE(snapshot(folder), before);
}

void AppFolderTest::dataHomeFollowsTheEnvironment() {
  where_.dataHome = root() + "/data";
  QCOMPARE(appfolder::locate(std::nullopt, where_), root() + "/data/bumblesnoot/");
  QVERIFY(QFileInfo(root() + "/data/bumblesnoot/BSX.INI").isFile());
  // A relative value is ignored, as the base-directory rules say.
  where_.dataHome = "data";
  QCOMPARE(appfolder::perUserFolder(where_), root() + "/home/.local/share/bumblesnoot/");
}

void AppFolderTest::failedLayoutLeavesNoFolder_data() {
  QTest::addColumn<QString>("fault");
  QTest::newRow("archive missing") << "archive";
  QTest::newRow("a file that cannot be copied") << "link";
  QTest::newRow("a file in the folder's place") << "blocked";
}

void AppFolderTest::failedLayoutLeavesNoFolder() {
  QFETCH(QString, fault);
  const QString share = root() + "/home/.local/share";
  if (fault == "archive") QVERIFY(QFile::remove(where_.installedData + "/bsxlib/bsxlib.exe"));
  if (fault == "link")  // copied after the rest: the staging folder is half full by then
    QVERIFY(QFile::link(root() + "/nowhere", where_.installedData + "/BSXDATA/ZZZ.BMP"));
  if (fault == "blocked") writeFile(share + "/bumblesnoot", "in the way");
  const auto before = snapshot(root() + "/home");

  try {
    appfolder::locate(std::nullopt, where_);
    QFAIL("the layout did not fail");
  } catch (const BsxError& e) {
    QCOMPARE(e.code(), err::PathFileAccess);
    QVERIFY2(e.text().contains(share + "/bumblesnoot"), qPrintable(e.text()));
  }
  auto after = snapshot(root() + "/home");
  // Making the parent folders is all that may have happened.
  after.remove(".local/");
  after.remove(".local/share/");
  QMap<QString, QByteArray> expected = before;
  expected.remove(".local/");
  expected.remove(".local/share/");
  QCOMPARE(after, expected);
}

void AppFolderTest::picturesHome_data() {
  QTest::addColumn<QString>("userDirs");  // user-dirs.dirs, "" for none
  QTest::addColumn<QString>("environment");
  QTest::addColumn<QString>("expected");  // below the home folder
  QTest::newRow("nothing set") << ""
                               << ""
                               << "Pictures";
  QTest::newRow("environment") << ""
                               << "@/shared/pics"
                               << "@/shared/pics";
  QTest::newRow("user-dirs, $HOME") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                                    << ""
                                    << "Bilder";
  QTest::newRow("user-dirs, absolute") << "XDG_PICTURES_DIR=\"@/shared/x\"\n"
                                       << ""
                                       << "@/shared/x";
  QTest::newRow("user-dirs before environment")
      << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Images\"\n"
      << "@/env"
      << "Images";
  QTest::newRow("home itself means not set") << "XDG_PICTURES_DIR=\"$HOME/\"\n"
                                             << ""
                                             << "Pictures";
  QTest::newRow("relative entries are ignored") << "XDG_PICTURES_DIR=\"Bilder\"\n"
                                                << "relative"
                                                << "Pictures";
  QTest::newRow("trailing slash") << ""
                                  << "@/shared/pics/"
                                  << "@/shared/pics";
}

void AppFolderTest::picturesHome() {
  QFETCH(QString, userDirs);
  QFETCH(QString, environment);
  QFETCH(QString, expected);
  userDirs.replace("@", root());
  where_.picturesDir = environment.replace("@", root());
  where_.configHome = root() + "/config";
  if (!userDirs.isEmpty()) writeFile(where_.configHome + "/user-dirs.dirs", userDirs.toUtf8());
  const QString want = expected.startsWith("@") ? expected.replace("@", root()) : where_.home + "/" + expected;
  QCOMPARE(appfolder::picturesHome(where_), want);
  // Without XDG_CONFIG_HOME the file is looked for in ~/.config.
  if (!userDirs.isEmpty()) {
    QVERIFY(QFile::rename(where_.configHome, where_.home + "/.config"));
    where_.configHome.clear();
    QCOMPARE(appfolder::picturesHome(where_), want);
  }
}

QTEST_GUILESS_MAIN(AppFolderTest)
#include "AppFolderTest.moc"
