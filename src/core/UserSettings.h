// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own settings, kept between runs in a file of their own:
// QSettings in INI form at $XDG_CONFIG_HOME/bumblesnoot/bumblesnoot.conf
// (BSX.INI is the installation's and stays read only). This is the one place
// that knows the file and its keys; a new setting is one more Flag.
#pragma once

#include <QString>

class UserSettings {
 public:
  // The file in the user's configuration folder.
  UserSettings();
  explicit UserSettings(QString file);

  static QString defaultFile();
  const QString& file() const { return file_; }

  // The tunes of the splash screen, the demo and the About box.
  bool music() const;
  void setMusic(bool on);
  // The crayon box in place of the colour dialog. Until the user chooses, it
  // is on only for a start under the child lock.
  bool crayonBox(bool childLockStart) const;
  void setCrayonBox(bool on);
  // The short sounds of a part chosen, a paint click and a surprise.
  bool sounds() const;
  void setSounds(bool on);

 private:
  struct Flag {
    const char* key;
    bool fallback;
  };
  static constexpr Flag Music{"music", true};
  static constexpr const char* CrayonBoxKey = "crayonBox";
  static constexpr Flag Sounds{"sounds", true};

  // A value other than true or false reads as the key's default.
  bool flag(const Flag& flag) const;
  void setFlag(const Flag& flag, bool on);
  bool flag(const char* key, bool fallback) const { return flag(Flag{key, fallback}); }
  void setFlag(const char* key, bool on) { setFlag(Flag{key, false}, on); }

  QString file_;
};
