// SPDX-License-Identifier: GPL-3.0-or-later
// bsx-stdlib: builds the standard image library from art/library, and draws
// its contact sheet.
//   bsx-stdlib [--strict] <art folder> <library folder>
//   bsx-stdlib --contact-sheet <library folder> <out.png> [--seed N]
#include "ContactSheet.h"
#include "LibraryBuilder.h"
#include "LibrarySources.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Command line front end with two modes: building a library from an art folder, or drawing a
// contact sheet of a built one and saving it as PNG. Problems go to stderr and the build summary
// to stdout. The exit code is 0 on success, 1 when the work fails and 2 for a wrong command line.
void say(const char* kind, const QString& text) {
  std::fprintf(stderr, "bsx-stdlib: %s: %s\n", kind, qPrintable(text));
}

int usage() {
  std::fprintf(stderr,
               "usage: bsx-stdlib [--strict] <art folder> <library folder>\n"
               "       bsx-stdlib --contact-sheet <library folder> <out.png> [--seed N]\n");
  return 2;
}

int buildLibrary(const QString& art, const QString& out, bool strict) {
  const LibrarySources sources = LibrarySources::load(art, strict);
  for (const QString& w : sources.warnings()) say("warning", w);
  QStringList errors;
  // The sources are passed on without asking ok() first; what gets printed on failure is the list
  // filled in by this call.
  if (!LibraryBuilder::build(sources, out, &errors)) {
    for (const QString& e : errors) say("error", e);
    say("error", QStringLiteral("library not built (%1 problems)").arg(errors.size()));
    return 1;
  }
  int items = 0;
  for (const SourceGroup& group : sources.groups()) items += int(group.items.size());
  std::printf("bsx-stdlib: built %s: %d items in %d groups\n", qPrintable(out), items,
              static_cast<int>(sources.groups().size()));
  return 0;
}

int contactSheet(const QString& library, const QString& png, unsigned seed) {
  QString reason;
  const QImage sheet = ContactSheet::draw(library, seed, &reason);
  if (sheet.isNull()) {
    say("error", reason);
    return 1;
  }
  if (!sheet.save(png, "PNG")) {
    say("error", png + QStringLiteral(": cannot be written"));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Fonts and SVG rendering need a GUI application, never a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The platform variable has to be set before this object is constructed, because Qt chooses its
  // platform plugin here.
  QGuiApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);

  if (args.value(0) == QStringLiteral("--contact-sheet")) {
    unsigned seed = 20261220;
    const qsizetype seedAt = args.indexOf(QStringLiteral("--seed"));
    if (seedAt >= 0) {
      bool ok = false;
      // A --seed with nothing after it yields an empty string, which fails to convert and ends in
      // the usage text.
      seed = args.value(seedAt + 1).toUInt(&ok);
      if (!ok) return usage();
      // Removing the option and its value lets it stand anywhere after the mode: "--contact-sheet
      // lib out.png --seed 7" shrinks from five arguments to the three expected below.
      args.remove(seedAt, 2);
    }
    if (args.size() != 3) return usage();
    return contactSheet(args[1], args[2], seed);
  }

  // Taken out before counting, so --strict may come before, between or after the two folders.
  const bool strict = args.removeAll(QStringLiteral("--strict")) > 0;
  if (args.size() != 2 || args[0].startsWith(QStringLiteral("--"))) return usage();
  return buildLibrary(args[0], args[1], strict);
}
