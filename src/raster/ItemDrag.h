// SPDX-License-Identifier: GPL-3.0-or-later
// Placing an item image on the design-time template by dragging it. The
// clean template under the image is kept in a patch of the image's size: a
// drag step puts the patch back, takes it again at the new place and ANDs the
// image there, so only the rectangle the image leaves and the one it enters
// change. Pure image work on the template box's drawing layer.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

namespace raster::itemdrag {

// A press starts a drag only strictly inside the image: its left and top
// edges and the pixels at left + width and top + height do not count.
bool pressStartsDrag(QPoint imagePosition, QSize imageSize, QPoint press);

// Where the image goes for the pointer at pointer: measured from the press
// that started the drag, so the image follows without drift. Not limited to
// the template.
QPoint dragPosition(QPoint imagePosition, QPoint origin, QPoint pointer);

// SRCCOPY of sourceRect of source to destination in target, clipped at the
// edges of both. target and source are Format_RGB32.
void copyRect(QImage& target, QPoint destination, const QImage& source, QRect sourceRect);

// patch becomes the layer's rectangle at position of patch's size (pixels off
// the layer keep what they held). patch must already have its size.
void takePatch(QImage& patch, const QImage& layer, QPoint position);

// Puts the patch back at position.
void restorePatch(QImage& layer, const QImage& patch, QPoint position);

// The two rectangles a step from one position to another changes, clipped to
// the layer; an empty one changes nothing.
std::array<QRect, 2> changedRects(QPoint from, QPoint to, QSize imageSize, QRect layer);

// One drag step on the layer: restore the patch at from, take it at to, AND
// the image at to. Returns the rectangles that changed, for the screen.
std::array<QRect, 2> dragStep(QImage& layer, QImage& patch, const QImage& image, QPoint from, QPoint to);

}  // namespace raster::itemdrag
