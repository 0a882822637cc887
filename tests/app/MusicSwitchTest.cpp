// SPDX-License-Identifier: GPL-3.0-or-later
// Options > Music and the user's settings file it is kept in: off, no
// synthesizer is loaded, and the choice holds at the next start.
#include "FakePlatform.h"
#include "FixtureApp.h"
#include "MainWindowControls.h"
#include "MusicRender.h"

#include "FileBytes.h"
#include "app/Music.h"
#include "compose/MainWindowHooks.h"
#include "compose/frmBSXMain.h"
#include "core/SharedSynth.h"
#include "core/UserSettings.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using State = SharedSynth::State;

// One start of the program's music on the test's configuration folder.
struct Start {
  // Goes through a program start: the settings are read afresh from the file, the music is started
  // by them, and the menu's switch is installed. The tests create a Start before loading the main
  // window, and the synthesizer is shared with the switch.
  Start() {
    SharedSynth::Options options;
    options.soundfont = musicrender::soundfont();
    options.renderOnly = true;
    synth = std::make_shared<SharedSynth>(options);
    const UserSettings settings;
    BSXModule::startMusic(*synth, settings);
    BSXModule::installMusicSwitch(synth, settings);
  }
  // The hooks are global and would otherwise carry this start's switch into the next one.
  ~Start() { mainWindowHooks() = MainWindowHooks{}; }

  // Open to the tests, which follow its state as the menu entry is used.
  std::shared_ptr<SharedSynth> synth;
};

}  // namespace

class TestAppMusic : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void settingsFile_data();
  void settingsFile();
  void menuEntryKeepsToItsKeys();
  void musicOffSurvivesARestart();

 private:
  // The configuration folder of the current test or data row; replacing it deletes the one before.
  std::unique_ptr<QTemporaryDir> config_;
};

// Qt Test calls this before every test function and data row, so each begins without a settings
// file. The variable must be set before any UserSettings is made, since the default file lies
// under it.
void TestAppMusic::init() {
  config_ = std::make_unique<QTemporaryDir>();
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->path()));
}

void TestAppMusic::settingsFile_data() {
  QTest::addColumn<QByteArray>("contents");  // empty: no file
  QTest::addColumn<bool>("music");
  QTest::newRow("no file") << QByteArray() << true;
  QTest::newRow("off") << QByteArray("[General]\nmusic=false\n") << false;
  QTest::newRow("on") << QByteArray("[General]\nmusic=true\n") << true;
  // No section header, blanks around the equals sign and capitals: a file edited by hand must
  // still count as off.
  QTest::newRow("off, by hand") << QByteArray("music = FALSE\n") << false;
  // Only true and false are understood; any other word leaves the music on, as if nothing were
  // set.
  QTest::newRow("neither") << QByteArray("[General]\nmusic=off\n") << true;
  QTest::newRow("other keys only") << QByteArray("[General]\ncrayonBox=true\n") << true;
}

void TestAppMusic::settingsFile() {
  QFETCH(QByteArray, contents);
  QFETCH(bool, music);
  const QString file = config_->path() + QStringLiteral("/bumblesnoot/bumblesnoot.conf");
  // Checked before anything is written: a mismatch ends the test here, so only a file in the
  // temporary folder is ever changed.
  QCOMPARE(UserSettings::defaultFile(), file);
  if (!contents.isEmpty()) {
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    // The file object ends with this block, which closes it and puts the contents on disk before
    // the settings are read.
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contents);
  }
  QCOMPARE(UserSettings().music(), music);

  // Written back as the one form, the other keys kept.
  UserSettings().setMusic(!music);
  // Each UserSettings here is a new object, so the choice can only have come by way of the file.
  QCOMPARE(UserSettings().music(), !music);
  // The row "music = FALSE" is switched on and must now read "music=true", without the blanks.
  QVERIFY2(fileBytes(file).contains(music ? "music=false" : "music=true"), fileBytes(file).constData());
  if (contents.contains("crayonBox")) QVERIFY(fileBytes(file).contains("crayonBox=true"));
}

