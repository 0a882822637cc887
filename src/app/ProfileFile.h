// SPDX-License-Identifier: GPL-3.0-or-later
// Reads values of a Windows profile (INI) file the way GetPrivateProfileString
// does: section and key without regard to case, the value trimmed and taken
// out of one pair of quotes, the default when the file or the key is missing.
#pragma once

#include <QString>

class ProfileFile {
 public:
  // The default start-up passes, so that a missing key can be told from an empty one.
  static inline const QString NotFound = QStringLiteral("*** Not Found ***");

  static QString readString(const QString& path, const QString& section, const QString& key,
                            const QString& defaultValue);
  static QString readStringFromText(const QByteArray& text, const QString& section, const QString& key,
                                    const QString& defaultValue);
};
