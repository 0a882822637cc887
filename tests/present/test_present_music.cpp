// SPDX-License-Identifier: GPL-3.0-or-later
// The FluidSynth player, headless: a tune of the data folder rendered into a
// buffer as fast as the synthesizer goes, and the ways it stays silent.
#include "MusicRender.h"
#include "SmfReader.h"
#include "core/FluidMusicPlayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fluidsynth.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

using musicrender::Notices;
using musicrender::renderUntilNotice;
using musicrender::rmsPerSecond;
using State = SharedSynth::State;

QString dataFile(const char* name) { return QStringLiteral(BSXDATA_DIR "/") + QLatin1String(name); }

FluidMusicPlayer::Options watchedOften() {
  FluidMusicPlayer::Options o;
  o.statusPollMs = 0;  // watched on every pass of the event loop
  return o;
}

// The tune as a General MIDI device just switched on plays it: FluidSynth's own
// player on a synthesizer of its own, every channel with its first instrument,
// rendered in the chunks renderUntilNotice() uses.
std::vector<qint16> renderOnAFreshDevice(const QString& tune, double seconds) {
  const auto settings =
      std::unique_ptr<fluid_settings_t, void (*)(fluid_settings_t*)>(new_fluid_settings(), delete_fluid_settings);
  fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);
  fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
  const auto synth =
      std::unique_ptr<fluid_synth_t, void (*)(fluid_synth_t*)>(new_fluid_synth(settings.get()), delete_fluid_synth);
  std::vector<qint16> sound;
  if (fluid_synth_sfload(synth.get(), QFile::encodeName(musicrender::soundfont()).constData(), 1) == FLUID_FAILED)
    return sound;
  const auto player =
      std::unique_ptr<fluid_player_t, void (*)(fluid_player_t*)>(new_fluid_player(synth.get()), delete_fluid_player);
  fluid_player_add(player.get(), QFile::encodeName(tune).constData());
  fluid_player_play(player.get());
  constexpr int Frames = 512;
  double rate = 44100;
  fluid_settings_getnum(settings.get(), "synth.sample-rate", &rate);
  while (double(sound.size() / 2) < seconds * rate) {
    std::vector<qint16> chunk(Frames * 2);
    fluid_synth_write_s16(synth.get(), Frames, chunk.data(), 0, 2, chunk.data(), 1, 2);
    sound.insert(sound.end(), chunk.begin(), chunk.end());
  }
  return sound;
}

// The channels of the synthesizer's first block that hold an instrument.
quint16 channelsWithInstrument(SharedSynth& synth) {
  quint16 holding = 0;
  for (int c = 0; c < SharedSynth::BlockChannels; ++c)
    if (fluid_synth_get_channel_preset(synth.synth(), c)) holding |= static_cast<quint16>(1u << c);
  return holding;
}

QByteArray smf(const QList<QByteArray>& tracks) {
  QByteArray bytes =
      QByteArray::fromHex("4d546864000000060001") + char(0) + char(tracks.size()) + QByteArray::fromHex("0060");
  for (const QByteArray& events : tracks) {
    const QByteArray body = QByteArray::fromHex(events) + QByteArray::fromHex("00ff2f00");
    bytes += "MTrk";
    for (int shift = 24; shift >= 0; shift -= 8) bytes += char((body.size() >> shift) & 0xff);
    bytes += body;
  }
  return bytes;
}

// The warnings the code under test writes (stderr in the program).
QStringList warnings;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtWarningMsg) warnings.append(text);
}

}  // namespace

class TestPresentMusic : public QObject {
  Q_OBJECT

 private slots:
  void tuneSoundsForItsLengthAndRestarts_data();
  void tuneSoundsForItsLengthAndRestarts();
  void firstNoteComesAtOnce_data();
  void firstNoteComesAtOnce();
  void silentFailures_data();
  void silentFailures();
  void closeCancelsTheNotice();
  void openWhileLoadingWaitsWithoutBlocking();
  void newestTuneIsHeard();
  void mutedTuneLeavesTheHeardOneAlone();
  void musicSwitchedOffAndOn();
  void midiFileFaults_data();
  void midiFileFaults();
  void everyTuneSoundsAsOnAFreshDevice_data();
  void everyTuneSoundsAsOnAFreshDevice();
  void playedChannels_data();
  void playedChannels();
  void playersComeAndGoWhileTheSoundIsMade();
  void musicOffKeepsNoInstrumentForTheSounds();
};

