// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ErrorReport.h"

#include "core/Platform.h"
#include "core/ProgramTitle.h"

#include <QCoreApplication>

#include <new>

namespace {
// Turns failures into exceptions, message boxes and log entries. Each failure carries a code and
// an ErrorText, which holds two versions side by side: English for the log and the user's language
// for the box. The raise functions throw a BsxError made from these; a handler calls
// currentFailure to get the code and text back out of whatever was thrown, and the report
// functions then show them. The two tables supply the English wording, which is also the key for
// looking up its translation. The log writer is shared state that has to be set before anything is
// logged.
const QChar LineEnd = QLatin1Char('\r');

struct TextEntry {
  int code;
  const char* text;
};

// QT_TRANSLATE_NOOP leaves the string in English and marks it for the translation tools. Its
// context must stay "ErrorReport", the one translatedText looks under. errorText and shownText
// both take the first row that matches, so codes and texts should not repeat.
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

struct DetailEntry {
  err::Detail detail;
  const char* text;
};

// A detail without a row here comes out of detailText as an empty text. The %1 and %2 places are
// part of the translation key, so a translation has to keep them.
constexpr DetailEntry DetailTexts[] = {
    {err::Detail::FileNotFolder, QT_TRANSLATE_NOOP("ErrorReport", "%1 is a file, not a folder.")},
    {err::Detail::FolderNotCreated, QT_TRANSLATE_NOOP("ErrorReport", "%1 could not be created.")},
    {err::Detail::NotCreated, QT_TRANSLATE_NOOP("ErrorReport", "%1 could not be created")},
    {err::Detail::NotLaidOut, QT_TRANSLATE_NOOP("ErrorReport", "the application folder %1 could not be laid out: %2")},
    {err::Detail::NotAFile, QT_TRANSLATE_NOOP("ErrorReport", "%1 is not a file")},
    {err::Detail::NotAFolder, QT_TRANSLATE_NOOP("ErrorReport", "%1 is not a folder")},
    {err::Detail::NotCopied, QT_TRANSLATE_NOOP("ErrorReport", "%1 could not be copied")},
    {err::Detail::NotWritten, QT_TRANSLATE_NOOP("ErrorReport", "%1 could not be written")},
    {err::Detail::NotMovedIn, QT_TRANSLATE_NOOP("ErrorReport", "%1 could not be moved in")},
    {err::Detail::NotRenamed, QT_TRANSLATE_NOOP("ErrorReport", "%1 could not be renamed")},
    {err::Detail::NotRenamedDot, QT_TRANSLATE_NOOP("ErrorReport", "%1 could not be renamed.")},
    {err::Detail::NotOpened, QT_TRANSLATE_NOOP("ErrorReport", "%1 could not be opened.")},
    {err::Detail::NotEntered, QT_TRANSLATE_NOOP("ErrorReport", "%1 could not be entered")},
    {err::Detail::LinkNotFollowed,
     QT_TRANSLATE_NOOP("ErrorReport",
                       "it is a link, which is not followed; name the folder it leads to with --app-folder")},
    {err::Detail::FileInTheWay, QT_TRANSLATE_NOOP("ErrorReport", "a file of that name is in the way")},
    {err::Detail::OneTableMissing,
     QT_TRANSLATE_NOOP("ErrorReport", "the application folder %1 is incomplete: %2 is missing")},
    {err::Detail::TablesMissing,
     QT_TRANSLATE_NOOP("ErrorReport", "the application folder %1 is incomplete: %2 are missing")},
    {err::Detail::ArchiveMissing, QT_TRANSLATE_NOOP("ErrorReport", "the program's library archive %1 is missing")},
    {err::Detail::DataMissing, QT_TRANSLATE_NOOP("ErrorReport", "the program's data %1 is missing or incomplete")},
    {err::Detail::NoTemporaryFolder,
     QT_TRANSLATE_NOOP("ErrorReport", "no temporary folder to unpack the library into")},
    {err::Detail::UnpackLockNotTaken, QT_TRANSLATE_NOOP("ErrorReport", "the unpack lock cannot be taken.")},
    {err::Detail::UnpackLockTimedOut,
     QT_TRANSLATE_NOOP("ErrorReport",
                       "The image library is being unpacked by another start of the program, which did not finish "
                       "within %1 seconds.")},
    {err::Detail::ExtractorNotStarted,
     QT_TRANSLATE_NOOP("ErrorReport",
                       "The image library archive %1 could not be unpacked: the program %2 could not be started.")},
    {err::Detail::ExtractorCrashed, QT_TRANSLATE_NOOP("ErrorReport", "the archive program crashed")},
    {err::Detail::ExtractorExitCode, QT_TRANSLATE_NOOP("ErrorReport", "the archive program ended with exit code %1")},
    {err::Detail::NotUnpacked, QT_TRANSLATE_NOOP("ErrorReport", "The image library was not unpacked: %1")},
    {err::Detail::MarkerTimedOut,
     QT_TRANSLATE_NOOP("ErrorReport", "The image library was not unpacked: %1 did not appear within %2 seconds.")},
    {err::Detail::UnpackTimedOut,
     QT_TRANSLATE_NOOP("ErrorReport", "The image library was not unpacked within %1 seconds.")},
    {err::Detail::NotARegularFile, QT_TRANSLATE_NOOP("ErrorReport", "%1 is there and is not a regular file")},
    {err::Detail::IsThePictureFile, QT_TRANSLATE_NOOP("ErrorReport", "%1 is the picture file itself")},
    {err::Detail::DataFileMissing, QT_TRANSLATE_NOOP("ErrorReport", "The data file %1 is missing.")},
    {err::Detail::DataFileForeign,
     QT_TRANSLATE_NOOP("ErrorReport", "The data file %1 is not the one Bumblesnoot was installed with.")},
    {err::Detail::EngineNotRunning, QT_TRANSLATE_NOOP("ErrorReport", "The database engine is not running.")},
    {err::Detail::EngineFailed, QT_TRANSLATE_NOOP("ErrorReport", "Database engine error")},
    {err::Detail::EngineNotReleased, QT_TRANSLATE_NOOP("ErrorReport", "The database engine could not be released.")},
    {err::Detail::ErrorLogNotOpen, QT_TRANSLATE_NOOP("ErrorReport", "The error log is not open.")},
    {err::Detail::TableNotOpen, QT_TRANSLATE_NOOP("ErrorReport", "The table is not open.")},
    {err::Detail::NoSuchField, QT_TRANSLATE_NOOP("ErrorReport", "The table has no field %1.")},
    {err::Detail::NoSuchTag, QT_TRANSLATE_NOOP("ErrorReport", "The table has no tag %1.")},
    {err::Detail::NoScreen, QT_TRANSLATE_NOOP("ErrorReport", "There is no screen to centre the window on.")},
    {err::Detail::EngineOpen, QT_TRANSLATE_NOOP("ErrorReport", "A table of the image library could not be opened")},
    {err::Detail::EngineRead, QT_TRANSLATE_NOOP("ErrorReport", "A table of the image library could not be read")},
    {err::Detail::EngineWrite, QT_TRANSLATE_NOOP("ErrorReport", "A table of the image library could not be written")},
    {err::Detail::EngineData, QT_TRANSLATE_NOOP("ErrorReport", "A table of the image library is damaged")},
    {err::Detail::EngineIndex,
     QT_TRANSLATE_NOOP("ErrorReport", "An index of the image library could not be built or written")},
    {err::Detail::EngineExpression,
     QT_TRANSLATE_NOOP("ErrorReport", "An index of the image library has a key that cannot be read")},
    {err::Detail::EngineField, QT_TRANSLATE_NOOP("ErrorReport", "A table of the image library lacks a field")},
    {err::Detail::EngineTag, QT_TRANSLATE_NOOP("ErrorReport", "A table of the image library lacks an index")},
    {err::Detail::EngineRecord, QT_TRANSLATE_NOOP("ErrorReport", "A record of the image library is not there")},
    {err::Detail::EngineParameter,
     QT_TRANSLATE_NOOP("ErrorReport", "The database engine was asked for something it cannot do")},
    {err::Detail::EngineCreate, QT_TRANSLATE_NOOP("ErrorReport", "A table of the image library could not be created")},
};

// A static inside a function is built on first use, so a writer can be set from other start-up
// code whatever the order of initialization. It is returned by reference so that setErrorLogWriter
// can replace it.
ErrorLogWriter& logWriter() {
  static ErrorLogWriter writer;
  return writer;
}

// Only the procedure name goes in through arg(); the code, text and closing are appended. A
// percent sign and digit in an error text, such as part of a file name, is therefore shown as it
// stands.
QString message(const QString& procedure, const QString& codeText, const QString& text, const QString& closing) {
  return QCoreApplication::translate("ErrorReport", "An unexpected error occurred in subroutine %1.").arg(procedure) +
         LineEnd + LineEnd + QCoreApplication::translate("ErrorReport", "Error Code: ") + codeText + LineEnd +
         QCoreApplication::translate("ErrorReport", "Error Text: ") + text + LineEnd + LineEnd + closing;
}

// The lookup happens at the call, with the translators installed then. An ErrorText stores the
// result, so a later change of language does not alter one already made.
QString translatedText(const char* english) { return QCoreApplication::translate("ErrorReport", english); }

// A table text, alone or before ": " and its detail, in the user's language.
QString shownText(const QString& text) {
  for (const TextEntry& entry : Texts) {
    const QString english = QString::fromLatin1(entry.text);
    // The ": " is required so that a longer word or sentence that merely begins like a table text
    // is not taken for it. For "File not found: a.dbf" the first 14 characters are replaced by the
    // translation and ": a.dbf" is kept unchanged.
    if (text == english || text.startsWith(english + QStringLiteral(": ")))
      return translatedText(entry.text) + text.mid(english.size());
  }
  // A text that is not from the table is shown as it came.
  return text;
}

const char* detailText(err::Detail detail) {
  for (const DetailEntry& entry : DetailTexts)
    if (entry.detail == detail) return entry.text;
  return "";
}
}  // namespace

