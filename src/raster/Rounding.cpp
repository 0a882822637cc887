// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/Rounding.h"

#include <cmath>

namespace raster {

// Rounds to the nearest whole number with ties to even, from a double by its floor and fraction,
// from a quotient by integer remainder alone.
int roundHalfEven(double value) {
  const double below = std::floor(value);
  const double rest = value - below;
  double result = below;
  if (rest > 0.5) {
    result = below + 1;
  } else if (rest == 0.5) {
    result = std::fmod(below, 2.0) == 0 ? below : below + 1;
  }
  return static_cast<int>(result);
}

qint64 roundHalfEven(qint64 numerator, qint64 denominator) {
  qint64 quotient = numerator / denominator;
  qint64 remainder = numerator % denominator;
  // Division truncates toward zero; make the remainder non-negative.
  if (remainder < 0) {
    // -7 / 2 gives -3 rest -1, which becomes -4 rest 1; the tie then keeps the even -4.
    remainder += denominator;
    --quotient;
  }
  const qint64 twice = 2 * remainder;
  if (twice > denominator || (twice == denominator && (quotient & 1) != 0)) ++quotient;
  return quotient;
}

}  // namespace raster
