// SPDX-License-Identifier: GPL-3.0-or-later
// The program in the family's language: each catalogue gives every menu of
// the main window an access key on every entry, none shared within a menu;
// without a catalogue the texts stay as they are; the error log stays English
// while the box shows the failure in the language, its details too; every
// catalogue is whole; the About box's text is broken into lines of its own.
#include "FakePlatform.h"
#include "FixtureApp.h"

#include "app/AppFolder.h"
#include "app/Translations.h"
#include "compose/MainWindowHooks.h"
#include "compose/frmBSXMain.h"
#include "core/ErrorReport.h"
#include "library/EngineCheck.h"
#include "library/LibraryTables.h"
#include "present/AboutText.h"
#include "present/frmInfo.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>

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

// The %1, %2, ... of a text, sorted.
QStringList placeholders(const QString& text) {
  QStringList found;
  for (const auto& m : QRegularExpression("%[1-9]").globalMatch(text)) found << m.captured();
  found.sort();
  return found;
}

// The text of the element the reader is on; lupdate writes a control character such as
// the carriage return as <byte value="xd"/>.
QString elementText(QXmlStreamReader& xml) {
  QString text;
  while (xml.readNext() != QXmlStreamReader::EndElement || xml.name() == QLatin1String("byte")) {
    if (xml.atEnd()) break;
    if (xml.isCharacters()) text += xml.text();
    if (xml.isStartElement() && xml.name() == QLatin1String("byte"))
      text += QChar(xml.attributes().value("value").mid(1).toUShort(nullptr, 16));
  }
  return text;
}

// What is wrong with a catalogue: a text left untranslated, or translated
// without one of its placeholders (the path a message names would be lost).
QStringList catalogueFaults(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {file + " cannot be read"};
  QStringList faults;
  QXmlStreamReader xml(&f);
  QString source;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("source")) {
      source = elementText(xml);
    } else if (xml.name() == QLatin1String("translation")) {
      const bool unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
      const QString translation = elementText(xml);
      if (unfinished || translation.isEmpty())
        faults << "untranslated: " + source;
      else if (placeholders(translation) != placeholders(source))
        faults << "placeholders differ: " + source + " / " + translation;
    }
  }
  if (xml.hasError()) faults << file + ": " + xml.errorString();
  return faults;
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void menusKeepTheirAccessKeys_data();
  void menusKeepTheirAccessKeys();
  void errorLogStaysEnglish();
  void raisedTextsShowInTheLanguage_data();
  void raisedTextsShowInTheLanguage();
  void cataloguesAreWhole_data();
  void cataloguesAreWhole();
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

using Raise = std::function<void(const QString& folder)>;
Q_DECLARE_METATYPE(Raise)

// Failures raised by the procedures themselves, with a path, a nested reason
// or the engine's own words: the log keeps today's English, the box says it
// in German.
void LanguageTest::raisedTextsShowInTheLanguage_data() {
  QTest::addColumn<Raise>("raise");
  QTest::addColumn<QString>("logged");  // <folder> is the folder
  QTest::addColumn<QString>("shown");
  QTest::newRow("a reason within a reason")
      << Raise([](const QString& folder) {
           QFile(folder + "/app").open(QIODevice::WriteOnly);
           app::appfolder::layOut(folder + "/app", folder + "/data", folder + "/pictures");
         })
      << "Path/File access error: the application folder <folder>/app could not be laid out: a file of that name is in "
         "the way"
      << "Kein Zugriff auf Datei oder Ordner: der Programmordner <folder>/app konnte nicht eingerichtet werden: eine "
         "Datei "
         "dieses Namens ist im Weg";
  QTest::newRow("a field the table lacks")
      << Raise([](const QString&) { library::field(BSXModule::groupHdr(), "NO_FIELD"); })
      << "The table has no field NO_FIELD."
      << "Die Tabelle hat kein Feld NO_FIELD.";
  QTest::newRow("the engine's own words")
      << Raise([](const QString& folder) {
           library::check(
               BSXModule::engine(),
               xb::d4open(BSXModule::engine(), QFile::encodeName(folder + "/NONE.DBF").toStdString()) ? 0 : -1);
         })
      << "cannot open <folder>/NONE.DBF: No such file or directory"
      << "Eine Tabelle der Bildbibliothek konnte nicht geöffnet werden: cannot open <folder>/NONE.DBF: No such file or "
         "directory";
}

void LanguageTest::raisedTextsShowInTheLanguage() {
  QFETCH(Raise, raise);
  QFETCH(QString, logged);
  QFETCH(QString, shown);
  FakePlatform fake;
  FixtureApp app;
  QVERIFY2(app.ok(), qPrintable(app.error()));
  const BSXModule::Translations translations(QLocale("de_DE"), QStringLiteral(BSX_TRANSLATIONS_DIR));
  QTemporaryDir dir;
  const QString folder = QDir(dir.path()).canonicalPath();
  QString log;
  setErrorLogWriter([&](int, const QString& text, const QString&) { log = text; });
  guard("Test.proc()", [&] { raise(folder); });
  setErrorLogWriter({});
  QCOMPARE(log, logged.replace("<folder>", folder));
  QCOMPARE(fake.messages.size(), 1);
  const QString box = fake.messages.first().text;
  QVERIFY2(box.contains("Fehlertext: " + shown.replace("<folder>", folder) + "\r"), qPrintable(box));
}

void LanguageTest::cataloguesAreWhole_data() {
  QTest::addColumn<QString>("file");
  for (const char* language : {"de", "fr", "es"})
    QTest::newRow(language) << QStringLiteral(BSX_CATALOGUE_SOURCES "/bumblesnoot_%1.ts").arg(language);
}

void LanguageTest::cataloguesAreWhole() {
  QFETCH(QString, file);
  const QStringList faults = catalogueFaults(file);
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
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
