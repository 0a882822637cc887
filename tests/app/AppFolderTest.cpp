// SPDX-License-Identifier: GPL-3.0-or-later
// Where the application folder is, and laying out the per-user folder from a
// staged install prefix into a temporary home.
#include "Leftovers.h"

#include "FileBytes.h"
#include "app/AppFolder.h"
#include "core/ErrorReport.h"
#include "core/WholeFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Tests how app::appfolder::locate chooses the application folder, lays it out from installed
// data, and refuses folders it must not use. Before each test or data row, init() builds a new
// temporary tree with a staged install and points where_ at it. A test then changes where_ or the
// files, calls locate and compares the result, often as whole-tree snapshots, so that an extra,
// lost or altered file fails it. Refusals are expected as a BsxError with a given code and text,
// with the files left as they were.
void writeFile(const QString& path, const QByteArray& bytes) {
  // A failed check in a helper marks the test as failed but returns from the helper only, so the
  // calling test goes on.
  QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}

// What start-up needs of an unpacked library.
void writeTables(const QString& library) {
  // incompleteLibraryIsNamed expects these names in its messages, in this order; a change here
  // needs its rows changed too.
  for (const char* table : {"GROUPHDR.DBF", "GROUPDTL.DBF", "CTLFILE.DBF", "ERRORLOG.DBF"})
    writeFile(library + "/" + table, "table");
}

// Relative path -> bytes of every file below folder ("dir/" entries for folders).
QMap<QString, QByteArray> snapshot(const QString& folder) {
  // The map sorts by name, so two snapshots compare equal whatever order the file system lists the
  // entries in.
  QMap<QString, QByteArray> files;
  // Hidden is needed to see .local and the staging folders, System to list dangling links. Links
  // to folders are listed but not entered, as FollowSymlinks is not given.
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString name = QDir(folder).relativeFilePath(path);
    // The slash keeps empty folders in the comparison and tells a folder from an empty file of the
    // same name.
    files.insert(it.fileInfo().isDir() ? name + "/" : name, it.fileInfo().isDir() ? QByteArray() : fileBytes(path));
  }
  return files;
}

}  // namespace

// Qt Test calls the private slots: init() before each test function and each data row, and a
// function ending in _data to supply the rows of the test it is named after.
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
  void linkIsNotFollowed_data();
  void linkIsNotFollowed();
  void folderWithoutLibraryIsLaidOutAgain_data();
  void folderWithoutLibraryIsLaidOutAgain();
  void incompleteLibraryIsNamed_data();
  void incompleteLibraryIsNamed();
  void killedLayoutsAreCleared();
  void failedLayoutLeavesNoFolder_data();
  void failedLayoutLeavesNoFolder();
  void picturesHome_data();
  void picturesHome();

 private:
  // Usable only once init() has made dir_.
  QString root() const { return dir_->path(); }
  // What a layout copies of the installed data: all but the catalogues,
  // which are read where they are installed.
  QMap<QString, QByteArray> laidOutData() const {
    // Read at the time of the call, so a test that changes the installed data first gets the
    // changed set.
    QMap<QString, QByteArray> data = snapshot(where_.installedData);
    // The prefix also matches the entry of the folder itself, which snapshot() writes as
    // "translations/".
    data.removeIf([](const auto& entry) { return entry.key().startsWith("translations/"); });
    return data;
  }

  // Reset by init(), so what one test or row sets here does not reach the next.
  app::appfolder::Surroundings where_;
  // Replacing the pointer in init() deletes the tree of the test before.
  std::unique_ptr<QTemporaryDir> dir_;
};

void AppFolderTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  // A staged install prefix as `cmake --install` lays it out.
  writeFile(root() + "/prefix/share/bumblesnoot/bsxlib/bsxlib.exe", "packed library");
  // No write permission for the owner: firstStartLaysOutTheFolder can then tell that the laid-out
  // copy was made writable and stayed executable.
  QVERIFY(QFile::setPermissions(root() + "/prefix/share/bumblesnoot/bsxlib/bsxlib.exe",
                                QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
  writeFile(root() + "/prefix/share/bumblesnoot/BSXDATA/TOON0.BMP", "strip");
  writeFile(root() + "/prefix/share/bumblesnoot/BSXDATA/qxtune1.mid", "tune");
  writeFile(root() + "/prefix/share/bumblesnoot/translations/bumblesnoot_de.qm", "catalogue");
  QVERIFY(QDir().mkpath(root() + "/home/work"));
  // Empties the optional paths, such as dataHome, picturesDir and configHome, which single tests
  // fill in.
  where_ = {};
  where_.home = root() + "/home";
  // The home folder holds no library or configuration, so by default locate has to go on to the
  // per-user folder.
  where_.workingFolder = where_.home;
  where_.installedData = root() + "/prefix/share/bumblesnoot";
}

// Each row is one file that is enough on its own to make the working folder the application
// folder.
void AppFolderTest::workingFolderWithLibraryIsUsed_data() {
  QTest::addColumn<QString>("library");
  QTest::newRow("packed, as shipped") << "bsxlib/bsxlib.exe";
  QTest::newRow("unpacked, upper case") << "BSXLIB/GROUPHDR.DBF";
  QTest::newRow("a configuration, which may name another library") << "BSX.INI";
  QTest::newRow("a configuration, lower case") << "bsx.ini";
}

void AppFolderTest::workingFolderWithLibraryIsUsed() {
  QFETCH(QString, library);
  // The contents are no real library or configuration; the file's presence has to do.
  writeFile(root() + "/home/work/" + library, "x");
  where_.workingFolder = root() + "/home/work";
  QCOMPARE(app::appfolder::locate(std::nullopt, where_), root() + "/home/work/");
  // Choosing the working folder must not lay out a per-user folder as well.
  QVERIFY(!QFileInfo::exists(root() + "/home/.local"));
}

void AppFolderTest::explicitFolderComesFirst() {
  // The working folder would qualify by itself, so the explicit folder has to win over it.
  writeFile(root() + "/home/work/bsxlib/bsxlib.exe", "x");
  where_.workingFolder = root() + "/home/work";
  // Left empty: a folder named explicitly is taken even without a library. From home/work, two
  // levels up is root(), so "../../elsewhere" names it as well.
  QVERIFY(QDir().mkpath(root() + "/elsewhere"));
  QCOMPARE(app::appfolder::locate(QString(root() + "/elsewhere"), where_), root() + "/elsewhere/");
  // Relative to the working folder, as a shell user means it.
  QCOMPARE(app::appfolder::locate(QString("../../elsewhere"), where_), root() + "/elsewhere/");
  QVERIFY(!QFileInfo::exists(root() + "/home/.local"));
}

void AppFolderTest::explicitFolderMustExist() {
  try {
    app::appfolder::locate(QString(root() + "/missing"), where_);
    // Reached only when locate returns without throwing; QFAIL then ends the test.
    QFAIL("a missing folder was taken");
  } catch (const BsxError& e) {
    QCOMPARE(e.code(), err::PathFileAccess);
    QVERIFY2(e.text().contains(root() + "/missing"), qPrintable(e.text()));
  }
  // The refusal must not create the folder it complains about.
  QVERIFY(!QFileInfo::exists(root() + "/missing"));
}

void AppFolderTest::firstStartLaysOutTheFolder() {
  // This folder does not exist yet; the check further down wants it made, but not the Bumblesnoot
  // folder inside it.
  where_.picturesDir = root() + "/home/Bilder";
  const QString folder = app::appfolder::locate(std::nullopt, where_);
  QCOMPARE(folder, root() + "/home/.local/share/bumblesnoot/");

  QMap<QString, QByteArray> expected = laidOutData();
  // The configuration is not among the installed files, so it is added by hand. Its lines end in
  // CR LF, and PictureDir is picturesDir with "/Bumblesnoot" added.
  expected.insert("BSX.INI", "[Bumblesnoot]\r\nImageLibrary=BSXLIB\r\nPictureDir=" + root().toUtf8() +
                                 "/home/Bilder/Bumblesnoot\r\n");
  // Compares names, folders and bytes, so a catalogue copied by mistake would fail here too.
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
  // The first start lays the folder out; the lines below turn it into one that has been in use.
  const QString folder = app::appfolder::locate(std::nullopt, where_);
  // The parent's own items and configuration, and an unpacked library.
  writeFile(folder + "BSX.INI", "[Bumblesnoot]\r\nPictureDir=/srv/class\r\n");
  writeFile(folder + "BSXLIB/PICS/MYNOSE.PIC", "a parent's nose");
  writeTables(folder + "BSXLIB");
  // With the archive renamed, the second start has to recognise the library by its tables alone.
  QVERIFY(QFile::rename(folder + "bsxlib/bsxlib.exe", folder + "bsxlib/bsxlib.xxx"));
  const auto before = snapshot(folder);
  // A newer installed version does not reach it either.
  writeFile(where_.installedData + "/BSXDATA/TOON0.BMP", "new strip");

  QCOMPARE(app::appfolder::locate(std::nullopt, where_), folder);
  QCOMPARE(snapshot(folder), before);
}

void AppFolderTest::dataHomeFollowsTheEnvironment() {
  // Nothing exists below this path yet, so locate has to make the data folder as well as the one
  // inside it.
  where_.dataHome = root() + "/data";
  QCOMPARE(app::appfolder::locate(std::nullopt, where_), root() + "/data/bumblesnoot/");
  QVERIFY(QFileInfo(root() + "/data/bumblesnoot/BSX.INI").isFile());
  // A relative value is ignored, as the base-directory rules say.
  where_.dataHome = "data";
  QCOMPARE(app::appfolder::perUserFolder(where_), root() + "/home/.local/share/bumblesnoot/");
}

// One row puts a usable library behind the link, the other leaves the link without a target.
void AppFolderTest::linkIsNotFollowed_data() {
  QTest::addColumn<bool>("dangling");
  QTest::newRow("to a library") << false;
  QTest::newRow("to nothing") << true;
}

void AppFolderTest::linkIsNotFollowed() {
  QFETCH(bool, dangling);
  const QString elsewhere = root() + "/elsewhere";
  // Archive and tables are both present, so a locate that followed the link would succeed; the
  // refusal can only come from the link.
  if (!dangling) {
    writeFile(elsewhere + "/bsxlib/bsxlib.exe", "x");
    writeTables(elsewhere + "/BSXLIB");
  }
  const QString folder = root() + "/home/.local/share/bumblesnoot";
  QVERIFY(QDir().mkpath(root() + "/home/.local/share"));
  // The first argument is the target, the second the link that is made.
  QVERIFY(QFile::link(elsewhere, folder));
  // Taken of the whole tree, so that writing through the link, or creating its missing target,
  // would show.
  const auto before = snapshot(root());
  try {
    app::appfolder::locate(std::nullopt, where_);
    QFAIL("the link was taken");
  } catch (const BsxError& e) {
    QCOMPARE(e.code(), err::PathFileAccess);
    QVERIFY2(e.text().contains(folder) && e.text().contains("link"), qPrintable(e.text()));
  }
  QCOMPARE(snapshot(root()), before);
  // snapshot() lists a link to a folder just like an empty folder, so only this check notices a
  // link replaced by a real folder.
  QVERIFY(QFileInfo(folder).isSymLink());
}

// In these rows the folder exists but holds neither the archive nor any table, so locate fills it
// up instead of reporting it as incomplete.
void AppFolderTest::folderWithoutLibraryIsLaidOutAgain_data() {
  QTest::addColumn<QStringList>("present");  // "name=contents", "name/" for a folder
  QTest::addColumn<QString>("archive");      // where the archive lands
  QTest::newRow("empty library folder") << QStringList{"bsxlib/"} << "bsxlib/bsxlib.exe";
  QTest::newRow("empty folder") << QStringList{} << "bsxlib/bsxlib.exe";
  // The archive goes into the library folder that is there, in its own spelling, and no second
  // "bsxlib" appears beside it.
  QTest::newRow("upper-case library folder") << QStringList{"BSXLIB/PICS/"} << "BSXLIB/bsxlib.exe";
  // A leftover bsxlib.xxx without tables does not count as a library. The configuration and the
  // strip must survive although the layout ships files of the same names.
  QTest::newRow("a user's pictures and configuration")
      << QStringList{"PICTURES/face.bsn=a child's face", "bsx.ini=[Bumblesnoot]\r\nPictureDir=/srv/class\r\n",
                     "bsxlib/bsxlib.xxx=unpacked once", "BSXDATA/TOON0.BMP=a parent's strip"}
      << "bsxlib/bsxlib.exe";
}

void AppFolderTest::folderWithoutLibraryIsLaidOutAgain() {
  QFETCH(QStringList, present);
  QFETCH(QString, archive);
  const QString folder = root() + "/home/.local/share/bumblesnoot/";
  QVERIFY(QDir().mkpath(folder));
  for (const QString& entry : present) {
    // Only the first "=" splits an entry: "bsx.ini=[Bumblesnoot]..." gives the name bsx.ini, and
    // the contents keep the "=" of their own PictureDir line.
    if (entry.endsWith("/"))
      QVERIFY(QDir().mkpath(folder + entry));
    else
      writeFile(folder + entry.section('=', 0, 0), entry.section('=', 1).toUtf8());
  }
  // The expected tree starts as a full first layout, moves the archive to where the row wants it,
  // and last lets the entries already present take precedence.
  auto expected = laidOutData();
  expected.insert("BSX.INI", app::appfolder::initialConfiguration(app::appfolder::picturesHome(where_)));
  expected.remove("bsxlib/bsxlib.exe");
  expected.insert(archive, fileBytes(where_.installedData + "/bsxlib/bsxlib.exe"));
  // Must run before locate, while the folder holds only the row's own entries. For bsx.ini the
  // shipped BSX.INI is dropped and the user's bytes go in under bsx.ini; TOON0.BMP matches
  // exactly, so only its bytes are replaced.
  for (const auto& [name, bytes] : snapshot(folder).asKeyValueRange()) {
    // What is there stays as it is, whatever its case.
    for (const QString& shipped : expected.keys())
      if (shipped.compare(name, Qt::CaseInsensitive) == 0 && shipped != name) expected.remove(shipped);
    // Outside the inner loop, so an entry with no shipped counterpart, such as PICTURES/face.bsn,
    // is expected too.
    expected.insert(name, bytes);
  }
  QCOMPARE(app::appfolder::locate(std::nullopt, where_), folder);
  QCOMPARE(snapshot(folder), expected);
  QCOMPARE(QDir(root() + "/home/.local/share").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList{"bumblesnoot"});
}

// An empty ini means no configuration file and the library name BSXLIB. The message lists the
// absent tables with commas and ends in "is" for one, "are" for several.
void AppFolderTest::incompleteLibraryIsNamed_data() {
  QTest::addColumn<QString>("ini");
  QTest::addColumn<QStringList>("tables");  // of the library folder, which exists
  QTest::addColumn<QString>("missing");
  QTest::newRow("tables lost") << "" << QStringList{"GROUPHDR.DBF", "ERRORLOG.DBF"}
                               << "BSXLIB/GROUPDTL.DBF, BSXLIB/CTLFILE.DBF are missing";
  QTest::newRow("one table lost") << "" << QStringList{"GROUPHDR.DBF", "GROUPDTL.DBF", "CTLFILE.DBF"}
                                  << "BSXLIB/ERRORLOG.DBF is missing";
  // A library folder named by the user's configuration is reported even when empty, whereas an
  // empty bsxlib without a configuration is laid out again.
  QTest::newRow("a library of the user's, empty")
      << "[Bumblesnoot]\r\nImageLibrary=MYLIB\r\n"
      << QStringList{} << "MYLIB/GROUPHDR.DBF, MYLIB/GROUPDTL.DBF, MYLIB/CTLFILE.DBF, MYLIB/ERRORLOG.DBF are missing";
}

void AppFolderTest::incompleteLibraryIsNamed() {
  QFETCH(QString, ini);
  QFETCH(QStringList, tables);
  QFETCH(QString, missing);
  const QString folder = root() + "/home/.local/share/bumblesnoot/";
  if (!ini.isEmpty()) writeFile(folder + "BSX.INI", ini.toUtf8());
  // MYLIB repeats the name in the row's ini text; a row naming another library needs this line
  // changed.
  const QString library = ini.isEmpty() ? "BSXLIB" : "MYLIB";
  // Made even when the row lists no tables, as the library folder itself must exist here.
  QVERIFY(QDir().mkpath(folder + library));
  for (const QString& table : tables) writeFile(folder + library + "/" + table, "table");
  writeFile(folder + "PICTURES/face.bsn", "a child's face");
  const auto before = snapshot(root() + "/home");
  try {
    app::appfolder::locate(std::nullopt, where_);
    QFAIL("an incomplete folder was taken");
  } catch (const BsxError& e) {
    // A different code from the refused link or missing folder, which give PathFileAccess.
    QCOMPARE(e.code(), err::FileNotFound);
    QVERIFY2(e.text().contains(root() + "/home/.local/share/bumblesnoot is incomplete: " + missing),
             qPrintable(e.text()));
  }
  // Nothing may be repaired or added: the tables that are left and the picture stay as they were.
  QCOMPARE(snapshot(root() + "/home"), before);
}

// First starts killed while laying out, an earlier version's among them, and
// one still at work; cleared by the next start, whether or not one finished.
void AppFolderTest::killedLayoutsAreCleared() {
  const QString share = root() + "/home/.local/share/";
  const QString gone = QString::number(goneProcessId());
  // The first name carries the id of a process that is gone. The second carries none, so its age
  // has to decide.
  const QStringList cleared = {".bumblesnoot.bsxtmp." + gone + ".Ab12Cd", ".bumblesnoot-Xy34Zw"};
  // All but Fresh1 are as old as the cleared ones, so something else must save them: the id of
  // this running process, another program's name, no leading dot, or seven characters after the
  // hyphen instead of six.
  const QStringList kept = {".bumblesnoot.bsxtmp." + QString::number(::getpid()) + ".Ab12Cd", ".bumblesnoot-Fresh1",
                            ".other-Ab12Cd", "bumblesnoot-Ab12Cd", ".bumblesnoot-Ab12Cde"};
  // In the first pass locate still has to lay the folder out; in the second it finds the folder of
  // the first, with the leftovers put back.
  for (const bool laidOut : {false, true}) {
    for (const QString& name : cleared + kept) {
      writeFile(share + name + "/bsxlib/bsxlib.exe", "half");
      QVERIFY(QDir().mkpath(share + name + "/BSXDATA"));
      // Comes after the contents are written, because adding entries would renew the folder's
      // time. One minute past LeftoverMinutes makes it old enough to clear, while Fresh1 keeps its
      // new time.
      if (name != ".bumblesnoot-Fresh1") QVERIFY(backdate(share + name, LeftoverMinutes + 1));
    }
    QCOMPARE(app::appfolder::locate(std::nullopt, where_), share + "bumblesnoot/");
    QStringList expected = kept + QStringList{"bumblesnoot"};
    expected.sort();
    // A full listing, so a kept folder that was deleted and a leftover that was not both fail.
    QCOMPARE(QDir(share).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), expected);
    QVERIFY2(laidOut || QFileInfo(share + "bumblesnoot/BSX.INI").isFile(), "the layout went on");
  }
}

