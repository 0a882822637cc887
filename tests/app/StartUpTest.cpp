// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up stage by stage, the first-run unpack and shutdown.
#include "FakePlatform.h"
#include "FixtureLibrary.h"

#include "app/BSXModule.h"
#include "library/GroupTables.h"
#include "library/LibrarySchema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// Where the program finds its installed extractor; the fake runs nothing.
const QString Extractor = QStringLiteral("/usr/lib/bumblesnoot/bsxlib-extractor");
}  // namespace

// Runs BSXModule::Main() and subCloseDBMS() on a small library built in a temporary folder, with a
// fake platform recording messages and started programs and supplying the clock. init() sets up
// the folder, the fake and the counting hooks before each test, and cleanup() takes them down
// again, because BSXModule keeps its state outside this object. A test first calls buildApp(),
// then adds or spoils files with writeFile(), and only then starts the program. The counters show
// how far a start got: the unpack comes before the engine, and the engine before the first window.
class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void successOpensAllFourTables();
  void lostIndexesAreRestored_data();
  void lostIndexesAreRestored();
  void engineStartFailure();
  void missingTable_data();
  void missingTable();
  void picturesFolderFailureEndsStartUp();

  void noArchiveStartsNothing();
  void archiveRunsOnceAndIsRenamed();
  void archiveFolderIsFixedWhateverTheLibrary();
  void markerTimeLimit();
  void archiveThatCannotStart_data();
  void archiveThatCannotStart();
  void archiveThatFailsIsReportedAtOnce_data();
  void archiveThatFailsIsReportedAtOnce();
  void secondStartWaitsForTheFirst();

  void closeStepFailure_data();
  void closeStepFailure();

 private:
  void buildApp(const FixtureOptions& options = {});
  void writeFile(const QString& name, const QByteArray& content = "x");
  // Ends with a slash, so file names are appended to it directly; the paths expected from the
  // program are compared in the same form.
  QString app() const { return dir_->path() + QLatin1Char('/'); }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<FakePlatform> fake_;
  // The working folder from before the test, which cleanup() goes back to.
  QString previous_;
  int firstWindows_ = 0;
  // Counts only while the hook from init() is in place; a test that sets its own engine hook
  // leaves it at 0.
  int engineStarts_ = 0;
};

// The temporary folder becomes the working folder before anything else is set up. The counters
// start again from 0 because one test object serves all the test functions.
void StartUpTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  previous_ = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir_->path()));
  fake_ = std::make_unique<FakePlatform>();
  firstWindows_ = 0;
  engineStarts_ = 0;
  BSXModule::setExtractorProgram(Extractor);
  BSXModule::setFirstWindowHook([this] { ++firstWindows_; });
  // Counts the start and still returns a real engine, so the tables are really opened.
  BSXModule::setEngineStartHook([this] {
    ++engineStarts_;
    return xb::d4init();
  });
}

void StartUpTest::cleanup() {
  // Goes first, while the fake is still there to take a message from the closing. A test that has
  // closed the engine already, or never got one, skips it.
  if (BSXModule::engine()) BSXModule::subCloseDBMS();
  BSXModule::setCloseCalls({});
  BSXModule::setFirstWindowHook({});
  BSXModule::setEngineStartHook({});
  BSXModule::setExtractorProgram({});
  fake_.reset();
  // Leaves the temporary folder before the next line deletes it, so the process is not left in a
  // folder that no longer exists.
  QDir::setCurrent(previous_);
  dir_.reset();
}

// Works on a copy of the options, with the pictures switched off whatever the caller asked for;
// these tests look at tables, files and messages only.
void StartUpTest::buildApp(const FixtureOptions& options) {
  FixtureOptions o = options;
  o.writeImages = false;
  QString error;
  QVERIFY2(FixtureLibrary::buildAppFolder(app(), o, &error), qPrintable(error));
}

// Creates the folders on the way and replaces a file that exists. The file is closed when the
// function returns, so its content is there for the program to read. The default content is a
// single byte, for files that matter only by being there.
void StartUpTest::writeFile(const QString& name, const QByteArray& content) {
  QVERIFY(QDir(app()).mkpath(QFileInfo(name).path()));
  QFile file(app() + name);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(content);
}

