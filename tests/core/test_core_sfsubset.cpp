// SPDX-License-Identifier: GPL-3.0-or-later
// The soundfont cut: small soundfonts built here, cut for a few notes, keep
// the zones those notes sound and nothing else, and FluidSynth plays the notes
// on the cut as on the whole file; a file it does not understand gives no cut.
#include "SoundFontFixture.h"
#include "core/SoundFontSubset.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <fluidsynth.h>

#include <memory>
#include <vector>

namespace {

using namespace sf2fixture;
using Note = SoundFontSubset::Note;
using Notes = std::vector<Note>;

// Cuts from memory as if from a file open for reading. The result is empty when the soundfont is
// refused.
std::optional<SoundFontSubset> cut(const QByteArray& whole, const Notes& notes) {
  QBuffer buffer;
  buffer.setData(whole);
  buffer.open(QIODevice::ReadOnly);
  return SoundFontSubset::make(buffer, notes);
}

// The subset reads from the source again when it writes its bytes, so `whole` must be the same
// file it was cut from.
QByteArray bytesOf(const SoundFontSubset& subset, const QByteArray& whole) {
  QBuffer buffer;
  buffer.setData(whole);
  buffer.open(QIODevice::ReadOnly);
  return subset.bytes(buffer);
}

// Each note on a synthesizer of its own with the soundfont, a drum channel for
// bank 128: its sound, one after the other.
std::vector<qint16> play(const QByteArray& soundfont, const Notes& notes) {
  // FluidSynth loads by path, so the bytes go into a real file. The folder is declared first and
  // so removed last, after the synthesizer that reads from it is gone.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("font.sf2"));
  QFile file(path);
  // The file is closed before loading, so that all bytes are on disk. A failure here or in the
  // load gives an empty result, which is not audible and so fails the rows that expect sound.
  if (!file.open(QIODevice::WriteOnly) || file.write(soundfont) != soundfont.size()) return {};
  file.close();
  // The synthesizer below uses these settings, so they are declared first and deleted after it.
  const std::unique_ptr<fluid_settings_t, void (*)(fluid_settings_t*)> settings(new_fluid_settings(),
                                                                                delete_fluid_settings);
  // Samples are loaded when a program is selected and not with the font, so the file must stay in
  // place while the notes play.
  fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);
  const std::unique_ptr<fluid_synth_t, void (*)(fluid_synth_t*)> synth(new_fluid_synth(settings.get()),
                                                                       delete_fluid_synth);
  if (fluid_synth_sfload(synth.get(), QFile::encodeName(path).constData(), 1) == FLUID_FAILED) return {};
  std::vector<qint16> sound;
  for (const Note& n : notes) {
    // FluidSynth plays channel 9 as the drum channel, which takes its presets from bank 128. Only
    // the melodic channel needs a bank select.
    const int channel = n.bank == 128 ? 9 : 0;
    if (channel == 0) fluid_synth_bank_select(synth.get(), channel, static_cast<unsigned>(n.bank));
    fluid_synth_program_change(synth.get(), channel, n.program);
    fluid_synth_noteon(synth.get(), channel, n.key, n.velocity);
    // Each note gets 20 blocks of 512 frames, 10240 in all. The key is released before block 10,
    // after 5120 frames, so both the held note and its release are compared.
    for (int block = 0; block < 20; ++block) {
      if (block == 10) fluid_synth_noteoff(synth.get(), channel, n.key);
      std::vector<qint16> chunk(2 * 512);
      // Left and right share one buffer: left starts at 0, right at 1, and both step by 2, so 512
      // frames fill 1024 values.
      fluid_synth_write_s16(synth.get(), 512, chunk.data(), 0, 2, chunk.data(), 1, 2);
      sound.insert(sound.end(), chunk.begin(), chunk.end());
    }
  }
  return sound;
}

// Values from -200 to 200 count as silence, so faint output such as dither does not pass for a
// note.
bool audible(const std::vector<qint16>& sound) {
  return std::ranges::any_of(sound, [](qint16 s) { return s > 200 || s < -200; });
}

