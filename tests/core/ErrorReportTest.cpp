// SPDX-License-Identifier: GPL-3.0-or-later
// The two reporters, the failure conversion and the error log.
#include "FakePlatform.h"
#include "FixtureApp.h"

#include "app/BSXModule.h"
#include "core/ErrorReport.h"
#include "library/LibrarySchema.h"
#include "raster/Cp1252.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <new>

namespace {

// One row of the error log as read back. The text fields keep the blanks that fill them to their
// width, so they have to be compared with a padded string, not with the bare text.
struct LogRecord {
  QString date, time, text, proc;
  long number = 0;
};

// Reads the whole log from the top on every call, so a second call in the same test returns the
// older records again, with the newer ones after them. A log that is not open gives an empty list,
// just as an open log without records does.
QList<LogRecord> readLog() {
  QList<LogRecord> records;
  xb::Table* log = BSXModule::errorLog();
  if (!log) return records;
  // The return code or the end-of-file flag ends the walk, whichever comes first, so a table
  // without records never enters the loop body.
  for (int rc = xb::d4top(log); rc == xb::r4success && !xb::d4eof(log); rc = xb::d4skip(log, 1)) {
    LogRecord r;
    // The field's bytes are Windows-1252 and have to be decoded before they are compared with a
    // QString.
    r.date = raster::cp1252::toUnicode(xb::f4str(xb::d4field(log, "ERROR_DATE")));
    r.time = raster::cp1252::toUnicode(xb::f4str(xb::d4field(log, "ERROR_TIME")));
    r.number = xb::f4long(xb::d4field(log, "ERROR_NBR"));
    r.text = raster::cp1252::toUnicode(xb::f4str(xb::d4field(log, "ERROR_TEXT")));
    r.proc = raster::cp1252::toUnicode(xb::f4str(xb::d4field(log, "ERROR_PROC")));
    records.append(r);
  }
  return records;
}

// Fills with blanks or cuts, since the last argument turns truncation on: the result is exactly
// `width` characters. "File not found" has 14, so at width 128 it gains 114 blanks.
QString padded(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }

}  // namespace

// Qt Test runs the private slots in the order declared, with initTestCase first, and feeds each
// slot from the `_data` slot of its name. The log belongs to BSXModule and not to a test, so a
// test that opens it must have closed it on return: guardsReportAndReturnFallback and
// logNotOpenGivesSecondMessage count on finding none open.
class ErrorReportTest : public QObject {
  Q_OBJECT

 private slots:
  // As start-up does: the reporter records into the error log.
  void initTestCase() { BSXModule::installErrorLog(); }

  void messages_data();
  void messages();
  void failureConversion_data();
  void failureConversion();
  void guardsReportAndReturnFallback();

  void reportAppendsLogRecord();
  void longTextIsCutInTheLogOnly();
  void noLogReporterWritesNothing();
  void logNotOpenGivesSecondMessage();
  void logThatCannotBeWrittenGivesSecondMessage();
};