void TestPresentMusic::tuneSoundsForItsLengthAndRestarts_data() {
  QTest::addColumn<QString>("tune");
  QTest::newRow("splash screen") << "qxtune1.mid";
  QTest::newRow("demo") << "qxtune2.mid";
  QTest::newRow("About box") << "qxtune4.mid";
}

void TestPresentMusic::tuneSoundsForItsLengthAndRestarts() {
  QFETCH(QString, tune);
  QVERIFY2(QFile::exists(musicrender::soundfont()), "timgm6mb-soundfont is one of the project's packages");
  QFile file(dataFile(tune.toLatin1().constData()));
  QVERIFY(file.open(QIODevice::ReadOnly));
  const SmfFile smf = readSmf(file.readAll());
  QVERIFY2(smf.error.isEmpty(), qPrintable(smf.error));
  const double tuneSeconds = smf.seconds();

  const std::shared_ptr<SharedSynth> synth = musicrender::loadedSynth();
  QVERIFY(synth);
  FluidMusicPlayer player(synth, watchedOften());
  Notices notices(player);
  player.open(file.fileName());
  QCOMPARE(notices.count, 0);  // never from inside the call
  QTRY_COMPARE_WITH_TIMEOUT(notices.count, 1, 10000);
  QVERIFY(player.canSound());
  const int rate = synth->sampleRate();
  QVERIFY(rate >= 22050);

  QElapsedTimer clock;
  clock.start();
  player.play(0);
  QVERIFY(player.isPlaying());
  const std::vector<qint16> sound = renderUntilNotice(*synth, notices, tuneSeconds + 10);
  const double renderedSeconds = double(sound.size() / 2) / rate;
  qInfo("%.1f s of music rendered in %lld ms", renderedSeconds, static_cast<long long>(clock.elapsed()));
  QCOMPARE(notices.count, 2);
  QVERIFY(!player.isPlaying());
  // The notice comes at the end of the tune, not when its echo has died away.
  QVERIFY2(std::abs(renderedSeconds - tuneSeconds) < 0.25,
           qPrintable(QStringLiteral("%1 s rendered, the tune is %2 s").arg(renderedSeconds).arg(tuneSeconds)));

  // Music from the first second to the last, none of it clipped to silence.
  const QList<double> loudness = rmsPerSecond(sound, rate);
  QVERIFY(loudness.size() >= int(tuneSeconds) - 1);
  for (int s = 0; s < loudness.size(); ++s)
    QVERIFY2(loudness[s] > 100, qPrintable(QStringLiteral("second %1 is silent (%2)").arg(s).arg(loudness[s])));

  // The window's loop answers the notice with a play from the beginning.
  player.play(0);
  const std::vector<qint16> again = renderUntilNotice(*synth, notices, 1.0);
  QCOMPARE(notices.count, 2);
  QVERIFY(rmsPerSecond(again, rate).value(0) > 100);
  player.close();
  QVERIFY(!player.canSound());
}

void TestPresentMusic::firstNoteComesAtOnce_data() {
  QTest::addColumn<QString>("tune");
  QTest::addColumn<int>("windowsBefore");  // players opened and closed on the synthesizer first
  QTest::newRow("splash screen") << "qxtune1.mid" << 0;
  QTest::newRow("demo after the splash screen") << "qxtune2.mid" << 1;
  QTest::newRow("About box over the demo") << "qxtune4.mid" << 2;
}

// The synthesizer is loaded from the program's start, so a window's tune
// sounds within 100 ms of its asking, however many windows came before.
void TestPresentMusic::firstNoteComesAtOnce() {
  QFETCH(QString, tune);
  QFETCH(int, windowsBefore);
  const std::shared_ptr<SharedSynth> synth = musicrender::loadedSynth();
  QVERIFY(synth);
  std::vector<std::unique_ptr<FluidMusicPlayer>> before;
  for (int i = 0; i < windowsBefore; ++i) {
    before.push_back(std::make_unique<FluidMusicPlayer>(synth));
    musicrender::timeFirstNote(*synth, *before.back(), dataFile("qxtune2.mid"));
  }
  if (windowsBefore > 1) before.front()->close();  // the splash screen has gone

  FluidMusicPlayer player(synth);
  const musicrender::FirstNote note = musicrender::timeFirstNote(*synth, player, dataFile(tune.toLatin1().constData()));
  qInfo("play after %.2f ms, first note %.2f ms into the sound", note.msToPlay, note.msOfSoundBeforeNote);
  QVERIFY(note.msToPlay >= 0);
  QVERIFY2(note.msOfSoundBeforeNote >= 0, "no note in the first two seconds");
  QVERIFY2(note.total() < 100, qPrintable(QStringLiteral("first note after %1 ms").arg(note.total())));
}

