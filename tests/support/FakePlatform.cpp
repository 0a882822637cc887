#include "FakePlatform.h"

FakePlatform::FakePlatform() { setPlatform(this); }

FakePlatform::~FakePlatform() { setPlatform(nullptr); }

Platform::Answer FakePlatform::messageBox(const QString& text, const QString& caption, Buttons buttons, Icon icon) {
  messages.append({text, caption, buttons, icon});
  return answers.isEmpty() ? Answer::Ok : answers.dequeue();
}

std::optional<QString> FakePlatform::openFileName(QWidget*, const FileDialog& dialog) {
  fileDialogs.append(dialog);
  return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.dequeue();
}

std::optional<QString> FakePlatform::saveFileName(QWidget*, const FileDialog& dialog) {
  fileDialogs.append(dialog);
  return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.dequeue();
}

std::optional<QColor> FakePlatform::chooseColor(QWidget*, const QColor&) {
  return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.dequeue();
}

void FakePlatform::setClipboardImage(const QImage& image) { clipboard = image; }

bool FakePlatform::startDetached(const QString& program, const QStringList& arguments,
                                 const QString& workingDirectory) {
  started.append(QStringList{program} + arguments);
  if (!startSucceeds) return false;
  if (onStart) onStart(program, arguments, workingDirectory);
  return true;
}

void FakePlatform::processEvents() {
  ++processEventsCalls;
  clock = clock.addMSecs(tickMs);
  if (onProcessEvents) onProcessEvents();
}

QDateTime FakePlatform::now() { return clock; }