void AppFolderTest::failedLayoutLeavesNoFolder_data() {
  QTest::addColumn<QString>("fault");
  QTest::newRow("archive missing") << "archive";
  QTest::newRow("a file that cannot be copied") << "link";
  QTest::newRow("a file in the folder's place") << "blocked";
}

// Each fault stops the layout at a different point, yet all must end with the same code and leave
// nothing behind.
void AppFolderTest::failedLayoutLeavesNoFolder() {
  QFETCH(QString, fault);
  const QString share = root() + "/home/.local/share";
  if (fault == "archive") QVERIFY(QFile::remove(where_.installedData + "/bsxlib/bsxlib.exe"));
  if (fault == "link")  // copied after the rest: the staging folder is half full by then
    QVERIFY(QFile::link(root() + "/nowhere", where_.installedData + "/BSXDATA/ZZZ.BMP"));
  // The file is part of the snapshot taken next, so the layout must neither replace nor delete it.
  if (fault == "blocked") writeFile(share + "/bumblesnoot", "in the way");
  // Covers only the home folder; the faults made in the installed data lie outside it.
  const auto before = snapshot(root() + "/home");

  try {
    app::appfolder::locate(std::nullopt, where_);
    QFAIL("the layout did not fail");
  } catch (const BsxError& e) {
    QCOMPARE(e.code(), err::PathFileAccess);
    // The message must name the folder meant for the user, whichever step failed.
    QVERIFY2(e.text().contains(share + "/bumblesnoot"), qPrintable(e.text()));
  }
  auto after = snapshot(root() + "/home");
  // Making the parent folders is all that may have happened.
  after.remove(".local/");
  after.remove(".local/share/");
  // Only the "blocked" row has these two folders beforehand. Dropping them from both sides lets
  // one comparison serve all rows, while a staging folder left behind would still show up as an
  // extra entry.
  QMap<QString, QByteArray> expected = before;
  expected.remove(".local/");
  expected.remove(".local/share/");
  QCOMPARE(after, expected);
}