// An instrument of three zones by key (0-59, 60, 61-127) over samples 0, 1, 2
// in a preset 0:0, and a drum kit 128:0 over sample 3 on keys 35-38.
SoundFont keyedFont() {
  SoundFont f;
  f.samples = {{40}, {50}, {60}, {30}};
  // The three key ranges of the first instrument meet without a gap or an overlap, so each key
  // leads to exactly one sample.
  f.instruments = {
      {0, 0, {{{keyRange(0, 59), sampleId(0)}}, {{keyRange(60, 60), sampleId(1)}}, {{keyRange(61, 127), sampleId(2)}}}},
      {0, 0, {{{keyRange(35, 38), sampleId(3)}}}}};
  // The first preset zone has no range and passes every key on to its instrument. The drum preset
  // repeats the kit's range, so a key outside it already fails at the preset and the instrument is
  // never reached.
  f.presets = {{0, 0, {{{instrument(0)}}}}, {128, 0, {{{keyRange(35, 38), instrument(1)}}}}};
  return f;
}

}  // namespace

// Needed for SoundFont and Notes to be columns of test data. The macro specializes a Qt template,
// so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(SoundFont)
Q_DECLARE_METATYPE(Notes)

class TestCoreSfSubset : public QObject {
  Q_OBJECT

 private slots:
  void keepsWhatTheNotesSound_data();
  void keepsWhatTheNotesSound();
  void refusesWhatItDoesNotUnderstand_data();
  void refusesWhatItDoesNotUnderstand();
  void refusesEveryFileCutShort();
  void coversOnlyItsNotes();
};

// The three numbers at the end of a row are the presets, instruments and samples the cut must
// hold.
void TestCoreSfSubset::keepsWhatTheNotesSound_data() {
  QTest::addColumn<SoundFont>("font");
  QTest::addColumn<Notes>("notes");
  QTest::addColumn<int>("presets");
  QTest::addColumn<int>("instruments");
  QTest::addColumn<int>("samples");

  const SoundFont keyed = keyedFont();
  // Key 59 is the last of the range 0-59, so only sample 0 may stay; 60 and 61 below test the
  // other sides of the same borders.
  QTest::newRow("a range's upper edge") << keyed << Notes{{0, 0, 59, 100}} << 1 << 1 << 1;
  QTest::newRow("a range of one key") << keyed << Notes{{0, 0, 60, 100}} << 1 << 1 << 1;
  QTest::newRow("a range's lower edge") << keyed << Notes{{0, 0, 61, 100}} << 1 << 1 << 1;
  // The lowest and the highest key use the outer zones, so the middle sample goes although its
  // neighbours on both sides stay.
  QTest::newRow("keys of two zones") << keyed << Notes{{0, 0, 0, 100}, {0, 0, 127, 100}} << 1 << 1 << 2;
  QTest::newRow("the drum kit in bank 128") << keyed << Notes{{128, 0, 36, 90}} << 1 << 1 << 1;
  // Key 40 lies outside 35-38: the preset stays, but without an instrument or sample, and the note
  // is silent on both files.
  QTest::newRow("a drum key outside the kit") << keyed << Notes{{128, 0, 40, 90}} << 1 << 0 << 0;
  // The font has no program 5 in bank 0, so that note sounds as program 0 does and needs sample 1.
  // With key 61 of program 0, which needs sample 2, two samples of one instrument stay, under two
  // presets.
  QTest::newRow("a program the font lacks: the piano")
      << keyed << Notes{{0, 5, 60, 100}, {0, 0, 61, 100}} << 2 << 1 << 2;

  SoundFont velocity;
  velocity.samples = {{40}, {50}};
  // The velocities split between 63 and 64. The preset zone lets both through, so the instrument's
  // ranges alone decide.
  velocity.instruments = {{0, 0, {{{velRange(0, 63), sampleId(0)}}, {{velRange(64, 127), sampleId(1)}}}}};
  velocity.presets = {{0, 0, {{{keyRange(0, 127), velRange(1, 127), instrument(0)}}}}};
  QTest::newRow("a velocity range's edge") << velocity << Notes{{0, 0, 60, 64}} << 1 << 1 << 1;
  QTest::newRow("both velocities") << velocity << Notes{{0, 0, 60, 63}, {0, 0, 60, 64}} << 1 << 1 << 2;

  // Global zones: the preset's tunes an octave down, the instrument's is louder.
  SoundFont global = keyed;
  // A zone without a sample or, in a preset, without an instrument is global only when it comes
  // first, hence the insertion at the front.
  global.instruments[0].zones.insert(global.instruments[0].zones.begin(), Zone{{generator(48, 0)}, 1});
  global.presets[0].zones.insert(global.presets[0].zones.begin(), Zone{{generator(51, -12)}, 2});
  // The global zones add nothing to the counts. Losing one would show in the sound, which must
  // stay the same.
  QTest::newRow("global zones") << global << Notes{{0, 0, 60, 100}} << 1 << 1 << 1;

  // A stereo pair whose right half only a zone for other keys names.
  SoundFont stereo;
  // Types 4 and 2 mark the left and right sample, and the last number links each to the other: 0
  // to 1 and 1 to 0.
  stereo.samples = {{40, 2000, 4, 1}, {40, 2000, 2, 0}, {60}};
  stereo.instruments = {{0,
                         0,
                         {{{keyRange(0, 63), generator(17, -500), sampleId(0)}},
                          {{keyRange(64, 127), generator(17, 500), sampleId(1)}},
                          {{keyRange(0, 63), sampleId(2)}}}}};
  stereo.presets = {{0, 0, {{{instrument(0)}}}}};
  // Key 40 reaches samples 0 and 2 directly. Sample 1 belongs to keys 64-127 but stays as the
  // linked half of sample 0, which makes three.
  QTest::newRow("a stereo pair") << stereo << Notes{{0, 0, 40, 100}} << 1 << 1 << 3;

  // A preset zone that would play every note as key 70 asks every zone below.
  SoundFont keynum = keyed;
  // Put at the front because the instrument has to remain the last generator of a preset zone.
  keynum.presets[0].zones[0].generators.insert(keynum.presets[0].zones[0].generators.begin(), generator(46, 70));
  QTest::newRow("a preset zone's fixed key") << keynum << Notes{{0, 0, 40, 100}} << 1 << 1 << 3;

  SoundFont low = keyed;
  // The low bytes of 24-bit samples came with version 2.04 of the format; the same bytes under
  // 2.01 are a row of the refusals.
  low.versionMinor = 4;
  low.lowBytes = true;
  // Keys 60 and 70 keep samples 1 and 2. With sample 0 gone from in front of them, the low bytes
  // have to stay in step with the 16-bit data.
  QTest::newRow("24-bit samples") << low << Notes{{0, 0, 60, 100}, {0, 0, 70, 100}} << 1 << 1 << 2;

  SoundFont split = keyed;
  // Key 50 passes only the first of these zones, so instrument 1 is dropped although the same
  // preset names it for the keys from 60 up.
  split.presets[0].zones = {{{keyRange(0, 59), instrument(0)}}, {{keyRange(60, 127), instrument(1)}}};
  QTest::newRow("a preset's zones by key") << split << Notes{{0, 0, 50, 100}} << 1 << 1 << 1;
}

