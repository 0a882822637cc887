// SPDX-License-Identifier: GPL-3.0-or-later
// BSX.INI reading and the folders start-up works out from it.
#include "FakePlatform.h"
#include "Leftovers.h"

#include "app/BSXModule.h"
#include "app/ProfileFile.h"
#include "core/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks how BSX.INI is read and turned into folders. The table tests hand text to ProfileFile or
// a single value to picturesFolderFor; the others lay out files, run fncSetPathInfo and then look
// at folders(), libraryName(), the disk and the messages caught by the fake platform. That call
// takes no path: the app folder is the current folder, so init makes a new temporary folder
// current before each test or table row, and cleanup puts the old one back.
class ConfigTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void profileRead_data();
  void profileRead();
  void profileMissingFile();

  void picturesFolder_data();
  void picturesFolder();

  void noIniGivesDefaults();
  void foldersFoundWithoutRegardToCase();
  void existingPicturesFolderIsNoError();
  void picturesFolderWithMissingParentStopsStartUp();
  void picturesFolderThatIsAFileStopsStartUp();
  void leftoversOfKilledWritersAreCleared();

 private:
  void writeFile(const QString& name, const QByteArray& content);
  // Ends in a slash, so that names can be appended directly and the result compares equal to the
  // folders under test, which end in one too.
  QString app() const { return dir_->path() + QLatin1Char('/'); }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<FakePlatform> fake_;
  // The current folder belongs to the whole process, so the one in force before the test is kept
  // here for cleanup.
  QString previous_;
};

void ConfigTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  previous_ = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir_->path()));
  fake_ = std::make_unique<FakePlatform>();
}

void ConfigTest::cleanup() {
  fake_.reset();
  // Comes before the temporary folder is deleted, since some systems refuse to remove a folder
  // that is still current.
  QDir::setCurrent(previous_);
  dir_.reset();
}

// Replaces a file of that name but does not make its folder, which must exist already. A failed
// QVERIFY leaves only this helper and not the test that called it. The content is on disk on
// return, because the file closes at the end of the scope.
void ConfigTest::writeFile(const QString& name, const QByteArray& content) {
  QFile file(app() + name);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(content);
}

void ConfigTest::profileRead_data() {
  QTest::addColumn<QByteArray>("ini");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("expected");
  // Handed in as the default, it tells a key that is absent from one that is present with an empty
  // value.
  const QString nf = ProfileFile::NotFound;
  QTest::newRow("plain") << QByteArray("[Bumblesnoot]\nImageLibrary=MYLIB\n") << "ImageLibrary"
                         << "MYLIB";
  QTest::newRow("section and key case") << QByteArray("[BUMBLESNOOT]\nimagelibrary=MYLIB\n") << "ImageLibrary"
                                        << "MYLIB";
  QTest::newRow("trimmed") << QByteArray("[Bumblesnoot]\n  ImageLibrary =   MY LIB   \n") << "ImageLibrary"
                           << "MY LIB";
  QTest::newRow("CRLF") << QByteArray("[Bumblesnoot]\r\nImageLibrary=MYLIB\r\nPictureDir=ART\r\n") << "PictureDir"
                        << "ART";
  QTest::newRow("empty value") << QByteArray("[Bumblesnoot]\r\nPictureDir=\r\n") << "PictureDir"
                               << "";
  QTest::newRow("absent key") << QByteArray("[Bumblesnoot]\r\nOther=1\r\n") << "PictureDir" << nf;
  // The section asked for exists but is empty; a key under another heading must not be found.
  QTest::newRow("other section") << QByteArray("[Other]\r\nPictureDir=ART\r\n[Bumblesnoot]\r\n") << "PictureDir" << nf;
  QTest::newRow("first of two") << QByteArray("[Bumblesnoot]\nPictureDir=ONE\nPictureDir=TWO\n") << "PictureDir"
                                << "ONE";
  // Blanks outside the quotes would be trimmed; those inside belong to the value and stay.
  QTest::newRow("quotes removed") << QByteArray("[Bumblesnoot]\nPictureDir=\" ART \"\n") << "PictureDir"
                                  << " ART ";
  QTest::newRow("semicolon kept") << QByteArray("[Bumblesnoot]\nPictureDir=A ;B\n") << "PictureDir"
                                  << "A ;B";
  // Indenting does not make a line a continuation of the one above.
  QTest::newRow("indented line is a key")
      << QByteArray("[Bumblesnoot]\nImageLibrary=L\n  PictureDir=ART\n") << "PictureDir"
      << "ART";
  QTest::newRow("long value") << QByteArray("[Bumblesnoot]\nPictureDir=" + QByteArray(300, 'a') + "\n") << "PictureDir"
                              << QString(300, QLatin1Char('a'));
  // A lone e4 byte before the line end is not valid UTF-8, so the text is read as Windows-1252.
  // The next row holds the same letter as the UTF-8 pair c3 a4, and both must give the same
  // string.
  QTest::newRow("Windows-1252") << QByteArray("[Bumblesnoot]\nPictureDir=Bilder\xe4\n") << "PictureDir"
                                << QString::fromUtf8("Bilder\u00e4");
  QTest::newRow("UTF-8") << QByteArray("[Bumblesnoot]\nPictureDir=Bilder\xc3\xa4\n") << "PictureDir"
                         << QString::fromUtf8("Bilder\u00e4");
}

