// SPDX-License-Identifier: GPL-3.0-or-later
// The real program as a process: the options that end it at once, and a
// start-up that fails (no library, a damaged first-run archive, no data to lay
// out a folder from) ends with a message and a non-zero exit code. Every run
// gets a home of its own, so no test reaches the user's folders.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
  bool finished = false;
  int exitCode = -1;
  QString out, err;
};

// Without a display and with the X platform, opening any window aborts the
// program: a clean exit shows that none was opened.
Run runProgram(const QString& home, const QString& workingFolder, const QStringList& arguments,
               const QString& qpa = "offscreen") {
  QProcess program;
  program.setWorkingDirectory(workingFolder);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"})
    env.remove(name);
  env.insert("HOME", home);
  env.insert("QT_QPA_PLATFORM", qpa);
  env.insert("BSX_MESSAGES_TO_STDERR", "1");
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(BSX_EXECUTABLE), arguments);
  Run r;
  r.finished = program.waitForFinished(30000) && program.exitStatus() == QProcess::NormalExit;
  r.exitCode = program.exitCode();
  r.out = QString::fromLocal8Bit(program.readAllStandardOutput());
  r.err = QString::fromLocal8Bit(program.readAllStandardError());
  return r;
}

}  // namespace

class ProcessTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void endsNonZeroWithoutLibrary();
  void optionsEndAtOnceWithoutAWindow_data();
  void optionsEndAtOnceWithoutAWindow();
  void missingProgramDataIsReported();
  void damagedArchiveEndsAtOnce();

 private:
  std::unique_ptr<QTemporaryDir> home_;
};

void ProcessTest::init() {
  home_ = std::make_unique<QTemporaryDir>();
  QVERIFY(home_->isValid());
}

void ProcessTest::endsNonZeroWithoutLibrary() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const Run r = runProgram(home_->path(), home_->path(), {"--app-folder", dir.path()});
  QVERIFY2(r.finished, qPrintable(r.err));
  QVERIFY2(r.exitCode != 0, qPrintable(r.err));
  QVERIFY2(r.err.contains("[Bumblesnoot]"), qPrintable(r.err));
  QVERIFY2(r.err.contains("Error Code: 1000\nError Text: An error occurred trying to open the default database."),
           qPrintable(r.err));
  // The folder named was used: nothing was laid out in the home folder.
  QVERIFY(QDir(home_->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void ProcessTest::optionsEndAtOnceWithoutAWindow_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("out");  // the start of stdout
  QTest::addColumn<QString>("err");  // the start of stderr
  QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: bumblesnoot [options]"
                          << "";
  QTest::newRow("--version") << QStringList{"--version"} << 0 << "Bumblesnoot "
                             << "";
  QTest::newRow("unknown option") << QStringList{"--colour=red"} << 2 << ""
                                  << "bumblesnoot: Unknown option 'colour'.\nUsage: bumblesnoot [options]";
}

void ProcessTest::optionsEndAtOnceWithoutAWindow() {
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, out);
  QFETCH(QString, err);
  const Run r = runProgram(home_->path(), home_->path(), arguments, "xcb");
  QVERIFY2(r.finished, qPrintable(r.err));
  QCOMPARE(r.exitCode, exitCode);
  QVERIFY2(out.isEmpty() ? r.out.isEmpty() : r.out.startsWith(out), qPrintable(r.out));
  QVERIFY2(err.isEmpty() ? r.err.isEmpty() : r.err.startsWith(err), qPrintable(r.err));
  QVERIFY(QDir(home_->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// A program that is not installed (here: the one in the build folder) has no
// data to lay out the per-user folder from.
void ProcessTest::missingProgramDataIsReported() {
  const Run r = runProgram(home_->path(), home_->path(), {});
  QVERIFY2(r.finished, qPrintable(r.err));
  QCOMPARE(r.exitCode, 1);
  QVERIFY2(r.err.contains("Error Code: 75\nError Text: Path/File access error: the application folder " +
                          home_->path() + "/.local/share/bumblesnoot could not be laid out: the program's data "),
           qPrintable(r.err));
  QVERIFY(!QFileInfo::exists(home_->path() + "/.local/share/bumblesnoot"));
}

// An archive that is none (here the extractor program itself): the extractor
// the program finds beside itself says so and ends, and the program reports
// that at once instead of waiting for the marker.
void ProcessTest::damagedArchiveEndsAtOnce() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QVERIFY(QDir(dir.path()).mkdir("bsxlib"));
  QVERIFY(QFile::copy(QStringLiteral(BSX_EXTRACTOR), dir.filePath("bsxlib/bsxlib.exe")));
  const Run r = runProgram(home_->path(), dir.path(), {});
  QVERIFY2(r.finished, "the program did not end");
  QVERIFY2(r.exitCode != 0, qPrintable(r.err));
  QVERIFY2(r.err.contains("Error Text: The image library was not unpacked: bsxlib-extractor: not a library archive"),
           qPrintable(r.err));
  QVERIFY(QFileInfo::exists(dir.filePath("bsxlib/bsxlib.exe")));
}

QTEST_GUILESS_MAIN(ProcessTest)
#include "ProcessTest.moc"