void TestPresentMusic::silentFailures_data() {
  QTest::addColumn<QString>("file");  // "tune": the data folder's; else written to a temporary file
  QTest::addColumn<QByteArray>("contents");
  QTest::addColumn<QString>("soundfont");
  QTest::addColumn<bool>("renderOnly");
  QTest::addColumn<QString>("reason");
  const QByteArray none;
  const QString sf = musicrender::soundfont();
  QTest::newRow("missing file") << "missing.mid" << none << sf << true << "No such file";
  QTest::newRow("not a MIDI file") << "bad.mid" << QByteArray("RIFF....WAVEfmt ") << sf << true
                                   << "not a Standard MIDI File";
  QTest::newRow("track cut short") << "short.mid" << QByteArray::fromHex("4d546864000000060000000100604d54726b00000100")
                                   << sf << true << "track 1 is cut short";
  QTest::newRow("no soundfont") << "tune" << none << "/nonexistent/GM.sf2" << true << "no General MIDI soundfont";
  QTest::newRow("damaged soundfont") << "tune" << none << "damaged.sf2" << true << "could not be loaded";
  QTest::newRow("no audio device") << "tune" << none << sf << false << "no audio device";
}

void TestPresentMusic::silentFailures() {
  QFETCH(QString, file);
  QFETCH(QByteArray, contents);
  QFETCH(QString, soundfont);
  QFETCH(bool, renderOnly);
  QFETCH(QString, reason);

  QTemporaryDir dir;
  auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  QString path = file == QLatin1String("tune") ? dataFile("qxtune2.mid") : dir.filePath(file);
  if (!contents.isEmpty()) write(file, contents);
  if (soundfont == QLatin1String("damaged.sf2")) {
    write(soundfont, QByteArray("not a soundfont at all"));
    soundfont = dir.filePath(soundfont);
  }

  SharedSynth::Options options;
  options.soundfont = soundfont;
  options.renderOnly = renderOnly;
  options.audioDrivers.clear();  // a machine without any
  auto synth = std::make_shared<SharedSynth>(options);
  synth->load();
  FluidMusicPlayer player(synth, watchedOften());
  Notices notices(player);

  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
  player.open(path);
  // The open still completes, so a window's loop goes on; its play finds nothing to sound.
  QTRY_COMPARE_WITH_TIMEOUT(notices.count, 1, 10000);
  player.play(0);
  QTest::qWait(100);
  const bool couldSound = player.canSound();
  std::vector<qint16> buffer(256, 7);
  std::vector<qint16> rendered = buffer;
  synth->render(rendered);
  player.close();
  qInstallMessageHandler(previous);

  QCOMPARE(notices.count, 1);
  QVERIFY(!couldSound);
  QVERIFY(!player.isPlaying());
  if (synth->state() == State::Ready)  // the file was at fault: the synthesizer makes silence
    QVERIFY(rmsPerSecond(renderUntilNotice(*synth, notices, 1.0), synth->sampleRate()).value(0) < 1);
  else
    QCOMPARE(rendered, buffer);
  QCOMPARE(warnings.size(), 1);
  QVERIFY2(warnings[0].contains(reason, Qt::CaseInsensitive), qPrintable(warnings[0]));
  QVERIFY2(warnings[0].contains(QFileInfo(path).fileName()), qPrintable(warnings[0]));
  QVERIFY(!warnings[0].contains(QLatin1Char('\n')));
}

