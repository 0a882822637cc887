// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibrarySources.h"

#include "library/LibrarySchema.h"
#include "raster/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QXmlStreamReader>

namespace {

// Turns an art folder into checked groups and items in memory, gathering errors and warnings as it
// goes instead of stopping at the first. The group list is read first, because each group's folder
// and stem steer the reading of its item list; repeated stems and the two templates are checked
// afterwards. Text widths come from the schema's field lengths, and image sizes from the SVG root
// element. The size of a list doubles as the next expected number, so a skipped line makes the
// lines after it fail as well.
int fieldLength(const schema::TableDef& def, const char* name) {
  for (const auto& f : def.fields)
    if (f.name == name) return f.length;
  return 0;
}

// Text that survives the trip into a Windows-1252 field of the given width.
QString textProblem(const QString& text, int width) {
  // Converting to bytes and back exposes any character the code page cannot hold, since the result
  // then differs from the input.
  const std::string bytes = raster::cp1252::fromUnicode(text);
  if (raster::cp1252::toUnicode(bytes) != text)
    return QStringLiteral("\"%1\" has characters outside Windows-1252").arg(text);
  for (QChar c : text)
    if (c.unicode() < 0x20) return QStringLiteral("\"%1\" has control characters").arg(text);
  // Compares the encoded size, because that is what fills the field. A width of 0, which
  // fieldLength gives for an unknown field name, makes any non-empty text fail here.
  if (static_cast<int>(bytes.size()) > width)
    return QStringLiteral("\"%1\" is longer than %2 characters").arg(text).arg(width);
  return {};
}

// Lines of a text file with their numbers, comments and blank lines left out.
QList<std::pair<int, QString>> contentLines(const QString& path, bool* readable) {
  QList<std::pair<int, QString>> lines;
  QFile file(path);
  *readable = file.open(QIODevice::ReadOnly | QIODevice::Text);
  if (!*readable) return lines;
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  int number = 0;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    // Counted before the skip below, so the reported number matches the file even after comments
    // and blank lines.
    ++number;
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#')) continue;
    // Keeps the untrimmed line; callers trim each field after splitting it.
    lines.append({number, line});
  }
  return lines;
}

bool parseInt(const QString& text, int* value) {
  // At most six digits, so toInt cannot overflow. On a mismatch *value is left untouched.
  static const QRegularExpression integer(QStringLiteral("^-?\\d{1,6}$"));
  if (!integer.match(text.trimmed()).hasMatch()) return false;
  *value = text.trimmed().toInt();
  return true;
}

}  // namespace

LibrarySources LibrarySources::load(const QString& artDir, bool strict) {
  LibrarySources sources;
  // Must be set before the items are loaded, as loadItems consults it to choose between error and
  // warning.
  sources.strict_ = strict;
  sources.loadGroups(artDir);
  for (SourceGroup& group : sources.groups_) sources.loadItems(artDir, group);

  // Item file names are the stem plus two digits, so two groups sharing a stem would produce the
  // same names, such as ABC00.BMP twice.
  QSet<QString> stems;
  for (const SourceGroup& group : sources.groups_) {
    if (stems.contains(group.stem))
      sources.error(QStringLiteral("groups.txt"), QStringLiteral("stem %1 is used twice").arg(group.stem));
    stems.insert(group.stem);
  }

  sources.rtTemplate_ = QDir(artDir).filePath(QStringLiteral("template/RTIMAGE.svg"));
  sources.dtTemplate_ = QDir(artDir).filePath(QStringLiteral("template/DTIMAGE.svg"));
  sources.checkTemplate(sources.rtTemplate_);
  sources.checkTemplate(sources.dtTemplate_);
  return sources;
}

// One entry here is enough to make ok() false; warnings leave it true.
void LibrarySources::error(const QString& where, const QString& text) {
  errors_.append(where + QStringLiteral(": ") + text);
}

void LibrarySources::warning(const QString& where, const QString& text) {
  warnings_.append(where + QStringLiteral(": ") + text);
}

