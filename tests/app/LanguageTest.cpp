// SPDX-License-Identifier: GPL-3.0-or-later
// The program in the family's language: each catalogue gives every menu of
// the main window an access key on every entry, none shared within a menu;
// without a catalogue the texts stay as they are; the error log stays English;
// the About box's text is broken into lines of the language's own.
#include "FakePlatform.h"
#include "FixtureApp.h"

#include "app/Translations.h"
#include "compose/MainWindowHooks.h"
#include "compose/frmBSXMain.h"
#include "core/ErrorReport.h"
#include "present/AboutText.h"
#include "present/frmInfo.h"

#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

namespace {

// The access key of a menu text ("&Open..." gives O), or a null character.
QChar accessKey(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return text[i + 1].toLower();
    ++i;
  }
  return {};
}

// What is wrong with the access keys of actions: an entry without one, or two sharing one.
QStringList accessKeyFaults(const QString& where, const QList<QAction*>& actions) {
  QStringList faults;
  QMap<QChar, QString> taken;
  for (const QAction* a : actions) {
    if (a->isSeparator()) continue;
    const QChar key = accessKey(a->text());
    if (key.isNull())
      faults << where + ": \"" + a->text() + "\" has no access key";
    else if (taken.contains(key))
      faults << where + ": \"" + a->text() + "\" and \"" + taken[key] + "\" share " + key;
    else
      taken[key] = a->text();
  }
  return faults;
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void menusKeepTheirAccessKeys_data();
  void menusKeepTheirAccessKeys();
  void errorLogStaysEnglish();
  void aboutTextInTheLanguage_data();
  void aboutTextInTheLanguage();
};

void LanguageTest::menusKeepTheirAccessKeys_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("language");  // installed; empty for none
  QTest::addColumn<QString>("fileMenu");
  QTest::newRow("no catalogue") << "pt_BR"
                                << ""
                                << "&File";
  QTest::newRow("German") << "de_DE"
                          << "de"
                          << "&Datei";
  QTest::newRow("French") << "fr_FR"
                          << "fr"
                          << "&Fichier";
  QTest::newRow("Spanish") << "es_ES"
                           << "es"
                           << "&Archivo";
}

void LanguageTest::menusKeepTheirAccessKeys() {
  QFETCH(QString, locale);
  QFETCH(QString, language);
  QFETCH(QString, fileMenu);
  FakePlatform fake;
  FixtureApp app;
  QVERIFY2(app.ok(), qPrintable(app.error()));
  const BSXModule::Translations translations(QLocale(locale), QStringLiteral(BSX_TRANSLATIONS_DIR));
  QCOMPARE(translations.language(), language);
  const QPointer<frmBSXMain> form = frmBSXMain::loadMainWindow();
  QVERIFY(form);
  QMenuBar* bar = form->findChild<QMenuBar*>();
  QVERIFY(bar);
  QCOMPARE(bar->actions().first()->text(), fileMenu);

  QStringList faults = accessKeyFaults("menu bar", bar->actions());
  for (const QAction* entry : bar->actions()) {
    // The Parts menu names the groups the library holds.
    if (entry->menu()->objectName() == "PARTSMENU") continue;
    faults << accessKeyFaults(entry->text(), entry->menu()->actions());
  }
  delete form.data();
  mainWindowHooks() = MainWindowHooks{};
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void LanguageTest::errorLogStaysEnglish() {
  FakePlatform fake;
  const BSXModule::Translations translations(QLocale("de_DE"), QStringLiteral(BSX_TRANSLATIONS_DIR));
  QCOMPARE(translations.language(), "de");
  QString logged;
  setErrorLogWriter([&](int, const QString& text, const QString&) { logged = text; });
  guard("Test.proc()", [] { raiseErrorAbout(err::FileNotFound, "a.bsn"); });
  setErrorLogWriter({});
  QCOMPARE(logged, "File not found: a.bsn");
  QCOMPARE(fake.messages.size(), 1);
  QVERIFY2(fake.messages.first().text.contains("Fehlertext: Datei nicht gefunden: a.bsn"),
           qPrintable(fake.messages.first().text));
}

void LanguageTest::aboutTextInTheLanguage_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("words");  // in the first paragraph
  QTest::newRow("German") << "de_DE"
                          << "deine Fantasie";
  QTest::newRow("French") << "fr_FR"
                          << "ton imagination";
  QTest::newRow("Spanish") << "es_ES"
                           << "tu imaginación";
}

// Each paragraph is broken anew by the box's width: every line fits, the
// paragraphs keep their empty lines between them, and no English is left.
void LanguageTest::aboutTextInTheLanguage() {
  QFETCH(QString, locale);
  QFETCH(QString, words);
  const QFont font = frmInfo::textPen().font;
  const int width = frmInfo::Layout::picAbout.width();
  const QStringList english = present::about::aboutTextLines(font, width);
  const BSXModule::Translations translations(QLocale(locale), QStringLiteral(BSX_TRANSLATIONS_DIR));
  const QStringList lines = present::about::aboutTextLines(font, width);

  auto gaps = [](const QStringList& text) {
    QList<int> runs;
    for (qsizetype i = 0; i < text.size(); ++i)
      if (text[i].isEmpty()) (i > 0 && text[i - 1].isEmpty() ? runs.last() : runs.emplace_back(0))++;
    return runs;
  };
  QCOMPARE(gaps(lines), gaps(english));
  const QFontMetrics metrics(font);
  for (const QString& line : lines) {
    QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
    QVERIFY2(line.isEmpty() || !english.contains(line), qPrintable(line));
  }
  // Lines are filled: a line and the next one's first word would not fit.
  for (qsizetype i = 0; i + 1 < lines.size(); ++i)
    if (!lines[i].isEmpty() && !lines[i + 1].isEmpty()) {
      const QString longer = lines[i] + QLatin1Char(' ') + lines[i + 1].section(QLatin1Char(' '), 0, 0);
      QVERIFY2(metrics.horizontalAdvance(longer) > width, qPrintable(lines[i]));
    }
  QVERIFY2(lines.join(QLatin1Char(' ')).contains(words), qPrintable(lines.join(QLatin1Char('\n'))));
  QVERIFY(present::about::aboutTextToRead().startsWith(lines[2] + QLatin1Char(' ') + lines[3]));
}

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