// Both versions start from the same argument: english_ keeps it for the log, shown_ has its table
// part translated.
ErrorText::ErrorText(const QString& english) : english_(english), shown_(shownText(english)) {}

ErrorText::ErrorText(const char* english) : ErrorText(QString::fromUtf8(english)) {}

// Looks the detail up directly instead of through shownText, which knows just the code texts.
// Places such as %1 are not filled here.
ErrorText::ErrorText(err::Detail detail)
    : english_(QString::fromLatin1(detailText(detail))), shown_(translatedText(detailText(detail))) {}

ErrorText ErrorText::ofCode(int code) { return ErrorText(errorText(code)); }

// The log version is the engine's own wording, with or without a meaning. The meaning is added to
// the box version, in front of that wording.
ErrorText ErrorText::ofEngine(std::optional<err::Detail> meaning, const QString& english) {
  const char* lead = meaning ? detailText(*meaning) : "";
  // Qt's translate gives back the source text when it finds no translation, so a lead equal to its
  // English source counts as untranslated.
  const QString shownLead = translatedText(lead);
  // Without a translation the box shows the engine's words alone, as it always has.
  if (!meaning || shownLead == QLatin1String(lead)) return ErrorText(english, english, Made{});
  return ErrorText(english, shownLead + QStringLiteral(": ") + english, Made{});
}