void TestCoreSfSubset::keepsWhatTheNotesSound() {
  QFETCH(SoundFont, font);
  QFETCH(Notes, notes);
  QFETCH(int, presets);
  QFETCH(int, instruments);
  QFETCH(int, samples);
  const QByteArray whole = font.bytes();
  const std::optional<SoundFontSubset> subset = cut(whole, notes);
  QVERIFY(subset);
  QCOMPARE(subset->presetCount(), presets);
  QCOMPARE(subset->instrumentCount(), instruments);
  QCOMPARE(subset->sampleCount(), samples);
  const QByteArray bytes = bytesOf(*subset, whole);
  // size() must tell the length exactly, as it can be asked before any bytes are written.
  QCOMPARE(bytes.size(), subset->size());
  QVERIFY(bytes.size() <= whole.size());
  const std::vector<qint16> wholeSound = play(whole, notes);
  // Two silent results would be equal whatever the cut had lost, so the whole font must first be
  // heard wherever an instrument is expected.
  QCOMPARE(audible(wholeSound), instruments > 0);
  QCOMPARE(play(bytes, notes) == wholeSound, true);
  // Cut again for the same notes, the cut is itself.
  const std::optional<SoundFontSubset> again = cut(bytes, notes);
  QVERIFY(again);
  QCOMPARE(bytesOf(*again, bytes), bytes);
}

