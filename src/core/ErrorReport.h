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
#include <stdexcept>
#include <utility>

namespace err {
// Numbers the program tests for itself.
inline constexpr int FileNotFound = 53;
inline constexpr int PathFileAccess = 75;
inline constexpr int DialogCancelled = 32755;
inline constexpr int PictureStrip = 32021;
// Numbers of its own.
inline constexpr int EngineStart = 997;
inline constexpr int OpenGroupHdr = 1000;
inline constexpr int OpenGroupDtl = 1001;
inline constexpr int OpenCtlFile = 1002;
inline constexpr int OpenErrorLog = 1003;
inline constexpr int Reported = 9999;
// Numbers of underlying operations.
inline constexpr int InvalidCall = 5;  // a bad argument, e.g. a group outside 0-6
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileName = 52;
inline constexpr int FileIo = 57;
inline constexpr int InvalidPicture = 481;
inline constexpr int Unexpected = 51;  // "Internal error": an exception we did not foresee
}  // namespace err

class BsxError : public std::runtime_error {
 public:
  BsxError(int code, QString text);
  int code() const { return code_; }
  const QString& text() const { return text_; }

 private:
  int code_;
  QString text_;
};

[[noreturn]] void raiseError(int code, const QString& text);

// Where subReportError records what it showed: the error log, installed by
// start-up (the log's tables sit above this layer). Without one nothing is
// recorded.
using ErrorLogWriter = std::function<void(int code, const QString& text, const QString& procedure)>;
void setErrorLogWriter(ErrorLogWriter writer);

// The two reporters. Messages go through platform().messageBox().
void subReportError(int code, const QString& text, const QString& procedure);
void subReportErrorNoLog(const QString& code, const QString& text, const QString& procedure);

// The message texts, for the reporters and the tests.
QString reportErrorMessage(int code, const QString& text, const QString& procedure);
QString reportErrorNoLogMessage(const QString& code, const QString& text, const QString& procedure);

namespace detail {
// Turns the exception in flight into a code and a text.
std::pair<int, QString> currentFailure();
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
