// SPDX-License-Identifier: GPL-3.0-or-later
#include "libmgr/GapCheck.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace libmgr {

namespace {

constexpr int None = -1;
constexpr int Speck = -2;
constexpr int Outside = 0;
// Two regions that join without the thickening join through the thin rim the
// thickening filled. The opening is where the way through the rim is short:
// within Near steps in all, or within Slack of the shortest way between the
// same two regions when lines are thicker than that.
constexpr int Near = 8;
constexpr int Slack = 2;

constexpr std::array<QPoint, 4> Steps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

class Grid {
 public:
  Grid(int width, int height, int value) : w_(width), h_(height), cells_(size_t(width) * size_t(height), value) {}
  bool contains(QPoint p) const { return p.x() >= 0 && p.y() >= 0 && p.x() < w_ && p.y() < h_; }
  int& at(QPoint p) { return cells_[size_t(p.y()) * size_t(w_) + size_t(p.x())]; }
  int at(QPoint p) const { return cells_[size_t(p.y()) * size_t(w_) + size_t(p.x())]; }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  int w_;
  int h_;
  std::vector<int> cells_;
};

Grid inkOf(const QImage& part) {
  const QImage rgb = part.convertToFormat(QImage::Format_RGB32);
  Grid ink(rgb.width(), rgb.height(), 0);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) ink.at({x, y}) = qGray(row[x]) < 128 ? 1 : 0;
  }
  return ink;
}

Grid thickened(const Grid& ink) {
  Grid out(ink.width(), ink.height(), 0);
  for (int y = 0; y < ink.height(); ++y)
    for (int x = 0; x < ink.width(); ++x) {
      if (!ink.at({x, y})) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (out.contains({x + dx, y + dy})) out.at({x + dx, y + dy}) = 1;
    }
  return out;
}

// Regions of the thickened picture's white, Outside for every one that
// reaches the edge; None on ink, Speck on specks.
Grid regionsOf(const Grid& thick) {
  Grid label(thick.width(), thick.height(), None);
  std::vector<QPoint> members;
  int next = Outside + 1;
  for (int y = 0; y < thick.height(); ++y)
    for (int x = 0; x < thick.width(); ++x) {
      if (thick.at({x, y}) || label.at({x, y}) != None) continue;
      members.clear();
      members.push_back({x, y});
      label.at({x, y}) = next;
      bool edge = false;
      for (size_t i = 0; i < members.size(); ++i) {
        const QPoint p = members[i];
        edge = edge || p.x() == 0 || p.y() == 0 || p.x() == thick.width() - 1 || p.y() == thick.height() - 1;
        for (const QPoint s : Steps) {
          const QPoint q = p + s;
          if (label.contains(q) && !thick.at(q) && label.at(q) == None) {
            label.at(q) = next;
            members.push_back(q);
          }
        }
      }
      const int value = edge ? Outside : (int(members.size()) < MinRegionArea ? Speck : next++);
      for (const QPoint p : members) label.at(p) = value;
    }
  return label;
}

struct Reach {
  int label = None;
  int depth = 0;
};
using Reaches = std::array<Reach, 2>;  // the two nearest regions

// Spreads every region into the rim, each rim pixel keeping the two nearest.
std::vector<Reaches> spread(const Grid& ink, const Grid& thick, const Grid& regions) {
  const int w = ink.width();
  std::vector<Reaches> reach(size_t(w) * size_t(ink.height()));
  struct Front {
    QPoint at;
    int label;
    int depth;
  };
  std::deque<Front> queue;
  auto offer = [&](QPoint q, int label, int depth) {
    if (!ink.contains(q) || ink.at(q) || !thick.at(q)) return;
    Reaches& r = reach[size_t(q.y()) * size_t(w) + size_t(q.x())];
    if (r[0].label == label || r[1].label == label || r[1].label != None) return;
    (r[0].label == None ? r[0] : r[1]) = {label, depth};
    queue.push_back({q, label, depth});
  };
  for (int y = 0; y < ink.height(); ++y)
    for (int x = 0; x < w; ++x)
      if (regions.at({x, y}) >= Outside)
        for (const QPoint s : Steps) offer(QPoint(x, y) + s, regions.at({x, y}), 1);
  while (!queue.empty()) {
    const Front f = queue.front();
    queue.pop_front();
    for (const QPoint s : Steps) offer(f.at + s, f.label, f.depth + 1);
  }
  return reach;
}

// Rim pixels on a short way out of a closed region into the face around it.
// Openings between two regions inside one outline are left alone: parts
// draw lines inside a shape that stop short of its outline on purpose.
Grid meetingPoints(const Grid& ink, const Grid& thick, const Grid& regions) {
  const std::vector<Reaches> reach = spread(ink, thick, regions);
  std::map<std::pair<int, int>, int> shortest;
  auto pairOf = [](const Reaches& r) { return std::minmax(r[0].label, r[1].label); };
  for (const Reaches& r : reach)
    if (r[1].label != None) {
      const int sum = r[0].depth + r[1].depth;
      auto [it, added] = shortest.try_emplace(pairOf(r), sum);
      if (!added) it->second = std::min(it->second, sum);
    }
  Grid meets(ink.width(), ink.height(), 0);
  for (int y = 0; y < ink.height(); ++y)
    for (int x = 0; x < ink.width(); ++x) {
      const Reaches& r = reach[size_t(y) * size_t(ink.width()) + size_t(x)];
      if (r[1].label == None || (r[0].label != Outside && r[1].label != Outside)) continue;
      const int sum = r[0].depth + r[1].depth;
      meets.at({x, y}) = sum <= std::max(Near, shortest[pairOf(r)] + Slack) ? 1 : 0;
    }
  return meets;
}

// Each cluster of meeting points (touching one another, diagonals too) is one gap.
std::vector<Gap> clusters(Grid& meets) {
  std::vector<Gap> gaps;
  std::vector<QPoint> members;
  for (int y = 0; y < meets.height(); ++y)
    for (int x = 0; x < meets.width(); ++x) {
      if (!meets.at({x, y})) continue;
      members.assign(1, QPoint(x, y));
      meets.at({x, y}) = 0;
      QRect box(x, y, 1, 1);
      for (size_t i = 0; i < members.size(); ++i)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q = members[i] + QPoint(dx, dy);
            if (!meets.contains(q) || !meets.at(q)) continue;
            meets.at(q) = 0;
            members.push_back(q);
            box |= QRect(q, QSize(1, 1));
          }
      gaps.push_back({box});
    }
  return gaps;
}

}  // namespace

std::vector<Gap> findGaps(const QImage& part) {
  if (part.isNull()) return {};
  const Grid ink = inkOf(part);
  const Grid thick = thickened(ink);
  Grid meets = meetingPoints(ink, thick, regionsOf(thick));
  return clusters(meets);
}

void markGaps(QImage& target, const std::vector<Gap>& gaps, QPoint offset) {
  if (gaps.empty()) return;
  QPainter painter(&target);
  markGaps(painter, gaps, offset);
}

void markGaps(QPainter& painter, const std::vector<Gap>& gaps, QPoint offset) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(255, 0, 0), 2));
  painter.setBrush(Qt::NoBrush);
  for (const Gap& gap : gaps) {
    const int radius = std::max(RingRadius, (std::max(gap.pixels.width(), gap.pixels.height()) + 1) / 2 + 4);
    painter.drawEllipse(QPointF(gap.centre() + offset) + QPointF(0.5, 0.5), radius, radius);
  }
  painter.restore();
}

}  // namespace libmgr
