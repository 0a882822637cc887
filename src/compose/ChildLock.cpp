// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/ChildLock.h"

#include "compose/LockView.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>

#include <memory>

namespace compose {

namespace {
constexpr int FullScreenCheckMs = 1000;
constexpr int FullScreenTries = 10;
}  // namespace

WindowLock::WindowLock(QMainWindow* window) : window_(window) {
  fullScreenCheck_.setInterval(FullScreenCheckMs);
  connect(&fullScreenCheck_, &QTimer::timeout, this, &WindowLock::keepFullScreen);
}

WindowLock::~WindowLock() { qApp->removeEventFilter(this); }

int WindowLock::scale() const { return view_ ? view_->scale() : 1; }

void WindowLock::lock() {
  if (locked_) return;
  locked_ = true;
  listener_.reset();
  qApp->installEventFilter(this);
  embed();
  // Changing the window's flags loses its place; the unlock puts it back.
  normalGeometry_ = window_->geometry();
  // A fixed size would keep the window from filling the screen.
  minimumSize_ = window_->minimumSize();
  maximumSize_ = window_->maximumSize();
  window_->setMinimumSize(0, 0);
  window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  window_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  window_->showFullScreen();
  window_->raise();
  window_->activateWindow();
  fullScreenTries_ = 0;
  fullScreenCheck_.start();
  emit changed(true);
}

// Changing the stay-on-top flag withdraws the window for a moment; a window
// manager still withdrawing it can drop the full-screen request made as it
// comes back, while Qt goes on believing it is full screen.
void WindowLock::keepFullScreen() {
  const QScreen* screen = window_->screen();
  if (!locked_ || !screen || window_->frameGeometry() == screen->geometry() || ++fullScreenTries_ > FullScreenTries) {
    fullScreenCheck_.stop();
    return;
  }
  if (!window_->isVisible()) return;
  window_->setWindowState(window_->windowState() & ~Qt::WindowFullScreen);
  window_->showFullScreen();
}

void WindowLock::unlock() {
  if (!locked_) return;
  if (view_ && view_->handling()) {
    // Queued: the view's handler is still returning when it says so.
    if (!unlockWaiting_)
      connect(view_, &LockView::handled, this, &WindowLock::unlock,
              Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    unlockWaiting_ = true;
    return;
  }
  unlockWaiting_ = false;
  locked_ = false;
  fullScreenCheck_.stop();
  qApp->removeEventFilter(this);
  release();
  window_->setWindowFlag(Qt::WindowStaysOnTopHint, false);
  window_->showNormal();
  window_->setMinimumSize(minimumSize_);
  window_->setMaximumSize(maximumSize_);
  window_->setGeometry(normalGeometry_);
  emit changed(false);
}

void WindowLock::embed() {
  QWidget* client = window_->takeCentralWidget();
  if (!client) return;
  view_ = new LockView(client, window_->font(), window_->palette());
  QWidget* side = makeSideColumn_ ? makeSideColumn_() : nullptr;
  if (!side) {
    window_->setCentralWidget(view_);
    view_->show();
    return;
  }
  // The picture takes what the column leaves.
  auto* screen = new QWidget;
  screen->setObjectName(QStringLiteral("childLockScreen"));
  auto* row = new QHBoxLayout(screen);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(view_, 1);
  row->addWidget(side, 0);
  window_->setCentralWidget(screen);
}

void WindowLock::release() {
  if (!view_) return;
  const std::unique_ptr<QWidget> view(window_->takeCentralWidget());
  if (QWidget* client = view_->takeClient()) {
    window_->setCentralWidget(client);
    client->show();
  }
}

bool WindowLock::eventFilter(QObject* watched, QEvent* event) {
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

}  // namespace compose
