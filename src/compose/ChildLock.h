// SPDX-License-Identifier: GPL-3.0-or-later
// The child lock: the main window fills the screen and stays on top, its
// client area scaled up, and only the unlock word lets anyone out.
#pragma once

#include "compose/UnlockListener.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <functional>

class QMainWindow;

namespace compose {

class LockView;

inline const QString LockedText =
    QStringLiteral(QT_TRANSLATE_NOOP("compose", "Child lock is on: ask a grown-up to unlock"));
inline constexpr const char* ChildLockHelpSource = QT_TRANSLATE_NOOP(
    "compose",
    "Child Lock keeps a young child in Bumblesnoot: the window fills the screen and stays on top, and "
    "Exit, the close box and F3 do nothing.\n\nTo unlock, hold Ctrl and Shift down together and type the "
    "word \"%1\".");
inline const QString ChildLockHelpText = QString::fromUtf8(ChildLockHelpSource).arg(UnlockWord);

// Puts a window into the child lock and takes it out again, listening for
// the unlock word whatever has the focus. The window asks locked() before it
// lets anyone out.
class WindowLock : public QObject {
  Q_OBJECT

 public:
  explicit WindowLock(QMainWindow* window);
  ~WindowLock() override;
  WindowLock(const WindowLock&) = delete;
  WindowLock& operator=(const WindowLock&) = delete;

  bool locked() const { return locked_; }
  void lock();
  // Takes the lock off; while a handler of the locked view runs (a dialog
  // opened from the picture is open), once it has returned.
  void unlock();
  // The whole-pixel scale of the client area (1 when unlocked).
  int scale() const;
  // What stands beside the picture while locked, made afresh at each lock
  // (the window's big buttons); without it the picture is alone.
  void setSideColumn(std::function<QWidget*()> make) { makeSideColumn_ = std::move(make); }

 signals:
  void changed(bool locked);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void embed();
  void release();
  // Asks for full screen again while the window does not cover its screen.
  void keepFullScreen();

  QMainWindow* window_;
  QPointer<LockView> view_;  // the window's central widget while locked
  std::function<QWidget*()> makeSideColumn_;
  UnlockListener listener_;
  bool locked_ = false;
  bool unlockWaiting_ = false;
  QRect normalGeometry_;  // where the window stood before the lock
  QSize minimumSize_;     // the window's own, while the lock lifts them
  QSize maximumSize_;
  QTimer fullScreenCheck_;
  int fullScreenTries_ = 0;
};

}  // namespace compose
