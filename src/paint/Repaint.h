// SPDX-License-Identifier: GPL-3.0-or-later
// The replay of the paint points after a redraw: each point floods again only
// where its pixel still shows the colour it replaced, in click order, so
// overpainting comes back and points under a newly drawn item are skipped.
#pragma once

#include "paint/PaintState.h"

#include <QImage>

#include <span>

namespace paint {

// Replays points onto image (RGB32) without any refresh; returns how many
// were applied. Points off the image are skipped.
int replayPoints(QImage& image, std::span<const PaintPoint> points);

// The valid entries of the list: the first count entries, at most 100, none
// when the count is 0 or less.
std::span<const PaintPoint> validPoints(const PaintState& state);

}  // namespace paint

namespace Globals {

// Replays the paint point list on the current view's picture and refreshes it
// once ("Globals.subRepaint()"). Nothing happens without points.
void subRepaint();

}  // namespace Globals
