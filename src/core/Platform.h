// SPDX-License-Identifier: GPL-3.0-or-later
// Everything that blocks or needs a person goes through this interface, so that
// tests can script it. The real implementation is QtPlatform; tests install a
// FakePlatform (tests/support).
#pragma once

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include "core/Sound.h"

#include <memory>
#include <optional>

class MusicPlayer;
class QPrinter;
class QWidget;

class Platform {
 public:
  enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
  enum class Icon { None, Information, Warning, Critical, Question };
  enum class Answer { Ok, Cancel, Yes, No };

  struct FileDialog {
    QString caption;
    QString directory;      // folder the dialog opens in
    QString fileName;       // proposed name
    QString filter;         // Qt filter text, e.g. "Pictures (*.bsn);;Bitmaps (*.bmp)"
    QString defaultSuffix;  // added to a name typed without an extension
    bool mustExist = true;  // open: only an existing file can be chosen
  };

  // A program started by startProcess, watched by polling while it runs.
  class Process {
   public:
    virtual ~Process() = default;
    // True once it has ended, by exit or crash.
    virtual bool finished() = 0;
    // Once finished: its exit status, non-zero after a crash.
    virtual int exitCode() = 0;
    // What it wrote to its error output so far.
    virtual QString errorOutput() = 0;
  };

  virtual ~Platform() = default;

  // Modal message box; returns the button pressed.
  virtual Answer messageBox(const QString& text, const QString& caption, Buttons buttons = Buttons::Ok,
                            Icon icon = Icon::None) = 0;
  // File dialogs; nullopt when cancelled.
  virtual std::optional<QString> openFileName(QWidget* parent, const FileDialog& dialog) = 0;
  virtual std::optional<QString> saveFileName(QWidget* parent, const FileDialog& dialog) = 0;
  // Colour dialog; nullopt when cancelled.
  virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
  virtual void setClipboardImage(const QImage& image) = 0;
  // The printer prints go to; printer set-up changes it for the next print.
  virtual QPrinter& printer() = 0;
  // The printer dialog on printer(); false when cancelled.
  virtual bool printerSetup(QWidget* parent) = 0;

  // Starts a separate process without waiting for it; nullptr when it cannot start.
  virtual std::unique_ptr<Process> startProcess(const QString& program, const QStringList& arguments,
                                                const QString& workingDirectory) = 0;
  // Lets pending window events run (used by polling waits).
  virtual void processEvents() = 0;
  virtual QDateTime now() = 0;
  // A MIDI player of its own for a window that plays music.
  virtual std::unique_ptr<MusicPlayer> createMusicPlayer() = 0;
  // A short sound on the music's synthesizer; it cuts the one before.
  virtual void playSound(Sound sound) = 0;
  // A polling wait's pause: lets pending events run and gives the processor
  // back for about milliseconds. Fakes need not sleep.
  virtual void pause(int milliseconds) {
    (void)milliseconds;
    processEvents();
  }
};

// The platform in use. The program installs a QtPlatform at start; tests install their fake.
Platform& platform();
void setPlatform(Platform* platform);  // not owned; nullptr restores the real one
