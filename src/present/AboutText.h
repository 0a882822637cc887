// SPDX-License-Identifier: GPL-3.0-or-later
// What the About box says about the program, in the user's language: its text
// as lines that fit the text box, paragraphs separated by empty lines.
#pragma once

#include <QFont>
#include <QStringList>

namespace present::about {

// The lines in order, line 0 first, without the blanks that fill them out;
// each fits width pixels in font unless a single word is wider.
QStringList aboutTextLines(const QFont& font, int width);

// The same text to be read rather than scrolled: each paragraph on one line,
// a blank line between paragraphs.
QString aboutTextToRead();

}  // namespace present::about
