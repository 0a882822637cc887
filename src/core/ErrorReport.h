// SPDX-License-Identifier: GPL-3.0-or-later
// Failures and how procedures report them.
//
// Lower layers throw BsxError with the number and text of the failure. Each
// procedure that reports its own failures wraps its body in guard() with its
// qualified name ("Globals.subRedraw()"): the guard reports what was thrown and
// leaves the procedure, and a function returns its fallback value.
#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

// The program's error numbers, and the text each is raised with unless the
// raiser has a more telling one (errorText(), ErrorReport.cpp holds the texts).
// No error number is written as a literal anywhere else; the engine's own
// numbers come from the engine (xb::e4...).
namespace err {
// Numbers of underlying operations.
inline constexpr int InvalidCall = 5;  // a bad argument, e.g. no form to centre
inline constexpr int Overflow = 6;     // a value outside its 16- or 32-bit type
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptRange = 9;  // an index outside its array, e.g. a group outside 0-6
inline constexpr int TypeMismatch = 13;
inline constexpr int Unexpected = 51;  // "Internal error": an exception we did not foresee
inline constexpr int BadFileName = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int FileIo = 57;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int ObjectNotSet = 91;  // a window or picture that is not there
inline constexpr int InvalidPicture = 481;
inline constexpr int PrinterError = 482;
inline constexpr int NoPrinter = 484;
// Numbers of its own.
inline constexpr int EngineStart = 997;
inline constexpr int OpenGroupHdr = 1000;
inline constexpr int OpenGroupDtl = 1001;
inline constexpr int OpenCtlFile = 1002;
inline constexpr int OpenErrorLog = 1003;
inline constexpr int Reported = 9999;       // a start-up step that failed and has reported it
inline constexpr int PictureStrip = 32021;  // a picture strip without its bitmap or that cell

// The texts failures are raised with beyond the numbers' own (ErrorReport.cpp
// holds them): what went wrong where, most with a path or a number for %1, %2.
enum class Detail {
  // Folders and the application folder.
  FileNotFolder,
  FolderNotCreated,
  NotCreated,
  NotLaidOut,
  NotAFile,
  NotAFolder,
  NotCopied,
  NotWritten,
  NotMovedIn,
  NotRenamed,
  NotRenamedDot,
  NotOpened,
  NotEntered,
  LinkNotFollowed,
  FileInTheWay,
  OneTableMissing,
  TablesMissing,
  ArchiveMissing,
  DataMissing,
  NoTemporaryFolder,
  // Unpacking the image library.
  UnpackLockNotTaken,
  UnpackLockTimedOut,
  ExtractorNotStarted,
  ExtractorCrashed,
  ExtractorExitCode,
  NotUnpacked,
  MarkerTimedOut,
  UnpackTimedOut,
  // Thumbnails.
  NotARegularFile,
  IsThePictureFile,
  // The program's data files.
  DataFileMissing,
  DataFileForeign,
  // The database engine and its tables.
  EngineNotRunning,
  EngineFailed,
  EngineNotReleased,
  ErrorLogNotOpen,
  TableNotOpen,
  NoSuchField,
  NoSuchTag,
  // Windows.
  NoScreen,
  // What the engine's error codes mean, leading its own words.
  EngineOpen,
  EngineRead,
  EngineWrite,
  EngineData,
  EngineIndex,
  EngineExpression,
  EngineField,
  EngineTag,
  EngineRecord,
  EngineParameter,
  EngineCreate,
};
}  // namespace err

// The standard text of an error number; empty for a number without one.
QString errorText(int code);

// A failure's text twice over: in English, as the error log keeps it
// whatever the language, and as the message box shows it to the user.
class ErrorText {
 public:
  // A text as it stands, from outside the table (a path, a system's or the
  // engine's words); a table text at its start is shown translated.
  ErrorText(const QString& english);
  ErrorText(const char* english);
  // A text of the table.
  explicit ErrorText(err::Detail detail);
  // The standard text of code (errorText()).
  static ErrorText ofCode(int code);
  // An engine's own words: the box leads them with what their code means, in
  // a language that has a translation of it.
  static ErrorText ofEngine(std::optional<err::Detail> meaning, const QString& english);