void StartUpTest::successOpensAllFourTables() {
  buildApp();
  QVERIFY(BSXModule::Main());
  QVERIFY(fake_->messages.isEmpty());
  QCOMPARE(firstWindows_, 1);
  QVERIFY(BSXModule::engine());
  QVERIFY(BSXModule::groupHdr());
  QVERIFY(BSXModule::groupDtl());
  QVERIFY(BSXModule::ctlFile());
  QVERIFY(BSXModule::errorLog());
  QCOMPARE(BSXModule::folders().library, app() + "BSXLIB/");
  // Closing must be silent and must clear the handles, so that a later Main() can start afresh in
  // the same process.
  BSXModule::subCloseDBMS();
  QVERIFY(fake_->messages.isEmpty());
  QVERIFY(!BSXModule::engine());
  QVERIFY(!BSXModule::groupHdr());
  QVERIFY(!BSXModule::errorLog());
}

// An index is derived data: a library copied without its index files, or
// with damaged ones, still finds its items by their keys.
void StartUpTest::lostIndexesAreRestored_data() {
  QTest::addColumn<bool>("damaged");
  QTest::newRow("index files missing") << false;
  QTest::newRow("index files damaged") << true;
}

void StartUpTest::lostIndexesAreRestored() {
  QFETCH(bool, damaged);
  buildApp();
  // Both indexes are lost together. The damaged variant puts 300 bytes of x in their place, which
  // do not begin with the index signature checked at the end of the test.
  for (const char* index : {"GROUPHDR.BXI", "GROUPDTL.BXI"}) {
    const QString file = app() + "BSXLIB/" + index;
    QVERIFY(QFile::remove(file));
    if (damaged) writeFile("BSXLIB/" + QString::fromLatin1(index), QByteArray(300, 'x'));
  }
  QVERIFY(BSXModule::Main());
  QVERIFY(fake_->messages.isEmpty());
  GroupTables tables;
  tables.InitItemCount();
  tables.subSetGroupNames();
  QVERIFY(fake_->messages.isEmpty());
  // The answers must be those of the fixture: five items in group 4, and Hair as the name of group
  // 0. The name is trimmed because the table may pad it with spaces.
  QCOMPARE(tables.fncGetItemCount(4), short(5));
  QCOMPARE(tables.groupName(0).trimmed(), QStringLiteral("Hair"));
  // Closed before the file is read, so that the check sees what was left on disk and not a state
  // held by the engine.
  BSXModule::subCloseDBMS();
  QFile rebuilt(app() + "BSXLIB/GROUPDTL.BXI");
  QVERIFY(rebuilt.open(QIODevice::ReadOnly));
  QCOMPARE(rebuilt.read(4), QByteArray("BXI\x1A"));
}

void StartUpTest::engineStartFailure() {
  buildApp();
  // A null engine stands for a failed start. It replaces the counting hook for this test.
  BSXModule::setEngineStartHook([] { return nullptr; });
  QVERIFY(!BSXModule::Main());
  QCOMPARE(firstWindows_, 0);
  QCOMPARE(fake_->messages.size(), 1);
  // Compared in full, so the punctuation counts: this report says "BSXModule: Main()", while the
  // one for a missing table says "BSXModule.Main()". Lines are parted by a carriage return alone.
  QCOMPARE(fake_->messages[0].text, QString("An unexpected error occurred in subroutine BSXModule: Main().\r\r"
                                            "Error Code: 997\rError Text: Unable to initialize the database engine\r\r"
                                            "Please make the necessary corrections and try your request again."));
  QVERIFY(!BSXModule::groupHdr());
}

// The codes follow the order in which the tables are opened, from 1000 for the first to 1003 for
// the fourth; missingTable() works out the expected closes from them.
void StartUpTest::missingTable_data() {
  QTest::addColumn<QString>("table");
  QTest::addColumn<int>("code");
  QTest::newRow("GROUPHDR") << schema::GroupHdrFile << 1000;
  QTest::newRow("GROUPDTL") << schema::GroupDtlFile << 1001;
  QTest::newRow("CTLFILE") << schema::CtlFileFile << 1002;
  QTest::newRow("ERRORLOG") << schema::ErrorLogFile << 1003;
}

