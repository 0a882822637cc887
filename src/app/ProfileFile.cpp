// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProfileFile.h"

#include "raster/Cp1252.h"

#include <QFile>
#include <QStringDecoder>

#include <ini.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

struct Lookup {
  QByteArray section;
  QByteArray key;
  std::optional<QByteArray> value;
};

int onEntry(void* user, const char* section, const char* name, const char* value) {
  auto* lookup = static_cast<Lookup*>(user);
  // The first entry wins; later ones (also continuation lines) are ignored, as Windows does.
  if (lookup->value) return 1;
  if (name == nullptr || value == nullptr) return 1;
  if (QByteArray(section).trimmed().compare(lookup->section, Qt::CaseInsensitive) == 0 &&
      QByteArray(name).trimmed().compare(lookup->key, Qt::CaseInsensitive) == 0)
    lookup->value = QByteArray(value);
  return 1;
}

// Configuration written on Linux is UTF-8; older files are in the Windows code page.
QString decode(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  return raster::cp1252::toUnicode(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace

QString ProfileFile::readStringFromText(const QByteArray& text, const QString& section, const QString& key,
                                        const QString& defaultValue) {
  Lookup lookup{section.trimmed().toUtf8(), key.trimmed().toUtf8(), std::nullopt};
  // Windows profiles know no continuation lines or inline comments, and no line length limit.
  ini_allow_multiline = false;
  ini_allow_inline_comments = false;
  ini_use_stack = false;
  ini_allow_realloc = true;
  ini_max_line = static_cast<int>(std::min<qsizetype>(text.size() + 3, std::numeric_limits<int>::max()));
  const QByteArray terminated = text + '\0';
  ini_parse_string(terminated.constData(), &onEntry, &lookup);
  if (!lookup.value) return defaultValue;
  QByteArray value = lookup.value->trimmed();
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  return decode(value);
}

QString ProfileFile::readString(const QString& path, const QString& section, const QString& key,
                                const QString& defaultValue) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return defaultValue;
  return readStringFromText(file.readAll(), section, key, defaultValue);
}
