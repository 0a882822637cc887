// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakePlatform.h"

#include <QFileInfo>
#include <QPrinter>

// Stands in for the platform by recording what the program asks of it and replying from fields and
// queues that a test sets beforehand. The constructor installs the object as the current platform.
// Calls are logged before their answer is chosen, so a cancelled dialog or a failed start still
// leaves a trace. Music players register themselves here and write to the shared musicLog.
FakePlatform::FakePlatform() { setPlatform(this); }

FakePlatform::~FakePlatform() {
  // A player may outlive the fake. With its owner cleared, its later commands and its destructor
  // leave the fake alone instead of following a dangling pointer.
  for (FakeMusicPlayer* player : musicPlayers) player->owner_ = nullptr;
  setPlatform(nullptr);
}

Platform::Answer FakePlatform::messageBox(const QString& text, const QString& caption, Buttons buttons, Icon icon) {
  messages.append({text, caption, buttons, icon});
  return answers.isEmpty() ? Answer::Ok : answers.dequeue();
}

// Open and save dialogs share one log and one answer queue, so a test queues file answers in the
// order the dialogs appear, whichever kind they are.
std::optional<QString> FakePlatform::openFileName(QWidget*, const FileDialog& dialog) {
  fileDialogs.append(dialog);
  return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.dequeue();
}

std::optional<QString> FakePlatform::saveFileName(QWidget*, const FileDialog& dialog) {
  fileDialogs.append(dialog);
  return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.dequeue();
}

std::optional<QColor> FakePlatform::chooseColor(QWidget*, const QColor& initial) {
  initialColors.append(initial);
  // Runs before the queue is read, so the callback can still add the answer for this very dialog.
  if (onChooseColor) onChooseColor();
  return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.dequeue();
}

void FakePlatform::setClipboardImage(const QImage& image) { clipboard = image; }

QPrinter& FakePlatform::printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

bool FakePlatform::printerSetup(QWidget*) {
  ++printerSetupCalls;
  const std::optional<PrinterChoice> choice =
      printerSetupAnswers.isEmpty() ? std::nullopt : printerSetupAnswers.dequeue();
  // On a cancel the printer keeps the file and resolution it had.
  if (!choice) return false;
  usePdfPrinter(choice->pdfFile, choice->resolution);
  return true;
}

void FakePlatform::usePdfPrinter(const QString& pdfFile, int resolution) {
  QPrinter& p = printer();
  p.setOutputFormat(QPrinter::PdfFormat);
  p.setOutputFileName(pdfFile);
  p.setResolution(resolution);
}

namespace {

// Reads the fake's fields at each call, so a test ends a running process by setting
// processExitCode later. All processes of one fake share that code and error text, and none may be
// used after the fake is gone.
class FakeProcess : public Platform::Process {
 public:
  explicit FakeProcess(FakePlatform& owner) : owner_(owner) {}
  bool finished() override { return owner_.processExitCode.has_value(); }
  int exitCode() override { return owner_.processExitCode.value_or(0); }
  QString errorOutput() override { return owner_.processErrorOutput; }

 private:
  FakePlatform& owner_;
};

}  // namespace

std::unique_ptr<Platform::Process> FakePlatform::startProcess(const QString& program, const QStringList& arguments,
                                                              const QString& workingDirectory) {
  started.append(QStringList{program} + arguments);
  // A start made to fail returns nullptr and skips onStart.
  if (!startSucceeds) return nullptr;
  if (onStart) onStart(program, arguments, workingDirectory);
  return std::make_unique<FakeProcess>(*this);
}

void FakePlatform::processEvents() {
  ++processEventsCalls;
  // The clock moves before the callback runs, so the callback sees the new time. With tickMs at
  // 50, three calls advance it by 150 ms.
  clock = clock.addMSecs(tickMs);
  if (onProcessEvents) onProcessEvents();
}

QDateTime FakePlatform::now() { return clock; }

std::unique_ptr<MusicPlayer> FakePlatform::createMusicPlayer() {
  if (soundsFrom) return soundsFrom->createMusicPlayer();
  return std::make_unique<FakeMusicPlayer>(*this);
}

void FakePlatform::playSound(Sound sound) {
  if (soundsFrom) return soundsFrom->playSound(sound);
  switch (sound) {
    case Sound::PartChosen:
      return soundLog.append(QStringLiteral("part chosen"));
    case Sound::PaintClick:
      return soundLog.append(QStringLiteral("paint click"));
    case Sound::Surprise:
      return soundLog.append(QStringLiteral("surprise"));
  }
}

FakeMusicPlayer::FakeMusicPlayer(FakePlatform& owner) : owner_(&owner) { owner.musicPlayers.append(this); }

FakeMusicPlayer::~FakeMusicPlayer() {
  if (owner_) owner_->musicPlayers.removeOne(this);
}

void FakeMusicPlayer::log(const QString& entry) {
  if (owner_) owner_->musicLog.append(entry);
}

void FakeMusicPlayer::open(const QString& file) {
  path = file;
  // Only the file name is logged, which keeps the log the same wherever the file lies.
  log(QStringLiteral("open ") + QFileInfo(file).fileName());
}

void FakeMusicPlayer::play(qint64 position) { log(QStringLiteral("play %1").arg(position)); }

void FakeMusicPlayer::close() {
  path.clear();
  log(QStringLiteral("close"));
}

void FakeMusicPlayer::complete() {
  // Logged before the notice goes out, so commands the listener gives in reply come after "done".
  log(QStringLiteral("done"));
  notifyDone();
}