// A check mark after the original entries, with no key any of them uses.
void TestAppMusic::menuEntryKeepsToItsKeys() {
  // No Start is made here, so the entry is checked as it stands without any music behind it.
  FakePlatform fake;
  FixtureApp app;
  QVERIFY(app.ok());
  std::unique_ptr<frmBSXMain> form(frmBSXMain::loadMainWindow());
  const MainWindowControls c(form.get());
  QVERIFY(c.OPTIONSMUSIC);
  QVERIFY(c.OPTIONSMUSIC->isCheckable());
  QVERIFY(c.OPTIONSMUSIC->isChecked());  // on without a setting
  QCOMPARE(c.OPTIONSMUSIC->text(), QStringLiteral("&Music"));
  QVERIFY(c.OPTIONSMUSIC->shortcut().isEmpty());

  const auto* options = form->findChild<QMenu*>(QStringLiteral("OPTIONS"));
  QVERIFY(options);
  const QList<QAction*> entries = options->actions();
  QVERIFY(entries.indexOf(c.OPTIONSMUSIC) > entries.indexOf(c.OPTIONSDEMOMODE));
  QVERIFY(entries.indexOf(c.OPTIONSMUSIC) > entries.indexOf(c.OPTIONSLIBRARYMANAGER));
  // No access key twice in the menu, no shortcut twice in the window.
  QStringList keys;
  for (const QAction* entry : entries) {
    const qsizetype amp = entry->text().indexOf(QLatin1Char('&'));
    // The letter after the ampersand, in capitals so that "&m" and "&M" would count as the same
    // key. Entries without an ampersand, such as separators, are left out.
    if (amp >= 0) keys << entry->text().mid(amp + 1, 1).toUpper();
  }
  // A set drops duplicates, so equal sizes mean that no key occurs twice.
  QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
  QList<QKeySequence> shortcuts;
  // Searches the whole window, not just this menu. Actions without a shortcut are skipped, as
  // their empty ones would all count as duplicates of each other.
  for (const QAction* action : form->findChildren<QAction*>())
    if (!action->shortcut().isEmpty()) shortcuts << action->shortcut();
  QCOMPARE(QSet<QKeySequence>(shortcuts.begin(), shortcuts.end()).size(), shortcuts.size());
}

// Two Start objects one after the other stand for two runs of the program. The first is gone,
// window and hooks included, before the second is made, so only the settings file links them.
void TestAppMusic::musicOffSurvivesARestart() {
  FakePlatform fake;
  FixtureApp app;
  QVERIFY(app.ok());
  const QString file = UserSettings::defaultFile();
  {
    Start first;
    QCOMPARE(first.synth->state(), State::Loading);  // from the start, in the background
    // The wait keeps the event loop running while the loading finishes, for ten seconds at most.
    QTRY_COMPARE_WITH_TIMEOUT(first.synth->state(), State::Ready, 10000);
    std::unique_ptr<frmBSXMain> form(frmBSXMain::loadMainWindow());
    form->show();
    const MainWindowControls c(form.get());
    QVERIFY(c.OPTIONSMUSIC->isChecked());
    c.OPTIONSMUSIC->trigger();
    QVERIFY(!c.OPTIONSMUSIC->isChecked());
    // Switching off takes effect within the trigger: there is no wait before the state, the
    // released synthesizer and the saved setting are checked.
    QCOMPARE(first.synth->state(), State::Off);
    QVERIFY(first.synth->synth() == nullptr);
    QVERIFY2(fileBytes(file).contains("music=false"), fileBytes(file).constData());
  }
  {
    Start second;
    QCOMPARE(second.synth->state(), State::Off);  // nothing is loaded at all
    // Gives a load begun late or in the background time to show itself before the synthesizer is
    // checked again.
    QTest::qWait(50);
    QVERIFY(second.synth->synth() == nullptr);
    std::unique_ptr<frmBSXMain> form(frmBSXMain::loadMainWindow());
    const MainWindowControls c(form.get());
    QVERIFY(!c.OPTIONSMUSIC->isChecked());
    // Switching on must load the synthesizer in the running program, although this start skipped
    // it, and save the choice again.
    c.OPTIONSMUSIC->trigger();
    QVERIFY(c.OPTIONSMUSIC->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(second.synth->state(), State::Ready, 10000);
    QVERIFY(fileBytes(file).contains("music=true"));
  }
}

QTEST_MAIN(TestAppMusic)
#include "MusicSwitchTest.moc"
