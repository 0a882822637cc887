/*
 * Fills the region of one exact colour connected to a start pixel through its four sides, and
 * returns how many pixels changed. A stack of seeds replaces recursion: a popped seed grows to its
 * full horizontal run, the run is recoloured, and the rows above and below are scanned for new
 * seeds. Recolouring is also what marks a pixel as done.
 */
#include "paint/FloodFill.h"

#include <vector>

namespace raster {

namespace {

struct Seed {
  int x;
  int y;
};

// Pushes one seed for each run of surface pixels in row y between left and right.
void pushRuns(const QImage& image, int y, int left, int right, QRgb surface, std::vector<Seed>& stack) {
  const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
  int x = left;
  while (x <= right) {
    while (x <= right && row[x] != surface) ++x;
    if (x > right) break;
    // For a row S S x S scanned from 0 to 3, seeds go in at 0 and 3.
    stack.push_back({x, y});
    while (x <= right && row[x] == surface) ++x;
  }
}

}  // namespace

qsizetype floodFillSurface(QImage& image, QPoint start, QRgb surface, QRgb fill) {
  Q_ASSERT(image.format() == QImage::Format_RGB32);
  // With equal colours a filled pixel would still match, and neighbouring rows would keep pushing
  // each other.
  if (surface == fill || !image.rect().contains(start)) return 0;
  if (reinterpret_cast<const QRgb*>(image.constScanLine(start.y()))[start.x()] != surface) return 0;

  const int width = image.width();
  const int height = image.height();
  qsizetype filled = 0;
  std::vector<Seed> stack;
  stack.reserve(64);
  stack.push_back({start.x(), start.y()});

  while (!stack.empty()) {
    const Seed seed = stack.back();
    stack.pop_back();
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(seed.y));
    if (row[seed.x] != surface) continue;  // filled since it was pushed

    int left = seed.x;
    while (left > 0 && row[left - 1] == surface) --left;
    int right = seed.x;
    while (right + 1 < width && row[right + 1] == surface) ++right;
    for (int x = left; x <= right; ++x) row[x] = fill;
    filled += right - left + 1;

    if (seed.y > 0) pushRuns(image, seed.y - 1, left, right, surface, stack);
    if (seed.y + 1 < height) pushRuns(image, seed.y + 1, left, right, surface, stack);
  }
  return filled;
}

}  // namespace raster
