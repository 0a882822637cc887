// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/AboutScroll.h"

#include "core/ErrorReport.h"

#include <QPainter>

#include <array>

namespace present::about {

const QString& bandLine(std::span<const QString> text, int lineCount, int topLine, int band) {
  int index = topLine + band;
  if (index > lineCount - 1) index -= lineCount;
  requireIndex(index, static_cast<int>(text.size()));
  return text[static_cast<size_t>(index)];
}

namespace {

void printBandWith(QPainter& painter, int width, int y, const QString& line) {
  painter.fillRect(QRect(0, y, width, WipeHeight), Qt::black);
  // The line's top, not its baseline, sits at y, as a print at the drawing position does.
  painter.drawText(QRect(0, y, width, WipeHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
}

}  // namespace

void printBand(QImage& box, const TextPen& pen, int y, const QString& line) {
  QPainter painter(&box);
  painter.setFont(pen.font);
  painter.setPen(pen.color);
  printBandWith(painter, box.width(), y, line);
}

void drawScrollFrame(QImage& box, const TextPen& pen, std::span<const QString> text, int lineCount,
                     ScrollPosition position) {
  // Look every line up first: a missing one fails before anything is drawn.
  std::array<const QString*, BandCount> lines{};
  for (int i = 0; i < BandCount; ++i) lines[static_cast<size_t>(i)] = &bandLine(text, lineCount, position.topLine, i);
  QPainter painter(&box);
  painter.setFont(pen.font);
  painter.setPen(pen.color);
  for (int i = 0; i < BandCount; ++i)
    printBandWith(painter, box.width(), BandPitch * i + position.pixelOffset, *lines[static_cast<size_t>(i)]);
}

ScrollPosition nextScrollPosition(ScrollPosition position, int lineCount) {
  ScrollPosition next = position;
  --next.pixelOffset;
  if (next.pixelOffset < LowestOffset) {
    next.pixelOffset = 0;
    ++next.topLine;
    if (next.topLine > lineCount - 1) next.topLine = 0;
  }
  return next;
}

// A longer text stays as it is, so the check of the line lengths sees it.
QString paddedLine(const QString& text) { return text.leftJustified(LineLength, QLatin1Char(' ')); }

}  // namespace present::about
