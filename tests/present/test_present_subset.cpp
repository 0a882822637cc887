// SPDX-License-Identifier: GPL-3.0-or-later
// The soundfont cut to what the program plays: every tune and every sound,
// played by the real players, sounds sample for sample as on the whole
// soundfont, and a tune the cut lacks brings a soundfont in its place that
// sounds it as the whole one does.
#include "MusicRender.h"
#include "core/FluidMusicPlayer.h"
#include "core/FluidSoundPlayer.h"
#include "core/MidiFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

using musicrender::Notices;
using musicrender::renderUntilNotice;

QString dataFile(const QString& name) { return QStringLiteral(BSXDATA_DIR "/") + name; }

const QStringList Tunes = {QStringLiteral("qxtune1.mid"), QStringLiteral("qxtune2.mid"), QStringLiteral("qxtune4.mid")};

QString fluidR3() { return QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"); }

// The program's synthesizer: cut to its tunes and sounds, as the program
// starts it; or, without them, on the whole soundfont.
std::shared_ptr<SharedSynth> synthOn(const QString& soundfont, bool cut, QStringList tunes = {}) {
  SharedSynth::Options options;
  options.soundfont = soundfont;
  if (cut) {
    if (tunes.isEmpty())
      for (const QString& tune : Tunes) tunes << dataFile(tune);
    options.tunes = tunes;
    options.notes = FluidSoundPlayer::notesPlayed();
  }
  std::shared_ptr<SharedSynth> synth = musicrender::loadedSynth(options);
  if (synth) synth->setSoundsWanted(true);
  return synth;
}

FluidMusicPlayer::Options watchedOften() {
  FluidMusicPlayer::Options o;
  o.statusPollMs = 0;
  return o;
}

// The tune from its start to its end (the player's notice), as heard.
std::vector<qint16> tuneSound(SharedSynth& synth, const QString& tune) {
  FluidMusicPlayer player(std::shared_ptr<SharedSynth>(&synth, [](SharedSynth*) {}), watchedOften());
  Notices notices(player);
  player.open(tune);
  if (!QTest::qWaitFor([&] { return notices.count == 1; }, 10000)) return {};
  if (!musicrender::waitForLoad(synth)) return {};
  player.play(0);
  return renderUntilNotice(synth, notices, 120);
}

std::vector<qint16> soundOf(SharedSynth& synth, Sound sound) {
  FluidSoundPlayer player(std::shared_ptr<SharedSynth>(&synth, [](SharedSynth*) {}));
  player.play(sound);
  std::vector<qint16> made(static_cast<size_t>(synth.sampleRate()) * 2 * 2);  // two seconds
  synth.render(made);
  return made;
}

bool audible(const std::vector<qint16>& sound) {
  return std::ranges::any_of(sound, [](qint16 s) { return s > 200 || s < -200; });
}

QByteArray oneTrack(const char* events) {
  const QByteArray body = QByteArray::fromHex(events) + QByteArray::fromHex("00ff2f00");
  QByteArray length(4, '\0');
  for (int i = 0; i < 4; ++i) length[i] = char((body.size() >> (24 - 8 * i)) & 0xff);
  return QByteArray::fromHex("4d546864000000060000000100604d54726b") + length + body;
}

}  // namespace

class TestPresentSubset : public QObject {
  Q_OBJECT

 private slots:
  void tunesAndSoundsAsOnTheWholeSoundfont_data();
  void tunesAndSoundsAsOnTheWholeSoundfont();
  void tuneTheCutLacksBringsOneThatHasIt_data();
  void tuneTheCutLacksBringsOneThatHasIt();
};

void TestPresentSubset::tunesAndSoundsAsOnTheWholeSoundfont_data() {
  QTest::addColumn<QString>("soundfont");
  QTest::addColumn<int>("maxPresets");
  QTest::newRow("TimGM6mb") << musicrender::soundfont() << 12;
  QTest::newRow("FluidR3") << fluidR3() << 12;
}

void TestPresentSubset::tunesAndSoundsAsOnTheWholeSoundfont() {
  QFETCH(QString, soundfont);
  QFETCH(int, maxPresets);
  if (!QFile::exists(soundfont)) QSKIP("soundfont not installed");
  const std::shared_ptr<SharedSynth> cut = synthOn(soundfont, true);
  const std::shared_ptr<SharedSynth> whole = synthOn(soundfont, false);
  QVERIFY(cut && whole);
  QVERIFY2(cut->subset(), "the soundfont is cut");
  QVERIFY(!whole->subset());
  QVERIFY(cut->subset()->presetCount() > 0);
  QVERIFY(cut->subset()->presetCount() <= maxPresets);
  for (const QString& tune : Tunes) {
    const std::vector<qint16> wholeSound = tuneSound(*whole, dataFile(tune));
    QVERIFY2(audible(wholeSound), qPrintable(tune));
    QVERIFY2(tuneSound(*cut, dataFile(tune)) == wholeSound, qPrintable(tune + QStringLiteral(" sounds otherwise")));
  }
  for (Sound sound : {Sound::PartChosen, Sound::PaintClick, Sound::Surprise}) {
    const std::vector<qint16> wholeSound = soundOf(*whole, sound);
    QVERIFY(audible(wholeSound));
    QVERIFY2(soundOf(*cut, sound) == wholeSound, "a sound sounds otherwise");
  }
  QVERIFY(cut->subset());  // the tunes were all in it
}

void TestPresentSubset::tuneTheCutLacksBringsOneThatHasIt_data() {
  QTest::addColumn<QByteArray>("tune");
  // A flute (program 73) on channel 1, then a cowbell (key 56) on the drums.
  QTest::newRow("a program the cut lacks") << oneTrack(
      "00c049"
      "00904864"
      "8340804800");
  QTest::newRow("a drum key the cut lacks") << oneTrack(
      "00993864"
      "8340893800");
}

void TestPresentSubset::tuneTheCutLacksBringsOneThatHasIt() {
  QFETCH(QByteArray, tune);
  QVERIFY2(MidiFile::fault(tune).isEmpty(), qPrintable(MidiFile::fault(tune)));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("other.mid"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly) && file.write(tune) == tune.size());
  file.close();

  // Cut to the splash screen's tune only, then the other one opened.
  const std::shared_ptr<SharedSynth> cut =
      synthOn(musicrender::soundfont(), true, {dataFile(QStringLiteral("qxtune1.mid"))});
  const std::shared_ptr<SharedSynth> whole = synthOn(musicrender::soundfont(), false);
  QVERIFY(cut && whole && cut->subset());
  QVERIFY(!cut->subset()->covers(*MidiFile::notes(tune)));
  const std::vector<qint16> wholeSound = tuneSound(*whole, path);
  QVERIFY(audible(wholeSound));
  QVERIFY2(tuneSound(*cut, path) == wholeSound, "the tune sounds otherwise");
  QVERIFY(cut->subset()->covers(*MidiFile::notes(tune)));
  // The tune it was cut for sounds as before on the new one.
  QVERIFY(tuneSound(*cut, dataFile(QStringLiteral("qxtune1.mid"))) ==
          tuneSound(*whole, dataFile(QStringLiteral("qxtune1.mid"))));
}

QTEST_MAIN(TestPresentSubset)
#include "test_present_subset.moc"