void StartUpTest::missingTable() {
  QFETCH(QString, table);
  QFETCH(int, code);
  FixtureOptions options;
  options.omitTables = {table};
  buildApp(options);

  QStringList calls;
  BSXModule::CloseCalls hooks;
  // Each wrapper notes its name and then does the real call, so the order is recorded while the
  // engine is still properly closed.
  hooks.d4close = [&](xb::Table* t) {
    calls << "d4close";
    return xb::d4close(t);
  };
  hooks.code4flush = [&](xb::Engine* e) {
    calls << "code4flush";
    return xb::code4flush(e);
  };
  hooks.code4close = [&](xb::Engine* e) {
    calls << "code4close";
    return xb::code4close(e);
  };
  hooks.d4initUndo = [&](xb::Engine* e) {
    calls << "d4initUndo";
    return xb::d4initUndo(e);
  };
  BSXModule::setCloseCalls(hooks);

  QVERIFY(!BSXModule::Main());
  QCOMPARE(firstWindows_, 0);
  QStringList expected;
  // One close for each table opened before the missing one. For CTLFILE, code 1002, the loop runs
  // for 1000 and 1001 and expects two closes; for GROUPHDR it expects none. The three engine steps
  // follow in every case.
  for (int i = 1000; i < code; ++i) expected << "d4close";  // the tables opened before
  expected << "code4flush"
           << "code4close"
           << "d4initUndo";
  QCOMPARE(calls, expected);
  QVERIFY(!BSXModule::engine());
  QVERIFY(!BSXModule::groupHdr() && !BSXModule::groupDtl() && !BSXModule::ctlFile() && !BSXModule::errorLog());
  QCOMPARE(fake_->messages.size(), 1);
  QCOMPARE(fake_->messages[0].text,
           QString("An unexpected error occurred in subroutine BSXModule.Main().\r\r"
                   "Error Code: %1\rError Text: An error occurred trying to open the default database.\r\r"
                   "Please make the necessary corrections and try your request again.")
               .arg(code));
}

void StartUpTest::picturesFolderFailureEndsStartUp() {
  buildApp();
  // Names a picture folder that does not exist. The report must come from fncSetPathInfo(), and
  // neither the engine nor a table may be left open.
  writeFile("BSX.INI", "[Bumblesnoot]\r\nPictureDir=MISSING\\PICS\r\n");
  QVERIFY(!BSXModule::Main());
  QCOMPARE(firstWindows_, 0);
  QCOMPARE(fake_->messages.size(), 1);
  QVERIFY(fake_->messages[0].text.contains("subroutine BSXModule.fncSetPathInfo()."));
  QVERIFY(!BSXModule::engine());
  QVERIFY(!BSXModule::groupHdr());
}

void StartUpTest::noArchiveStartsNothing() {
  buildApp();
  QVERIFY(BSXModule::Main());
  QVERIFY(fake_->started.isEmpty());
  // No pass of the event loop means that the start did not wait for anything.
  QCOMPARE(fake_->processEventsCalls, 0);
}

void StartUpTest::archiveRunsOnceAndIsRenamed() {
  buildApp();
  // The mixed case is deliberate: the archive must be found however its name is written, and the
  // extractor must be given the name as it is on disk.
  writeFile("bsxlib/BsxLib.EXE");
  // The fake clock moves by this much on each pass of the event loop, so the waits below take no
  // real time.
  fake_->tickMs = 100;
  QString workingFolder;
  int markerAt = -1;
  fake_->onStart = [&](const QString&, const QStringList&, const QString& work) { workingFolder = work; };
  fake_->onProcessEvents = [&] {
    // The marker file appears during the fifth pass, as if the extractor had just written it.
    if (fake_->processEventsCalls == 5) {
      writeFile("bsxlib/PICS/BEARD39.PIC");
      markerAt = fake_->processEventsCalls;
    }
  };
  const QDateTime start = fake_->clock;
  QVERIFY(BSXModule::Main());
  QCOMPARE(fake_->started.size(), 1);
  // The installed extractor unpacks the archive, which is data in the user's folder.
  QCOMPARE(fake_->started[0], QStringList({Extractor, "-d", "-o", app() + "bsxlib/BsxLib.EXE"}));
  QCOMPARE(workingFolder, app());
  QCOMPARE(markerAt, 5);
  // Three seconds on the clock after the marker was seen, then on.
  QCOMPARE(fake_->processEventsCalls, 5 + 30);
  // 35 passes of 100 ms: 500 ms until the marker is there and 3000 ms of waiting after it.
  QCOMPARE(start.msecsTo(fake_->clock), qint64(3500));
  QVERIFY(!QFileInfo::exists(app() + "bsxlib/BsxLib.EXE"));
  QVERIFY(QFileInfo(app() + "bsxlib/bsxlib.xxx").isFile());
  QVERIFY(fake_->messages.isEmpty());

  // A second start on the same folder. The archive now has its other name, so the count of started
  // programs stays at 1.
  BSXModule::subCloseDBMS();
  QVERIFY(BSXModule::Main());
  QCOMPARE(fake_->started.size(), 1);
}