void AppFolderTest::picturesHome_data() {
  // "@" in any column stands for the temporary root, which is not known until the test runs.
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
  // The comment line and the entry for another folder must be passed over, and the file wins over
  // the environment.
  QTest::newRow("user-dirs before environment")
      << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Images\"\n"
      << "@/env"
      << "Images";
  QTest::newRow("home itself means not set") << "XDG_PICTURES_DIR=\"$HOME/\"\n"
                                             << ""
                                             << "Pictures";
  // Both sources hold a relative path here, so neither counts and the default is used.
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
  // An empty environment column leaves picturesDir empty, which is how a row says that it is not
  // set.
  where_.picturesDir = environment.replace("@", root());
  where_.configHome = root() + "/config";
  // Without file contents no file is written, so those rows also cover a missing configuration
  // folder.
  if (!userDirs.isEmpty()) writeFile(where_.configHome + "/user-dirs.dirs", userDirs.toUtf8());
  // "@/shared/x" becomes shared/x below root(), while "Bilder" becomes Bilder below the home
  // folder.
  const QString want = expected.startsWith("@") ? expected.replace("@", root()) : where_.home + "/" + expected;
  QCOMPARE(app::appfolder::picturesHome(where_), want);
  // Without XDG_CONFIG_HOME the file is looked for in ~/.config.
  if (!userDirs.isEmpty()) {
    // The same file is moved, not written anew, so the old place is gone and only the fallback can
    // find it. The rename works because init() leaves no .config in the home folder.
    QVERIFY(QFile::rename(where_.configHome, where_.home + "/.config"));
    where_.configHome.clear();
    QCOMPARE(app::appfolder::picturesHome(where_), want);
  }
}

// Runs with a QCoreApplication, so no display is needed. The include after it brings in the moc
// output, which Q_OBJECT needs for a class declared in a source file.
QTEST_GUILESS_MAIN(AppFolderTest)
#include "AppFolderTest.moc"