  // The text with %1, %2, ... replaced at once, in both: a QString or a
  // number as it stands, an ErrorText in its own two forms.
  template <class... Args>
  ErrorText arg(const Args&... args) const {
    return ErrorText(english_.arg(englishOf(args)...), shown_.arg(shownOf(args)...), Made{});
  }
  // text + ": " + detail, in both.
  ErrorText about(const ErrorText& detail) const;

  const QString& english() const { return english_; }
  const QString& shown() const { return shown_; }

 private:
  struct Made {};
  ErrorText(QString english, QString shown, Made) : english_(std::move(english)), shown_(std::move(shown)) {}
  static QString englishOf(const ErrorText& t) { return t.english_; }
  static QString englishOf(const QString& s) { return s; }
  static QString englishOf(long long n) { return QString::number(n); }
  static QString shownOf(const ErrorText& t) { return t.shown_; }
  static QString shownOf(const QString& s) { return s; }
  static QString shownOf(long long n) { return QString::number(n); }

  QString english_;
  QString shown_;
};

class BsxError : public std::runtime_error {
 public:
  BsxError(int code, ErrorText text);
  int code() const { return code_; }
  // In English, as the error log keeps it.
  const QString& text() const { return text_.english(); }
  const ErrorText& message() const { return text_; }

 private:
  int code_;
  ErrorText text_;
};

[[noreturn]] void raiseError(int code, const ErrorText& text);
// Raises code with its standard text.
[[noreturn]] void raiseError(int code);
// Raises code with its standard text followed by ": " and detail.
[[noreturn]] void raiseErrorAbout(int code, const ErrorText& detail);

// index as a subscript of an array of count elements; raises SubscriptRange outside it.
void requireIndex(int index, int count);

// value in the type To (short for the 16-bit integers); raises Overflow outside its range.
template <class To, class From>
To checkedCast(From value) {
  if (value < std::numeric_limits<To>::min() || value > std::numeric_limits<To>::max()) raiseError(err::Overflow);
  return static_cast<To>(value);
}

// Where subReportError records what it showed: the error log, installed by
// start-up (the log's tables sit above this layer). Without one nothing is
// recorded.
using ErrorLogWriter = std::function<void(int code, const QString& text, const QString& procedure)>;
void setErrorLogWriter(ErrorLogWriter writer);

// The two reporters. Messages go through platform().messageBox() and show
// text.shown(); the log records text.english().
void subReportError(int code, const ErrorText& text, const QString& procedure);
void subReportErrorNoLog(const QString& code, const ErrorText& text, const QString& procedure);

// The message texts, for the reporters and the tests.
QString reportErrorMessage(int code, const QString& text, const QString& procedure);
QString reportErrorNoLogMessage(const QString& code, const QString& text, const QString& procedure);

namespace detail {
// Turns the exception in flight into a code and a text.
std::pair<int, ErrorText> currentFailure();
}  // namespace detail

// Runs body; on a failure reports it under procedure with subReportError and
// returns false. Returns true when body ran to its end.
template <class Body>
bool guard(const char* procedure, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (...) {
    auto [code, text] = detail::currentFailure();
    subReportError(code, text, QString::fromLatin1(procedure));
    return false;
  }
}

// As guard() for a function: returns body's result, or fallback after a reported failure.
template <class R, class Body>
R guardValue(const char* procedure, R fallback, Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    auto [code, text] = detail::currentFailure();
    subReportError(code, text, QString::fromLatin1(procedure));
    return fallback;
  }
}

// As guard(), reporting with subReportErrorNoLog (start-up, before the log is open).
template <class Body>
bool guardNoLog(const char* procedure, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (...) {
    auto [code, text] = detail::currentFailure();
    subReportErrorNoLog(QString::number(code), text, QString::fromLatin1(procedure));
    return false;
  }
}