void StartUpTest::archiveFolderIsFixedWhateverTheLibrary() {
  buildApp();
  writeFile("BSX.INI", "[Bumblesnoot]\r\nImageLibrary=BSXLIB\r\n");
  QVERIFY(QDir(app()).rename("BSXLIB", "OTHERLIB"));
  // Replaces the settings written above, now that the folder has its new name. The archive and its
  // marker go into bsxlib all the same, and must be found there although the library is OTHERLIB.
  writeFile("BSX.INI", "[Bumblesnoot]\r\nImageLibrary=OTHERLIB\r\n");
  writeFile("bsxlib/bsxlib.exe");
  writeFile("bsxlib/pics/beard39.pic");
  fake_->tickMs = 100;
  QVERIFY(BSXModule::Main());
  QCOMPARE(fake_->started.size(), 1);
  QCOMPARE(BSXModule::folders().library, app() + "OTHERLIB/");
}

void StartUpTest::markerTimeLimit() {
  buildApp();
  writeFile("bsxlib/bsxlib.exe");
  // One second a pass, so the number of passes equals the limit in seconds. Neither the marker nor
  // an exit code ever comes, and the wait has to end by itself.
  fake_->tickMs = 1000;
  QVERIFY(!BSXModule::Main());
  QCOMPARE(engineStarts_, 0);
  QCOMPARE(firstWindows_, 0);
  QCOMPARE(fake_->processEventsCalls, BSXModule::UnpackTimeLimitSeconds);
  QCOMPARE(fake_->messages.size(), 1);
  const QString text = fake_->messages[0].text;
  QVERIFY2(text.startsWith("An unexpected error occurred in subroutine BSXModule.Main().\r"), qPrintable(text));
  QVERIFY2(text.contains("beard39.pic did not appear within 120 seconds"), qPrintable(text));
  // The archive keeps its name after a failure, so a later start finds it and can try again.
  QVERIFY(QFileInfo::exists(app() + "bsxlib/bsxlib.exe"));
}

void StartUpTest::archiveThatCannotStart_data() {
  QTest::addColumn<QString>("extractor");
  QTest::newRow("the start fails") << Extractor;
  QTest::newRow("no extractor known") << QString();
}

void StartUpTest::archiveThatCannotStart() {
  QFETCH(QString, extractor);
  buildApp();
  writeFile("bsxlib/bsxlib.exe");
  BSXModule::setExtractorProgram(extractor);
  fake_->startSucceeds = false;
  QVERIFY(!BSXModule::Main());
  QCOMPARE(engineStarts_, 0);
  // A program that did not start is not waited for: the report comes before the first pass.
  QCOMPARE(fake_->processEventsCalls, 0);
  QCOMPARE(fake_->messages.size(), 1);
  QVERIFY(fake_->messages[0].text.startsWith("An unexpected error occurred in subroutine BSXModule.Main().\r"));
  QVERIFY(fake_->messages[0].text.contains("could not be started"));
  QVERIFY(QFileInfo::exists(app() + "bsxlib/bsxlib.exe"));
}