void TestCoreSfSubset::refusesWhatItDoesNotUnderstand_data() {
  QTest::addColumn<QByteArray>("bytes");
  const QByteArray good = keyedFont().bytes();
  // The untouched font must be accepted, or the refusals below would say nothing about the change
  // each row makes.
  QVERIFY(cut(good, {{0, 0, 60, 100}}));
  // Overwrites bytes at `offset` from the first place where the tag occurs, and leaves the file's
  // length as it was. Offset 0 hits the tag itself, offset 4 the chunk's little-endian size. The
  // tag must occur in the font, as the position found is not checked.
  auto patched = [&](const char* where, int offset, QByteArray with) {
    QByteArray b = good;
    const qsizetype at = b.indexOf(where);
    b.replace(at + offset, with.size(), with);
    return b;
  };
  // Changes the font before it is written, so the file is well formed and only its content is at
  // fault.
  auto font = [](auto change) {
    SoundFont f = keyedFont();
    change(f);
    return f.bytes();
  };
  QTest::newRow("not a RIFF file") << patched("RIFF", 0, "RIFX");
  QTest::newRow("not a soundfont") << patched("sfbk", 0, "sfbx");
  // Built from a plain literal, the byte array ends at the first zero byte, so only the two low
  // bytes of the size are replaced. They alone make it at least 65535.
  QTest::newRow("RIFF longer than the file") << patched("RIFF", 4, "\xff\xff\x00\x00");
  // The length is given so that the zero bytes are written too. A size of 7 is no multiple of the
  // 4 bytes a pbag record takes.
  QTest::newRow("a table of broken records") << patched("pbag", 4, QByteArray("\x07\x00\x00\x00", 4));
  QTest::newRow("a table missing") << patched("imod", 0, "imox");
  QTest::newRow("a chunk past its list") << patched("smpl", 4, "\xff\xff\xff\x00");
  // Only the lowest byte of the size changes, to 1, which makes the size odd; 16-bit samples need
  // an even one.
  QTest::newRow("sample data of an odd size") << patched("smpl", 4, QByteArray("\x01", 1));
  QTest::newRow("a version 3 soundfont") << font([](SoundFont& f) { f.versionMajor = 3; });
  QTest::newRow("a ROM sample") << font([](SoundFont& f) { f.samples[1].type = 0x8001; });
  QTest::newRow("a compressed sample") << font([](SoundFont& f) { f.samples[1].type = 0x11; });
  // The font has instruments 0 and 1, so 2 is the first number past the end; with samples 0 to 3,
  // the next row uses 4 in the same way.
  QTest::newRow("an instrument past the last") << font([](SoundFont& f) { f.presets[0].zones[0] = {{instrument(2)}}; });
  QTest::newRow("a sample past the last") << font([](SoundFont& f) { f.instruments[0].zones[1] = {{sampleId(4)}}; });
  // 1 << 20 points would take 2 MiB of 16-bit data, and only the first 3000 bytes of the file are
  // kept.
  QTest::newRow("a sample past the data") << font([](SoundFont& f) { f.samples[1].points = 1 << 20; }).left(3000);
  QTest::newRow("24-bit low bytes in a version 2.01 file") << font([](SoundFont& f) { f.lowBytes = true; });
}

void TestCoreSfSubset::refusesWhatItDoesNotUnderstand() {
  QFETCH(QByteArray, bytes);
  // Key 60 leads to sample 1 and the middle zone, which several rows damage, and the drum note
  // brings in the second preset.
  QVERIFY(!cut(bytes, {{0, 0, 60, 100}, {128, 0, 36, 90}}));
}

// However short the file is cut, nothing is read past its end and no cut comes.
void TestCoreSfSubset::refusesEveryFileCutShort() {
  const QByteArray good = keyedFont().bytes();
  // Tries every length from 0 to one byte short. The full length is left out because the whole
  // file is accepted.
  for (qsizetype size = 0; size < good.size(); ++size) QVERIFY(!cut(good.left(size), {{0, 0, 60, 100}}));
}

void TestCoreSfSubset::coversOnlyItsNotes() {
  const std::optional<SoundFontSubset> subset = cut(keyedFont().bytes(), {{0, 0, 60, 100}, {128, 0, 36, 90}});
  QVERIFY(subset);
  // An empty list asks for nothing, so any cut covers it.
  QVERIFY(subset->covers({}));
  // Neither the order nor a note named twice matters.
  QVERIFY(subset->covers({{128, 0, 36, 90}, {0, 0, 60, 100}, {0, 0, 60, 100}}));
  // The notes themselves are compared and not the zones they reach: velocity 101 would sound the
  // same zone as 100 and is still not covered.
  QVERIFY(!subset->covers({{0, 0, 60, 101}}));
  // One note outside the cut is enough to refuse the whole list.
  QVERIFY(!subset->covers({{0, 0, 60, 100}, {0, 1, 60, 100}}));
}

QTEST_MAIN(TestCoreSfSubset)
#include "test_core_sfsubset.moc"
