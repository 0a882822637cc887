// SPDX-License-Identifier: GPL-3.0-or-later
// How long start-up takes as the user sees it: from the start of the process
// to the first paint of a window. With BSX_STARTUP_TIMES=1 in the environment
// each watched window writes one line to stderr when it first paints.
#pragma once

#include <QElapsedTimer>

class StartupTiming {
 public:
  // Milliseconds since the process started (the kernel's start time, so the
  // loading of the libraries counts too); -1 when it cannot be read.
  static qint64 msSinceProcessStart();

  // Called first thing in the program.
  void markEntry();
  // The moment the user asked for the next window (Start on the splash screen).
  void markRequest();
  qint64 msSinceEntry() const { return sinceEntry_.isValid() ? sinceEntry_.elapsed() : -1; }
  qint64 msSinceRequest() const { return sinceRequest_.isValid() ? sinceRequest_.elapsed() : -1; }

  // Reports the first paint in the window of that object name as "what" (a
  // literal). Set before the window shows: its first paint may come at once.
  void watchFirstPaint(const char* windowName, const char* what);

 private:
  bool enabled_ = false;
  QElapsedTimer sinceEntry_;
  QElapsedTimer sinceRequest_;
};

StartupTiming& startupTiming();
