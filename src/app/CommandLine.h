// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: what to do, or the text to print and the exit
// code when there is nothing to run.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace app::cmdline {

// A rendering of a picture file without a window, for file managers.
struct Thumbnail {
  QString input;
  QString output;
  int size = 0;
};

struct Options {
  std::optional<QString> appFolder;
  std::optional<QString> picture;  // opened once start-up is done
  std::optional<Thumbnail> thumbnail;
  bool childLock = false;  // the main window opens in the child lock
};

inline constexpr int MaxThumbnailSize = 2048;
inline constexpr int UsageExitCode = 2;

struct Parsed {
  Options options;
  // Set when the program ends at once: help and version on stdout with 0,
  // a usage error (one line, then the usage) on stderr with UsageExitCode.
  std::optional<int> exitCode;
  QString out;
  QString err;
};

// arguments as main() gets them, the program's name first. Paths are taken
// as given; relative ones are relative to the working folder at start.
Parsed parse(const QStringList& arguments);

QString versionText();

// arguments without the options Qt's application object takes for itself
// (-platform xcb, -reverse, --style=fusion), the program's name kept.
QStringList withoutQtOptions(const QStringList& arguments);

}  // namespace app::cmdline
