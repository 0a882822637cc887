// SPDX-License-Identifier: GPL-3.0-or-later
// The printed page: the picture stretched to 7 x 6.72 inches, half an inch
// from the left and an inch and a half from the top of the printable area.
// Computed with wide integers, so no resolution overflows.
#pragma once

#include "core/ErrorReport.h"

#include <QImage>
#include <QRect>
#include <QString>

class QPrinter;

namespace files {

// The picture's rectangle in printer pixels at resolution (pixels per inch,
// the horizontal one for both directions), relative to the printable area.
QRect printRect(qint64 resolution);

inline const QString NoPrinterText = errorText(err::NoPrinter);

// Prints image on one page of printer at printRect(printer's horizontal
// resolution) and ends the document. Images go into the page unchanged, not
// recompressed. Throws BsxError when there is no printer or it fails.
void printPicture(QPrinter& printer, const QImage& image);

}  // namespace files
