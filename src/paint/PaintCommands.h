// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the composed picture: the paint button chooses the colour, a click
// on the picture floods the region under it and records a paint point. The
// image work is pure (an image and the paint state); the procedures wrap it
// around the view.
#pragma once

#include "paint/PaintState.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class PictureView;
class QWidget;

namespace paint {

inline const QString FullText = QStringLiteral(QT_TRANSLATE_NOOP(
    "paint", "The maximum number of paint points have been used. No more colors can be used on this picture."));
inline const QString FullTitle = QStringLiteral(QT_TRANSLATE_NOOP("paint", "Warning..."));

enum class ClickResult {
  Painted,     // a point was recorded and its region filled
  SameColour,  // the pixel already has the paint colour
  Full,        // every paint point is in use
  Outside,     // the position is not on the picture
};

// Steps of the paint click that touch the image and the list: refuse when the
// list is full, compare the clicked pixel with the paint colour, record the
// point, fill. image is RGB32. The count is raised last.
ClickResult paintClick(QImage& image, PaintState& state, QPoint at);

// What asks for a colour, starting from the current one; nullopt is a cancel.
using ColourChooser = std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)>;

// The colour choice: the dialog starts from the current paint colour; a
// cancel keeps it ("frmBSXMain.picPaintButton_Click()"). The chooser stands
// in for the platform's colour dialog (the crayon box).
void picPaintButton_Click(PictureView& view);
void picPaintButton_Click(PictureView& view, const ColourChooser& chooser);

// The paint click at a picture-window pixel; any mouse button paints
// ("frmBSXMain.picImageWindow_MouseDown()"). True when it painted.
bool picImageWindow_MouseDown(PictureView& view, int x, int y);

}  // namespace paint