// A window's tune over another's, as the About box's over the demo's: only
// the newest is heard, and the older comes back when it closes.
void TestPresentMusic::newestTuneIsHeard() {
  const std::shared_ptr<SharedSynth> synth = musicrender::loadedSynth();
  QVERIFY(synth);
  FluidMusicPlayer demo(synth, watchedOften()), about(synth, watchedOften());
  Notices demoNotices(demo), aboutNotices(about);
  auto loudness = [&](const Notices& notices) {
    return rmsPerSecond(renderUntilNotice(*synth, notices, 1.0), synth->sampleRate()).value(0);
  };
  demo.open(dataFile("qxtune2.mid"));
  QTRY_COMPARE_WITH_TIMEOUT(demoNotices.count, 1, 10000);
  demo.play(0);
  QVERIFY(demo.isHeard());
  QVERIFY(loudness(demoNotices) > 100);

  about.open(dataFile("qxtune4.mid"));
  QVERIFY(about.isHeard());
  QVERIFY(!demo.isHeard());
  QTRY_COMPARE_WITH_TIMEOUT(aboutNotices.count, 1, 10000);
  loudness(aboutNotices);               // the echo of the demo's notes dies away
  QVERIFY(loudness(aboutNotices) < 1);  // the demo plays on, muted
  QVERIFY(demo.isPlaying());
  about.play(0);
  QVERIFY(loudness(aboutNotices) > 100);

  // The older player closing leaves the newest one sounding.
  FluidMusicPlayer oldest(synth, watchedOften());
  Notices oldestNotices(oldest);
  about.close();
  oldest.open(dataFile("qxtune1.mid"));
  about.open(dataFile("qxtune4.mid"));
  QTRY_COMPARE_WITH_TIMEOUT(aboutNotices.count, 2, 10000);
  oldest.play(0);
  about.play(0);
  QVERIFY(loudness(aboutNotices) > 100);
  oldest.close();
  QVERIFY(loudness(aboutNotices) > 100);

  about.close();
  QVERIFY(demo.isHeard());
  QVERIFY(loudness(demoNotices) > 100);
}

// A muted window starting its tune again (the demo's loop under the About
// box) changes nothing in the sound of the heard one: not its instruments,
// not its notes.
void TestPresentMusic::mutedTuneLeavesTheHeardOneAlone() {
  auto aboutSound = [&](bool withDemo, std::vector<qint16>& sound) {
    const std::shared_ptr<SharedSynth> synth = musicrender::loadedSynth();
    QVERIFY(synth);
    FluidMusicPlayer demo(synth), about(synth);
    Notices demoNotices(demo), aboutNotices(about);
    if (withDemo) demo.open(dataFile("qxtune2.mid"));
    about.open(dataFile("qxtune4.mid"));
    QTRY_COMPARE_WITH_TIMEOUT(aboutNotices.count, 1, 10000);
    about.play(0);
    sound = renderUntilNotice(*synth, aboutNotices, 0.5);
    if (withDemo) demo.play(0);
    const std::vector<qint16> rest = renderUntilNotice(*synth, aboutNotices, 1.5);
    sound.insert(sound.end(), rest.begin(), rest.end());
  };
  std::vector<qint16> alone, overDemo;
  aboutSound(false, alone);
  aboutSound(true, overDemo);
  QVERIFY(rmsPerSecond(alone, 44100).value(1) > 100);
  QVERIFY(alone == overDemo);
}

void TestPresentMusic::closeCancelsTheNotice() {
  const std::shared_ptr<SharedSynth> synth = musicrender::loadedSynth();
  QVERIFY(synth);
  FluidMusicPlayer player(synth);
  Notices notices(player);
  player.open(dataFile("qxtune2.mid"));
  player.close();
  QTest::qWait(50);
  QCOMPARE(notices.count, 0);

  // A notice's receiver may close the player, as a window's unload does.
  player.setDoneHandler([&] {
    ++notices.count;
    player.close();
  });
  player.open(dataFile("qxtune2.mid"));
  QTRY_COMPARE_WITH_TIMEOUT(notices.count, 1, 10000);
  QVERIFY(!player.canSound());
}

// A window that opens at the program's start finds the synthesizer loading:
// its notice waits for it, and its close returns without waiting.
void TestPresentMusic::openWhileLoadingWaitsWithoutBlocking() {
  SharedSynth::Options options;
  options.soundfont = musicrender::soundfont();
  options.renderOnly = true;
  auto synth = std::make_shared<SharedSynth>(options);
  synth->load();
  QCOMPARE(synth->state(), State::Loading);

  FluidMusicPlayer splash(synth), demo(synth);
  Notices splashNotices(splash), demoNotices(demo);
  splash.open(dataFile("qxtune1.mid"));
  splash.close();
  QCOMPARE(synth->state(), State::Loading);  // the load goes on, nobody waited for it
  demo.open(dataFile("qxtune2.mid"));
  demo.play(0);  // asked for before the notice: kept until it can sound
  QCoreApplication::processEvents();
  QCOMPARE(demoNotices.count, 0);
  QTRY_COMPARE_WITH_TIMEOUT(demoNotices.count, 1, 10000);
  QCOMPARE(synth->state(), State::Ready);
  QVERIFY(demo.isPlaying());
  QVERIFY(rmsPerSecond(renderUntilNotice(*synth, demoNotices, 1.0), synth->sampleRate()).value(0) > 100);
  QCOMPARE(splashNotices.count, 0);
}