void StartUpTest::archiveThatFailsIsReportedAtOnce_data() {
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("errorOutput");
  QTest::addColumn<QString>("expected");
  // The rows cover how the reason is chosen: the last line of error output that is not blank, or,
  // with no output, the crash (-1) or the exit code. Exit code 0 is a failure too when the marker
  // is missing.
  QTest::newRow("its own error line")
      << 1 << "bsxlib-extractor: the library archive cannot be read: unknown error\n"
      << "not unpacked: bsxlib-extractor: the library archive cannot be read: unknown error";
  QTest::newRow("last of several lines") << 1 << "warning\nbsxlib-extractor: cannot open folder PICS\n\n"
                                         << "not unpacked: bsxlib-extractor: cannot open folder PICS";
  QTest::newRow("crash without a word") << -1 << ""
                                        << "not unpacked: the archive program crashed";
  QTest::newRow("success without the marker") << 0 << ""
                                              << "not unpacked: the archive program ended with exit code 0";
}

void StartUpTest::archiveThatFailsIsReportedAtOnce() {
  QFETCH(int, exitCode);
  QFETCH(QString, errorOutput);
  QFETCH(QString, expected);
  buildApp();
  writeFile("bsxlib/bsxlib.exe");
  fake_->tickMs = 1000;
  fake_->onProcessEvents = [&] {
    // The archive program ends during the third pass. The wait must stop at that pass and not run
    // on to the time limit, which the pass count below checks.
    if (fake_->processEventsCalls == 3) {
      fake_->processExitCode = exitCode;
      fake_->processErrorOutput = errorOutput;
    }
  };
  QVERIFY(!BSXModule::Main());
  QCOMPARE(engineStarts_, 0);
  QCOMPARE(firstWindows_, 0);
  QCOMPARE(fake_->processEventsCalls, 3);
  QCOMPARE(fake_->messages.size(), 1);
  const QString text = fake_->messages[0].text;
  QVERIFY2(text.startsWith("An unexpected error occurred in subroutine BSXModule.Main().\r"), qPrintable(text));
  QVERIFY2(text.contains(expected), qPrintable(text));
  QVERIFY(QFileInfo::exists(app() + "bsxlib/bsxlib.exe"));
}

