// SPDX-License-Identifier: GPL-3.0-or-later
// A save killed at any moment: the picture file holds the old picture or the
// new one whole, what the save left beside it is hidden and recognisable, and
// the next save into the folder clears it away, and only what a killed writer
// left.
#include "Leftovers.h"

#include "FileBytes.h"
#include "core/ErrorReport.h"
#include "core/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// QDir::System adds dangling links and special files to the list. Folders stay out.
QStringList entries(const QString& dir) {
  return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

class FilesSaveKillTest : public QObject {
  Q_OBJECT

 private slots:
  // In each round a forked child saves without pause until it is killed after a random wait of
  // under 3 milliseconds. The parent then checks the picture and what lies beside it.
  void killedSaves() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("face.bsn"));
    // Equal in length but different in every byte, so a file cut short or mixed from both matches
    // neither.
    const QByteArray pictures[2] = {QByteArray(1218, 'a'), QByteArray(1218, 'b')};
    // Saved before the first fork, so a child killed before its first save still leaves a whole
    // picture to find.
    writeWholeFile(target, pictures[0]);
    const int kills =
        qEnvironmentVariableIsSet("BSX_SAVE_KILLS") ? qEnvironmentVariableIntValue("BSX_SAVE_KILLS") : 200;
    int leftovers = 0;
    for (int i = 0; i < kills; ++i) {
      const pid_t child = ::fork();
      QVERIFY(child >= 0);
      if (child == 0) {
        // The child must not return into the test, where it would go on as a second test run and
        // remove the shared folder. _exit also skips the exit handlers copied from the parent.
        try {
          for (int n = 0;; ++n) writeWholeFile(target, pictures[n % 2]);
        } catch (...) {
          ::_exit(1);
        }
      }
      ::usleep(static_cast<useconds_t>(QRandomGenerator::global()->bounded(3000)));
      ::kill(child, SIGKILL);
      // Once waitpid returns, the child has ended and can't change the folder during the checks.
      int status = 0;
      ::waitpid(child, &status, 0);
      // A save that throws makes the child exit with 1, which is an ordinary exit and not a
      // signal.
      QVERIFY2(WIFSIGNALED(status), "the saving child ended by itself: a save failed");

      const QByteArray now = fileBytes(target);
      QVERIFY(now == pictures[0] || now == pictures[1]);
      for (const QString& name : entries(dir.path())) {
        if (name == QStringLiteral("face.bsn")) continue;
        QVERIFY2(isLeftoverFile(dir.path(), name), qPrintable(QStringLiteral("left beside the picture: ") + name));
        // A file that is still there after a later round is counted again. The total is only
        // reported, because it depends on timing.
        ++leftovers;
      }
    }
    // By now every child has been waited for, so this one save must clear whatever the last of
    // them left.
    writeWholeFile(target, pictures[1]);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("face.bsn")});
    qInfo("%d kills, %d files left beside the picture along the way", kills, leftovers);
  }

  // Each entry is made beside a picture that is then saved.
  void onlyLeftoversOfEndedWritersGo_data() {
    QTest::addColumn<QString>("name");  // {gone}, {live}: a process id
    QTest::addColumn<QString>("kind");  // file, old file, folder, link
    QTest::addColumn<bool>("cleared");
    const auto row = [](const char* title, const char* name, const char* kind, bool cleared) {
      QTest::newRow(title) << QString::fromLatin1(name) << QString::fromLatin1(kind) << cleared;
    };
    row("writer gone", ".bsxtmp.{gone}.1", "file", true);
    row("writer gone, letters", ".bsxtmp.{gone}.Ab12Cd", "file", true);
    // Made old on purpose: while its writer runs, age alone must not remove a file.
    row("writer still running", ".bsxtmp.{live}.1", "old file", false);
    row("no part of its own", ".bsxtmp.{gone}.", "file", false);
    row("more after the part", ".bsxtmp.{gone}.1.bak", "file", false);
    row("not hidden", "bsxtmp.{gone}.1", "file", false);
    // Read as a number, this would be the same process id, so the match has to be on the exact
    // spelling.
    row("leading zero", ".bsxtmp.0{gone}.1", "file", false);
    row("no process id", ".bsxtmp.x12.1", "old file", false);
    row("a folder", ".bsxtmp.{gone}.1", "folder", false);
    row("a link", ".bsxtmp.{gone}.1", "link", false);
    // The earlier form holds no process id, so age decides: the same name stays when it is recent.
    row("earlier form, old", ".face.bsn.Ab12Cd.bsxtmp", "old file", true);
    row("earlier form of another picture, old", ".other.bsn.zz9zz9.bsxtmp", "old file", true);
    row("earlier form, recent: a writer may be at work", ".face.bsn.Ab12Cd.bsxtmp", "file", false);
    row("earlier form, five letters", ".face.bsn.Ab12C.bsxtmp", "old file", false);
    row("earlier form, not hidden", "face.bsn.Ab12Cd.bsxtmp", "old file", false);
    row("earlier form, no name", "..Ab12Cd.bsxtmp", "old file", false);
    row("a user's hidden notes", ".face.bsn.notes", "old file", false);
    row("a user's picture", "other.bsn", "old file", false);
  }
  void onlyLeftoversOfEndedWritersGo() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, cleared);
    // Process ids are known only at run time, so the rows carry placeholders. The live one is this
    // test's own process.
    name.replace("{gone}", QString::number(goneProcessId())).replace("{live}", QString::number(::getpid()));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    if (kind == "folder")
      QVERIFY(QDir().mkdir(path));
    else if (kind == "link")
      QVERIFY(QFile::link(dir.filePath("other.bsn"), path));
    else
      QVERIFY(writeFileBytes(path, "x"));
    // One minute past the limit, so the file counts as old.
    if (kind == "old file") QVERIFY(backdate(path, LeftoverMinutes + 1));

    writeWholeFile(dir.filePath(QStringLiteral("face.bsn")), "picture");
    // exists() follows links and is false for the link row, whose target is never made; isSymLink
    // sees the link itself.
    QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !cleared);
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("face.bsn"))), QByteArray("picture"));
  }
};

QTEST_GUILESS_MAIN(FilesSaveKillTest)
#include "test_files_savekill.moc"
