#include "core/Globals.h"

#include "core/ErrorReport.h"
#include "raster/Rounding.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Globals {

void subCenterForm(QWidget* form) {
  guard("Globals.subCenterForm()", [&] {
    if (!form) raiseError(err::InvalidCall);
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen) raiseError(err::InvalidCall, QStringLiteral("There is no screen to centre the window on."));
    const QRect area = screen->geometry();
    const QSize size = form->frameGeometry().size();
    const int left = raster::roundHalfEven(area.width() / 2.0 - size.width() / 2.0);
    const int top = raster::roundHalfEven(area.height() / 2.0 - size.height() / 2.0);
    form->move(area.x() + left, area.y() + top);
  });
}

QString fncGetFileName(const QString& path) {
  return guardValue("Globals.fncGetFileName()", QString(), [&] {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
  });
}

}  // namespace Globals