void LibrarySources::loadGroups(const QString& artDir) {
  const QString path = QDir(artDir).filePath(QStringLiteral("groups.txt"));
  bool readable = false;
  const auto lines = contentLines(path, &readable);
  if (!readable) {
    error(path, QStringLiteral("cannot be read"));
    return;
  }
  static const QRegularExpression stemRule(QStringLiteral("^[A-Z][A-Z0-9]{0,5}$"));
  static const QRegularExpression folderRule(QStringLiteral("^[a-z0-9_-]+$"));
  const int nameWidth = fieldLength(schema::groupHdr(), "GROUP_NAME");
  for (const auto& [lineNo, line] : lines) {
    const QString where = QStringLiteral("%1:%2").arg(path).arg(lineNo);
    // Empty fields are kept by the split, so "0||ABC|abc" still has four parts and gets the more
    // exact message about its empty name.
    const QStringList parts = line.split(u'|');
    if (parts.size() != 4) {
      error(where, QStringLiteral("expected number|name|stem|folder"));
      continue;
    }
    SourceGroup group;
    if (!parseInt(parts[0], &group.number) || group.number != groups_.size()) {
      error(where, QStringLiteral("group number must be %1").arg(groups_.size()));
      continue;
    }
    group.name = parts[1].trimmed();
    group.stem = parts[2].trimmed();
    group.folder = parts[3].trimmed();
    if (group.name.isEmpty()) error(where, QStringLiteral("empty group name"));
    if (const QString problem = textProblem(group.name, nameWidth); !problem.isEmpty()) error(where, problem);
    // Item files are <STEM><NN>.BMP, which must stay an 8.3 name.
    if (!stemRule.match(group.stem).hasMatch())
      error(where, QStringLiteral("stem \"%1\" must be 1 to 6 capital letters or digits, starting with a letter")
                       .arg(group.stem));
    // A plain folder name keeps the sources inside the art folder.
    if (!folderRule.match(group.folder).hasMatch())
      error(where, QStringLiteral("folder \"%1\" must be a plain lower-case name").arg(group.folder));
    // Appended even when the name, stem or folder was reported, so the numbering goes on and the
    // group's items are checked in the same run.
    groups_.append(group);
  }
  if (groups_.size() != schema::GroupCount)
    error(path, QStringLiteral("%1 groups listed, %2 needed").arg(groups_.size()).arg(schema::GroupCount));
}

void LibrarySources::loadItems(const QString& artDir, SourceGroup& group) {
  const QDir folder(QDir(artDir).filePath(group.folder));
  const QString path = folder.filePath(QStringLiteral("items.txt"));
  const int least = group.number == BeardGroup ? MinBeards : MinItems;
  // Serves both an unreadable item list and a list that is too short: an error when strict,
  // otherwise a warning that lets unfinished art through.
  auto shortOf = [&](const QString& text) { strict_ ? error(path, text) : warning(path, text); };

  bool readable = false;
  const auto lines = contentLines(path, &readable);
  if (!readable) {
    shortOf(QStringLiteral("missing: group %1 (%2) has no items").arg(group.number).arg(group.name));
    return;
  }

  static const QRegularExpression numberRule(QStringLiteral("^\\d{2}$"));
  static const QRegularExpression pointRule(QStringLiteral("^\\s*(\\d+)\\s*,\\s*(\\d+)\\s*$"));
  const int descWidth = fieldLength(schema::groupDtl(), "IMAGE_DESC");
  const int nameWidth = fieldLength(schema::groupDtl(), "IMAGE_NAME");
  QSet<QString> listed;
  for (const auto& [lineNo, line] : lines) {
    const QString where = QStringLiteral("%1:%2").arg(path).arg(lineNo);
    const QStringList parts = line.split(u'|');
    if (parts.size() != 5 && parts.size() != 6) {
      error(where, QStringLiteral("expected NN|X|Y|scale|description[|x,y;x,y]"));
      continue;
    }
    SourceItem item;
    const QString nn = parts[0].trimmed();
    // Items count from 00 in file order. The two-digit rule limits a group to 100 items, 00 to 99.
    if (!numberRule.match(nn).hasMatch() || nn.toInt() != group.items.size()) {
      error(where, QStringLiteral("item number \"%1\" out of sequence: expected %2")
                       .arg(nn)
                       .arg(group.items.size(), 2, 10, QChar(u'0')));
      continue;
    }
    item.number = nn.toInt();
    if (!parseInt(parts[1], &item.x) || !parseInt(parts[2], &item.y))
      error(where, QStringLiteral("X and Y must be whole numbers"));
    const QString scale = parts[3].trimmed();
    // Only these four exact spellings are accepted, which is why testing the start and the end is
    // enough to set the flags: "squeeze+enhance" sets both, "normal" neither.
    if (scale == QStringLiteral("normal") || scale == QStringLiteral("normal+enhance") ||
        scale == QStringLiteral("squeeze") || scale == QStringLiteral("squeeze+enhance")) {
      item.squeeze = scale.startsWith(QStringLiteral("squeeze"));
      item.enhance = scale.endsWith(QStringLiteral("+enhance"));
    } else {
      error(where, QStringLiteral("scale \"%1\" is not normal, normal+enhance, squeeze or squeeze+enhance").arg(scale));
    }
    item.description = parts[4].trimmed();
    if (item.description.isEmpty()) warning(where, QStringLiteral("empty description"));
    if (const QString problem = textProblem(item.description, descWidth); !problem.isEmpty()) error(where, problem);

    item.stemName = group.stem + nn;
    // A stem of six characters plus two digits gives exactly the eight allowed before the
    // extension. The name with its extension must also fit the IMAGE_NAME field.
    if (item.imageName().size() > nameWidth || item.stemName.size() > 8)
      error(where, QStringLiteral("file name %1 does not fit 8.3").arg(item.imageName()));
    item.svgPath = folder.filePath(item.stemName + QStringLiteral(".svg"));
    // Remembered even if the file turns out to be missing; the set is compared with the folder's
    // contents at the end.
    listed.insert(item.stemName + QStringLiteral(".svg"));
    if (!QFileInfo(item.svgPath).isFile()) {
      error(where, QStringLiteral("%1 is missing").arg(item.svgPath));
    } else {
      QString reason;
      QString viewBox;
      // Fills in the item's size, which the viewBox comparison and the point check below depend
      // on. A viewBox that differs, for example "0 0 60 40" on a 120 x 80 image, is only a
      // warning.
      if (!svgSize(item.svgPath, &item.width, &item.height, &reason, &viewBox)) {
        error(item.svgPath, reason);
      } else if (viewBox.simplified() != QStringLiteral("0 0 %1 %2").arg(item.width).arg(item.height)) {
        warning(item.svgPath,
                QStringLiteral("viewBox \"%1\" is not \"0 0 %2 %3\"").arg(viewBox).arg(item.width).arg(item.height));
      }
    }

    if (parts.size() == 6 && !parts[5].trimmed().isEmpty()) {
      // Skipping empty parts allows a trailing semicolon, as in "10,12;30,40;".
      for (const QString& pointText : parts[5].split(u';', Qt::SkipEmptyParts)) {
        const auto match = pointRule.match(pointText);
        if (!match.hasMatch()) {
          error(where, QStringLiteral("point \"%1\" is not x,y").arg(pointText));
          continue;
        }
        const QPoint point(match.captured(1).toInt(), match.captured(2).toInt());
        // Coordinates start at 0, so a 120 pixel wide image accepts x up to 119 and refuses 120.
        // The width is still 0 when the SVG is missing or its size could not be parsed, and the
        // check is then left out, as there is nothing to measure against.
        if (item.width > 0 && (point.x() >= item.width || point.y() >= item.height))
          error(where, QStringLiteral("point %1,%2 lies outside the %3 x %4 image")
                           .arg(point.x())
                           .arg(point.y())
                           .arg(item.width)
                           .arg(item.height));
        item.closedPoints.append(point);
      }
    }
    // Reached despite the errors reported above, so one faulty item does not push the following
    // numbers out of sequence.
    group.items.append(item);
  }

  // A drawing whose line was skipped for its field count or number was never remembered, so it is
  // warned about here too.
  for (const QString& file : folder.entryList({QStringLiteral("*.svg")}, QDir::Files))
    if (!listed.contains(file)) warning(folder.filePath(file), QStringLiteral("not listed in items.txt; left out"));
  if (group.items.size() < least)
    shortOf(QStringLiteral("group %1 (%2) has %3 items, at least %4 needed")
                .arg(group.number)
                .arg(group.name)
                .arg(group.items.size())
                .arg(least));
}