// `noLog` chooses the reporter and with it the column that holds the code: `code` for the logging
// reporter, `codeText` for the other. The unused one stays 0 or empty.
void ErrorReportTest::messages_data() {
  QTest::addColumn<bool>("noLog");
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("codeText");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("procedure");
  QTest::addColumn<QString>("expected");
  // A number that is not negative has a blank where the minus sign would stand, so 53 follows the
  // colon after two blanks and -10 in the row below after one.
  QTest::newRow("53") << false << 53 << ""
                      << "File not found"
                      << "Globals.subRedraw()"
                      << "An unexpected error occurred in subroutine Globals.subRedraw().\r\r"
                         "Error Code:  53\rError Text: File not found\r\r"
                         "Please notify Quorlix if this problem persists.";
  // Zero is reported like any other code and gets the sign blank too.
  QTest::newRow("0") << false << 0 << ""
                     << "t"
                     << "P()"
                     << "An unexpected error occurred in subroutine P().\r\rError Code:  0\rError Text: t\r\r"
                        "Please notify Quorlix if this problem persists.";
  QTest::newRow("negative") << false << -10 << ""
                            << "cannot open"
                            << "frmBSXMain.Form_Load()"
                            << "An unexpected error occurred in subroutine frmBSXMain.Form_Load().\r\r"
                               "Error Code: -10\rError Text: cannot open\r\r"
                               "Please notify Quorlix if this problem persists.";
  // The reporter without a log takes its code as text and puts it in unchanged, so there is no
  // sign blank. Its closing sentence differs as well.
  QTest::newRow("997 no log") << true << 0 << "997"
                              << "Unable to initialize the database engine"
                              << "BSXModule: Main()"
                              << "An unexpected error occurred in subroutine BSXModule: Main().\r\r"
                                 "Error Code: 997\rError Text: Unable to initialize the database engine\r\r"
                                 "Please make the necessary corrections and try your request again.";
  QTest::newRow("1001 no log") << true << 0 << "1001"
                               << "An error occurred trying to open the default database."
                               << "BSXModule.Main()"
                               << "An unexpected error occurred in subroutine BSXModule.Main().\r\r"
                                  "Error Code: 1001\rError Text: An error occurred trying to open the default "
                                  "database.\r\rPlease make the necessary corrections and try your request again.";
}

// Checks the text twice: as the function that builds it returns it, and as the reporter shows it
// in the message box.
void ErrorReportTest::messages() {
  QFETCH(bool, noLog);
  QFETCH(int, code);
  QFETCH(QString, codeText);
  QFETCH(QString, text);
  QFETCH(QString, procedure);
  QFETCH(QString, expected);
  FakePlatform fake;
  if (noLog) {
    QCOMPARE(reportErrorNoLogMessage(codeText, text, procedure), expected);
    subReportErrorNoLog(codeText, text, procedure);
  } else {
    QCOMPARE(reportErrorMessage(code, text, procedure), expected);
    subReportError(code, text, procedure);
  }
  // At least one, not exactly one: no log is open here, so the logging reporter adds a second
  // message about the log. The first is the report itself.
  QVERIFY(fake.messages.size() >= 1);
  QCOMPARE(fake.messages[0].text, expected);
  QCOMPARE(fake.messages[0].caption, QString("Bumblesnoot"));
  QCOMPARE(fake.messages[0].buttons, Platform::Buttons::Ok);
  QCOMPARE(fake.messages[0].icon, Platform::Icon::None);
}

// `kind` picks the throw in the switch of failureConversion, so the numbers here and the cases
// there must stay in step.
void ErrorReportTest::failureConversion_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("text");
  QTest::newRow("BsxError") << 0 << 53 << "File not found";
  QTest::newRow("bad_alloc") << 1 << 7 << "Out of memory";
  // A standard exception without a code of its own keeps its what() text under the general code. A
  // thrown value of another type has no text to quote and gets a fixed one.
  QTest::newRow("std::exception") << 2 << err::Unexpected << "vector too long";
  QTest::newRow("anything else") << 3 << err::Unexpected << "Internal error";
}

void ErrorReportTest::failureConversion() {
  QFETCH(int, kind);
  QFETCH(int, code);
  QFETCH(QString, text);
  std::pair<int, QString> got;
  try {
    // Every case leaves by an exception, so none needs a break.
    switch (kind) {
      case 0:
        raiseError(53, "File not found");
      case 1:
        throw std::bad_alloc();
      case 2:
        throw std::length_error("vector too long");
      default:
        throw 42;
    }
  } catch (...) {
    // currentFailure takes no argument and looks at the exception being handled, so it has to be
    // called inside the handler. The result is copied out to be compared after it.
    const auto [gotCode, gotText] = detail::currentFailure();
    got = {gotCode, gotText.english()};
  }
  QCOMPARE(got.first, code);
  QCOMPARE(got.second, text);
}

