// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalWindow.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

// Polls every 5 ms for an active modal window, and must be called before the exec() that blocks
// the test, whose event loop then runs the timer. The first visible window gets act; polling goes
// on until it is hidden or destroyed, or the time is up.
void whenModalShown(std::function<void(QWidget& window)> act, int giveUpMs) {
  auto* timer = new QTimer(qApp);
  QElapsedTimer clock;
  clock.start();
  QPointer<QWidget> acted;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, acted, act = std::move(act), giveUpMs]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    if (act) {
      if (modal && modal->isVisible()) {
        acted = modal;
        // Emptying act limits it to one call and steers later ticks into the branch that waits for
        // the window to close.
        std::exchange(act, nullptr)(*modal);
        return;
      }
    } else if (!acted || !acted->isVisible()) {
      timer->stop();
      timer->deleteLater();
      return;
    }
    if (clock.elapsed() < giveUpMs) return;
    if (auto* dialog = qobject_cast<QDialog*>(act ? modal : acted.data())) dialog->reject();
    timer->stop();
    timer->deleteLater();
  });
  timer->start(5);
}
