// A save killed at any moment: the picture file holds the old picture or the
// new one whole, what the save left beside it is hidden and recognisable, and
// the next save of the same picture clears it away, and only its own.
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

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeRaw(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList entries(const QString& dir) {
  return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

class FilesSaveKillTest : public QObject {
  Q_OBJECT

 private slots:
  void killedSaves() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("face.bsn"));
    const QByteArray pictures[2] = {QByteArray(1218, 'a'), QByteArray(1218, 'b')};
    writeWholeFile(target, pictures[0]);
    const int kills =
        qEnvironmentVariableIsSet("BSX_SAVE_KILLS") ? qEnvironmentVariableIntValue("BSX_SAVE_KILLS") : 200;
    int leftovers = 0;
    for (int i = 0; i < kills; ++i) {
      const pid_t child = ::fork();
      QVERIFY(child >= 0);
      if (child == 0) {
        try {
          for (int n = 0;; ++n) writeWholeFile(target, pictures[n % 2]);
        } catch (...) {
          ::_exit(1);
        }
      }
      ::usleep(static_cast<useconds_t>(QRandomGenerator::global()->bounded(3000)));
      ::kill(child, SIGKILL);
      int status = 0;
      ::waitpid(child, &status, 0);
      QVERIFY2(WIFSIGNALED(status), "the saving child ended by itself: a save failed");

      const QByteArray now = readAll(target);
      QVERIFY(now == pictures[0] || now == pictures[1]);
      for (const QString& name : entries(dir.path())) {
        if (name == QStringLiteral("face.bsn")) continue;
        QVERIFY2(isBesideName(name, QStringLiteral("face.bsn")),
                 qPrintable(QStringLiteral("left beside the picture: ") + name));
        ++leftovers;
      }
    }
    writeWholeFile(target, pictures[1]);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("face.bsn")});
    qInfo("%d kills, %d files left beside the picture along the way", kills, leftovers);
  }

  // Only what a save of the same picture leaves is cleared away.
  void onlyItsOwnLeftoversGo() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList others = {QStringLiteral(".other.bsn.Ab12Cd.bsxtmp"), QStringLiteral(".face.bsn.notes"),
                                QStringLiteral(".face.bsn.Ab12C.bsxtmp"), QStringLiteral("face.bsn.Ab12Cd.bsxtmp"),
                                QStringLiteral("other.bsn")};
    for (const QString& name :
         others + QStringList{QStringLiteral(".face.bsn.Ab12Cd.bsxtmp"), QStringLiteral(".face.bsn.zz9zz9.bsxtmp")})
      QVERIFY(writeRaw(dir.filePath(name), "x"));
    writeWholeFile(dir.filePath(QStringLiteral("face.bsn")), "picture");
    QStringList expected = others + QStringList{QStringLiteral("face.bsn")};
    expected.sort();
    QCOMPARE(entries(dir.path()), expected);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("face.bsn"))), QByteArray("picture"));
  }
};

QTEST_GUILESS_MAIN(FilesSaveKillTest)
#include "test_files_savekill.moc"
