// SPDX-License-Identifier: GPL-3.0-or-later
// File > Save For Me through the real main window: a new file of the date and
// time in the pictures folder, never over a file, the name on the status line.
#include "FilesSession.h"
#include "FindControl.h"
#include "MainWindowControls.h"

#include "core/WholeFile.h"
#include "files/PictureFiles.h"
#include "files/QuickSave.h"
#include "model/CompositionState.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A file that is missing or cannot be opened gives empty bytes, the same as an empty file, so a
// test that compares two files must also show that they exist.
QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Used to set a test up. A failed open or a short write ends the whole run through qFatal, so it
// can't pass for a result of the code under test.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

// Hidden files count, so a temporary file left by a save would show. Folders are left out, and so
// are dangling links, which QDir lists only with QDir::System.
QStringList visibleFiles(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

QAction* saveForMe(const FilesSession& s) { return findControl<QAction>(s.form, QStringLiteral("FILESAVEFORME")); }

}  // namespace

// Qt Test runs a slot once for each row of its _data twin. The tests that need a window build
// their own FilesSession, so no files or picture carry over from one to the next.
class QuickSaveTest : public QObject {
  Q_OBJECT

 private slots:
  void names_data();
  void names();
  void savesWhatSaveSaves();
  void takesTheFirstFreeName_data();
  void takesTheFirstFreeName();
  void newFileNeverReplaces_data();
  void newFileNeverReplaces();
  void menuEntry();
};

void QuickSaveTest::names_data() {
  QTest::addColumn<QDateTime>("when");
  QTest::addColumn<int>("attempt");
  QTest::addColumn<QString>("name");
  // The 59 seconds are dropped, not rounded: 17:05:59 becomes 17.05.
  const QDateTime evening(QDate(2026, 12, 20), QTime(17, 5, 59));
  QTest::newRow("first") << evening << 1 << QStringLiteral("Face 2026-12-20 17.05.bsn");
  // The first attempt carries no number; from the second on, the number goes in brackets before
  // the extension.
  QTest::newRow("clash") << evening << 2 << QStringLiteral("Face 2026-12-20 17.05 (2).bsn");
  // Month, day, hour and minute are padded to two digits.
  QTest::newRow("morning") << QDateTime(QDate(2027, 1, 2), QTime(8, 0)) << 12
                           << QStringLiteral("Face 2027-01-02 08.00 (12).bsn");
}

void QuickSaveTest::names() {
  QFETCH(QDateTime, when);
  QFETCH(int, attempt);
  QFETCH(QString, name);
  QCOMPARE(files::quickSaveName(when, attempt), name);
}

void QuickSaveTest::savesWhatSaveSaves() {
  FilesSession s;
  QVERIFY(s.ok());
  s.choose({{1, 0}, {2, 1}});
  s.paintAt(202, 120, 0x000000FF);
  s.saveAs(s.pictures() + QStringLiteral("byhand.bsn"));
  // Counted after the save by hand, so that only messages from the menu entry would raise it.
  const qsizetype messages = s.fake.messages.size();
  saveForMe(s)->trigger();

  const QString name = files::quickSaveName(s.fake.clock, 1);
  QCOMPARE(bytesOf(s.pictures() + name), bytesOf(s.pictures() + QStringLiteral("byhand.bsn")));
  QCOMPARE(s.fake.messages.size(), messages);  // no dialog, no box
  QCOMPARE(s.fake.fileAnswers.size(), 0);
  QCOMPARE(controls(s.form).fldMsgLine->text(), files::quickSavedText(name));
  QCOMPARE(s.form->windowTitle(), QStringLiteral("Bumblesnoot (Untitled.bsn)"));
  // One file from each save. This also rules out that the byte comparison above held because both
  // files were missing.
  QCOMPARE(visibleFiles(s.pictures()).size(), 2);  // nothing left beside
}