// Joins English to English and shown to shown, so a detail that is already translated stays so.
// The Made constructor takes both texts as given, without another table search.
// ofCode(err::PathNotFound).about(d) reads "Path not found: " followed by d.
ErrorText ErrorText::about(const ErrorText& detail) const {
  const QString colon = QStringLiteral(": ");
  return ErrorText(english_ + colon + detail.english_, shown_ + colon + detail.shown_, Made{});
}

// The base class is initialized before the members, so the English text is read for what() before
// text is moved into text_.
BsxError::BsxError(int code, ErrorText text)
    : std::runtime_error(text.english().toStdString()), code_(code), text_(std::move(text)) {}

// Replaces the writer set before; there is one at a time. An empty one turns logging off, as
// subReportError tests it before the call.
void setErrorLogWriter(ErrorLogWriter writer) { logWriter() = std::move(writer); }

// Gives the English text, untranslated, because ErrorText needs it for the log and as the
// translation key. An unknown code gives a null string.
QString errorText(int code) {
  for (const TextEntry& entry : Texts)
    if (entry.code == code) return QString::fromLatin1(entry.text);
  return {};
}

void raiseError(int code, const ErrorText& text) { throw BsxError(code, text); }

void raiseError(int code) { raiseError(code, ErrorText::ofCode(code)); }

