// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ErrorReport.h"

#include "core/Platform.h"
#include "core/ProgramTitle.h"

#include <QCoreApplication>

#include <new>

namespace {
const QChar LineEnd = QLatin1Char('\r');

struct TextEntry {
  int code;
  const char* text;
};

constexpr TextEntry Texts[] = {
    {err::InvalidCall, QT_TRANSLATE_NOOP("ErrorReport", "Invalid procedure call or argument")},
    {err::Overflow, QT_TRANSLATE_NOOP("ErrorReport", "Overflow")},
    {err::OutOfMemory, QT_TRANSLATE_NOOP("ErrorReport", "Out of memory")},
    {err::SubscriptRange, QT_TRANSLATE_NOOP("ErrorReport", "Subscript out of range")},
    {err::TypeMismatch, QT_TRANSLATE_NOOP("ErrorReport", "Type mismatch")},
    {err::Unexpected, QT_TRANSLATE_NOOP("ErrorReport", "Internal error")},
    {err::BadFileName, QT_TRANSLATE_NOOP("ErrorReport", "Bad file name or number")},
    {err::FileNotFound, QT_TRANSLATE_NOOP("ErrorReport", "File not found")},
    {err::FileIo, QT_TRANSLATE_NOOP("ErrorReport", "Device I/O error")},
    {err::PathFileAccess, QT_TRANSLATE_NOOP("ErrorReport", "Path/File access error")},
    {err::PathNotFound, QT_TRANSLATE_NOOP("ErrorReport", "Path not found")},
    {err::ObjectNotSet, QT_TRANSLATE_NOOP("ErrorReport", "Object variable or With block variable not set")},
    {err::InvalidPicture, QT_TRANSLATE_NOOP("ErrorReport", "Invalid picture")},
    {err::PrinterError, QT_TRANSLATE_NOOP("ErrorReport", "Printer error")},
    {err::NoPrinter,
     QT_TRANSLATE_NOOP(
         "ErrorReport",
         "Problem getting printer information from the system. Make sure the printer is set up correctly.")},
    {err::EngineStart, QT_TRANSLATE_NOOP("ErrorReport", "Unable to initialize the database engine")},
    {err::PictureStrip, QT_TRANSLATE_NOOP("ErrorReport", "Picture strip has no such cell")},
};

ErrorLogWriter& logWriter() {
  static ErrorLogWriter writer;
  return writer;
}

QString message(const QString& procedure, const QString& codeText, const QString& text, const QString& closing) {
  return QCoreApplication::translate("ErrorReport", "An unexpected error occurred in subroutine %1.").arg(procedure) +
         LineEnd + LineEnd + QCoreApplication::translate("ErrorReport", "Error Code: ") + codeText + LineEnd +
         QCoreApplication::translate("ErrorReport", "Error Text: ") + text + LineEnd + LineEnd + closing;
}

// A table text, alone or before ": " and its detail, in the user's language.
// The error log keeps the English.
QString shownText(const QString& text) {
  for (const TextEntry& entry : Texts) {
    const QString english = QString::fromLatin1(entry.text);
    if (text == english || text.startsWith(english + QStringLiteral(": ")))
      return QCoreApplication::translate("ErrorReport", entry.text) + text.mid(english.size());
  }
  return text;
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
  return message(procedure, codeText, text,
                 QCoreApplication::translate("ErrorReport", "Please notify Quorlix if this problem persists."));
}

QString reportErrorNoLogMessage(const QString& code, const QString& text, const QString& procedure) {
  return message(
      procedure, code, text,
      QCoreApplication::translate("ErrorReport", "Please make the necessary corrections and try your request again."));
}

void subReportError(int code, const QString& text, const QString& procedure) {
  try {
    platform().messageBox(reportErrorMessage(code, shownText(text), procedure), kProgramTitle, Platform::Buttons::Ok,
                          Platform::Icon::None);
  } catch (...) {
    // The log still records what the box could not show.
  }
  if (logWriter()) logWriter()(code, text, procedure);
}

void subReportErrorNoLog(const QString& code, const QString& text, const QString& procedure) {
  try {
    platform().messageBox(reportErrorNoLogMessage(code, shownText(text), procedure), kProgramTitle,
                          Platform::Buttons::Ok, Platform::Icon::None);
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
