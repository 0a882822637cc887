// SPDX-License-Identifier: GPL-3.0-or-later
// The short sounds on the real synthesizer, rendered headless: each is heard
// and stays below the tunes, a new one cuts the one before, the tunes' own
// channels are never touched, and the sounds keep the synthesizer for
// themselves when the music is off.
#include "MusicRender.h"
#include "core/FluidMusicPlayer.h"
#include "core/FluidSoundPlayer.h"

#include <QTest>

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using musicrender::Notices;
using musicrender::renderUntilNotice;
using State = SharedSynth::State;

QString dataFile(const char* name) { return QStringLiteral(BSXDATA_DIR "/") + QLatin1String(name); }

std::vector<qint16> render(SharedSynth& synth, double seconds) {
  std::vector<qint16> sound(static_cast<size_t>(seconds * synth.sampleRate()) * 2);
  if (!synth.render(sound)) return {};
  return sound;
}

// Loudness of each stretch of windowMs from fromMs on, to the end.
QList<double> rmsPerWindow(const std::vector<qint16>& sound, int rate, int windowMs, int fromMs = 0) {
  QList<double> windows;
  const size_t window = static_cast<size_t>(rate) * 2 * static_cast<size_t>(windowMs) / 1000;
  for (size_t start = static_cast<size_t>(rate) * 2 * static_cast<size_t>(fromMs) / 1000;
       start + window <= sound.size(); start += window) {
    double sum = 0;
    for (size_t i = start; i < start + window; ++i) sum += double(sound[i]) * sound[i];
    windows.append(std::sqrt(sum / double(window)));
  }
  return windows;
}

double loudest(const QList<double>& windows) { return windows.isEmpty() ? 0 : *std::ranges::max_element(windows); }

// A synthesizer with the sounds wanted and the music as asked.
std::shared_ptr<SharedSynth> soundSynth(bool music) {
  std::shared_ptr<SharedSynth> synth = musicrender::loadedSynth();
  if (!synth) return nullptr;
  synth->setSoundsWanted(true);
  if (!music) synth->unload();
  return synth;
}

}  // namespace

class TestPresentSounds : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void eachSoundIsHeardBelowTheTunes_data();
  void eachSoundIsHeardBelowTheTunes();
  void eachSoundOnItsInstrument_data();
  void eachSoundOnItsInstrument();
  void newSoundCutsTheOneBefore();
  void tuneUntouchedBySounds();
  void soundsWithTheMusicOff();

 private:
  double quietestTune_ = 0;  // the lowest of the tunes' typical loudness
};

// A tune's typical loudness: the median of its 100 ms stretches over its first
// four seconds.
void TestPresentSounds::initTestCase() {
  QVERIFY2(QFile::exists(musicrender::soundfont()), "timgm6mb-soundfont is one of the project's packages");
  quietestTune_ = 1e9;
  for (const char* tune : {"qxtune1.mid", "qxtune2.mid", "qxtune4.mid"}) {
    const std::shared_ptr<SharedSynth> synth = soundSynth(true);
    QVERIFY(synth);
    FluidMusicPlayer player(synth);
    Notices notices(player);
    player.open(dataFile(tune));
    QTRY_COMPARE_WITH_TIMEOUT(notices.count, 1, 10000);
    player.play(0);
    QList<double> windows = rmsPerWindow(renderUntilNotice(*synth, notices, 4.0), synth->sampleRate(), 100);
    std::ranges::sort(windows);
    const double median = windows.value(windows.size() / 2);
    qInfo("%s: typical loudness %.0f, loudest %.0f", tune, median, windows.value(windows.size() - 1));
    quietestTune_ = std::min(quietestTune_, median);
  }
}

void TestPresentSounds::eachSoundIsHeardBelowTheTunes_data() {
  QTest::addColumn<Sound>("sound");
  QTest::newRow("part chosen") << Sound::PartChosen;
  QTest::newRow("paint click") << Sound::PaintClick;
  QTest::newRow("surprise") << Sound::Surprise;
}

void TestPresentSounds::eachSoundIsHeardBelowTheTunes() {
  QFETCH(Sound, sound);
  for (bool music : {true, false}) {
    const std::shared_ptr<SharedSynth> synth = soundSynth(music);
    QVERIFY(synth);
    FluidSoundPlayer player(synth);
    QVERIFY(player.canSound());
    player.play(sound);
    const QList<double> windows = rmsPerWindow(render(*synth, 2.0), synth->sampleRate(), 20);
    const double peak = loudest(windows);
    qInfo("music %s: loudest 20 ms %.0f, the quietest tune's typical 100 ms %.0f", music ? "on" : "off", peak,
          quietestTune_);
    QVERIFY2(peak > 100, qPrintable(QStringLiteral("not heard: %1").arg(peak)));
    QVERIFY2(peak < quietestTune_, qPrintable(QStringLiteral("%1 over the tunes' %2").arg(peak).arg(quietestTune_)));
    // Short: all but silent after a second and a half.
    QVERIFY2(loudest(windows.mid(75)) < 8, qPrintable(QString::number(loudest(windows.mid(75)))));
  }
}

void TestPresentSounds::eachSoundOnItsInstrument_data() {
  QTest::addColumn<Sound>("sound");
  QTest::addColumn<int>("channel");  // of the sounds' block
  QTest::addColumn<int>("bank");
  QTest::addColumn<int>("program");
  QTest::newRow("part chosen: wood blocks") << Sound::PartChosen << 9 << 128 << 0;
  QTest::newRow("paint click: cabasa") << Sound::PaintClick << 9 << 128 << 0;
  QTest::newRow("surprise: glockenspiel") << Sound::Surprise << 0 << 0 << 9;
}

