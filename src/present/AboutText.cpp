// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/AboutText.h"

#include <QCoreApplication>
#include <QFontMetrics>

namespace present::about {

namespace {

// An entry of the text, used for one thing at a time: either text with emptyLines 0, or a null
// text with the number of empty lines to insert.
struct Paragraph {
  // The English source, which is also the key the translation is looked up by. Changing a
  // character, even a line break, detaches it from its existing translations.
  const char* text;  // nullptr for empty lines
  int emptyLines;
};

// Each paragraph as one text in the user's language, or a run of that many
// empty lines. The English is broken by hand at its '\n's, each line fitting
// the text box; a translation is broken by the box's width (and at any '\n'
// of its own).
const Paragraph Paragraphs[] = {
    {nullptr, 2},
    {QT_TRANSLATE_NOOP(
         "AboutText", "Bumblesnoot is a cartooning program that\nwill exercise your imagination for hours at a\ntime."),
     0},
    {nullptr, 1},
    {QT_TRANSLATE_NOOP(
         "AboutText",
         "It is made for children from the age of two.\nA face is built by choosing its parts from\npop-up windows of "
         "hairs, eyes, noses,\nmouths, ears, eyebrows and beards, and it\nis coloured in with a click on each region."),
     0},
    {nullptr, 1},
    {QT_TRANSLATE_NOOP(
         "AboutText",
         "Pictures can be saved in two formats. The\nBumblesnoot format (bsn) is very compact:\nit keeps only the "
         "parts chosen and the\nclicks that coloured them: 18 bytes and 12\nmore for each click, about 100 bytes "
         "a\npicture. The bitmap format (bmp) keeps the\npicture itself, for use in other programs,\nsuch as a school "
         "newspaper, a newsletter\nor a letter to a grandparent. A picture\ncan also be copied and pasted elsewhere."),
     0},
    {nullptr, 1},
    {QT_TRANSLATE_NOOP(
         "AboutText",
         "Pictures print on one page of any printer\nthat your Linux® system offers, and they\ncan be coloured with as "
         "many colours as\nyour screen shows: choose a colour, then\nclick the part of the face it should fill."),
     0},
    {nullptr, 1},
    {QT_TRANSLATE_NOOP("AboutText",
                       "The Library Manager is a tool to add,\nreplace or remove the pre-drawn items, so\nthat the "
                       "pop-up windows offer new hairs,\neyes, noses and more."),
     0},
    {nullptr, 1},
    {QT_TRANSLATE_NOOP(
         "AboutText",
         "The Library Manager works with two-colour\n(black and white) bitmaps: black lines on\nwhite, made with any "
         "paint program that\nsaves two-colour bitmap files. It shrinks\neach new item to a small picture for "
         "the\nbuttons and pop-up windows, and it can\nsqueeze it or make its thin lines bolder."),
     0},
    {nullptr, 1},
    {QT_TRANSLATE_NOOP("AboutText", "Like Bumblesnoot, the Library Manager is\nvery easy to use."), 0},
    {nullptr, 1},
    {QT_TRANSLATE_NOOP("AboutText",
                       "The Add, Change and Delete buttons work\non the items of an image library, group by\ngroup: "
                       "hairs, eyes, noses and so on."),
     0},
    {nullptr, 1},
    {QT_TRANSLATE_NOOP(
         "AboutText",
         "To add an item, press Add: a template of a\nface is shown. Press Load to find the\nbitmap of the new item, "
         "and it is placed on\nthe template. Drag it into place with the\nmouse, give it a name and press Save: "
         "the\nitem is now part of the library, and the\npop-up selection window offers it the next\ntime Bumblesnoot "
         "is used. Each item\nbelongs to the group chosen in the Library\nManager, and it is drawn on the face at\nthe "
         "place where you left it on the\ntemplate."),
     0},
    {nullptr, 1},
    {QT_TRANSLATE_NOOP("AboutText",
                       "To change an item, select it in the list\nand press Change: its image is loaded onto\nthe "
                       "template. Move it to a new place with\nthe mouse, or press Load to take a new\nimage for it, "
                       "or give it a new name. Then\npress Save, and the library is updated\nwith the changes, ready "
                       "for the next time\nthe item is chosen."),
     0},
    {nullptr, 1},
    {QT_TRANSLATE_NOOP("AboutText",
                       "To delete an item, select it in the list\nand press Delete. When you answer Yes to\nthe "
                       "question, the image is removed from\nthe library."),
     0},
    {nullptr, 1},
    {QT_TRANSLATE_NOOP("AboutText",
                       "Linux® is the registered trademark of\nLinus Torvalds in the U.S. and other\ncountries."),
     0},
    {nullptr, 2},
};

// Translated on each call rather than once in the table, so the result follows the translators
// installed at that moment. Without a translation it returns the English itself. The text must not
// be null, which both callers check first.
QString shown(const Paragraph& paragraph) { return QCoreApplication::translate("AboutText", paragraph.text); }

// The words of piece on as few lines as fit width; a word wider than the box
// has a line of its own.
void appendBroken(QStringList& lines, const QString& piece, const QFontMetrics& metrics, int width) {
  // Holds the line being built; it is appended only when the next word no longer fits. With room
  // for seven characters of equal width, "one two three" becomes "one two" and "three".
  QString line;
  // Skipping empty parts makes several blanks in a row count as one, and drops blanks at either
  // end.
  for (const QString& word : piece.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    // The width is measured with the joining blank included. The test for an empty line keeps a
    // first word that is too wide from putting an empty line before itself.
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
      lines.append(line);
      line = word;
    } else {
      line = longer;
    }
  }
  // The last line is still pending when the words run out. A piece without words also arrives here
  // and adds one empty line, so a blank line inside a translation is kept.
  lines.append(line);
}

}  // namespace

// Turns the table into the lines to show, in order. Translations are broken by measuring them, so
// font should be the one the lines are drawn with and width the pixels available to them.
QStringList aboutTextLines(const QFont& font, int width) {
  const QFontMetrics metrics(font);
  QStringList lines;
  for (const Paragraph& paragraph : Paragraphs) {
    // Empty lines go in as empty strings, and an entry without text ends here, before shown()
    // would need one.
    for (int i = 0; i < paragraph.emptyLines; ++i) lines.append(QString());
    if (!paragraph.text) continue;
    const QString text = shown(paragraph);
    // The English keeps its hand breaks exactly, whatever font stands in.
    const bool english = text == QString::fromUtf8(paragraph.text);
    // A line break in a translation starts a new line too, since each piece is wrapped on its own.
    for (const QString& piece : text.split(QLatin1Char('\n')))
      english ? lines.append(piece) : appendBroken(lines, piece, metrics, width);
  }
  return lines;
}

// Gives the same paragraphs as running text, without the layout of the box: hand breaks become
// blanks, so "a\nb" reads "a b". The entries for empty lines are left out, and one blank line
// separates the paragraphs instead.
QString aboutTextToRead() {
  QStringList paragraphs;
  for (const Paragraph& paragraph : Paragraphs)
    if (paragraph.text) paragraphs.append(shown(paragraph).replace(QLatin1Char('\n'), QLatin1Char(' ')));
  return paragraphs.join(QStringLiteral("\n\n"));
}

}  // namespace present::about
