// SPDX-License-Identifier: GPL-3.0-or-later
#include "libmgr/ItemNames.h"

#include "model/ComposeGlobals.h"
#include "raster/Cp1252.h"

namespace libmgr {

namespace {

// Builds the file dialog's filters and the names an item's image and picture are stored under.
// chooseNames drives the naming: it fits the wanted name to its field, derives the picture's name
// from the result, and goes on to numbered names while TakenNames reports a clash. A stem ends at
// the first dot, whereas fitName takes the extension from the last one.
constexpr int ShortStem = 8;
constexpr int ShortExtension = 3;
constexpr int NameAttempts = 9999;

// Stem before the first ".", and the rest with its dot.
std::pair<QString, QString> splitFirstDot(const QString& name) {
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot < 0) return {name, QString()};
  return {name.left(dot), name.mid(dot)};
}

bool isShortName(const QString& name) {
  const auto [stem, rest] = splitFirstDot(name);
  // rest still has its dot, hence the + 1. "EYES03.BMP" passes with 6 and 4; "A.B.C" fails on its
  // second dot.
  return stem.size() <= ShortStem && rest.size() <= ShortExtension + 1 && rest.count(QLatin1Char('.')) <= 1;
}

}  // namespace

QList<FilterEntry> loadFilter(const QString& groupName) {
  const QString name = groupName.trimmed();
  const QString lower = name.toLower();
  return {{QStringLiteral("Images (*.bmp)"), QStringLiteral("*.bmp")},
          {name + QStringLiteral(" (") + lower + QStringLiteral("*.bmp)"), lower + QStringLiteral("*.bmp")},
          {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")}};
}

QString dialogFilter(const QList<FilterEntry>& entries) {
  QStringList parts;
  for (const FilterEntry& entry : entries) {
    // The dialog reads the patterns from the parentheses of each description.
    if (entry.description.endsWith(QLatin1Char(')')))
      parts << entry.description;
    else
      parts << entry.description + QStringLiteral(" (") + entry.pattern + QLatin1Char(')');
  }
  return parts.join(QStringLiteral(";;"));
}

QString proposedName(const QString& fileName, const QString& itemNumberText) {
  return Globals::fncSetImageName(fileName) + QLatin1Char(' ') + itemNumberText.trimmed();
}

QString picNameFor(const QString& imageName) { return splitFirstDot(imageName).first + QStringLiteral(".PIC"); }

QString fitName(const QString& name, int width) {
  QString fitted;
  for (const QChar c : name) {
    const QString one(c);
    // A character the code page lacks does not come back equal from the round trip; control
    // characters are refused separately.
    const bool held = raster::cp1252::toUnicode(raster::cp1252::fromUnicode(one)) == one && c.unicode() >= 0x20;
    fitted += held && c != QLatin1Char('\\') ? c : QLatin1Char('_');
  }
  // A name the library would refuse as a path.
  while (fitted.contains(QStringLiteral(".."))) fitted.replace(QStringLiteral(".."), QStringLiteral("."));
  if (fitted.size() <= width) return fitted;
  const qsizetype lastDot = fitted.lastIndexOf(QLatin1Char('.'));
  // At width 12, "LONGFILENAME.V2.JPEG" becomes "LONGFILE.JPE"; the middle part is dropped.
  const QString stem = splitFirstDot(fitted).first.left(ShortStem);
  const QString extension = lastDot < 0 ? QString() : fitted.mid(lastDot, ShortExtension + 1);
  return (stem + extension).left(width);
}

QString numberedName(const QString& name, int n, int width) {
  const QString digits = QString::number(n);
  auto [stem, rest] = splitFirstDot(name);
  const qsizetype stemRoom = isShortName(name) ? ShortStem : width - rest.size();
  // Digits displace letters at the stem's end: "EYESLEFT.BMP" with 12 gives "EYESLE12.BMP". The
  // floor of 0 matters because left() with a negative count returns the whole string.
  stem = stem.left(std::max<qsizetype>(0, stemRoom - digits.size()));
  return (stem + digits + rest).left(width);
}

ItemNames chooseNames(const QString& wanted, bool writesImage, const TakenNames& taken, int imageWidth, int picWidth) {
  const QString image = fitName(wanted, imageWidth);
  auto imageFree = [&](const QString& name, bool numbered) {
    if (!writesImage) return true;
    if (taken.images.contains(name.toUpper())) return false;
    // A file on disk blocks only numbered names; the first, unnumbered name is checked against the
    // tables' names alone.
    return !numbered || !taken.imageFileExists || !taken.imageFileExists(name);
  };
  auto picFree = [&](const QString& name, bool numbered) {
    if (taken.pics.contains(name.toUpper())) return false;
    return !numbered || !taken.picFileExists || !taken.picFileExists(name);
  };

  ItemNames names{image, fitName(picNameFor(image), picWidth)};
  // Each test judges the names from the round before: n = 1 tests the plain names, n = 2 those
  // numbered 1. A clash on either name renews both when the image is written.
  for (int n = 1; n <= NameAttempts && !(imageFree(names.image, n > 1) && picFree(names.pic, n > 1)); ++n) {
    // Only the file the save writes takes a new name.
    if (writesImage) names.image = numberedName(image, n, imageWidth);
    // An image used as it is keeps its name while the picture's moves on: "EYES03.BMP" stays and
    // "EYES031.PIC" is tried next.
    names.pic = fitName(picNameFor(writesImage ? names.image : numberedName(image, n, imageWidth)), picWidth);
  }
  return names;
}

}  // namespace libmgr
