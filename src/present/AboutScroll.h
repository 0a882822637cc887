// SPDX-License-Identifier: GPL-3.0-or-later
// The About box's scrolling text, drawn into the text box's persistent image:
// nine bands 20 pixels apart, each wiped black and printed with its line, the
// whole column shifted up by the pixel offset. Pure drawing on a QImage, so
// tests and the benchmark run it on the box's own image.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <span>

namespace present::about {

inline constexpr int BandCount = 9;
inline constexpr int BandPitch = 20;      // pixels from one printed line to the next
inline constexpr int WipeHeight = 23;     // the wipe reaches 22 pixels below its top
inline constexpr int LowestOffset = -20;  // the offset's last value before the next top line
inline constexpr int LineLength = 48;     // characters of every line of the text

struct ScrollPosition {
  short topLine = 0;      // the line of the top band
  short pixelOffset = 0;  // 0 down to LowestOffset
  friend bool operator==(const ScrollPosition&, const ScrollPosition&) = default;
};

// The pen the text is printed with: its font and colour.
struct TextPen {
  QFont font;
  QColor color;
};

// The line shown in band i: the text as an endless loop after topLine. Raises
// err::SubscriptRange when the text has no such line.
const QString& bandLine(std::span<const QString> text, int lineCount, int topLine, int band);

// Wipes the band whose top is y across the image's width and prints line there.
void printBand(QImage& box, const TextPen& pen, int y, const QString& line);

// Draws the nine bands of one frame at position.
void drawScrollFrame(QImage& box, const TextPen& pen, std::span<const QString> text, int lineCount,
                     ScrollPosition position);

// The position one tick later: one pixel up; after the lowest offset the next
// top line at offset 0, back to line 0 after the last.
ScrollPosition nextScrollPosition(ScrollPosition position, int lineCount);

// text filled with blanks on the right to LineLength characters.
QString paddedLine(const QString& text);

}  // namespace present::about
