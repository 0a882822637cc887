// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted stand-in for the platform: records every message box and answers
// dialogs from queues the test fills. Installed for its lifetime.
#pragma once

#include "core/MusicPlayer.h"
#include "core/Platform.h"

#include <QList>
#include <QQueue>
#include <functional>
#include <memory>

// What the printer dialog's user chose: a PDF file at a resolution.
struct PrinterChoice {
  QString pdfFile;
  int resolution = 300;
};

struct ShownMessage {
  QString text;
  QString caption;
  Platform::Buttons buttons;
  Platform::Icon icon;
};

class FakePlatform;

// A player that makes no sound: it writes each command to its platform's
// musicLog ("open qxtune1.mid", "play 0", "close") and gives its completion
// notice only when the test calls complete().
class FakeMusicPlayer : public MusicPlayer {
 public:
  explicit FakeMusicPlayer(FakePlatform& owner);
  ~FakeMusicPlayer() override;
  FakeMusicPlayer(const FakeMusicPlayer&) = delete;
  FakeMusicPlayer& operator=(const FakeMusicPlayer&) = delete;

  void open(const QString& path) override;
  void play(qint64 position) override;
  void close() override;
  // The player's notice that a command has completed; logged as "done".
  void complete();

  QString path;  // the file open, empty when closed

 private:
  friend class FakePlatform;
  void log(const QString& entry);

  FakePlatform* owner_;  // nullptr once the platform has gone
};

class FakePlatform : public Platform {
 public:
  FakePlatform();
  ~FakePlatform() override;
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  Answer messageBox(const QString& text, const QString& caption, Buttons buttons, Icon icon) override;
  std::optional<QString> openFileName(QWidget* parent, const FileDialog& dialog) override;
  std::optional<QString> saveFileName(QWidget* parent, const FileDialog& dialog) override;
  std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
  void setClipboardImage(const QImage& image) override;
  // A QPrinter with no printer and no output file until usePdfPrinter() or an
  // accepted printer dialog gives it a PDF file and a resolution.
  QPrinter& printer() override;
  bool printerSetup(QWidget* parent) override;
  void usePdfPrinter(const QString& pdfFile, int resolution);
  std::unique_ptr<Process> startProcess(const QString& program, const QStringList& arguments,
                                        const QString& workingDirectory) override;
  void processEvents() override;
  QDateTime now() override;
  std::unique_ptr<MusicPlayer> createMusicPlayer() override;
  // Logged in soundLog as "part chosen", "paint click" or "surprise".
  void playSound(Sound sound) override;
  // Where the music and the sounds go instead, when set: a real platform, for
  // a measurement with the real music behind the fake's dialogs.
  Platform* soundsFrom = nullptr;
  // The player made last that is still alive, or nullptr.
  FakeMusicPlayer* musicPlayer() const { return musicPlayers.isEmpty() ? nullptr : musicPlayers.last(); }

  // What happened.
  QList<ShownMessage> messages;
  QList<FileDialog> fileDialogs;
  QList<QColor> initialColors;  // the colour each colour dialog started from
  QList<QStringList> started;   // program followed by its arguments
  QImage clipboard;
  int processEventsCalls = 0;
  QStringList musicLog;                  // every player's commands and notices, in order
  QList<FakeMusicPlayer*> musicPlayers;  // the players alive, oldest first
  QStringList soundLog;                  // every sound played, in order

  // Scripted answers; an empty queue means "Ok" / cancelled.
  QQueue<Answer> answers;
  QQueue<std::optional<QString>> fileAnswers;
  QQueue<std::optional<QColor>> colorAnswers;
  QQueue<std::optional<PrinterChoice>> printerSetupAnswers;  // empty or nullopt: cancelled
  int printerSetupCalls = 0;
  bool startSucceeds = true;
  // A started process runs until processExitCode is set; then it has ended
  // with that code, having written processErrorOutput.
  std::optional<int> processExitCode;
  QString processErrorOutput;
  std::function<void(const QString& program, const QStringList& arguments, const QString& workingDirectory)> onStart;
  std::function<void()> onProcessEvents;
  // Runs while a colour dialog is open, before it answers: what a person does
  // meanwhile, in the dialog's own event loop.
  std::function<void()> onChooseColor;

  // The clock: fixed unless advanced; each processEvents() call advances it by tick.
  QDateTime clock = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
  qint64 tickMs = 0;

 private:
  Platform* previous_ = nullptr;
  std::unique_ptr<QPrinter> printer_;
};