// A guard returns true when its body ran through and false when it threw; guardValue returns the
// body's value or, after a failure, the fallback given.
void ErrorReportTest::guardsReportAndReturnFallback() {
  FakePlatform fake;
  QVERIFY(guard("Globals.subA()", [] {}));
  QVERIFY(!guard("Globals.subA()", [] { raiseError(53, "File not found"); }));
  // A body that only throws has nothing to deduce a type from, so the lambda names its return
  // type.
  QCOMPARE(guardValue("Globals.fncB()", 5, []() -> int { throw std::runtime_error("boom"); }), 5);
  QCOMPARE(guardValue("Globals.fncB()", 5, [] { return 6; }), 6);
  QVERIFY(!guardNoLog("BSXModule.Main()", [] { raiseError(76, "Path not found"); }));
  // Two reports with their log failures (no log is open), and one without a log.
  QCOMPARE(fake.messages.size(), 5);
  // Messages 0 and 1 belong to subA, 2 and 3 to fncB, and 4 to the guard without a log. The two
  // calls that succeed add none.
  QVERIFY(fake.messages[0].text.contains("subroutine Globals.subA()."));
  QVERIFY(fake.messages[1].text.contains("subroutine BSXModule.subLogError()."));
  QVERIFY(fake.messages[2].text.contains("Error Code:  51\rError Text: boom\r"));
  QVERIFY(fake.messages[4].text.contains("Error Code: 76\rError Text: Path not found\r"));
  QVERIFY(fake.messages[4].text.endsWith("try your request again."));
}

void ErrorReportTest::reportAppendsLogRecord() {
  FakePlatform fake;
  // The fixed clock makes the stamps predictable. Its one-digit month, day, minute and second show
  // that leading zeros are written: 4 March 2026, 17:06:07 becomes 20260304 and 170607.
  fake.clock = QDateTime(QDate(2026, 3, 4), QTime(17, 6, 7));
  // Declared after the fake platform, so it is destroyed first, while the fake is still there.
  FixtureApp app;
  QVERIFY2(app.ok(), qPrintable(app.error()));
  // The message shows the text with its outer blanks; the log record has them trimmed before the
  // field is filled up.
  subReportError(53, "  File not found  ", "  Globals.subRedraw()");
  // A single message also tells that the log was written, as a failure there would add another.
  QCOMPARE(fake.messages.size(), 1);
  QVERIFY(fake.messages[0].text.contains("Error Text:   File not found  \r"));
  const auto log = readLog();
  QCOMPARE(log.size(), 1);
  QCOMPARE(log[0].date, QString("20260304"));
  QCOMPARE(log[0].time, QString("170607"));
  QCOMPARE(log[0].number, 53L);
  QCOMPARE(log[0].text, padded("File not found", 128));
  QCOMPARE(log[0].proc, padded("Globals.subRedraw()", 128));

  fake.clock = QDateTime(QDate(2027, 12, 31), QTime(0, 0, 1));
  subReportError(-10, "x", "P()");
  const auto log2 = readLog();
  QCOMPARE(log2.size(), 2);
  QCOMPARE(log2[1].date, QString("20271231"));
  QCOMPARE(log2[1].time, QString("000001"));
  QCOMPARE(log2[1].number, -10L);
}

// Both log fields hold 128 characters. Longer text is cut there without an error, while the
// message shows all of it.
void ErrorReportTest::longTextIsCutInTheLogOnly() {
  FakePlatform fake;
  FixtureApp app;
  QVERIFY2(app.ok(), qPrintable(app.error()));
  QString text;
  // The letters run through the alphabet again and again (25 gives z, 26 gives a), so a cut that
  // starts at the wrong place would show.
  for (int i = 0; i < 200; ++i) text += QChar(u'a' + i % 26);
  // 5 + 150 + 2 characters make 157, past the width of the field.
  const QString proc = QString("frmX.") + QString(150, QLatin1Char('p')) + "()";
  subReportError(9, text, proc);
  QCOMPARE(fake.messages.size(), 1);
  QVERIFY(fake.messages[0].text.contains("Error Text: " + text + "\r"));
  const auto log = readLog();
  QCOMPARE(log.size(), 1);
  QCOMPARE(log[0].text, text.left(128));
  QCOMPARE(log[0].proc, proc.left(128));
}

