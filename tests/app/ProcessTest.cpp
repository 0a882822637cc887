// The real program, started in a folder without a library or with a damaged
// first-run archive, ends with a message and a non-zero exit code.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class ProcessTest : public QObject {
  Q_OBJECT

 private slots:
  void endsNonZeroWithoutLibrary();
  void damagedArchiveEndsAtOnce();
};

namespace {

struct Ended {
  int exitCode = 0;
  QString errorOutput;
};

// Runs the program in folder; fails the test unless it ends within 30 s.
void runIn(const QString& folder, Ended* ended) {
  QProcess program;
  program.setWorkingDirectory(folder);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("BSX_MESSAGES_TO_STDERR", "1");
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(BSX_EXECUTABLE), {});
  const bool finished = program.waitForFinished(30000);
  if (!finished) program.kill();
  QVERIFY2(finished, "the program did not end");
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  *ended = {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardError())};
}

}  // namespace

void ProcessTest::endsNonZeroWithoutLibrary() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  Ended run;
  runIn(dir.path(), &run);
  if (QTest::currentTestFailed()) return;
  const QString& err = run.errorOutput;
  QVERIFY2(run.exitCode != 0, qPrintable(err));
  QVERIFY2(err.contains("[Bumblesnoot]"), qPrintable(err));
  QVERIFY2(err.contains("Error Code: 1000\nError Text: An error occurred trying to open the default database."),
           qPrintable(err));
}

// The bare extractor carries no library: it says so and ends, and the program
// reports that at once instead of waiting for the marker.
void ProcessTest::damagedArchiveEndsAtOnce() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QVERIFY(QDir(dir.path()).mkdir("bsxlib"));
  QVERIFY(QFile::copy(QStringLiteral(BSX_EXTRACTOR), dir.filePath("bsxlib/bsxlib.exe")));
  Ended run;
  runIn(dir.path(), &run);
  if (QTest::currentTestFailed()) return;
  QVERIFY2(run.exitCode != 0, qPrintable(run.errorOutput));
  QVERIFY2(run.errorOutput.contains("Error Text: The image library was not unpacked: bsxlib.exe: "),
           qPrintable(run.errorOutput));
  QVERIFY(QFileInfo::exists(dir.filePath("bsxlib/bsxlib.exe")));
}

QTEST_GUILESS_MAIN(ProcessTest)
#include "ProcessTest.moc"
