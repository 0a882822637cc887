#include "files/PicturePrint.h"

#include "core/ErrorReport.h"

#include <QPainter>
#include <QPrinter>

#include <limits>

namespace files {

namespace {
constexpr int PrinterError = 482;
constexpr int NoPrinter = 484;

int toInt(qint64 value) {
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    raiseError(6, QStringLiteral("Overflow"));
  return static_cast<int>(value);
}
}  // namespace

qint64 roundHalfEven(qint64 numerator, qint64 denominator) {
  qint64 quotient = numerator / denominator;
  qint64 remainder = numerator % denominator;
  // Division truncates toward zero; make the remainder non-negative.
  if (remainder < 0) {
    remainder += denominator;
    --quotient;
  }
  const qint64 twice = 2 * remainder;
  if (twice > denominator || (twice == denominator && (quotient & 1) != 0)) ++quotient;
  return quotient;
}

QRect printRect(qint64 resolution) {
  return QRect(toInt(roundHalfEven(resolution, 2)), toInt(roundHalfEven(3 * resolution, 2)), toInt(7 * resolution),
               toInt(roundHalfEven(672 * resolution, 100)));
}

void printPicture(QPrinter& printer, const QImage& image) {
  if (image.isNull()) raiseError(err::InvalidPicture, QStringLiteral("Invalid picture"));
  // Without an installed printer Qt falls back to PDF; with no file named
  // for it there is nowhere to print to.
  if (!printer.isValid() || (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()))
    raiseError(NoPrinter, NoPrinterText);
  const QRect target = printRect(printer.logicalDpiX());
  QPainter painter;
  if (!painter.begin(&printer)) raiseError(PrinterError, QStringLiteral("Printer error"));
  // A PDF would otherwise hold the picture as a JPEG, blurring its lines.
  painter.setRenderHint(QPainter::LosslessImageRendering);
  painter.drawImage(target, image);
  if (!painter.end()) raiseError(PrinterError, QStringLiteral("Printer error"));
}

}  // namespace files
