#include "core/Globals.h"

#include "core/ErrorReport.h"
#include "raster/Rounding.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Globals {

namespace {

// The window manager's frame is known once it has framed the window.
bool frameKnown(const QWidget& form) { return form.frameGeometry() != form.geometry(); }

void centre(QWidget& form) {
  QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
  if (!screen) raiseError(err::InvalidCall, QStringLiteral("There is no screen to centre the window on."));
  const QRect area = screen->geometry();
  const QSize size = form.frameGeometry().size();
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
    if (watched != &form_) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show && type != QEvent::WindowStateChange)
      return false;
    if (form_.windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized)) {
      finish();
    } else if (form_.isVisible() && frameKnown(form_)) {
      finish();
      guard("Globals.subCenterForm()", [&] { centre(form_); });
    }
    return false;
  }

 private:
  void finish() {
    form_.removeEventFilter(this);
    deleteLater();
  }

  QWidget& form_;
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
