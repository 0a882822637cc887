// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Globals.h"

#include "core/ErrorReport.h"
#include "raster/Rounding.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace Globals {

namespace {

// The window manager's frame, as its platform window knows it now: Qt's
// frameGeometry() of the widget can keep a frame it read before there was one.
QMargins frameMargins(const QWidget& form) {
  const QWindow* window = form.windowHandle();
  return window ? window->frameMargins() : QMargins();
}

bool frameKnown(const QWidget& form) { return !frameMargins(form).isNull(); }

void centre(QWidget& form) {
  QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
  if (!screen) raiseError(err::InvalidCall, ErrorText(err::Detail::NoScreen));
  const QRect area = screen->geometry();
  const QSize size = form.size().grownBy(frameMargins(form));
  const int left = raster::roundHalfEven(area.width() / 2.0 - size.width() / 2.0);
  const int top = raster::roundHalfEven(area.height() / 2.0 - size.height() / 2.0);
  // move() places the frame's corner, once the frame is known.
  form.move(area.x() + left, area.y() + top);
}

// Before its first show a window has no frame yet, so it was centred by its
// client area alone: it centres again, once, when the window manager has
// framed it (its title bar and borders arrive a moment after the show).
class CentreWhenFramed : public QObject {
 public:
  static constexpr const char* Name = "centreWhenFramed";

  explicit CentreWhenFramed(QWidget& form) : QObject(&form), form_(form) {
    setObjectName(QString::fromLatin1(Name));
    form.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    // The platform window exists from the show on; its exposure and moves
    // come when the window manager has mapped and framed it.
    if (watched == &form_ && type == QEvent::Show && form_.windowHandle() && !window_) {
      window_ = form_.windowHandle();
      window_->installEventFilter(this);
    }
    const bool relevant = type == QEvent::Show || type == QEvent::Expose || type == QEvent::Move ||
                          type == QEvent::Resize || type == QEvent::WindowStateChange;
    if (relevant) check();
    return false;
  }

 private:
  void check() {
    if (form_.windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized)) {
      finish();
    } else if (form_.isVisible() && frameKnown(form_)) {
      finish();
      guard("Globals.subCenterForm()", [&] { centre(form_); });
    }
  }

  void finish() {
    form_.removeEventFilter(this);
    if (window_) window_->removeEventFilter(this);
    deleteLater();
  }

  QWidget& form_;
  QPointer<QWindow> window_;
};

}  // namespace

void subCenterForm(QWidget* form) {
  guard("Globals.subCenterForm()", [&] {
    if (!form) raiseError(err::InvalidCall);
    centre(*form);
    const bool framed = !form->windowFlags().testFlag(Qt::FramelessWindowHint);
    const QString waiting = QString::fromLatin1(CentreWhenFramed::Name);
    if (framed && !frameKnown(*form) && !form->findChild<QObject*>(waiting, Qt::FindDirectChildrenOnly))
      new CentreWhenFramed(*form);
  });
}

QString fncGetFileName(const QString& path) {
  return guardValue("Globals.fncGetFileName()", QString(), [&] {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
  });
}

}  // namespace Globals
