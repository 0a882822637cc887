// SPDX-License-Identifier: GPL-3.0-or-later
// The child's sounds through the real windows, and Options > Sounds: a part
// picked in the selection window (from a group button or the Parts menu) and a
// paint click are heard; off, nothing is; the choice holds at the next start
// and decides whether the synthesizer is kept without the music.
#include "FakePlatform.h"
#include "FileBytes.h"
#include "FixtureApp.h"
#include "LibMgrControls.h"
#include "MainWindowControls.h"
#include "ModalDriver.h"
#include "MusicRender.h"

#include "app/CommandHooks.h"
#include "app/Sounds.h"
#include "compose/MainWindowHooks.h"
#include "compose/PictureBox.h"
#include "compose/frmBSXMain.h"
#include "compose/frmSelections.h"
#include "compose/frmSelectionsSlot.h"
#include "core/SharedSynth.h"
#include "core/UserSettings.h"
#include "paint/PaintState.h"

#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QPoint FaceInside(202, 120);  // the white inside of the fixture's face outline

// One start of the program on the test's configuration folder: sounds as the
// settings say, the music never started, the main window shown.
struct Start {
  Start() {
    if (!app.ok()) return;
    SharedSynth::Options options;
    options.soundfont = musicrender::soundfont();
    options.renderOnly = true;
    synth = std::make_shared<SharedSynth>(options);
    const UserSettings settings;
    BSXModule::startSounds(*synth, settings);
    BSXModule::installSoundSwitch(synth, settings);
    installPaintCommands();
    form.reset(frmBSXMain::loadMainWindow());
    form->show();
  }
  ~Start() {
    form.reset();
    mainWindowHooks() = MainWindowHooks{};
    paintState().reset();
  }

  FakePlatform fake;
  FixtureApp app;
  std::shared_ptr<SharedSynth> synth;
  std::unique_ptr<frmBSXMain> form;
};

// The child's actions, each through the window's own controls.
using Action = void (*)(Start&);

void pickFromGroupButton(Start& s) {
  const ModalDriver<frmSelections> driver(
      [](frmSelections* w) { QTest::mouseClick(controls(w).picSelection[1], Qt::LeftButton); });
  QTest::mouseClick(controls(s.form.get()).picOptionButton[2], Qt::LeftButton);
}

void pickFromPartsMenu(Start& s) {
  const ModalDriver<frmSelections> driver([](frmSelections* w) { controls(w).btnSelect->click(); });
  controls(s.form.get()).PartsOption[4]->trigger();
}

void cancelSelection(Start& s) {
  const ModalDriver<frmSelections> driver([](frmSelections* w) { controls(w).btnCancel->click(); });
  QTest::mouseClick(controls(s.form.get()).picOptionButton[2], Qt::LeftButton);
}

void paintClick(Start& s) {
  s.fake.colorAnswers.enqueue(QColor(Qt::red));
  QTest::mouseClick(controls(s.form.get()).picPaintButton, Qt::LeftButton);
  QTest::mouseClick(controls(s.form.get()).picImageWindow, Qt::LeftButton, {}, FaceInside);
}

void surprise(Start& s) { s.form->findChild<QAction*>(QStringLiteral("PARTSSURPRISE"))->trigger(); }

void paintTwiceOnOnePlace(Start& s) {
  paintClick(s);
  // The place has the paint colour already: nothing is painted.
  QTest::mouseClick(controls(s.form.get()).picImageWindow, Qt::LeftButton, {}, FaceInside);
}

}  // namespace

class TestAppSounds : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void settingsFile_data();
  void settingsFile();
  void menuEntryFollowsMusic();
  void soundsOfTheChild_data();
  void soundsOfTheChild();
  void soundsOffSurvivesARestart();

 private:
  std::unique_ptr<QTemporaryDir> config_;
};

void TestAppSounds::init() {
  config_ = std::make_unique<QTemporaryDir>();
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->path()));
}

void TestAppSounds::settingsFile_data() {
  QTest::addColumn<QByteArray>("contents");  // empty: no file
  QTest::addColumn<bool>("sounds");
  QTest::newRow("no file") << QByteArray() << true;
  QTest::newRow("off") << QByteArray("[General]\nsounds=false\n") << false;
  QTest::newRow("off, by hand") << QByteArray("sounds = False\n") << false;
  QTest::newRow("neither") << QByteArray("[General]\nsounds=0\n") << true;
  QTest::newRow("music off only") << QByteArray("[General]\nmusic=false\n") << true;
}

// The sounds' key beside the music's: each read and written on its own.
void TestAppSounds::settingsFile() {
  QFETCH(QByteArray, contents);
  QFETCH(bool, sounds);
  const QString file = UserSettings::defaultFile();
  if (!contents.isEmpty()) {
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contents);
  }
  const bool music = UserSettings().music();
  QCOMPARE(UserSettings().sounds(), sounds);
  UserSettings().setSounds(!sounds);
  QCOMPARE(UserSettings().sounds(), !sounds);
  QCOMPARE(UserSettings().music(), music);
  QVERIFY2(fileBytes(file).contains(sounds ? "sounds=false" : "sounds=true"), fileBytes(file).constData());
}

