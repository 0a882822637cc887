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

// Renders tunes and sounds through the real players on two synthesizers, one loaded with a subset
// of a soundfont and one with the whole, and requires the samples to be equal. synthOn() builds
// either kind, tuneSound() and soundOf() play on it and return what was heard, and audible() keeps
// two silent renders from passing as equal. Both synthesizers live through a whole test and are
// given the same pieces in the same order. The other cases build small MIDI files from hex with
// tracks(), to check which notes are found in them and what opening an uncovered tune does to the
// subset.
Q_DECLARE_METATYPE(std::vector<SoundFontSubset::Note>)

namespace {

using musicrender::Notices;
using musicrender::renderUntilNotice;

QString dataFile(const QString& name) { return QStringLiteral(BSXDATA_DIR "/") + name; }

// Both the default cut and the comparison loop read this list, so a tune added here is put in the
// cut and compared as well.
const QStringList Tunes = {QStringLiteral("qxtune1.mid"), QStringLiteral("qxtune2.mid"), QStringLiteral("qxtune4.mid")};

QString fluidR3() { return QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"); }

// The program's synthesizer: cut to its tunes and sounds, as the program
// starts it; or, without them, on the whole soundfont.
std::shared_ptr<SharedSynth> synthOn(const QString& soundfont, bool cut, QStringList tunes = {}) {
  SharedSynth::Options options;
  options.soundfont = soundfont;
  // An empty tunes argument stands for the whole list, so a cut with no tunes cannot be asked for
  // here; without cut the argument is ignored.
  if (cut) {
    if (tunes.isEmpty())
      for (const QString& tune : Tunes) tunes << dataFile(tune);
    options.tunes = tunes;
    // The sounds' notes go in even when the caller narrows the tunes.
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
  // The pointer's deleter does nothing, because the caller owns the synthesizer; the player is
  // local and so is gone before it.
  FluidMusicPlayer player(std::shared_ptr<SharedSynth>(&synth, [](SharedSynth*) {}), watchedOften());
  Notices notices(player);
  player.open(tune);
  // Opening must bring the first notice within ten seconds. On failure the result is empty, which
  // audible() rejects.
  if (!QTest::qWaitFor([&] { return notices.count == 1; }, 10000)) return {};
  // Opening a tune outside the cut brings another soundfont, so playing waits until no load is
  // pending.
  if (!musicrender::waitForLoad(synth)) return {};
  player.play(0);
  return renderUntilNotice(synth, notices, 120);
}

std::vector<qint16> soundOf(SharedSynth& synth, Sound sound) {
  FluidSoundPlayer player(std::shared_ptr<SharedSynth>(&synth, [](SharedSynth*) {}));
  player.play(sound);
  // Two values per frame: at a rate of 44100 this is 176400 values. A sound's tail beyond two
  // seconds is not compared.
  std::vector<qint16> made(static_cast<size_t>(synth.sampleRate()) * 2 * 2);  // two seconds
  synth.render(made);
  return made;
}

bool audible(const std::vector<qint16>& sound) {
  // The threshold is well under one percent of full scale. An empty vector gives false, so a tune
  // that failed to play is caught before two empty results could compare equal.
  return std::ranges::any_of(sound, [](qint16 s) { return s > 200 || s < -200; });
}

QByteArray tracks(const QList<const char*>& events) {
  // A format 1 header: the hex ends with the high byte of the track count, the char is its low
  // byte, and 0x60 sets 96 ticks to a quarter note.
  QByteArray file = QByteArray::fromHex("4d54686400000006000100") + char(events.size()) + QByteArray::fromHex("0060");
  for (const char* track : events) {
    // Each string starts with a delta time and holds whole events; the end-of-track event is added
    // here at delta 0.
    const QByteArray body = QByteArray::fromHex(track) + QByteArray::fromHex("00ff2f00");
    QByteArray length(4, '\0');
    // The chunk length is big-endian and counts the end-of-track event: two four-byte note events
    // make 12 bytes, stored as 00 00 00 0c.
    for (int i = 0; i < 4; ++i) length[i] = char((body.size() >> (24 - 8 * i)) & 0xff);
    file += "MTrk" + length + body;
  }
  return file;
}
QByteArray oneTrack(const char* events) { return tracks({events}); }

using Notes = std::vector<SoundFontSubset::Note>;

}  // namespace

class TestPresentSubset : public QObject {
  Q_OBJECT

 private slots:
  void tunesAndSoundsAsOnTheWholeSoundfont_data();
  void tunesAndSoundsAsOnTheWholeSoundfont();
  void notesOfATune_data();
  void notesOfATune();
  void tuneTheCutLacksBringsOneThatHasIt_data();
  void tuneTheCutLacksBringsOneThatHasIt();
};

void TestPresentSubset::tunesAndSoundsAsOnTheWholeSoundfont_data() {
  QTest::addColumn<QString>("soundfont");
  // The upper bound makes sure that a cut which kept nearly everything would fail, although it
  // would sound right.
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
    // Vectors compare by length too, so a tune that ends sooner or later on the cut fails as well.
    QVERIFY2(tuneSound(*cut, dataFile(tune)) == wholeSound, qPrintable(tune + QStringLiteral(" sounds otherwise")));
  }
  for (Sound sound : {Sound::PartChosen, Sound::PaintClick, Sound::Surprise}) {
    const std::vector<qint16> wholeSound = soundOf(*whole, sound);
    QVERIFY(audible(wholeSound));
    QVERIFY2(soundOf(*cut, sound) == wholeSound, "a sound sounds otherwise");
  }
  QVERIFY(cut->subset());  // the tunes were all in it
}

void TestPresentSubset::notesOfATune_data() {
  QTest::addColumn<QByteArray>("tune");
  QTest::addColumn<Notes>("notes");
  // A note lists bank, program, key and velocity. With no program change the program is 0, and
  // status 99, the drum channel, gives bank 128: 38 50 is key 56 at velocity 80.
  QTest::newRow("the first program, the drums' bank") << oneTrack(
                                                             "00904064"
                                                             "00993850")
                                                      << Notes{{0, 0, 64, 100}, {128, 0, 56, 80}};
  QTest::newRow("a program change before the note") << oneTrack(
                                                           "00c10c"
                                                           "00913c40")
                                                    << Notes{{0, 12, 60, 64}};
  // Controller 0 is set to 1 and controller 32 to 2. Synthesizers read these differently, so the
  // note is wanted in bank 0, 1, 2 and 1 * 128 + 2 = 130.
  QTest::newRow("a bank select in each style")
      << oneTrack(
             "00b00001"
             "00b02002"
             "00c005"
             "00903c40")
      << Notes{{0, 5, 60, 64}, {1, 5, 60, 64}, {2, 5, 60, 64}, {130, 5, 60, 64}};
  // A player may take the other track's change first, or the note.
  QTest::newRow("a change on another track a tick away")
      << tracks({"00903c40", "01c007"}) << Notes{{0, 0, 60, 64}, {0, 7, 60, 64}};
  // The delta 83 00 is 3 * 128 = 384 ticks, four quarter notes after the change, so the order is
  // certain and program 0 is not listed.
  QTest::newRow("a change on another track long before") << tracks({"8300903c40", "00c007"}) << Notes{{0, 7, 60, 64}};
  QTest::newRow("a note-off by velocity 0") << oneTrack("00903c00") << Notes{};
}

void TestPresentSubset::notesOfATune() {
  QFETCH(QByteArray, tune);
  QFETCH(Notes, notes);
  const std::optional<Notes> found = MidiFile::notes(tune);
  // A tune without notes must give an empty list, not an empty optional; the velocity 0 row
  // depends on the difference.
  QVERIFY(found);
  // The order of the notes counts, so a row must list them as notes() returns them.
  QVERIFY(*found == notes);
}

void TestPresentSubset::tuneTheCutLacksBringsOneThatHasIt_data() {
  QTest::addColumn<QByteArray>("tune");
  // A trumpet (program 56) on channel 1; a cowbell (key 56) on the drums.
  QTest::newRow("a program the cut lacks") << oneTrack(
      "00c038"
      "00904864"
      "8340804800");
  QTest::newRow("a drum key the cut lacks") << oneTrack(
      "00993864"
      "8340893800");
}

void TestPresentSubset::tuneTheCutLacksBringsOneThatHasIt() {
  QFETCH(QByteArray, tune);
  // Checks the hand-made bytes first, so that a mistake in the hex is not taken for a playing
  // failure.
  QVERIFY2(MidiFile::fault(tune).isEmpty(), qPrintable(MidiFile::fault(tune)));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("other.mid"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly) && file.write(tune) == tune.size());
  // Closing writes out what is still buffered, before a player opens the file by its path.
  file.close();

