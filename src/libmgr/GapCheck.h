// SPDX-License-Identifier: GPL-3.0-or-later
// Gaps in a part's outlines: places where a line almost closes a region but
// leaves an opening of one or two pixels, so a colour filled inside would run
// out into the face around it. Pure image work; the item editor marks what it
// finds.
//
// Ink is any pixel darker than middle grey. The outlines are thickened by one
// pixel all round, which closes every opening of one or two pixels; a region
// that is closed then but joined to the outside without the thickening leaks
// through a gap. The gap is where the way from the region out to the outside,
// through the rim the thickening filled, is short (steps as a fill spreads:
// left, right, up, down).
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

#include <vector>

namespace libmgr {

// Regions smaller than this (after the thickening) are the narrow bays of
// curls and strands, drawn so on purpose, not something a child colours.
inline constexpr int MinRegionArea = 40;
inline constexpr int RingRadius = 7;

struct Gap {
  QRect pixels;  // the opening's pixels, image coordinates
  QPoint centre() const { return pixels.center(); }
};

// The gaps of a part image, top to bottom and left to right.
std::vector<Gap> findGaps(const QImage& part);

inline const QString GapText =
    QStringLiteral(QT_TRANSLATE_NOOP("libmgr", "This drawing has a gap: colour may run out here"));

// A red ring round each gap, the part's image placed at offset in target.
void markGaps(QImage& target, const std::vector<Gap>& gaps, QPoint offset);
void markGaps(QPainter& painter, const std::vector<Gap>& gaps, QPoint offset);

}  // namespace libmgr
