// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace BSXModule {

// Keeps a program translator and a Qt translator installed for the lifetime of one object. The
// program's catalogue is loaded first, and the language it turns out to have selects Qt's; if it
// fails to load, the constructor stops there with language_ empty.
QString installedTranslations() {
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/bumblesnoot/translations"));
}

Translations::Translations(const QLocale& locale, const QString& folder)
    : program_(std::make_unique<QTranslator>()), qt_(std::make_unique<QTranslator>()) {
  if (!program_->load(locale, QStringLiteral("bumblesnoot"), QStringLiteral("_"), folder)) return;
  language_ = program_->language();
  QCoreApplication::installTranslator(program_.get());
  // Qt's own dialogs in the language the program speaks, not another of the user's.
  if (qt_->load(QLocale(language_), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qt_.get());
}

// Runs for translators that were never installed too; removing one of those does nothing.
Translations::~Translations() {
  QCoreApplication::removeTranslator(qt_.get());
  QCoreApplication::removeTranslator(program_.get());
}

}  // namespace BSXModule