  // Cut to the splash screen's tune only, then the other one opened.
  const std::shared_ptr<SharedSynth> cut =
      synthOn(musicrender::soundfont(), true, {dataFile(QStringLiteral("qxtune1.mid"))});
  const std::shared_ptr<SharedSynth> whole = synthOn(musicrender::soundfont(), false);
  QVERIFY(cut && whole && cut->subset());
  // Without this the case would prove nothing: a tune already covered would sound right with no
  // new soundfont.
  QVERIFY(!cut->subset()->covers(*MidiFile::notes(tune)));
  const std::vector<qint16> wholeSound = tuneSound(*whole, path);
  QVERIFY(audible(wholeSound));
  QVERIFY2(tuneSound(*cut, path) == wholeSound, "the tune sounds otherwise");
  // Asked of the same synthesizer object, whose subset has been replaced while it stayed in use.
  QVERIFY(cut->subset()->covers(*MidiFile::notes(tune)));
  // The tune it was cut for sounds as before on the new one.
  QVERIFY(tuneSound(*cut, dataFile(QStringLiteral("qxtune1.mid"))) ==
          tuneSound(*whole, dataFile(QStringLiteral("qxtune1.mid"))));
}

QTEST_MAIN(TestPresentSubset)
#include "test_present_subset.moc"