// Options > Music: off, no synthesizer is loaded and the windows' loops go on
// in silence; on again, the heard window's tune starts from its beginning.
void TestPresentMusic::musicSwitchedOffAndOn() {
  const std::shared_ptr<SharedSynth> synth = musicrender::loadedSynth();
  QVERIFY(synth);
  FluidMusicPlayer demo(synth, watchedOften());
  Notices notices(demo);
  demo.open(dataFile("qxtune2.mid"));
  QTRY_COMPARE_WITH_TIMEOUT(notices.count, 1, 10000);
  demo.play(0);
  QVERIFY(rmsPerSecond(renderUntilNotice(*synth, notices, 1.0), synth->sampleRate()).value(0) > 100);

  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
  synth->unload();
  QCOMPARE(synth->state(), State::Off);
  QVERIFY(synth->synth() == nullptr);
  QVERIFY(!demo.isPlaying());
  QVERIFY(!demo.canSound());
  std::vector<qint16> buffer(256, 7);
  QVERIFY(!synth->render(buffer));

  // A window opened meanwhile has its notice, and its play waits.
  FluidMusicPlayer about(synth, watchedOften());
  Notices aboutNotices(about);
  about.open(dataFile("qxtune4.mid"));
  QTRY_COMPARE_WITH_TIMEOUT(aboutNotices.count, 1, 10000);
  about.play(0);
  QVERIFY(!about.isPlaying());
  about.close();
  qInstallMessageHandler(previous);
  QCOMPARE(warnings, QStringList());  // the user's choice is no failure

  synth->load();
  QTRY_COMPARE_WITH_TIMEOUT(synth->state(), State::Ready, 10000);
  QVERIFY(demo.isPlaying());
  QVERIFY(demo.isHeard());
  QVERIFY(rmsPerSecond(renderUntilNotice(*synth, notices, 1.0), synth->sampleRate()).value(0) > 100);
  QCOMPARE(notices.count, 1);
}

void TestPresentMusic::midiFileFaults_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("fault");
  const QByteArray header = QByteArray::fromHex("4d54686400000006000100020060");  // two tracks
  const QByteArray track = QByteArray::fromHex("4d54726b0000000400ff2f00");
  QTest::newRow("whole") << header + track + track << QString();
  QTest::newRow("empty") << QByteArray() << "not a Standard MIDI File";
  QTest::newRow("header length") << QByteArray::fromHex("4d54686400000007000100020060") + track + track
                                 << "not a Standard MIDI File";
  QTest::newRow("second track missing") << header + track << "track 2 is missing";
  QTest::newRow("second track cut") << header + track + track.left(10) << "track 2 is cut short";
  QTest::newRow("no tracks") << QByteArray::fromHex("4d54686400000006000000000060") << "no tracks";
}

void TestPresentMusic::midiFileFaults() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, fault);
  QCOMPARE(FluidMusicPlayer::midiFileFault(bytes), fault);
}

void TestPresentMusic::everyTuneSoundsAsOnAFreshDevice_data() { tuneSoundsForItsLengthAndRestarts_data(); }

// Only the channels a tune plays hold an instrument (the others would keep
// theirs in memory), and the tune sounds as if every channel had its own.
void TestPresentMusic::everyTuneSoundsAsOnAFreshDevice() {
  QFETCH(QString, tune);
  const QString path = dataFile(tune.toLatin1().constData());
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const quint16 played = FluidMusicPlayer::playedChannels(file.readAll());
  QVERIFY(played != 0 && played != 0xffff);

  const std::shared_ptr<SharedSynth> synth = musicrender::loadedSynth();
  QVERIFY(synth);
  QCOMPARE(channelsWithInstrument(*synth), 0);
  FluidMusicPlayer player(synth, watchedOften());
  Notices notices(player);
  player.open(path);
  QTRY_COMPARE_WITH_TIMEOUT(notices.count, 1, 10000);
  player.play(0);
  QCOMPARE(channelsWithInstrument(*synth), played);
  constexpr double Seconds = 12;
  const std::vector<qint16> sound = renderUntilNotice(*synth, notices, Seconds);
  QCOMPARE(channelsWithInstrument(*synth), played);
  const std::vector<qint16> fresh = renderOnAFreshDevice(path, Seconds);
  QCOMPARE(sound.size(), fresh.size());
  QVERIFY2(sound == fresh, "the tune sounds otherwise");
  player.close();
  QCOMPARE(channelsWithInstrument(*synth), 0);
}

