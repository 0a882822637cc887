// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's windows share in look: the bold control font, the
// artwork of the data folder, the custom pointer over clickable pictures, and
// the pieces of the windows drawn white on black (splash screen, About box).
#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace compose {

// The custom pointer "POINTER.PNG" points with its fingertip here.
inline constexpr int kPointerHotSpotX = 12;
inline constexpr int kPointerHotSpotY = 1;

// The windows' control font: bold 8.25 point MS Sans Serif, or its stand-ins.
QFont windowFont();
// The labels' font: Arial, or Liberation Sans with the same metrics.
QFont arialFont(qreal points, bool bold = false, bool italic = false);

// A file of the data folder as an image; null when there is no data folder
// yet or the file is missing.
QImage dataFolderImage(const QString& fileName);

// The data folder's pointer, or the system's pointing hand without it.
QCursor partPointer();

// The window's background filled with colour.
void setBackground(QWidget* window, const QColor& colour);
// The control's letters in white, for controls on a dark background.
void setWhiteText(QWidget* control);
// A label of the layout in white letters.
QLabel* whiteLabel(QWidget* parent, const char* name, const QString& text, const QRect& place, const QFont& font,
                   Qt::Alignment alignment);
// An image area of the layout, empty until showPicture fills it.
QLabel* imageArea(QWidget* parent, const char* name, const QRect& place);
// The area takes the picture's size, its top-left corner staying put.
void showPicture(QLabel* area, const QImage& picture);
// Ties a caption to the control it names: the label's buddy, and the
// control's accessible name (the caption without its colon), which list and
// text boxes do not take from a buddy by themselves; a drop-down list's open
// list takes the name too.
void tieLabel(QLabel* label, QWidget* control);

}  // namespace compose