// Reports at most one problem per template, since each test only makes sense once the one before
// it has passed.
void LibrarySources::checkTemplate(const QString& path) {
  int width = 0;
  int height = 0;
  QString reason;
  if (!QFileInfo(path).isFile()) {
    error(path, QStringLiteral("is missing"));
  } else if (!svgSize(path, &width, &height, &reason)) {
    error(path, reason);
  } else if (width != TemplateWidth || height != TemplateHeight) {
    error(path, QStringLiteral("is %1 x %2, the template is %3 x %4")
                    .arg(width)
                    .arg(height)
                    .arg(TemplateWidth)
                    .arg(TemplateHeight));
  }
}

bool LibrarySources::svgSize(const QString& path, int* width, int* height, QString* reason, QString* viewBox) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *reason = QStringLiteral("cannot be read");
    return false;
  }
  QXmlStreamReader xml(&file);
  // Parsing goes no further than the root element, so XML errors deeper in the drawing are not
  // noticed here.
  if (!xml.readNextStartElement() || xml.name() != QLatin1String("svg")) {
    *reason =
        xml.hasError() ? QStringLiteral("not XML: ") + xml.errorString() : QStringLiteral("no <svg> root element");
    return false;
  }
  // Accepts "120", "120.0" and "120px"; refuses "12.5", "100%" and "30mm".
  static const QRegularExpression whole(QStringLiteral("^(\\d+)(\\.0*)?(px)?$"));
  const auto attrs = xml.attributes();
  const auto w = whole.match(attrs.value(QStringLiteral("width")).toString().trimmed());
  const auto h = whole.match(attrs.value(QStringLiteral("height")).toString().trimmed());
  if (!w.hasMatch() || !h.hasMatch()) {
    *reason =
        QStringLiteral("width \"%1\" and height \"%2\" must be whole pixels")
            .arg(attrs.value(QStringLiteral("width")).toString(), attrs.value(QStringLiteral("height")).toString());
    return false;
  }
  *width = w.captured(1).toInt();
  *height = h.captured(1).toInt();
  // A digit string too long for an int converts to 0 and is caught by the lower bound. By now
  // *width and *height are already written, so they may hold refused values when this returns
  // false.
  if (*width <= 0 || *height <= 0 || *width > 4000 || *height > 4000) {
    *reason = QStringLiteral("size %1 x %2 out of range").arg(*width).arg(*height);
    return false;
  }
  // Empty when the attribute is absent, which loadItems then reports as a mismatch.
  if (viewBox) *viewBox = attrs.value(QStringLiteral("viewBox")).toString();
  return true;
}
