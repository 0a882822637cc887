// What the About box says about the program: its text as lines that fit the
// text box, paragraphs separated by empty lines.
#pragma once

#include <QStringList>

namespace present::about {

// The lines in order, line 0 first, without the blanks that fill them out.
QStringList aboutTextLines();

// The same text to be read rather than scrolled: each paragraph on one line,
// a blank line between paragraphs.
QString aboutTextToRead();

}  // namespace present::about