// A start that finds another one unpacking waits for it, then finds the
// library unpacked and the archive renamed, and runs nothing itself.
void StartUpTest::secondStartWaitsForTheFirst() {
  buildApp();
  writeFile("bsxlib/bsxlib.exe");
  // Plays the first start by holding the lock file in the program's folder. A flock belongs to the
  // open file, not to the process, so it also keeps out the program's own attempt from this same
  // process.
  int first = ::open(QFile::encodeName(app() + ".bsxlib.lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  QVERIFY(first >= 0);
  QCOMPARE(::flock(first, LOCK_EX | LOCK_NB), 0);
  fake_->tickMs = 100;
  fake_->onProcessEvents = [&] {
    if (fake_->processEventsCalls != 20) return;
    // The order matters: the marker and the new name must be in place before closing the
    // descriptor releases the lock, since the waiting start looks at the folder as soon as it gets
    // in.
    writeFile("bsxlib/pics/beard39.pic");
    QFile::rename(app() + "bsxlib/bsxlib.exe", app() + "bsxlib/bsxlib.xxx");
    ::close(first);
    // Marks the descriptor as closed, so that it is not closed a second time after Main().
    first = -1;
  };
  QVERIFY(BSXModule::Main());
  if (first >= 0) ::close(first);
  QVERIFY(fake_->started.isEmpty());
  // The wait ends with the pass that freed the lock; the three seconds after a marker are not
  // added for a start that unpacked nothing.
  QCOMPARE(fake_->processEventsCalls, 20);
  QVERIFY(fake_->messages.isEmpty());
  QCOMPARE(firstWindows_, 1);
}

// The number after d4close is its place in the closing order. A report is logged in ERRORLOG, the
// fourth table to be closed, so only a failure in the first three closes can still leave a record.
void StartUpTest::closeStepFailure_data() {
  QTest::addColumn<QString>("failing");
  QTest::addColumn<bool>("logged");  // the report's log record could still be written
  QTest::newRow("d4close GROUPHDR") << "d4close 1" << true;
  QTest::newRow("d4close GROUPDTL") << "d4close 2" << true;
  QTest::newRow("d4close CTLFILE") << "d4close 3" << true;
  QTest::newRow("d4close ERRORLOG") << "d4close 4" << false;
  QTest::newRow("code4flush") << "code4flush" << false;
  QTest::newRow("code4close") << "code4close" << false;
  QTest::newRow("d4initUndo") << "d4initUndo" << false;
}

void StartUpTest::closeStepFailure() {
  QFETCH(QString, failing);
  QFETCH(bool, logged);
  buildApp();
  QVERIFY(BSXModule::Main());

  QStringList calls;
  QString engineText;
  int closes = 0;
  // A failing step does its work, then leaves an engine error behind and says so.
  auto fail = [&](xb::Engine* e, int rc) {
    if (!e) return -1;
    // Opening a file that cannot exist leaves a real e4open error in the engine. Its text is kept
    // here, while the engine still exists, to be compared with the report.
    xb::d4open(e, "/nonexistent-folder/NOPE.DBF");
    engineText = QString::fromStdString(xb::code4errorText(e));
    // A step's own negative result is passed on; zero or more becomes -1, so the step counts as
    // failed either way.
    return rc < 0 ? rc : -1;
  };
  BSXModule::CloseCalls hooks;
  hooks.d4close = [&](xb::Table* t) {
    const QString name = QString("d4close %1").arg(++closes);
    calls << name;
    // Fetched before the close, because the table must not be used after it.
    xb::Engine* e = xb::d4engine(t);
    const int rc = xb::d4close(t);
    return name == failing ? fail(e, rc) : rc;
  };
  hooks.code4flush = [&](xb::Engine* e) {
    calls << "code4flush";
    const int rc = xb::code4flush(e);
    return failing == "code4flush" ? fail(e, rc) : rc;
  };
  hooks.code4close = [&](xb::Engine* e) {
    calls << "code4close";
    // The engine can still hold an error after this step; it goes only with d4initUndo.
    const int rc = xb::code4close(e);
    return failing == "code4close" ? fail(e, rc) : rc;
  };
  hooks.d4initUndo = [&](xb::Engine* e) {
    calls << "d4initUndo";
    // The engine is gone after this call, so fail() cannot be used on it. The step reports a bare
    // -1, which is why the message is checked for that code and not for e4open.
    xb::d4initUndo(e);
    return failing == "d4initUndo" ? -1 : 0;
  };
  BSXModule::setCloseCalls(hooks);
  BSXModule::subCloseDBMS();
  BSXModule::setCloseCalls({});

  // All seven steps run, whichever one fails: an early failure must not leave later tables or the
  // engine open.
  QCOMPARE(calls,
           QStringList({"d4close 1", "d4close 2", "d4close 3", "d4close 4", "code4flush", "code4close", "d4initUndo"}));
  QVERIFY(!BSXModule::engine());
  // One message when the report could be logged. Otherwise a second one follows, from
  // subLogError(), about the record that could not be written.
  QCOMPARE(fake_->messages.size(), logged ? 1 : 2);
  const QString text = fake_->messages[0].text;
  QVERIFY2(text.startsWith("An unexpected error occurred in subroutine BSXModule.subCloseDBMS().\r"), qPrintable(text));
  if (failing == "d4initUndo") {
    QVERIFY2(text.contains("\rError Code: -1\r"), qPrintable(text));
  } else {
    QVERIFY2(text.contains(QString("\rError Code: %1\r").arg(xb::e4open)), qPrintable(text));
    QVERIFY(!engineText.isEmpty());
    QVERIFY2(text.contains("\rError Text: " + engineText + "\r"), qPrintable(text));
  }
  if (!logged) QVERIFY(fake_->messages[1].text.contains("subroutine BSXModule.subLogError()."));

  // The record of a logged report is in the table for good.
  xb::Engine* e = xb::d4init();
  // Read through a new engine after everything was closed, so the count is what reached the disk:
  // one record for a logged report, none otherwise.
  xb::Table* log = xb::d4open(e, QFile::encodeName(app() + "BSXLIB/ERRORLOG.DBF").toStdString());
  QVERIFY(log);
  QCOMPARE(xb::d4recCount(log), logged ? 1L : 0L);
  xb::d4close(log);
  xb::d4initUndo(e);
}

QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