// The code's own text leads and the detail follows after a colon, in both languages.
void raiseErrorAbout(int code, const ErrorText& detail) { raiseError(code, ErrorText::ofCode(code).about(detail)); }

// Valid indexes run from 0 to count - 1: with a count of 4, 3 passes while -1 and 4 raise. With a
// count of 0 no index passes.
void requireIndex(int index, int count) {
  if (index < 0 || index >= count) raiseError(err::SubscriptRange);
}

// The blank for the sign comes on top of the one that ends "Error Code: ", so 7 shows after two
// blanks and -7 after one.
QString reportErrorMessage(int code, const QString& text, const QString& procedure) {
  // A number that is not negative is written with a leading blank for its sign.
  const QString codeText = code >= 0 ? QLatin1Char(' ') + QString::number(code) : QString::number(code);
  return message(procedure, codeText, text,
                 QCoreApplication::translate("ErrorReport", "Please notify Quorlix if this problem persists."));
}

// Takes the code as text and shows it unchanged, without the sign blank of reportErrorMessage.
QString reportErrorNoLogMessage(const QString& code, const QString& text, const QString& procedure) {
  return message(
      procedure, code, text,
      QCoreApplication::translate("ErrorReport", "Please make the necessary corrections and try your request again."));
}

// The box gets the shown text and the log the English one, so log entries read the same in any
// language.
void subReportError(int code, const ErrorText& text, const QString& procedure) {
  // Building the message is inside the try as well, so a failure there cannot keep the entry from
  // the log.
  try {
    platform().messageBox(reportErrorMessage(code, text.shown(), procedure), kProgramTitle, Platform::Buttons::Ok,
                          Platform::Icon::None);
  } catch (...) {
    // The log still records what the box could not show.
  }
  if (logWriter()) logWriter()(code, text.english(), procedure);
}

void subReportErrorNoLog(const QString& code, const ErrorText& text, const QString& procedure) {
  try {
    platform().messageBox(reportErrorNoLogMessage(code, text.shown(), procedure), kProgramTitle, Platform::Buttons::Ok,
                          Platform::Icon::None);
  } catch (...) {
    // Nothing is left to tell it with.
  }
}

namespace detail {

// Meant to be called while an exception is being handled: it rethrows that exception and sorts it
// by type. The order of the handlers matters, as BsxError and std::bad_alloc both derive from
// std::exception and would otherwise lose their own code.
std::pair<int, ErrorText> currentFailure() {
  // A bare throw with no exception in flight would end the program through std::terminate, so that
  // case is answered first.
  if (!std::current_exception()) return {err::Unexpected, ErrorText::ofCode(err::Unexpected)};
  try {
    throw;
  } catch (const BsxError& e) {
    // Hands back the ErrorText as it was raised, with its translation.
    return {e.code(), e.message()};
  } catch (const std::bad_alloc&) {
    return {err::OutOfMemory, ErrorText::ofCode(err::OutOfMemory)};
  } catch (const std::exception& e) {
    // An exception from elsewhere has just one text, read in the system's local encoding.
    // ErrorText still translates it if it matches a table text.
    return {err::Unexpected, ErrorText(QString::fromLocal8Bit(e.what()))};
  } catch (...) {
    return {err::Unexpected, ErrorText::ofCode(err::Unexpected)};
  }
}

}  // namespace detail
