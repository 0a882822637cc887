#include "core/ErrorReport.h"

#include "core/Platform.h"
#include "core/ProgramTitle.h"

#include <new>

namespace {
const QChar LineEnd = QLatin1Char('\r');

struct TextEntry {
  int code;
  const char* text;
};

constexpr TextEntry Texts[] = {
    {err::InvalidCall, "Invalid procedure call or argument"},
    {err::Overflow, "Overflow"},
    {err::OutOfMemory, "Out of memory"},
    {err::SubscriptRange, "Subscript out of range"},
    {err::TypeMismatch, "Type mismatch"},
    {err::Unexpected, "Internal error"},
    {err::BadFileName, "Bad file name or number"},
    {err::FileNotFound, "File not found"},
    {err::FileIo, "Device I/O error"},
    {err::PathFileAccess, "Path/File access error"},
    {err::PathNotFound, "Path not found"},
    {err::ObjectNotSet, "Object variable or With block variable not set"},
    {err::InvalidPicture, "Invalid picture"},
    {err::PrinterError, "Printer error"},
    {err::NoPrinter, "Problem getting printer information from the system. Make sure the printer is set up correctly."},
    {err::EngineStart, "Unable to initialize the database engine"},
    {err::PictureStrip, "Picture strip has no such cell"},
};

ErrorLogWriter& logWriter() {
  static ErrorLogWriter writer;
  return writer;
}

QString message(const QString& procedure, const QString& codeText, const QString& text, const QString& closing) {
  return QStringLiteral("An unexpected error occurred in subroutine ") + procedure + QLatin1Char('.') + LineEnd +
         LineEnd + QStringLiteral("Error Code: ") + codeText + LineEnd + QStringLiteral("Error Text: ") + text +
         LineEnd + LineEnd + closing;
}
}  // namespace

BsxError::BsxError(int code, QString text)
    : std::runtime_error(text.toStdString()), code_(code), text_(std::move(text)) {}

void setErrorLogWriter(ErrorLogWriter writer) { logWriter() = std::move(writer); }

QString errorText(int code) {
  for (const TextEntry& entry : Texts)
    if (entry.code == code) return QString::fromLatin1(entry.text);
  return {};
}

void raiseError(int code, const QString& text) { throw BsxError(code, text); }

void raiseError(int code) { raiseError(code, errorText(code)); }

void raiseErrorAbout(int code, const QString& detail) {
  raiseError(code, errorText(code) + QStringLiteral(": ") + detail);
}

void requireIndex(int index, int count) {
  if (index < 0 || index >= count) raiseError(err::SubscriptRange);
}

QString reportErrorMessage(int code, const QString& text, const QString& procedure) {
  // A number that is not negative is written with a leading blank for its sign.
  const QString codeText = code >= 0 ? QLatin1Char(' ') + QString::number(code) : QString::number(code);
  return message(procedure, codeText, text, QStringLiteral("Please notify Quorlix if this problem persists."));
}

QString reportErrorNoLogMessage(const QString& code, const QString& text, const QString& procedure) {
  return message(procedure, code, text,
                 QStringLiteral("Please make the necessary corrections and try your request again."));
}

void subReportError(int code, const QString& text, const QString& procedure) {
  try {
    platform().messageBox(reportErrorMessage(code, text, procedure), kProgramTitle, Platform::Buttons::Ok,
                          Platform::Icon::None);
  } catch (...) {
    // The log still records what the box could not show.
  }
  if (logWriter()) logWriter()(code, text, procedure);
}

void subReportErrorNoLog(const QString& code, const QString& text, const QString& procedure) {
  try {
    platform().messageBox(reportErrorNoLogMessage(code, text, procedure), kProgramTitle, Platform::Buttons::Ok,
                          Platform::Icon::None);
  } catch (...) {
    // Nothing is left to tell it with.
  }
}

namespace detail {

std::pair<int, QString> currentFailure() {
  if (!std::current_exception()) return {err::Unexpected, errorText(err::Unexpected)};
  try {
    throw;
  } catch (const BsxError& e) {
    return {e.code(), e.text()};
  } catch (const std::bad_alloc&) {
    return {err::OutOfMemory, errorText(err::OutOfMemory)};
  } catch (const std::exception& e) {
    return {err::Unexpected, QString::fromLocal8Bit(e.what())};
  } catch (...) {
    return {err::Unexpected, errorText(err::Unexpected)};
  }
}

}  // namespace detail
