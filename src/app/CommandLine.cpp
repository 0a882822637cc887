// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstddef>

namespace app::cmdline {

namespace {

// Turns an argument list into a Parsed, holding either the options to run with or an exit code and
// the text to show; printing and exiting are left to the caller. parse() builds a new Parser on
// each call, so its texts use the translators installed at that moment. It settles syntax errors
// first, then help, version and the remaining options, returning at the first that ends the run.
// withoutQtOptions() serves callers that parse before an application object has taken Qt's options
// out, because parse() would reject those as unknown.
const QString Program = QStringLiteral("bumblesnoot");

// The options are members so that parse() can query the parser with the same objects the
// constructor registered.
struct Parser {
  QCommandLineParser parser;
  QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                          QCoreApplication::translate("cmdline", "Show this help and exit.")};
  QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                             QCoreApplication::translate("cmdline", "Show the version and exit.")};
  QCommandLineOption appFolder{
      QStringLiteral("app-folder"),
      QCoreApplication::translate("cmdline", "Use FOLDER as the application folder (library, artwork, BSX.INI)."),
      QStringLiteral("FOLDER")};
  QCommandLineOption thumbnail{
      QStringLiteral("thumbnail"),
      QCoreApplication::translate(
          "cmdline",
          "Render the picture IN as a PNG file OUT at most SIZE pixels wide and high, without a window, "
          "and exit.")};

  QCommandLineOption childLock{
      QStringLiteral("child-lock"),
      QCoreApplication::translate("cmdline", "Open in the child lock: full screen, and only a grown-up gets out.")};

  Parser() {
    parser.setApplicationDescription(QCoreApplication::translate(
        "cmdline", "Bumblesnoot: build a cartoon face from pre-drawn parts, colour it, save it and print it."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(appFolder);
    parser.addOption(thumbnail);
    parser.addOption(childLock);
    parser.addPositionalArgument(QStringLiteral("picture"),
                                 QCoreApplication::translate("cmdline", "A picture (.bsn) to open at start."),
                                 QStringLiteral("[PICTURE.bsn | --thumbnail IN OUT SIZE]"));
  }
};

// Qt names the program by its path, or by a placeholder before the
// application exists (when the program parses): the usage names it as typed.
QString usage(const Parser& p) {
  QString text = p.parser.helpText();
  // Everything before " [options]" goes, including Qt's own "Usage: " and the program path, so
  // "Usage: /usr/bin/x [options] ..." becomes "Usage: bumblesnoot [options] ...". Without that
  // text the help stays as Qt wrote it.
  const qsizetype options = text.indexOf(QStringLiteral(" [options]"));
  if (options >= 0) text.replace(0, options, QCoreApplication::translate("cmdline", "Usage: ") + Program);
  return text;
}

Parsed usageError(const Parser& p, const QString& message) {
  Parsed parsed;
  parsed.exitCode = UsageExitCode;
  parsed.err = Program + QStringLiteral(": ") + message + QLatin1Char('\n') + usage(p);
  return parsed;
}

// Qt's own options, as its application objects read them; the first ones take a value.
const char* const QtValueOptions[] = {"platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                      "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
                                      "display",     "geometry",           "name",          "title",  "visual"};
const char* const QtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

template <std::size_t N>
bool isOneOf(const QString& name, const char* const (&names)[N]) {
  for (const char* n : names)
    if (name == QLatin1String(n)) return true;
  return false;
}

}  // namespace

// For example, "bumblesnoot -style fusion --child-lock a.bsn" comes back as "bumblesnoot
// --child-lock a.bsn".
QStringList withoutQtOptions(const QStringList& arguments) {
  QStringList kept;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    // After "--" nothing is an option, so the rest is kept whole, even a picture whose name looks
    // like a Qt option.
    if (i > 0 && arg == QStringLiteral("--")) {
      kept << arguments.mid(i);
      break;
    }
    // Element 0 is the program name, which QCommandLineParser expects and skips.
    if (i == 0 || !arg.startsWith(QLatin1Char('-'))) {
      kept << arg;
      continue;
    }
    QString name = arg.mid(arg.startsWith(QStringLiteral("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    const bool valueAttached = equals >= 0;
    if (valueAttached) name.truncate(equals);
    if (isOneOf(name, QtFlagOptions)) continue;
    if (isOneOf(name, QtValueOptions)) {
      // The value is the next element and must go too, or it would pass for a picture. If the
      // option comes last, the loop simply ends.
      if (!valueAttached) ++i;
      continue;
    }
    kept << arg;
  }
  return kept;
}

QString versionText() { return QStringLiteral("Bumblesnoot " BSX_VERSION "\n"); }

Parsed parse(const QStringList& arguments) {
  Parser p;
  Parsed parsed;
  // QCommandLineParser::parse() only reports failure, whereas process() would print and exit by
  // itself.
  if (!p.parser.parse(arguments)) return usageError(p, p.parser.errorText());
  // Tested before the thumbnail and picture checks, so help is shown even when the positional
  // arguments are wrong.
  if (p.parser.isSet(p.help)) {
    parsed.exitCode = 0;
    parsed.out = usage(p);
    return parsed;
  }
  if (p.parser.isSet(p.version)) {
    parsed.exitCode = 0;
    parsed.out = versionText();
    return parsed;
  }
  if (p.parser.isSet(p.appFolder)) parsed.options.appFolder = p.parser.value(p.appFolder);
  parsed.options.childLock = p.parser.isSet(p.childLock);

  const QStringList rest = p.parser.positionalArguments();
  // The option itself takes no value: IN, OUT and SIZE arrive as positional arguments, which is
  // why exactly three are required and why this branch returns before the one-picture limit below.
  if (p.parser.isSet(p.thumbnail)) {
    if (rest.size() != 3)
      return usageError(p, QCoreApplication::translate("cmdline", "--thumbnail takes IN OUT SIZE."));
    bool number = false;
    const int size = rest[2].toInt(&number);
    // toInt clears number for text such as "12x" and for values too large for an int; "0" converts
    // but fails the lower bound.
    if (!number || size < 1 || size > MaxThumbnailSize)
      return usageError(p, QCoreApplication::translate(
                               "cmdline", "the thumbnail size must be a whole number from 1 to %1, not \"%2\".")
                               .arg(MaxThumbnailSize)
                               .arg(rest[2]));
    parsed.options.thumbnail = Thumbnail{rest[0], rest[1], size};
    return parsed;
  }
  if (rest.size() > 1)
    return usageError(p, QCoreApplication::translate("cmdline", "only one picture can be opened at a time."));
  if (rest.size() == 1) parsed.options.picture = rest[0];
  return parsed;
}

}  // namespace app::cmdline