// Here the log is open, so the zero records show that this reporter leaves it alone.
void ErrorReportTest::noLogReporterWritesNothing() {
  FakePlatform fake;
  FixtureApp app;
  QVERIFY2(app.ok(), qPrintable(app.error()));
  subReportErrorNoLog("997", "Unable to initialize the database engine", "BSXModule: Main()");
  QCOMPARE(fake.messages.size(), 1);
  QCOMPARE(readLog().size(), 0);
}

void ErrorReportTest::logNotOpenGivesSecondMessage() {
  FakePlatform fake;
  QVERIFY(BSXModule::errorLog() == nullptr);
  subReportError(53, "File not found", "Globals.subRedraw()");
  QCOMPARE(fake.messages.size(), 2);
  QVERIFY(fake.messages[0].text.contains("Globals.subRedraw()"));
  const QString second = fake.messages[1].text;
  // The failure to log is reported under the logger's own name and with the closing words of the
  // reporter without a log, so it does not try the log again and the chain ends at two messages.
  QVERIFY2(second.startsWith("An unexpected error occurred in subroutine BSXModule.subLogError().\r"),
           qPrintable(second));
  QVERIFY(second.endsWith("Please make the necessary corrections and try your request again."));
}

void ErrorReportTest::logThatCannotBeWrittenGivesSecondMessage() {
  FakePlatform fake;
  QTemporaryDir dir;
  FixtureOptions options;
  // The fixture leaves this table out so that the test can put its own in that place.
  options.omitTables = {"ERRORLOG.DBF"};
  options.writeImages = false;
  QString error;
  QVERIFY2(FixtureLibrary::buildAppFolder(dir.path(), options, &error), qPrintable(error));
  {
    // A log table without the procedure field.
    xb::Engine* engine = xb::d4init();
    auto def = schema::errorLog();
    // `def` is a copy, so the shared schema keeps all its fields. The last one, dropped here, is
    // the ERROR_PROC that the second message names.
    def.fields.pop_back();
    xb::Table* t =
        xb::d4create(engine, QFile::encodeName(dir.path() + "/BSXLIB/").toStdString() + def.file, def.fields, def.tags);
    QVERIFY(t);
    // The table and this engine are closed before start-up opens the same file with an engine of
    // its own.
    xb::d4close(t);
    xb::d4initUndo(engine);
  }
  // The current folder belongs to the whole process. A failed QVERIFY returns at once, so results
  // are kept in variables and checked only after the log is closed and the folder set back.
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path());
  const bool opened = BSXModule::startUp();
  if (opened) subReportError(53, "File not found", "Globals.subRedraw()");
  // Counted while the table is still open; -1 stands for a start-up that failed.
  const long records = opened ? xb::d4recCount(BSXModule::errorLog()) : -1;
  // Asks for the engine and not for `opened`, since a start-up that failed half way can leave an
  // engine behind.
  if (BSXModule::engine()) BSXModule::subCloseDBMS();
  QDir::setCurrent(previous);
  QVERIFY(opened);
  QCOMPARE(fake.messages.size(), 2);
  QVERIFY(fake.messages[1].text.contains("subroutine BSXModule.subLogError()."));
  QVERIFY(fake.messages[1].text.contains("ERROR_PROC"));
  // The failed write leaves no half-filled record in the table.
  QCOMPARE(records, 0L);
}

QTEST_MAIN(ErrorReportTest)
#include "ErrorReportTest.moc"