void TestPresentMusic::playedChannels_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("played");
  // Note-ons on channels 1 and 10 (0 and 9), the second by running status.
  QTest::newRow("note-ons") << smf({"00904064"
                                    "104140"
                                    "0099243c"})
                            << 0x0201;
  QTest::newRow("velocity 0 is a note-off") << smf({"00934000"
                                                    "00834000"})
                                            << 0;
  QTest::newRow("programs and controllers only") << smf({"00c549"
                                                         "00b50764"
                                                         "00e50040"
                                                         "00d520"})
                                                 << 0;
  QTest::newRow("after a program change's running status") << smf({"00c249"
                                                                   "0005"
                                                                   "00924064"})
                                                           << 0x0004;
  QTest::newRow("past meta and system exclusive events") << smf({"00ff510307a120"
                                                                 "00f0057e7f0901f7"
                                                                 "009f4064"
                                                                 "00ff0100"})
                                                         << 0x8000;
  QTest::newRow("on another track") << smf({"00c000", "05904064"}) << 0x0001;
  QTest::newRow("an event cut short") << smf({"0090"}) << 0xffff;
  QTest::newRow("a data byte without a status") << smf({"004064"}) << 0xffff;
  QTest::newRow("a status byte for a data byte") << smf({"00904090"}) << 0xffff;
  QTest::newRow("a meta event past the track's end") << smf({"00ff0110"}) << 0xffff;
  QTest::newRow("not a MIDI file") << QByteArray("MThd") << 0xffff;
}

void TestPresentMusic::playedChannels() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, played);
  QCOMPARE(FluidMusicPlayer::playedChannels(bytes), played);
}

// As with an audio device: the sound is made on a thread of its own while the
// windows open and close their tunes.
void TestPresentMusic::playersComeAndGoWhileTheSoundIsMade() {
  const std::shared_ptr<SharedSynth> synth = musicrender::loadedSynth();
  QVERIFY(synth);
  std::atomic<bool> done{false};
  std::atomic<long> chunks{0};
  std::thread audio([&] {
    std::vector<qint16> chunk(64 * 2);
    while (!done) {
      synth->render(chunk);
      ++chunks;
    }
  });
  FluidMusicPlayer demo(synth, watchedOften());
  demo.open(dataFile("qxtune2.mid"));
  demo.play(0);
  for (int i = 0; i < 3000; ++i) {
    FluidMusicPlayer about(synth, watchedOften());
    about.open(dataFile(i % 2 ? "qxtune4.mid" : "qxtune1.mid"));
    about.play(0);
    about.play(0);  // a new fluid player in place of the one before
  }
  done = true;
  audio.join();
  QVERIFY(chunks > 0);
  QVERIFY(demo.isPlaying());
}

// The synthesizer kept for the sounds holds none of the tune's instruments
// while the music is off; back on, the tune has them again.
void TestPresentMusic::musicOffKeepsNoInstrumentForTheSounds() {
  const std::shared_ptr<SharedSynth> synth = musicrender::loadedSynth();
  QVERIFY(synth);
  synth->setSoundsWanted(true);
  FluidMusicPlayer demo(synth, watchedOften());
  Notices notices(demo);
  demo.open(dataFile("qxtune2.mid"));
  QTRY_COMPARE_WITH_TIMEOUT(notices.count, 1, 10000);
  demo.play(0);
  QFile file(dataFile("qxtune2.mid"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  const quint16 played = FluidMusicPlayer::playedChannels(file.readAll());
  QCOMPARE(channelsWithInstrument(*synth), played);

  synth->unload();
  QCOMPARE(synth->state(), State::Off);
  QVERIFY(synth->synth());
  QCOMPARE(channelsWithInstrument(*synth), 0);

  synth->load();
  QCOMPARE(synth->state(), State::Ready);
  QVERIFY(demo.isPlaying());
  QCOMPARE(channelsWithInstrument(*synth), played);
}

QTEST_MAIN(TestPresentMusic)
#include "test_present_music.moc"