void ConfigTest::profileRead() {
  QFETCH(QByteArray, ini);
  QFETCH(QString, key);
  QFETCH(QString, expected);
  QCOMPARE(ProfileFile::readStringFromText(ini, "Bumblesnoot", key, ProfileFile::NotFound), expected);
}

void ConfigTest::profileMissingFile() {
  QCOMPARE(ProfileFile::readString(app() + "NONE.INI", "Bumblesnoot", "PictureDir", "dflt"), QString("dflt"));
}

void ConfigTest::picturesFolder_data() {
  // Optional, because an absent key and an empty value lead to different folders: PICTURES/ under
  // the app folder for the first, the app folder itself for the second.
  QTest::addColumn<std::optional<QString>>("value");
  QTest::addColumn<QString>("expected");
  const QString a = "/kids/faces/";
  QTest::newRow("absent") << std::optional<QString>() << a + "PICTURES/";
  // A drive letter makes the path absolute on every platform, so the app folder is not put in
  // front. Backslashes become slashes and one slash ends the result.
  QTest::newRow("drive") << std::optional<QString>("D:\\ART") << "D:/ART/";
  QTest::newRow("root backslash") << std::optional<QString>("\\ART") << "/ART/";
  QTest::newRow("root slash") << std::optional<QString>("/home/x/Pictures/Bumblesnoot")
                              << "/home/x/Pictures/Bumblesnoot/";
  QTest::newRow("relative") << std::optional<QString>("ART") << a + "ART/";
  // The separator already there must not lead to a second slash.
  QTest::newRow("relative with separator") << std::optional<QString>("ART\\") << a + "ART/";
  QTest::newRow("nested") << std::optional<QString>("ART\\KIDS") << a + "ART/KIDS/";
  QTest::newRow("empty") << std::optional<QString>("") << a;
}

void ConfigTest::picturesFolder() {
  QFETCH(std::optional<QString>, value);
  QFETCH(QString, expected);
  QCOMPARE(BSXModule::picturesFolderFor("/kids/faces/", value), expected);
}

void ConfigTest::noIniGivesDefaults() {
  // QCOMPARE wants the same type on both sides, hence the short.
  QCOMPARE(BSXModule::fncSetPathInfo(), short(0));
  const auto& f = BSXModule::folders();
  QCOMPARE(f.app, app());
  QCOMPARE(BSXModule::libraryName(), QString("BSXLIB"));
  QCOMPARE(f.library, app() + "BSXLIB/");
  QCOMPARE(f.images, app() + "BSXLIB/IMAGES/");
  QCOMPARE(f.pics, app() + "BSXLIB/PICS/");
  QCOMPARE(f.pictures, app() + "PICTURES/");
  QCOMPARE(f.data, app() + "BSXDATA/");
  // The temporary folder started out empty, so the call itself must have made this one.
  QVERIFY(QFileInfo(app() + "PICTURES").isDir());
  QVERIFY(fake_->messages.isEmpty());
}

void ConfigTest::foldersFoundWithoutRegardToCase() {
  // The names on disk differ in case from those asked for, and the paths must come back in the
  // spelling found on disk. The INI file is itself named in small letters for the same reason.
  QVERIFY(QDir(app()).mkpath("bsxlib/images"));
  QVERIFY(QDir(app()).mkpath("bsxlib/Pics"));
  QVERIFY(QDir(app()).mkpath("BsxData"));
  QVERIFY(QDir(app()).mkpath("art"));
  writeFile("bsx.ini", "[Bumblesnoot]\r\nImageLibrary=BSXLIB\r\nPictureDir=ART\r\n");
  QCOMPARE(BSXModule::fncSetPathInfo(), short(0));
  const auto& f = BSXModule::folders();
  // The name stays as the INI file spells it, while the path below follows the disk.
  QCOMPARE(BSXModule::libraryName(), QString("BSXLIB"));
  QCOMPARE(f.library, app() + "bsxlib/");
  QCOMPARE(f.images, app() + "bsxlib/images/");
  QCOMPARE(f.pics, app() + "bsxlib/Pics/");
  QCOMPARE(f.data, app() + "BsxData/");
  QCOMPARE(f.pictures, app() + "art/");
  // A second folder beside art would mean the search had missed it. This check needs a file system
  // that tells capitals from small letters.
  QVERIFY(!QFileInfo::exists(app() + "ART"));
}