void TestPresentSounds::eachSoundOnItsInstrument() {
  QFETCH(Sound, sound);
  QFETCH(int, channel);
  QFETCH(int, bank);
  QFETCH(int, program);
  const std::shared_ptr<SharedSynth> synth = soundSynth(false);
  QVERIFY(synth);
  FluidSoundPlayer player(synth);
  player.play(sound);
  fluid_preset_t* preset = fluid_synth_get_channel_preset(synth->synth(), SharedSynth::SoundChannel + channel);
  QVERIFY(preset);
  QCOMPARE(fluid_preset_get_banknum(preset), bank);
  QCOMPARE(fluid_preset_get_num(preset), program);
}

// The surprise's later notes never sound once a part is chosen over it, and
// the part's sound is as loud as alone, not on top of the surprise.
void TestPresentSounds::newSoundCutsTheOneBefore() {
  const std::shared_ptr<SharedSynth> synth = soundSynth(true);
  QVERIFY(synth);
  const int rate = synth->sampleRate();
  FluidSoundPlayer player(synth);
  player.play(Sound::Surprise);
  const QList<double> surprise = rmsPerWindow(render(*synth, 1.0), rate, 100);
  render(*synth, 2.0);
  player.play(Sound::PartChosen);
  const QList<double> part = rmsPerWindow(render(*synth, 1.0), rate, 100);
  render(*synth, 2.0);

  player.play(Sound::Surprise);
  render(*synth, 0.02);
  player.play(Sound::PartChosen);
  const QList<double> cut = rmsPerWindow(render(*synth, 1.0), rate, 100);
  qInfo("from 300 ms: surprise %.0f, part %.0f, part over the surprise %.0f", loudest(surprise.mid(3)),
        loudest(part.mid(3)), loudest(cut.mid(3)));
  QVERIFY(loudest(surprise.mid(3)) > 4 * loudest(part.mid(3)));  // the surprise alone goes on
  QVERIFY(loudest(cut.mid(3)) <= loudest(part.mid(3)) + 1);
  QVERIFY(std::abs(loudest(cut) - loudest(part)) < 0.1 * loudest(part));

  player.play(Sound::Surprise);
  player.stop();
  QVERIFY(loudest(rmsPerWindow(render(*synth, 1.0), rate, 100)) < 1);
}

// A sound and its cut leave the tune sample for sample as it is alone.
void TestPresentSounds::tuneUntouchedBySounds() {
  auto tune = [&](bool withSounds, std::vector<qint16>& sound) {
    const std::shared_ptr<SharedSynth> synth = soundSynth(true);
    QVERIFY(synth);
    FluidMusicPlayer demo(synth);
    FluidSoundPlayer sounds(synth);
    Notices notices(demo);
    demo.open(dataFile("qxtune2.mid"));
    QTRY_COMPARE_WITH_TIMEOUT(notices.count, 1, 10000);
    demo.play(0);
    sound = render(*synth, 0.5);
    if (withSounds) {
      sounds.play(Sound::Surprise);
      sounds.play(Sound::PaintClick);
      sounds.stop();
    }
    const std::vector<qint16> rest = render(*synth, 1.5);
    sound.insert(sound.end(), rest.begin(), rest.end());
  };
  std::vector<qint16> alone, withSounds;
  tune(false, alone);
  tune(true, withSounds);
  QVERIFY(loudest(rmsPerWindow(alone, 44100, 1000)) > 100);
  QVERIFY(alone == withSounds);
}

// Music off with the sounds on: the synthesizer stays for them, the tunes fall
// silent at once and wait; sounds off too, it goes.
void TestPresentSounds::soundsWithTheMusicOff() {
  const std::shared_ptr<SharedSynth> synth = soundSynth(true);
  QVERIFY(synth);
  const int rate = synth->sampleRate();
  FluidMusicPlayer demo(synth, FluidMusicPlayer::Options{0});
  FluidSoundPlayer sounds(synth);
  Notices notices(demo);
  demo.open(dataFile("qxtune2.mid"));
  QTRY_COMPARE_WITH_TIMEOUT(notices.count, 1, 10000);
  demo.play(0);
  QVERIFY(loudest(rmsPerWindow(render(*synth, 1.0), rate, 100)) > 100);

  synth->unload();
  QCOMPARE(synth->state(), State::Off);
  QVERIFY(synth->synth() != nullptr);
  QVERIFY(!demo.isPlaying());
  QVERIFY(!demo.canSound());
  QVERIFY(loudest(rmsPerWindow(render(*synth, 2.0), rate, 100, 1000)) < 1);  // no note left hanging
  demo.play(0);
  QVERIFY(!demo.isPlaying());
  sounds.play(Sound::PaintClick);
  QVERIFY(loudest(rmsPerWindow(render(*synth, 0.5), rate, 20)) > 100);

  // The music back on: the tune starts again on the synthesizer kept.
  synth->load();
  QCOMPARE(synth->state(), State::Ready);
  QVERIFY(demo.isPlaying());
  QVERIFY(loudest(rmsPerWindow(render(*synth, 1.0), rate, 100)) > 100);

  synth->unload();
  synth->setSoundsWanted(false);
  QVERIFY(synth->synth() == nullptr);
  QVERIFY(!sounds.canSound());
  sounds.play(Sound::PaintClick);  // silent, and harmless
}

QTEST_MAIN(TestPresentSounds)
#include "test_present_sounds.moc"
