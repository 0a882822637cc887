// SPDX-License-Identifier: GPL-3.0-or-later
// The program's main module: entry, start-up, configuration and shutdown.
// The folders (core/Folders.h) and the tables (library/LibraryTables.h) it
// sets up are declared where the lower layers can read them.
#pragma once

#include "core/Folders.h"
#include "library/LibraryTables.h"

#include <QString>

#include <functional>
#include <optional>

namespace BSXModule {

// The whole program: command line, application folder, start-up, event loop.
// Returns the exit code. With BSX_MESSAGES_TO_STDERR=1 in the environment,
// message boxes are written to stderr instead of shown (for scripted runs
// without a person); a thumbnail run always does so.
int run(int argc, char** argv);
// The process's heap, set up by run() once the application object is made:
// few arenas, since each keeps the freed pages of the threads that used it;
// large blocks in mappings of their own, given back when freed; the holes
// left in the heap handed back every few seconds; and a small cache of the
// style's drawn pixmaps.
void limitHeaps();

// Start-up in order; true when the first window is open.
bool Main();
// The program's event loop after Main(): it ends when the main window
// unloads, and only then; returns the exit code (1 without a main window).
int eventLoop();
// Main() without the first window: unpack, engine, folders, tables. True when
// all four tables are open. Other areas' tests use it on a fixture folder.
bool startUp();

short fncSetPathInfo();

// Makes the error reporter write its records to the error log
// (subLogError); start-up does it first.
void installErrorLog();

// Shows the program's first window (defined in FirstWindow.cpp).
void subShowFirstWindow();

// The picture named on the command line (absolute; empty when none). It is
// opened once start-up shows the main window, and the start-up demo does not
// run when one was named: the demo would draw over it.
void setStartUpPicture(const QString& path);
const QString& startUpPicture();
// The main window opens in the child lock.
void setStartUpChildLock(bool on);
bool startUpChildLock();

// The installed program that unpacks the library archive bsxlib/bsxlib.exe
// (a data file) on a first start. It is run from where it is installed, never
// from the user's folder, which may be on a file system that runs nothing.
void setExtractorProgram(const QString& path);
const QString& extractorProgram();
// Runs program on archive to unpack it into folder, waiting for it to end.
// Throws BsxError with the extractor's own last error line when it fails.
void unpackArchive(const QString& program, const QString& archive, const QString& folder);

// Starts up, renders the picture file input as the picture window would show
// it, scaled to fit size x size, and writes it to output as PNG, without
// showing a window. True when written (defined in Thumbnail.cpp).
bool fncMakeThumbnail(const QString& input, const QString& output, int size);

// How long start-up waits for the unpacked library's marker file.
inline constexpr int UnpackTimeLimitSeconds = 120;
// How long a second start waits for the first to finish unpacking.
inline constexpr int UnpackLockWaitSeconds = UnpackTimeLimitSeconds + 30;

// Test hooks. The engine-start hook replaces xb::d4init (an empty function
// restores it); the first-window hook replaces subShowFirstWindow().
void setEngineStartHook(std::function<xb::Engine*()> hook);
void setFirstWindowHook(std::function<void()> hook);
// The pictures folder for PictureDir's value (nullopt: the key is absent).
// Absolute when it begins with a backslash or "/" or has ":" as second character,
// else below app; it always ends in "/".
QString picturesFolderFor(const QString& app, const std::optional<QString>& pictureDir);
// The library name the BSX.INI of the folder app names, else "BSXLIB".
QString libraryNameIn(const QString& app);

}  // namespace BSXModule
