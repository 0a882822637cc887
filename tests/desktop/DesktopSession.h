// SPDX-License-Identifier: GPL-3.0-or-later
// One program run on the real platform, under the real window manager: a
// fixture application folder, the program's own start-up with the main window
// as its first window, its own event loop, and real message boxes that a
// BoxAnswerer answers as a person would.
#pragma once

#include "FixtureLibrary.h"

#include "core/QtPlatform.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QQueue>
#include <QRect>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <optional>

class frmBSXMain;

// The real platform with its file dialogs answered from a queue: they are not
// what these tests look at, and a real one is no control a test can drive.
class DesktopPlatform : public QtPlatform {
 public:
  std::optional<QString> openFileName(QWidget* parent, const FileDialog& dialog) override;
  std::optional<QString> saveFileName(QWidget* parent, const FileDialog& dialog) override;

  QQueue<std::optional<QString>> fileAnswers;  // empty: cancelled
};

// A real message box as it stood on the screen when it was answered.
struct SeenBox {
  QString title;
  QString text;
  QString owner;  // object name of the window that owns it; empty when none
  bool ownerVisible = false;
  QRect frame;  // as the window manager framed it
  QRect geometry;
};

// Clicks the next queued button of each real message box once the window
// manager has framed it (Ok when the queue is empty), and keeps what it saw.
class BoxAnswerer : public QObject {
 public:
  BoxAnswerer();

  QQueue<QMessageBox::StandardButton> answers;
  QList<SeenBox> seen;
  QStringList texts() const;
  // Called with each box before it is answered.
  std::function<void(QMessageBox&)> onSeen;

 private:
  void poll();

  QTimer timer_;
  QPointer<QMessageBox> waiting_;  // shown, not framed yet
  int waitedPolls_ = 0;
};

class DesktopSession {
 public:
  explicit DesktopSession(const FixtureOptions& options = {});
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  bool ok() const { return started_; }
  QString folder() const { return dir_.path() + QLatin1Char('/'); }
  frmBSXMain* mainWindow() const;

  // Runs the program's event loop; script runs inside it, and after it the
  // session leaves as a user would: the Library Manager's Exit when it is
  // open, then exit on the main window (File > Exit unless told otherwise).
  // Returns the loop's exit code; endedBehindItsBack() tells whether the loop
  // ended before the user's exit.
  using Exit = std::function<void(frmBSXMain&)>;
  int runProgram(const std::function<void()>& script, const Exit& exit = {});
  bool endedBehindItsBack() const { return endedEarly_; }

  DesktopPlatform platform;
  BoxAnswerer boxes;

 private:
  void leaveAsUser(const Exit& exit);

  QTemporaryDir dir_;
  QString previous_;
  bool started_ = false;
  bool exitChosen_ = false;
  bool endedEarly_ = false;
};

// The window's frame as the window manager gave it (empty margins: not framed yet).
QRect frameOf(const QWidget& window);
bool framed(const QWidget& window);

// The first visible top-level window of type T, or nullptr.
template <typename T>
T* shownWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<T*>(w); window && window->isVisible()) return window;
  return nullptr;
}

// Runs action once a visible window of type T is on the screen, from the
// event loop that shows it (a modal window's own loop).
template <typename T>
void whenShown(std::function<void(T&)> action) {
  auto* poll = new QTimer;
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, action = std::move(action)] {
    T* window = shownWindow<T>();
    if (!window || !window->windowHandle() || !window->windowHandle()->isExposed()) return;
    poll->stop();
    poll->deleteLater();
    action(*window);
  });
  poll->start();
}

// Finds a child control by its object name; nullptr when there is none.
template <typename T>
T* control(const QWidget& window, const char* name) {
  return window.findChild<T*>(QString::fromLatin1(name));
}