void ConfigTest::existingPicturesFolderIsNoError() {
  QVERIFY(QDir(app()).mkpath("PICTURES"));
  QCOMPARE(BSXModule::fncSetPathInfo(), short(0));
  QVERIFY(fake_->messages.isEmpty());
}

void ConfigTest::picturesFolderWithMissingParentStopsStartUp() {
  // Only the last folder of the path may be created. NOPE is missing, so ART can't be made, and
  // start-up must stop without making NOPE either.
  writeFile("BSX.INI", "[Bumblesnoot]\r\nPictureDir=NOPE\\ART\r\n");
  QCOMPARE(BSXModule::fncSetPathInfo(), short(9999));
  // Stops the test on an empty list, before the first message is read.
  QCOMPARE(fake_->messages.size(), 1);
  const QString text = fake_->messages[0].text;
  QVERIFY2(text.startsWith("An unexpected error occurred in subroutine BSXModule.fncSetPathInfo().\r"),
           qPrintable(text));
  // The line ends on both sides pin the whole number, so that 176 or 760 would not match.
  QVERIFY2(text.contains("\rError Code: 76\r"), qPrintable(text));
  QVERIFY(text.endsWith("Please make the necessary corrections and try your request again."));
  QVERIFY(!QFileInfo::exists(app() + "NOPE"));
}

void ConfigTest::picturesFolderThatIsAFileStopsStartUp() {
  // A plain file holds the name of the default pictures folder. This gives code 75, unlike the 76
  // for a missing parent.
  writeFile("PICTURES", "not a folder");
  QCOMPARE(BSXModule::fncSetPathInfo(), short(9999));
  QCOMPARE(fake_->messages.size(), 1);
  QVERIFY(fake_->messages[0].text.contains("\rError Code: 75\r"));
}

// An unpack, an item save and a picture save, each killed before its rename,
// and one still at work; the library named by BSX.INI is the one cleared.
void ConfigTest::leftoversOfKilledWritersAreCleared() {
  writeFile("BSX.INI", "[Bumblesnoot]\r\nImageLibrary=OTHERLIB\r\nPictureDir=ART\r\n");
  const QString gone = QString::number(goneProcessId());
  const QString live = QString::number(QCoreApplication::applicationPid());
  // Temporary files bearing the id of a process that has ended, one for each folder to be cleared,
  // and one in another naming style without an id.
  const QStringList cleared = {"OTHERLIB/.bsxtmp." + gone + ".1", "OTHERLIB/IMAGES/.bsxtmp." + gone + ".7",
                               "OTHERLIB/PICS/.bsxtmp." + gone + ".2", "OTHERLIB/PICS/.NOSE12.PIC.Ab12Cd.bsxtmp",
                               "ART/.bsxtmp." + gone + ".3"};
  // These are just as old, so age alone must not condemn a file. The first carries the id of this
  // running test, two are finished files, and the BSXLIB one lies in a library that the INI file
  // does not name.
  const QStringList kept = {"OTHERLIB/PICS/.bsxtmp." + live + ".1", "OTHERLIB/PICS/NOSE12.PIC",
                            "BSXLIB/PICS/.bsxtmp." + gone + ".4", "ART/face.bsn"};
  for (const QString& name : cleared + kept) {
    QVERIFY(QDir(app()).mkpath(QFileInfo(name).path()));
    writeFile(name, "x");
    // One minute past the limit. It has to follow the write, which sets the file's time to now.
    QVERIFY(backdate(app() + name, LeftoverMinutes + 1));
  }
  QCOMPARE(BSXModule::fncSetPathInfo(), short(0));
  for (const QString& name : cleared) QVERIFY2(!QFileInfo::exists(app() + name), qPrintable(name));
  for (const QString& name : kept) QVERIFY2(QFileInfo::exists(app() + name), qPrintable(name));
}

QTEST_MAIN(ConfigTest)
#include "ConfigTest.moc"
