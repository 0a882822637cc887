// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/PartsMenu.h"

namespace raster {

// Gives menu entries distinct access keys by passing one string of taken upper-case characters
// from name to name, so earlier names choose first: "Nose", "Neck" become "&Nose", "N&eck".
QString partsCaption(const QString& name, QString& used) {
  for (qsizetype j = 0; j < name.size(); ++j) {
    const QChar key = name.at(j).toUpper();
    if (used.contains(key)) continue;
    used.append(key);
    return name.left(j) + QLatin1Char('&') + name.mid(j);
  }
  return name;
}

std::vector<QString> partsCaptions(std::span<const QString> names) {
  QString used;
  std::vector<QString> captions;
  captions.reserve(names.size());
  for (const QString& name : names) captions.push_back(partsCaption(name, used));
  return captions;
}

}  // namespace raster