void QuickSaveTest::takesTheFirstFreeName_data() {
  QTest::addColumn<QList<int>>("taken");
  QTest::addColumn<int>("expected");
  QTest::newRow("free") << QList<int>{} << 1;
  QTest::newRow("first taken") << QList<int>{1} << 2;
  QTest::newRow("two taken") << QList<int>{1, 2} << 3;
  // The lowest free number is wanted, not one past the highest: with 1 and 3 taken, the first save
  // takes 2 and the second takes 4.
  QTest::newRow("a gap") << QList<int>{1, 3} << 2;
}

void QuickSaveTest::takesTheFirstFreeName() {
  QFETCH(QList<int>, taken);
  QFETCH(int, expected);
  FilesSession s;
  QVERIFY(s.ok());
  for (const int n : taken)
    writeBytes(s.pictures() + files::quickSaveName(s.fake.clock, n), "child's face " + QByteArray::number(n));
  saveForMe(s)->trigger();
  saveForMe(s)->trigger();  // the same minute again: the next name

  // Each file's text holds its own number, so files that were overwritten or swapped would both
  // show here.
  for (const int n : taken)
    QCOMPARE(bytesOf(s.pictures() + files::quickSaveName(s.fake.clock, n)), "child's face " + QByteArray::number(n));
  const QByteArray picture = raster::bsn::encode(files::currentPicture());
  QCOMPARE(bytesOf(s.pictures() + files::quickSaveName(s.fake.clock, expected)), picture);
  // Works out where the second save must land. For the gap row, expected is 2, so the search
  // starts at 3, finds it taken and stops at 4.
  int second = expected + 1;
  while (taken.contains(second)) ++second;
  QCOMPARE(bytesOf(s.pictures() + files::quickSaveName(s.fake.clock, second)), picture);
  QCOMPARE(visibleFiles(s.pictures()).size(), taken.size() + 2);
}

void QuickSaveTest::newFileNeverReplaces_data() {
  QTest::addColumn<QString>("there");  // what is at the name already
  QTest::newRow("a file") << QStringLiteral("file");
  QTest::newRow("a folder") << QStringLiteral("folder");
  QTest::newRow("a dangling link") << QStringLiteral("link");
  QTest::newRow("nothing") << QString();
}

void QuickSaveTest::newFileNeverReplaces() {
  QFETCH(QString, there);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Face.bsn"));
  if (there == QLatin1String("file")) writeBytes(path, "old");
  if (there == QLatin1String("folder")) QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Face.bsn")));
  // The link's target is never made, so QFile::exists would report the name as free although the
  // link occupies it.
  if (there == QLatin1String("link")) QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), path));
  QCOMPARE(writeNewWholeFile(path, "new"), there.isEmpty());
  if (there.isEmpty() || there == QLatin1String("file")) QCOMPARE(bytesOf(path), there.isEmpty() ? "new" : "old");
  // Writing through the dangling link would create its target, so the target must still be absent.
  QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("gone"))).exists(), false);
  // The folder and the link are not listed, so those rows expect 0; a higher count would mean that
  // the write left a file behind.
  QCOMPARE(visibleFiles(dir.path()).size(), there == QLatin1String("file") || there.isEmpty() ? 1 : 0);
}

void QuickSaveTest::menuEntry() {
  FilesSession s;
  QVERIFY(s.ok());
  QAction* entry = saveForMe(s);
  QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  const QList<QAction*> file = controls(s.form).FILEMENU->actions();
  // indexOf gives -1 for an action that is not in the list, so this also fails when the entry is
  // missing from the menu.
  QVERIFY(file.indexOf(entry) > file.indexOf(controls(s.form).FILEEXIT));
  s.form->subSetMenuState(true);
  QVERIFY(!entry->isEnabled());
  s.form->subSetMenuState(false);
  QVERIFY(entry->isEnabled());
}

QTEST_MAIN(QuickSaveTest)
#include "test_files_quicksave.moc"
