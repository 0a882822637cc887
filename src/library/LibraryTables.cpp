// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryTables.h"

#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "core/Platform.h"
#include "library/EngineCheck.h"
#include "library/LibrarySchema.h"
#include "raster/Cp1252.h"

#include <QFile>

namespace BSXModule {

namespace {

// Holds the engine and its four table handles in one process-wide state, opens and closes them,
// and appends error records. The engine must be handed over before the tables can open, and
// opening is all or nothing. Shutdown carries on to the next step after a failure and reports it,
// while the start-up exit stops without a report. The call wrappers first look for a replacement
// in the shared state and otherwise reach the engine.
struct State {
  xb::Engine* engine = nullptr;
  xb::Table* groupHdr = nullptr;
  xb::Table* groupDtl = nullptr;
  xb::Table* ctlFile = nullptr;
  xb::Table* errorLog = nullptr;
  CloseCalls closeCalls;
};

State& state() {
  static State s;
  return s;
}

int closeTableCall(xb::Table* table) {
  return state().closeCalls.d4close ? state().closeCalls.d4close(table) : xb::d4close(table);
}
int flushEngine(xb::Engine* engine) {
  return state().closeCalls.code4flush ? state().closeCalls.code4flush(engine) : xb::code4flush(engine);
}
int closeEngine(xb::Engine* engine) {
  return state().closeCalls.code4close ? state().closeCalls.code4close(engine) : xb::code4close(engine);
}
int releaseEngine(xb::Engine* engine) {
  return state().closeCalls.d4initUndo ? state().closeCalls.d4initUndo(engine) : xb::d4initUndo(engine);
}

// The index is derived from the table: one whose tag definitions cannot be
// read is removed, and a table without its index gets its tags back from the
// schema, so its seeks keep working. A table that cannot have them counts as
// not opened.
xb::Table* openTable(const schema::TableDef& def) {
  auto& s = state();
  const QString path = resolvePath(folders().library, QString::fromLatin1(def.file));
  const std::string name = QFile::encodeName(path).toStdString();
  xb::Table* table = xb::d4open(s.engine, name);
  // Read at once, while it still describes this open. Only index and expression errors lead to the
  // retry, so any other failure deletes nothing.
  const int error = xb::code4errorCode(s.engine);
  if (!table && (error == xb::e4index || error == xb::e4expr)) {
    QFile::remove(QFile::decodeName(xb::d4indexPath(name).c_str()));
    xb::code4errorReset(s.engine);
    table = xb::d4open(s.engine, name);
  }
  // Runs for every table that opened, even one with no tags defined. The close here is the
  // engine's own, so a replacement set through setCloseCalls() does not see it.
  if (table && xb::d4tagsRestore(table, def.tags) != xb::r4success) {
    xb::d4close(table);
    return nullptr;
  }
  return table;
}

// Blanks around the text are not logged, and the field holds only so many characters.
std::string logText(const QString& text) {
  // Only spaces are trimmed, not tabs or line breaks. Text of blanks alone moves first up to last
  // and leaves an empty string.
  qsizetype first = 0, last = text.size();
  while (first < last && text[first] == QLatin1Char(' ')) ++first;
  while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
  std::string bytes = raster::cp1252::fromUnicode(text.mid(first, last - first));
  constexpr auto Width = static_cast<size_t>(schema::ErrorLogTextWidth);
  // Cut after the conversion, since the field's width counts cp1252 bytes: 130 bytes become 128.
  if (bytes.size() > Width) bytes.resize(Width);
  return bytes;
}

// Takes the handle by reference so the caller's copy becomes null, which makes a second call do
// nothing.
void closeTable(xb::Table*& table) {
  if (table) closeTableCall(table);
  table = nullptr;
}

}  // namespace

xb::Engine* engine() { return state().engine; }
xb::Table* groupHdr() { return state().groupHdr; }
xb::Table* groupDtl() { return state().groupDtl; }
xb::Table* ctlFile() { return state().ctlFile; }
xb::Table* errorLog() { return state().errorLog; }

void setEngine(xb::Engine* engine) { state().engine = engine; }
void setCloseCalls(CloseCalls calls) { state().closeCalls = std::move(calls); }

// Tables are not closed one by one here; their handles are dropped once the engine has been
// closed. Return codes are ignored, and a second call finds no engine and returns.
void stopEngine() {
  auto& s = state();
  if (!s.engine) return;
  flushEngine(s.engine);
  closeEngine(s.engine);
  releaseEngine(s.engine);
  s.engine = nullptr;
  s.groupHdr = s.groupDtl = s.ctlFile = s.errorLog = nullptr;
}

short fncOpenDBMS() {
  auto& s = state();
  // This value survives only when the guarded block throws, since each normal exit sets its own
  // result.
  short result = err::Reported;
  const bool ran = guardNoLog("BSXModule.fncOpenDBMS()", [&] {
    if (!s.engine) raiseError(err::InvalidCall, ErrorText(err::Detail::EngineNotRunning));
    if (!(s.groupHdr = openTable(schema::groupHdr()))) {
      result = err::OpenGroupHdr;
      return;
    }
    if (!(s.groupDtl = openTable(schema::groupDtl()))) {
      closeTable(s.groupHdr);
      result = err::OpenGroupDtl;
      return;
    }
    // Each failure undoes the opens before it: here GROUPHDR and GROUPDTL are closed and their
    // handles cleared before the caller gets OpenCtlFile.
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
  auto& s = state();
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
    if (!s.engine) {
      subReportError(rc, ErrorText(err::Detail::EngineFailed), procedure);
      return;
    }
    const auto [code, text] = library::takeEngineFailure(s.engine, rc);
    subReportError(code, text, procedure);
  };
  // A closed table's handle is dead whatever the close returned.
  auto close = [&](xb::Table*& table) {
    step([&] {
      if (!table) return 0;
      xb::Table* t = table;
      // Cleared before the call, so the handle is gone even if the close throws.
      table = nullptr;
      return closeTableCall(t);
    });
  };
  close(s.groupHdr);
  close(s.groupDtl);
  close(s.ctlFile);
  close(s.errorLog);
  step([&] { return s.engine ? flushEngine(s.engine) : 0; });
  step([&] { return s.engine ? closeEngine(s.engine) : 0; });
  step([&] {
    if (!s.engine) return 0;
    const int rc = releaseEngine(s.engine);
    // A failed release leaves nothing to ask for the error text.
    if (rc < 0) {
      // Cleared before the raise: the handler in step() takes code and text from the exception,
      // and later calls see no engine.
      s.engine = nullptr;
      raiseError(rc, ErrorText(err::Detail::EngineNotReleased));
    }
    s.engine = nullptr;
    return rc;
  });
}

void subLogError(int code, const QString& text, const QString& procedure) {
  guardNoLog("BSXModule.subLogError()", [&] {
    xb::Table* log = state().errorLog;
    if (!log) raiseError(err::InvalidCall, ErrorText(err::Detail::ErrorLogNotOpen));
    // All five fields are looked up before the append starts, so a lookup that throws leaves no
    // append begun.
    xb::Field* date = library::field(log, "ERROR_DATE");
    xb::Field* time = library::field(log, "ERROR_TIME");
    xb::Field* number = library::field(log, "ERROR_NBR");
    xb::Field* errorText = library::field(log, "ERROR_TEXT");
    xb::Field* errorProc = library::field(log, "ERROR_PROC");

    library::check(log, xb::d4appendStart(log, 0));
    xb::d4blank(log);
    // One reading serves both fields, so a record written around midnight cannot pair one day's
    // date with the next day's time. A time of 14:07:09 becomes 140709, filling the six characters
    // of ERROR_TIME.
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
