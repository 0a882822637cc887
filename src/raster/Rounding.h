// SPDX-License-Identifier: GPL-3.0-or-later
// Real values become whole numbers by rounding to the nearest, exact halves
// to the even neighbour (16.5 -> 16, 17.5 -> 18), everywhere in the program.
#pragma once

#include <QtGlobal>

namespace raster {

int roundHalfEven(double value);

// numerator / denominator (denominator above 0) rounded the same way, exactly:
// no real value in between, so no size loses a pixel to a binary fraction.
qint64 roundHalfEven(qint64 numerator, qint64 denominator);

}  // namespace raster
