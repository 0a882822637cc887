// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PicturePrint.h"

#include "core/ErrorReport.h"
#include "raster/Rounding.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <limits>

namespace files {

QRect printRect(qint64 resolution) {
  using raster::roundHalfEven;
  return QRect(checkedCast<int>(roundHalfEven(resolution, 2)), checkedCast<int>(roundHalfEven(3 * resolution, 2)),
               checkedCast<int>(7 * resolution), checkedCast<int>(roundHalfEven(672 * resolution, 100)));
}

void printPicture(QPrinter& printer, const QImage& image) {
  if (image.isNull()) raiseError(err::InvalidPicture);
  // Without an installed printer Qt falls back to PDF; with no file named
  // for it there is nowhere to print to.
  if (!printer.isValid() || (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()))
    raiseError(err::NoPrinter);
  // The picture's place is measured from the printable area: lay the page out
  // on the printer's own minimum margins, not on Qt's default ones.
  QPageLayout layout = printer.pageLayout();
  layout.setMargins(layout.minimumMargins());
  printer.setPageLayout(layout);
  const QRect target = printRect(printer.logicalDpiX());
  QPainter painter;
  if (!painter.begin(&printer)) raiseError(err::PrinterError);
  // A PDF would otherwise hold the picture as a JPEG, blurring its lines.
  painter.setRenderHint(QPainter::LosslessImageRendering);
  painter.drawImage(target, image);
  if (!painter.end()) raiseError(err::PrinterError);
}

}  // namespace files
