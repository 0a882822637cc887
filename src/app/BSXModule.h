// The program's main module: entry, configuration and folders, the library
// tables, shutdown and the error log. Its values are set once at start-up and
// read everywhere afterwards.
#pragma once

#include "library/xbase/xbase.h"

#include <QString>

#include <functional>
#include <optional>

namespace BSXModule {

// Every folder ends in "/". Names below the application folder are matched on
// disk without regard to case.
struct Folders {
  QString app;       // the working folder at start-up
  QString library;   // app + library name
  QString images;    // library + "IMAGES/"
  QString pics;      // library + "PICS/"
  QString pictures;  // PictureDir, else app + "PICTURES/"
  QString data;      // app + "BSXDATA/"
};

const Folders& folders();
const QString& libraryName();

// Engine and table handles; nullptr before start-up and after subCloseDBMS().
xb::Engine* engine();
xb::Table* groupHdr();
xb::Table* groupDtl();
xb::Table* ctlFile();
xb::Table* errorLog();

// The whole program: application, start-up, event loop. Returns the exit code.
// With BSX_MESSAGES_TO_STDERR=1 in the environment, message boxes are written
// to stderr instead of shown (for scripted runs without a person).
int run(int argc, char** argv);

// Start-up in order; true when the first window is open.
bool Main();
// Main() without the first window: unpack, engine, folders, tables. True when
// all four tables are open. Other areas' tests use it on a fixture folder.
bool startUp();

short fncSetPathInfo();
short fncOpenDBMS();
void subCloseDBMS();
void subLogError(int code, const QString& text, const QString& procedure);

// Shows the program's first window (defined in FirstWindow.cpp).
void subShowFirstWindow();

// How long start-up waits for the unpacked library's marker file.
inline constexpr int UnpackTimeLimitSeconds = 120;
// How long a second start waits for the first to finish unpacking.
inline constexpr int UnpackLockWaitSeconds = UnpackTimeLimitSeconds + 30;

// Test hooks. The engine-start hook replaces xb::d4init (an empty function
// restores it); the first-window hook replaces subShowFirstWindow().
void setEngineStartHook(std::function<xb::Engine*()> hook);
void setFirstWindowHook(std::function<void()> hook);
// Test hook: the engine calls that close tables and stop the engine (in
// fncOpenDBMS's clean-up, Main's failure path and subCloseDBMS), so that
// single steps can fail. Empty members call the engine.
struct CloseCalls {
  std::function<int(xb::Table*)> d4close;
  std::function<int(xb::Engine*)> code4flush;
  std::function<int(xb::Engine*)> code4close;
  std::function<int(xb::Engine*)> d4initUndo;
};
void setCloseCalls(CloseCalls calls);

// Looks up each component of relative (separators "\" or "/") below base
// without regard to case: the exact name if it exists, else the first entry
// that matches ignoring case, else the name as given. base ends in "/"; the
// result keeps a trailing separator when relative has one.
QString resolvePath(const QString& base, const QString& relative);

// The pictures folder for PictureDir's value (nullopt: the key is absent).
// Absolute when it begins with a backslash or "/" or has ":" as second character,
// else below app; it always ends in "/".
QString picturesFolderFor(const QString& app, const std::optional<QString>& pictureDir);

}  // namespace BSXModule
