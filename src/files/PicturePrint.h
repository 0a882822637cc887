// The printed page: the picture stretched to 7 x 6.72 inches, half an inch
// from the left and an inch and a half from the top of the printable area.
// Computed with wide integers, so no resolution overflows.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class QPrinter;

namespace files {

// Rounds numerator / denominator (denominator above 0) to the nearest
// integer, halves to the even neighbour.
qint64 roundHalfEven(qint64 numerator, qint64 denominator);

// The picture's rectangle in printer pixels at resolution (pixels per inch,
// the horizontal one for both directions), relative to the printable area.
QRect printRect(qint64 resolution);

inline const QString NoPrinterText =
    QStringLiteral("Problem getting printer information from the system. Make sure the printer is set up correctly.");

// Prints image on one page of printer at printRect(printer's horizontal
// resolution) and ends the document. Images go into the page unchanged, not
// recompressed. Throws BsxError when there is no printer or it fails.
void printPicture(QPrinter& printer, const QImage& image);

}  // namespace files
