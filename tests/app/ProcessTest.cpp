// The real program, started in a folder without a library, ends with a message
// and a non-zero exit code.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class ProcessTest : public QObject {
  Q_OBJECT

 private slots:
  void endsNonZeroWithoutLibrary();
};

void ProcessTest::endsNonZeroWithoutLibrary() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QProcess program;
  program.setWorkingDirectory(dir.path());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("BSX_MESSAGES_TO_STDERR", "1");
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(BSX_EXECUTABLE), {});
  QVERIFY(program.waitForFinished(30000));
  const QString err = QString::fromLocal8Bit(program.readAllStandardError());
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QVERIFY2(program.exitCode() != 0, qPrintable(err));
  QVERIFY2(err.contains("[Bumblesnoot]"), qPrintable(err));
  QVERIFY2(err.contains("Error Code: 1000\nError Text: An error occurred trying to open the default database."),
           qPrintable(err));
}

QTEST_GUILESS_MAIN(ProcessTest)
#include "ProcessTest.moc"
