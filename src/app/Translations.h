// SPDX-License-Identifier: GPL-3.0-or-later
// The program in the user's language: its own catalogue and Qt's, for the
// first of the user's languages the program has a catalogue for.
#pragma once

#include <QLocale>
#include <QString>

#include <memory>

class QTranslator;

namespace BSXModule {

// Where the program's catalogues are shipped: bin/../share/bumblesnoot/translations.
QString installedTranslations();

// Installs the catalogues into the application while it lives. Without a
// catalogue of the program's for any of the locale's languages nothing is
// installed, not even Qt's: the program stays in English throughout.
class Translations {
 public:
  Translations(const QLocale& locale, const QString& folder);
  ~Translations();
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;

  // The language installed ("de"), empty for none.
  const QString& language() const { return language_; }

 private:
  std::unique_ptr<QTranslator> program_;
  std::unique_ptr<QTranslator> qt_;
  QString language_;
};

}  // namespace BSXModule
