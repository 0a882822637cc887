// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/UserSettings.h"

#include <QSettings>
#include <QStandardPaths>

// Reads and writes on/off settings in one INI file, whose path is fixed at construction. Getters
// and setters all end in flag or setFlag, which open that file for the one call, so no value is
// held in the object.
UserSettings::UserSettings() : UserSettings(defaultFile()) {}

UserSettings::UserSettings(QString file) : file_(std::move(file)) {}

QString UserSettings::defaultFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/bumblesnoot/bumblesnoot.conf");
}

bool UserSettings::music() const { return flag(Music); }

void UserSettings::setMusic(bool on) { setFlag(Music, on); }

// The start's child lock state serves as the fallback, so a stored choice overrides it.
bool UserSettings::crayonBox(bool childLockStart) const { return flag(CrayonBoxKey, childLockStart); }

void UserSettings::setCrayonBox(bool on) { setFlag(CrayonBoxKey, on); }
bool UserSettings::sounds() const { return flag(Sounds); }

void UserSettings::setSounds(bool on) { setFlag(Sounds, on); }

bool UserSettings::flag(const Flag& f) const {
  const QSettings settings(file_, QSettings::IniFormat);
  // Trimming and lowering let a hand-edited " TRUE " count as true.
  const QString value = settings.value(QLatin1String(f.key)).toString().trimmed().toLower();
  if (value == QLatin1String("true")) return true;
  if (value == QLatin1String("false")) return false;
  return f.fallback;
}

void UserSettings::setFlag(const Flag& f, bool on) {
  QSettings settings(file_, QSettings::IniFormat);
  // Reaches the file at the latest when settings is destroyed on return.
  settings.setValue(QLatin1String(f.key), on ? QStringLiteral("true") : QStringLiteral("false"));
}
