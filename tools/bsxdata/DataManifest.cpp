// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataManifest.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Reads the manifest in one pass and gathers a message for each bad line instead of stopping at
// the first. A line is split at the bars, checked for a name and a source, then for a name already
// taken, and last by the rules its extension sets. A line that fails a check adds one error and no
// entry.
QString lineError(int line, const QString& text) { return QStringLiteral("line %1: %2").arg(line).arg(text); }

// *size is written before the zero check, so it counts only when true is returned: "0x20" fits the
// pattern but is refused.
bool parseSize(const QString& text, QSize* size) {
  static const QRegularExpression re(QStringLiteral("^(\\d{1,4})x(\\d{1,4})$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return false;
  *size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
  return size->width() > 0 && size->height() > 0;
}

}  // namespace

DataManifest parseDataManifest(const QString& text) {
  DataManifest result;
  QSet<QString> seen;  // the program finds its files regardless of case
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    const int lineNo = i + 1;
    const QString line = lines[i].trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QStringList f = line.split(QLatin1Char('|'));
    DataEntry e;
    e.line = lineNo;
    // value() gives an empty string for a field that is not there, so a line without a bar ends in
    // the error below.
    e.name = f.value(0).trimmed();
    e.source = f.value(1).trimmed();
    const QString lower = e.name.toLower();
    if (e.name.isEmpty() || e.source.isEmpty()) {
      result.errors << lineError(lineNo, QStringLiteral("a name and a source are needed"));
      continue;
    }
    if (seen.contains(lower)) {
      result.errors << lineError(lineNo, QStringLiteral("%1 is listed twice").arg(e.name));
      continue;
    }
    // The name is taken before the other fields are checked, so a later line with the same name is
    // an error even if this one is refused.
    seen.insert(lower);
    if (lower.endsWith(QLatin1String(".mid"))) {
      e.kind = DataEntry::Kind::Tune;
      if (f.size() != 2) {
        result.errors << lineError(lineNo, QStringLiteral("a tune has two fields: name|source"));
        continue;
      }
    } else if (lower.endsWith(QLatin1String(".bmp")) || lower.endsWith(QLatin1String(".png"))) {
      e.kind = lower.endsWith(QLatin1String(".bmp")) ? DataEntry::Kind::Bitmap : DataEntry::Kind::Png;
      if (f.size() != 4) {
        result.errors << lineError(lineNo, QStringLiteral("a picture has four fields: name|source|WxH|background"));
        continue;
      }
      if (!parseSize(f[2].trimmed(), &e.size)) {
        result.errors << lineError(lineNo, QStringLiteral("size must read WxH, got \"%1\"").arg(f[2].trimmed()));
        continue;
      }
      const QString bg = f[3].trimmed().toLower();
      // With "none" the background stays an invalid QColor, which renderSvg takes as transparent.
      if (bg == QLatin1String("none")) {
        if (e.kind == DataEntry::Kind::Bitmap) {
          result.errors << lineError(lineNo, QStringLiteral("a bitmap has no alpha: give black or white"));
          continue;
        }
      } else if (bg == QLatin1String("black")) {
        e.background = QColor(0, 0, 0);
      } else if (bg == QLatin1String("white")) {
        e.background = QColor(255, 255, 255);
      } else {
        result.errors << lineError(lineNo, QStringLiteral("background must be black, white or none"));
        continue;
      }
    } else {
      result.errors << lineError(lineNo, QStringLiteral("%1: only .BMP, .PNG and .mid files are made").arg(e.name));
      continue;
    }
    result.entries << e;
  }
  return result;
}
