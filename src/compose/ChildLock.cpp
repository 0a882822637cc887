#include "compose/ChildLock.h"

namespace childlock {

namespace {

bool isModifierKey(int key) {
  return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

// The letter a key stands for, lower case; 0 for any other key.
char16_t letterOf(int key) {
  return key >= Qt::Key_A && key <= Qt::Key_Z ? static_cast<char16_t>(u'a' + (key - Qt::Key_A)) : 0;
}

}  // namespace

bool UnlockListener::keyPressed(int key, Qt::KeyboardModifiers modifiers) {
  if (isModifierKey(key)) return false;
  const Qt::KeyboardModifiers wanted = Qt::ControlModifier | Qt::ShiftModifier;
  const char16_t letter = letterOf(key);
  if ((modifiers & ~Qt::KeypadModifier) != wanted || letter == 0) {
    reset();
    return false;
  }
  if (letter != UnlockWord[matched_].unicode()) matched_ = 0;
  if (letter == UnlockWord[matched_].unicode()) ++matched_;
  if (matched_ < UnlockWord.size()) return false;
  reset();
  return true;
}

}  // namespace childlock

#include <QApplication>
#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTimer>

#include <algorithm>

namespace childlock {

int wholeScale(QSize client, QSize available) {
  if (client.isEmpty()) return 1;
  return std::max(1, std::min(available.width() / client.width(), available.height() / client.height()));
}

WindowLock::WindowLock(QMainWindow* window) : QObject(window), window_(window) {}

WindowLock::~WindowLock() { qApp->removeEventFilter(this); }

void WindowLock::lock() {
  if (locked_) return;
  locked_ = true;
  listener_.reset();
  qApp->installEventFilter(this);
  embed();
  window_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  window_->showFullScreen();
  window_->raise();
  window_->activateWindow();
  fitScale();
  emit changed(true);
}

void WindowLock::unlock() {
  if (!locked_) return;
  locked_ = false;
  qApp->removeEventFilter(this);
  release();
  window_->setWindowFlag(Qt::WindowStaysOnTopHint, false);
  window_->showNormal();
  emit changed(false);
}

// The client area goes into a scene so that it can be shown scaled; clicks
// reach its controls at their own pixel places.
void WindowLock::embed() {
  client_ = window_->takeCentralWidget();
  if (!client_) return;
  auto* scene = new QGraphicsScene(this);
  proxy_ = scene->addWidget(client_);
  client_->show();  // taken out of the window, it was hidden
  proxy_->setPos(0, 0);
  view_ = new QGraphicsView(scene);
  view_->setObjectName(QStringLiteral("childLockView"));
  view_->setFrameShape(QFrame::NoFrame);
  view_->setBackgroundBrush(Qt::black);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setAlignment(Qt::AlignCenter);
  view_->installEventFilter(this);
  window_->setCentralWidget(view_);
  view_->show();
}

void WindowLock::release() {
  if (!view_) return;
  window_->takeCentralWidget();
  QGraphicsScene* scene = view_->scene();
  proxy_->setWidget(nullptr);
  if (client_) {
    window_->setCentralWidget(client_);
    client_->show();
  }
  delete view_;
  delete scene;
  view_ = nullptr;
  proxy_ = nullptr;
  scale_ = 1;
}

void WindowLock::fitScale() {
  if (!view_ || !client_) return;
  scale_ = wholeScale(client_->size(), view_->viewport()->size());
  view_->setTransform(QTransform::fromScale(scale_, scale_));
  view_->centerOn(proxy_);
}

bool WindowLock::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::Resize) fitScale();
  if (!locked_) return false;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Every press reaches the window system's window once, before the widgets.
    if (watched->isWindowType() && !key->isAutoRepeat() && listener_.keyPressed(key->key(), key->modifiers())) {
      QTimer::singleShot(0, this, &WindowLock::unlock);
      return true;
    }
  }
  if (watched == window_ && event->type() == QEvent::WindowStateChange &&
      (window_->isMinimized() || !window_->isFullScreen()))
    QTimer::singleShot(0, window_, [w = window_] { w->showFullScreen(); });
  return false;
}

}  // namespace childlock
