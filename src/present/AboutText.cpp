#include "present/AboutText.h"

#include <initializer_list>

namespace present::about {

namespace {

using Paragraph = std::initializer_list<const char*>;

// Each paragraph as it is broken into lines; an empty paragraph is that many
// empty lines. Every line fits the text box in its font.
const std::initializer_list<Paragraph> Paragraphs = {
    {"", ""},
    {"Bumblesnoot is a cartooning program that", "will exercise your imagination for hours at a", "time."},
    {""},
    {"It is made for children from the age of two.", "A face is built by choosing its parts from",
     "pop-up windows of hairs, eyes, noses,", "mouths, ears, eyebrows and beards, and it",
     "is coloured in with a click on each region."},
    {""},
    {"Pictures can be saved in two formats. The", "Bumblesnoot format (bsn) is very compact:",
     "it keeps only the parts chosen and the", "clicks that coloured them: 18 bytes and 12",
     "more for each click, about 100 bytes a", "picture. The bitmap format (bmp) keeps the",
     "picture itself, for use in other programs,", "such as a school newspaper, a newsletter",
     "or a letter to a grandparent. A picture", "can also be copied and pasted elsewhere."},
    {""},
    {"Pictures print on one page of any printer", "that your Linux\u00AE system offers, and they",
     "can be coloured with as many colours as", "your screen shows: choose a colour, then",
     "click the part of the face it should fill."},
    {""},
    {"The Library Manager is a tool to add,", "replace or remove the pre-drawn items, so",
     "that the pop-up windows offer new hairs,", "eyes, noses and more."},
    {""},
    {"The Library Manager works with two-colour", "(black and white) bitmaps: black lines on",
     "white, made with any paint program that", "saves two-colour bitmap files. It shrinks",
     "each new item to a small picture for the", "buttons and pop-up windows, and it can",
     "squeeze it or make its thin lines bolder."},
    {""},
    {"Like Bumblesnoot, the Library Manager is", "very easy to use."},
    {""},
    {"The Add, Change and Delete buttons work", "on the items of an image library, group by",
     "group: hairs, eyes, noses and so on."},
    {""},
    {"To add an item, press Add: a template of a", "face is shown. Press Load to find the",
     "bitmap of the new item, and it is placed on", "the template. Drag it into place with the",
     "mouse, give it a name and press Save: the", "item is now part of the library, and the",
     "pop-up selection window offers it the next", "time Bumblesnoot is used. Each item",
     "belongs to the group chosen in the Library", "Manager, and it is drawn on the face at",
     "the place where you left it on the", "template."},
    {""},
    {"To change an item, select it in the list", "and press Change: its image is loaded onto",
     "the template. Move it to a new place with", "the mouse, or press Load to take a new",
     "image for it, or give it a new name. Then", "press Save, and the library is updated",
     "with the changes, ready for the next time", "the item is chosen."},
    {""},
    {"To delete an item, select it in the list", "and press Delete. When you answer Yes to",
     "the question, the image is removed from", "the library."},
    {""},
    {"Linux\u00AE is the registered trademark of", "Linus Torvalds in the U.S. and other", "countries."},
    {"", ""},
};

}  // namespace

QStringList aboutTextLines() {
  QStringList lines;
  for (const Paragraph& paragraph : Paragraphs)
    for (const char* line : paragraph) lines.append(QString::fromUtf8(line));
  return lines;
}

QString aboutTextToRead() {
  QStringList paragraphs;
  for (const Paragraph& paragraph : Paragraphs) {
    QStringList words;
    for (const char* line : paragraph)
      if (*line) words.append(QString::fromUtf8(line));
    if (!words.isEmpty()) paragraphs.append(words.join(QLatin1Char(' ')));
  }
  return paragraphs.join(QStringLiteral("\n\n"));
}

}  // namespace present::about
