// The child lock's way out: hold Ctrl and Shift and type the unlock word.
// A toddler's fist on the keyboard presses many keys at once and rarely both
// modifiers with six letters in order, so nothing else counts.
#pragma once

#include <QSize>
#include <QString>
#include <Qt>

namespace childlock {

inline const QString UnlockWord = QStringLiteral("unlock");
inline const QString LockedText = QStringLiteral("Child lock is on: ask a grown-up to unlock");
inline const QString HelpText =
    QStringLiteral(
        "Child Lock keeps a young child in Bumblesnoot: the window fills the screen and stays on top, and "
        "Exit, the close box and F3 do nothing.\n\nTo unlock, hold Ctrl and Shift down together and type the "
        "word \"%1\".")
        .arg(UnlockWord);

class UnlockListener {
 public:
  // One key press; true when it completes the word. A press without both
  // Ctrl and Shift (or with Alt or Meta), or a wrong letter, starts over.
  bool keyPressed(int key, Qt::KeyboardModifiers modifiers);
  void reset() { matched_ = 0; }

 private:
  qsizetype matched_ = 0;
};

}  // namespace childlock

#include <QObject>
#include <QPointer>

class QGraphicsProxyWidget;
class QGraphicsView;
class QMainWindow;
class QWidget;

namespace childlock {

// Puts a window into the child lock and takes it out again: full screen on
// top, its client area scaled up in whole pixel steps, and the unlock word
// listened for whatever has the focus. The window asks locked() before it
// lets anyone out.
class WindowLock : public QObject {
  Q_OBJECT

 public:
  explicit WindowLock(QMainWindow* window);
  ~WindowLock() override;

  bool locked() const { return locked_; }
  void lock();
  void unlock();
  // The whole-pixel scale of the client area (1 when unlocked).
  int scale() const { return scale_; }

 signals:
  void changed(bool locked);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void embed();
  void release();
  void fitScale();

  QMainWindow* window_;
  QPointer<QWidget> client_;
  QGraphicsView* view_ = nullptr;
  QGraphicsProxyWidget* proxy_ = nullptr;
  UnlockListener listener_;
  bool locked_ = false;
  int scale_ = 1;
};

// The largest whole scale at which client fits into available, at least 1.
int wholeScale(QSize client, QSize available);

}  // namespace childlock
