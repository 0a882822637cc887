// SPDX-License-Identifier: GPL-3.0-or-later
// Drives a modal window from inside its own event loop: once a visible modal
// window of type W is up, act runs on it once. A window still up after the
// time limit is closed, so a failure never leaves the test waiting.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

template <class W>
class ModalDriver {
 public:
  explicit ModalDriver(std::function<void(W*)> act, int limitMs = 5000) : act_(std::move(act)) {
    poll_.setInterval(10);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
      if (!window || !window->isVisible()) return;
      poll_.stop();
      act_(window);
    });
    poll_.start();
    limit_.setSingleShot(true);
    QObject::connect(&limit_, &QTimer::timeout, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->done(0);
    });
    limit_.start(limitMs);
  }

 private:
  std::function<void(W*)> act_;
  QTimer poll_;
  QTimer limit_;
};
