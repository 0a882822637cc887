// The library tables: opening, closing and the error log.
#include "app/BSXModule.h"

#include "app/ErrorReport.h"
#include "app/ModuleState.h"
#include "app/Platform.h"
#include "library/Cp1252.h"
#include "library/EngineCheck.h"
#include "library/LibrarySchema.h"

#include <QFile>

namespace BSXModule {

namespace {

// The index is derived from the table: one whose tag definitions cannot be
// read is removed, and a table without its index gets its tags back from the
// schema, so its seeks keep working. A table that cannot have them counts as
// not opened.
xb::Table* openTable(const schema::TableDef& def) {
  auto& s = detail::state();
  const QString path = resolvePath(s.folders.library, QString::fromLatin1(def.file));
  const std::string name = QFile::encodeName(path).toStdString();
  xb::Table* table = xb::d4open(s.engine, name);
  const int error = xb::code4errorCode(s.engine);
  if (!table && (error == xb::e4index || error == xb::e4expr)) {
    QFile::remove(QFile::decodeName(xb::d4indexPath(name).c_str()));
    xb::code4errorReset(s.engine);
    table = xb::d4open(s.engine, name);
  }
  if (table && xb::d4tagsRestore(table, def.tags) != xb::r4success) {
    xb::d4close(table);
    return nullptr;
  }
  return table;
}

// Blanks around the text are not logged, and the field holds 128 characters.
std::string logText(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first] == QLatin1Char(' ')) ++first;
  while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
  std::string bytes = cp1252::fromUnicode(text.mid(first, last - first));
  if (bytes.size() > 128) bytes.resize(128);
  return bytes;
}

void closeTable(xb::Table*& table) {
  if (table) detail::closeTable(table);
  table = nullptr;
}

}  // namespace

short fncOpenDBMS() {
  auto& s = detail::state();
  short result = 9999;
  const bool ran = guardNoLog("BSXModule.fncOpenDBMS()", [&] {
    if (!s.engine) raiseError(err::InvalidCall, QStringLiteral("The database engine is not running."));
    if (!(s.groupHdr = openTable(schema::groupHdr()))) {
      result = err::OpenGroupHdr;
      return;
    }
    if (!(s.groupDtl = openTable(schema::groupDtl()))) {
      closeTable(s.groupHdr);
      result = err::OpenGroupDtl;
      return;
    }
    if (!(s.ctlFile = openTable(schema::ctlFile()))) {
      closeTable(s.groupHdr);
      closeTable(s.groupDtl);
      result = err::OpenCtlFile;
      return;
    }
    if (!(s.errorLog = openTable(schema::errorLog()))) {
      closeTable(s.groupHdr);
      closeTable(s.groupDtl);
      closeTable(s.ctlFile);
      result = err::OpenErrorLog;
      return;
    }
    result = 0;
  });
  if (!ran) {
    // Leave nothing half open behind a reported failure.
    closeTable(s.groupHdr);
    closeTable(s.groupDtl);
    closeTable(s.ctlFile);
    closeTable(s.errorLog);
  }
  return result;
}

void subCloseDBMS() {
  auto& s = detail::state();
  const QString procedure = QStringLiteral("BSXModule.subCloseDBMS()");
  // Each step reports its own failure and the next one runs all the same.
  auto step = [&](auto&& operation) {
    int rc = 0;
    try {
      rc = operation();
    } catch (...) {
      auto [code, text] = ::detail::currentFailure();
      subReportError(code, text, procedure);
      return;
    }
    if (rc >= 0) return;
    int code = s.engine ? xb::code4errorCode(s.engine) : rc;
    QString text = s.engine ? cp1252::toUnicode(xb::code4errorText(s.engine)) : QString();
    if (code == 0) code = rc;
    if (text.isEmpty()) text = QStringLiteral("Database engine error");
    if (s.engine) xb::code4errorReset(s.engine);
    subReportError(code, text, procedure);
  };
  // A closed table's handle is dead whatever the close returned.
  auto close = [&](xb::Table*& table) {
    step([&] {
      if (!table) return 0;
      xb::Table* t = table;
      table = nullptr;
      return detail::closeTable(t);
    });
  };
  close(s.groupHdr);
  close(s.groupDtl);
  close(s.ctlFile);
  close(s.errorLog);
  step([&] { return s.engine ? detail::flushEngine(s.engine) : 0; });
  step([&] { return s.engine ? detail::closeEngine(s.engine) : 0; });
  step([&] {
    if (!s.engine) return 0;
    const int rc = detail::releaseEngine(s.engine);
    // A failed release leaves nothing to ask for the error text.
    if (rc < 0) {
      s.engine = nullptr;
      raiseError(rc, QStringLiteral("The database engine could not be released."));
    }
    s.engine = nullptr;
    return rc;
  });
}

void subLogError(int code, const QString& text, const QString& procedure) {
  guardNoLog("BSXModule.subLogError()", [&] {
    xb::Table* log = detail::state().errorLog;
    if (!log) raiseError(err::InvalidCall, QStringLiteral("The error log is not open."));
    xb::Field* date = library::field(log, "ERROR_DATE");
    xb::Field* time = library::field(log, "ERROR_TIME");
    xb::Field* number = library::field(log, "ERROR_NBR");
    xb::Field* errorText = library::field(log, "ERROR_TEXT");
    xb::Field* errorProc = library::field(log, "ERROR_PROC");

    library::check(log, xb::d4appendStart(log, 0));
    xb::d4blank(log);
    const QDateTime now = platform().now();
    xb::f4assign(date, now.date().toString(QStringLiteral("yyyyMMdd")).toStdString());
    xb::f4assign(time, now.time().toString(QStringLiteral("HHmmss")).toStdString());
    xb::f4assignLong(number, code);
    xb::f4assign(errorText, logText(text));
    xb::f4assign(errorProc, logText(procedure));
    library::check(log, xb::d4append(log));
    library::check(log, xb::d4flush(log));
  });
}

}  // namespace BSXModule
