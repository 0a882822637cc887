// SPDX-License-Identifier: GPL-3.0-or-later
// Random use of the whole program: clicks at random places of its windows and
// their controls, keys and shortcuts, menu use, windows closed, the fake
// platform's dialogs answered at random. Every event goes in through the
// window system, so a modal window blocks the others as it does for a person,
// and the next event comes from a timer, so it reaches a window running its
// own loop too. The same seed gives the same run.
#pragma once

#include "ProgramSession.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWindow>

#include <random>

class QEventLoop;
class QMainWindow;
class QWidget;

class RandomUse : public QObject {
  Q_OBJECT

 public:
  // childLock: the run keeps putting the main window back into the lock
  // (and a grown-up sometimes types the word).
  RandomUse(ProgramSession& session, std::mt19937& random, bool childLock);

  // Sends up to count events, fewer when the program ends (the main window
  // closes); then closes every modal window and menu still open. Returns the
  // number sent.
  int run(int count);
  // The innermost open menu or modal window goes, as a person closes it;
  // false when there was none.
  static bool closeInnermost();

 private:
  void step();
  void act();
  bool windUp();
  void answerAtRandom();

  QWidget* pickWindow();
  void click(QWidget* window, bool twice);
  void move(QWidget* window);
  void pressAndRelease(const QPointer<QWindow>& target, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                       QPoint at);
  void pressAndRelease(const QPointer<QWindow>& target, Qt::Key key, Qt::KeyboardModifiers modifiers);
  void key(QWidget* window);
  void useMenu(QMainWindow* window, const QString& name);
  void typeUnlockWord(QWidget* window);
  void trace(const QString& what) const;

  static int openLoops();
  int below(int n);
  bool chance(int percent) { return below(100) < percent; }

  ProgramSession& session_;
  std::mt19937& random_;
  bool childLock_;
  bool tracing_;
  int count_ = 0;
  int sent_ = 0;
  QElapsedTimer windUpClock_;  // since the wind-up began
  QElapsedTimer heldClock_;    // since a loop with no open window runs below this one
  QEventLoop* loop_ = nullptr;
  QList<int> stepLevels_;  // the loop level of each event being sent
};