void TestAppSounds::menuEntryFollowsMusic() {
  Start s;
  QVERIFY(s.app.ok());
  const MainWindowControls c(s.form.get());
  QVERIFY(c.OPTIONSSOUNDS->isCheckable());
  QVERIFY(c.OPTIONSSOUNDS->isChecked());  // on without a setting
  QCOMPARE(c.OPTIONSSOUNDS->text(), QStringLiteral("&Sounds"));
  QVERIFY(c.OPTIONSSOUNDS->shortcut().isEmpty());
  const QList<QAction*> entries = s.form->findChild<QMenu*>(QStringLiteral("OPTIONS"))->actions();
  QCOMPARE(entries.indexOf(c.OPTIONSSOUNDS), entries.indexOf(c.OPTIONSMUSIC) + 1);
  // Switching the sounds leaves the music's switch alone.
  c.OPTIONSSOUNDS->trigger();
  QVERIFY(!c.OPTIONSSOUNDS->isChecked());
  QVERIFY(c.OPTIONSMUSIC->isChecked());
  QVERIFY(!fileBytes(UserSettings::defaultFile()).contains("music"));
}

void TestAppSounds::soundsOfTheChild_data() {
  QTest::addColumn<Action>("act");
  QTest::addColumn<bool>("soundsOn");
  QTest::addColumn<QStringList>("heard");
  const QStringList none;
  const QStringList part{QStringLiteral("part chosen")};
  const QStringList paint{QStringLiteral("paint click")};
  QTest::newRow("pick after a group button") << Action(&pickFromGroupButton) << true << part;
  QTest::newRow("pick after a group button, off") << Action(&pickFromGroupButton) << false << none;
  QTest::newRow("pick after the Parts menu") << Action(&pickFromPartsMenu) << true << part;
  QTest::newRow("pick after the Parts menu, off") << Action(&pickFromPartsMenu) << false << none;
  QTest::newRow("selection cancelled") << Action(&cancelSelection) << true << none;
  QTest::newRow("paint click") << Action(&paintClick) << true << paint;
  QTest::newRow("paint click, off") << Action(&paintClick) << false << none;
  QTest::newRow("paint click on its own colour") << Action(&paintTwiceOnOnePlace) << true << paint;
  QTest::newRow("surprise face") << Action(&surprise) << true << QStringList{QStringLiteral("surprise")};
  QTest::newRow("surprise face, off") << Action(&surprise) << false << none;
}

void TestAppSounds::soundsOfTheChild() {
  QFETCH(Action, act);
  QFETCH(bool, soundsOn);
  QFETCH(QStringList, heard);
  Start s;
  QVERIFY(s.app.ok());
  if (!soundsOn) controls(s.form.get()).OPTIONSSOUNDS->trigger();
  act(s);
  QCOMPARE(s.fake.soundLog, heard);
  QVERIFY(s.fake.messages.isEmpty());
}

// Off, no synthesizer is kept for the sounds (the music is not started here),
// nothing is heard, and both hold at the next start; on again, it loads.
void TestAppSounds::soundsOffSurvivesARestart() {
  const QString file = UserSettings::defaultFile();
  {
    Start first;
    QVERIFY(first.app.ok());
    // Loaded for the sounds alone, and still Off for the tunes.
    QTRY_VERIFY_WITH_TIMEOUT(first.synth->synth() != nullptr, 10000);
    QCOMPARE(first.synth->state(), SharedSynth::State::Off);
    const MainWindowControls c(first.form.get());
    c.OPTIONSSOUNDS->trigger();
    QVERIFY(!c.OPTIONSSOUNDS->isChecked());
    QVERIFY(first.synth->synth() == nullptr);
    QVERIFY2(fileBytes(file).contains("sounds=false"), fileBytes(file).constData());
    pickFromGroupButton(first);
    QCOMPARE(first.fake.soundLog, QStringList());
  }
  {
    Start second;
    QVERIFY(second.app.ok());
    const MainWindowControls c(second.form.get());
    QVERIFY(!c.OPTIONSSOUNDS->isChecked());
    QTest::qWait(50);
    QVERIFY(second.synth->synth() == nullptr);  // nothing is loaded at all
    pickFromGroupButton(second);
    QCOMPARE(second.fake.soundLog, QStringList());
    c.OPTIONSSOUNDS->trigger();
    QVERIFY(c.OPTIONSSOUNDS->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(second.synth->synth() != nullptr, 10000);
    paintClick(second);
    QCOMPARE(second.fake.soundLog, QStringList{QStringLiteral("paint click")});
    QVERIFY(fileBytes(file).contains("sounds=true"));
  }
}

QTEST_MAIN(TestAppSounds)
#include "SoundSwitchTest.moc"
