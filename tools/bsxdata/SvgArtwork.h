// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the SVG sources of the data folder's pictures.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// Several strips draw the same letters. A source may borrow definitions from a
// sibling file with href="letters.svg#id" (browsers and editors follow such
// links); QtSvg does not, so the borrowed file's <defs> are copied into the
// source and the links made local. Returns the document ready to render, or
// an empty array with *error set.
QByteArray inlineSharedDefs(const QByteArray& svg, const QString& folder, QString* error);

// Renders svg at exactly expected pixels onto background (invalid: transparent).
// The document's own size must be expected, so that an edit of the size is a
// build error instead of a silently scaled picture. Null image on failure.
QImage renderSvg(const QByteArray& svg, QSize expected, const QColor& background, QString* error);

// Renders svg scaled to size, whatever its own size (icons at several sizes).
QImage renderSvgScaled(const QByteArray& svg, QSize size, const QColor& background, QString* error);

// The file bytes the program reads: a 24-bit BMP or a 32-bit PNG.
QByteArray encodeBitmap(const QImage& image);
QByteArray encodePng(const QImage& image);
