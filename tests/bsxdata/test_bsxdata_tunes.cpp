// SPDX-License-Identifier: GPL-3.0-or-later
// The tunes of the data folder, read back with a reader of our own, and the
// note-list compiler that makes them.
#include "FileBytes.h"
#include "SmfReader.h"
#include "SmfWriter.h"
#include "TuneText.h"

#include <QFile>
#include <QSet>
#include <QTest>

namespace {

// Checks the music path from note-list text to a MIDI file and back. Finished tunes from the data
// folder are read with readSmf and judged on length, channels, range and looping, while hand-built
// byte strings show that the reader itself rejects damaged files. The pitch, duration, error and
// repeat tests feed text to the parser and compare keys, ticks or complaints. The last test joins
// both halves by writing a parsed tune and reading it again, so it depends on parser, writer and
// reader together.
QByteArray readData(const QString& name) { return fileBytes(QStringLiteral(BSXDATA_DIR "/") + name); }

}  // namespace

class TestBsxdataTunes : public QObject {
  Q_OBJECT

 private slots:
  void builtTunes_data();
  void builtTunes();
  void readerRefusesBrokenFiles_data();
  void readerRefusesBrokenFiles();
  void pitches_data();
  void pitches();
  void durations_data();
  void durations();
  void noteListErrors_data();
  void noteListErrors();
  void repeatsAndPhrases_data();
  void repeatsAndPhrases();
  void writerRoundTrip();
};

void TestBsxdataTunes::builtTunes_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("title") << "qxtune1.mid";
  QTest::newRow("demo") << "qxtune2.mid";
  QTest::newRow("about") << "qxtune4.mid";
}

void TestBsxdataTunes::builtTunes() {
  QFETCH(QString, name);
  const QByteArray bytes = readData(name);
  QVERIFY2(!bytes.isEmpty(), qPrintable(name));
  const SmfFile f = readSmf(bytes);
  QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
  QVERIFY(f.format == 0 || f.format == 1);
  QVERIFY(!f.tempos.isEmpty());
  const double seconds = f.seconds();
  // The bounds are on playing time, so a change of tempo can break them as easily as a change of
  // notes.
  QVERIFY2(seconds >= 20 && seconds <= 60, qPrintable(QString::number(seconds)));

  // A melody and an accompaniment: notes on at least two channels, and a
  // program change for every melodic channel that plays.
  QSet<int> playing, programmed;
  for (const SmfNote& n : f.notes) playing.insert(n.channel);
  for (const auto& [channel, program] : f.programs) programmed.insert(channel);
  QVERIFY2(playing.size() >= 2, qPrintable(QString::number(playing.size())));
  // Channels count from 0 here, so 9 is MIDI channel 10, the General MIDI percussion channel,
  // which needs no program to choose its instrument.
  for (int channel : playing)
    if (channel != 9) QVERIFY2(programmed.contains(channel), qPrintable(QString::number(channel)));
  // The highest line is the melody; a bass lies well below it.
  int lowest = 127, highest = 0;
  // Percussion is left out because its keys select drums, not pitches. The starting values are the
  // wrong way round so that the first melodic note sets both; with no such note the difference
  // stays at -127 and the check fails.
  for (const SmfNote& n : f.notes)
    if (n.channel != 9) {
      lowest = std::min(lowest, n.key);
      highest = std::max(highest, n.key);
    }
  // 24 semitones are two octaves.
  QVERIFY2(highest - lowest >= 24, qPrintable(QStringLiteral("%1..%2").arg(lowest).arg(highest)));
  // Music from the start and to near the end, so that the loop has no long silence.
  qint64 first = f.length, last = 0;
  // The starting values are again the extremes: without notes, first stays at the tune's length
  // and last at 0.
  for (const SmfNote& n : f.notes) {
    first = std::min(first, n.start);
    last = std::max(last, n.start + n.length);
  }
  // The division is the number of ticks in a quarter note, so at most one quarter of silence is
  // accepted here, and the same at the end.
  QVERIFY2(first <= f.division, qPrintable(QString::number(first)));
  QVERIFY2(f.length - last <= f.division, qPrintable(QString::number(f.length - last)));
  // Every track ends at the same tick, so the tracks stay together on a loop.
  for (qint64 length : f.trackLengths) QCOMPARE(length, f.length);
}

void TestBsxdataTunes::readerRefusesBrokenFiles_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("complaint");
  // The explicit sizes matter: these strings contain zero bytes, at which a plain C string would
  // end. This header announces format 1, one track and 0x01E0 = 480 ticks a quarter.
  const QByteArray header = QByteArray("MThd\0\0\0\6\0\1\0\1\1\xE0", 14);
  // The chunk length 0x0C counts the 12 bytes after it: a note on at delta 0, its note off at
  // delta 0x60, and the end-of-track event, each with one delta byte and three more.
  const QByteArray track = QByteArray("MTrk\0\0\0\x0C\0\x90\x3C\x40\x60\x80\x3C\0\0\xFF\x2F\0", 20);
  QTest::newRow("good") << header + track << "";
  QTest::newRow("no header") << QByteArray("MTrk") + track << "no MThd";
  // The header promises two tracks but only one chunk follows.
  QTest::newRow("track count too big") << QByteArray("MThd\0\0\0\6\0\1\0\2\1\xE0", 14) + track << "no MTrk";
  QByteArray longChunk = header + track;
  // Offset 21 is the low byte of the chunk length: 14 header bytes, 4 for the chunk name, then the
  // last of 4 length bytes. It now claims 32 bytes where 12 remain.
  longChunk[21] = '\x20';
  QTest::newRow("chunk length past the file") << longChunk << "runs past";
  // The chunk length is adjusted to 8 here and in the next row, so the missing event is the only
  // thing wrong.
  QTest::newRow("no end of track") << header + QByteArray("MTrk\0\0\0\x08\0\x90\x3C\x40\x60\x80\x3C\0", 16)
                                   << "no end of track";
  QTest::newRow("hanging note") << header + QByteArray("MTrk\0\0\0\x08\0\x90\x3C\x40\0\xFF\x2F\0", 16) << "never ends";
  QTest::newRow("trailing bytes") << header + track + QByteArray("xx") << "after the last track";
}

void TestBsxdataTunes::readerRefusesBrokenFiles() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, complaint);
  const SmfFile f = readSmf(bytes);
  if (complaint.isEmpty()) {
    QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
    QCOMPARE(f.notes.size(), 1);
    // The length is the delta between note on and note off, 96 ticks.
    QCOMPARE(f.notes[0].length, qint64(0x60));
  } else {
    QVERIFY2(f.error.contains(complaint), qPrintable(f.error));
  }
}

void TestBsxdataTunes::pitches_data() {
  QTest::addColumn<QString>("token");
  QTest::addColumn<int>("key");
  // A key is 12 * (octave + 1) plus the step within the octave, so C4 is 12 * 5 = 60 and F#5 is 72
  // + 6 = 78.
  QTest::newRow("middle C") << "C4" << 60;
  QTest::newRow("A440") << "A4" << 69;
  QTest::newRow("sharp") << "F#5" << 78;
  QTest::newRow("flat") << "Bb3" << 58;
  // The octave belongs to the letter and the accidental is applied afterwards: Cb4 is 60 - 1 = 59,
  // and B#3 is 48 + 11 + 1 = 60.
  QTest::newRow("C flat crosses the octave") << "Cb4" << 59;
  QTest::newRow("B sharp crosses the octave") << "B#3" << 60;
  QTest::newRow("lowest") << "C-1" << 0;
  QTest::newRow("highest") << "G9" << 127;
  // G#9 would be 128, one more than a MIDI data byte can hold.
  QTest::newRow("above the range") << "G#9" << -1;
  QTest::newRow("below the range") << "Cb-1" << -1;
  QTest::newRow("lower case") << "c4" << -1;
  QTest::newRow("no octave") << "C" << -1;
  QTest::newRow("H is not a note") << "H4" << -1;
}

void TestBsxdataTunes::pitches() {
  QFETCH(QString, token);
  QFETCH(int, key);
  QCOMPARE(parsePitch(token), key);
}

void TestBsxdataTunes::durations_data() {
  QTest::addColumn<QString>("token");
  QTest::addColumn<int>("ticks");
  // Ticks follow from 480 to the quarter. A dot multiplies by 3/2 (480 becomes 720) and a 3 by 2/3
  // (240 becomes 160).
  QTest::newRow("whole") << "w" << 1920;
  QTest::newRow("half") << "h" << 960;
  QTest::newRow("quarter") << "q" << 480;
  QTest::newRow("eighth") << "e" << 240;
  QTest::newRow("sixteenth") << "s" << 120;
  QTest::newRow("dotted quarter") << "q." << 720;
  QTest::newRow("dotted half") << "h." << 1440;
  QTest::newRow("triplet eighth") << "e3" << 160;
  QTest::newRow("triplet quarter") << "q3" << 320;
  QTest::newRow("unknown") << "x" << -1;
  QTest::newRow("double dot") << "q.." << -1;
}

void TestBsxdataTunes::durations() {
  QFETCH(QString, token);
  QFETCH(int, ticks);
  QCOMPARE(parseDuration(token), ticks);
}

void TestBsxdataTunes::noteListErrors_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("complaint");  // empty: the list is good
  const QString head = QStringLiteral("tempo 120\ntime 4/4\n");
  QTest::newRow("good") << head + "track A channel 1\n| C4q D4q E4q F4q | G4w |\n"
                        << "";
  // The first bar has 480 ticks and the last 1440. Both are accepted although neither is full.
  QTest::newRow("pick-up and short last bar") << head + "track A channel 1\n| G3q | C4q D4q E4q F4q | G4h. |\n"
                                              << "";
  QTest::newRow("bar too long") << head + "track A channel 1\n| C4w | C4q D4q E4q F4q G4q |\n"
                                << "line 4: bar 2";
  // The short bar is in the middle, 1440 ticks with another bar after it, so the allowance for a
  // last bar does not apply.
  QTest::newRow("bar too short") << head + "track A channel 1\n| C4w | C4q D4q E4q |\n| C4w |\n"
                                 << "line 4: bar 2";
  // Written last, but not played last: on the first pass the half bar of 960 ticks is followed by
  // bar 1 again.
  QTest::newRow("short bar before a repeat's second time") << head + "track A channel 1\n[: C4w | C4h :]\n"
                                                           << "bar 2 of track A lasts 960";
  // A last bar may be short but not long: 1920 + 480 = 2400.
  QTest::newRow("long last bar") << head + "track A channel 1\n| C4w | C4w C4q |\n"
                                 << "bar 2 of track A lasts 2400";
  // A 6/8 bar is six eighths, 6 * 240 = 1440 ticks. Bar 2 has 720 + 480 = 1200 because its second
  // note lacks the dot.
  QTest::newRow("6/8 bars") << "tempo 120\ntime 6/8\ntrack A channel 1\n| C4q. D4q. | C4q. D4q | C4q. D4q. |\n"
                            << "bar 2 of track A lasts 1200";
  // Track A lasts 3840 ticks and track B 1920.
  QTest::newRow("tracks of different lengths")
      << head + "track A channel 1\n| C4w | C4w |\ntrack B channel 2\n| C3w |\n"
      << "tracks must end together";
  QTest::newRow("no tempo") << "track A channel 1\nC4q\n"
                            << "no tempo";
  QTest::newRow("no channel") << head + "track A program 3\nC4q\n"
                              << "needs a channel";
  QTest::newRow("channel 17") << head + "track A channel 17\nC4q\n"
                              << "not a track setting";
  QTest::newRow("bad token") << head + "track A channel 1\nC4q X4q\n"
                             << "line 4: \"X4q\"";
  QTest::newRow("note before a track") << head + "C4q\n"
                                       << "need a track";
  QTest::newRow("open repeat") << head + "track A channel 1\n[: C4w |\n"
                               << "without \":]\"";
  QTest::newRow("stray repeat end") << head + "track A channel 1\nC4w :]\n"
                                    << "without \"[:\"";
  QTest::newRow("unknown phrase") << head + "track A channel 1\n@nothing\n"
                                  << "no phrase nothing";
  QTest::newRow("phrase without end") << head + "phrase a\nC4w\n"
                                      << "without \"end\"";
  // Cutting the line at its first # would leave only "F" of the note. The sharp has to survive
  // while the later # still starts a comment.
  QTest::newRow("sharp is not a comment") << head + "track A channel 1\n| F#4w | # a comment\n| G4w |\n"
                                          << "";
}

void TestBsxdataTunes::noteListErrors() {
  QFETCH(QString, text);
  QFETCH(QString, complaint);
  const TuneParse p = parseTune(text);
  if (complaint.isEmpty()) {
    QVERIFY2(p.errors.isEmpty(), qPrintable(p.errors.join(QLatin1Char('\n'))));
  } else {
    QVERIFY2(p.errors.join(QLatin1Char('\n')).contains(complaint), qPrintable(p.errors.join(QLatin1Char('\n'))));
  }
}

void TestBsxdataTunes::repeatsAndPhrases_data() {
  QTest::addColumn<QString>("notes");
  QTest::addColumn<QList<int>>("keys");
  QTest::addColumn<QList<int>>("starts");  // in quarters
  QTest::addColumn<int>("quarters");
  // A rest adds no note but moves time on, so E4 starts at quarter 3 rather than 2.
  QTest::newRow("plain") << "C4q D4q Rq E4q" << QList<int>{60, 62, 64} << QList<int>{0, 1, 3} << 4;
  // The one duration letter covers the whole chord: three notes start together, and the rest then
  // fills quarters 2 to 4.
  QTest::newRow("chord") << "C4+E4+G4h Rh" << QList<int>{60, 64, 67} << QList<int>{0, 0, 0} << 4;
  QTest::newRow("repeat twice") << "[: C4h D4h :]" << QList<int>{60, 62, 60, 62} << QList<int>{0, 2, 4, 6} << 8;
  // The number is the total of times played, not the repeats added, so three bars make 12
  // quarters.
  QTest::newRow("repeat three times") << "[: C4w :]x3" << QList<int>{60, 60, 60} << QList<int>{0, 4, 8} << 12;
  // The inner repeat fills quarters 0 to 4 and D4w 4 to 8. The outer one plays those 8 quarters
  // again, giving starts 8, 10 and 12 and a length of 16.
  QTest::newRow("nested repeats") << "[: [: C4h :] D4w :]" << QList<int>{60, 60, 62, 60, 60, 62}
                                  << QList<int>{0, 2, 4, 8, 10, 12} << 16;
  QTest::newRow("phrase twice") << "@p @p" << QList<int>{67, 65, 67, 65} << QList<int>{0, 2, 4, 6} << 8;
  QTest::newRow("phrase in a repeat") << "[: @p :] E4w" << QList<int>{67, 65, 67, 65, 64} << QList<int>{0, 2, 4, 6, 8}
                                      << 12;
}

void TestBsxdataTunes::repeatsAndPhrases() {
  QFETCH(QString, notes);
  QFETCH(QList<int>, keys);
  QFETCH(QList<int>, starts);
  QFETCH(int, quarters);
  const TuneParse p =
      parseTune(QStringLiteral("tempo 100\nphrase p\nG4h F4h\nend\ntrack A channel 1\n") + notes + QLatin1Char('\n'));
  QVERIFY2(p.errors.isEmpty(), qPrintable(p.errors.join(QLatin1Char('\n'))));
  // value() returns a default-built track when there is none, so a parse without tracks fails on
  // the note count instead of reading out of range.
  const TuneTrack& t = p.tune.tracks.value(0);
  QCOMPARE(t.notes.size(), keys.size());
  for (int i = 0; i < keys.size(); ++i) {
    QCOMPARE(t.notes[i].key, keys[i]);
    QCOMPARE(t.notes[i].start, starts[i] * Tune::kTicksPerQuarter);
  }
  QCOMPARE(p.tune.length, quarters * Tune::kTicksPerQuarter);
}

void TestBsxdataTunes::writerRoundTrip() {
  const TuneParse p =
      parseTune(QStringLiteral("title T\ntempo 90\ntime 3/4\n"
                               "track Tune channel 1 program 73\nvelocity 100\n| C5q E5q G5q | C6h. |\n"
                               "track Drums channel 10\n| C2q D2q D2q | C2h. |\n"));
  QVERIFY2(p.errors.isEmpty(), qPrintable(p.errors.join(QLatin1Char('\n'))));
  const SmfFile f = readSmf(writeSmf(p.tune));
  QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
  QCOMPARE(f.format, 1);
  QCOMPARE(f.trackCount, 3);
  QCOMPARE(f.division, Tune::kTicksPerQuarter);
  QCOMPARE(f.tempos.size(), 1);
  // The file stores whole microseconds, so 666666.67 is cut to 666666. Six quarters then last
  // 3.999996 seconds, which is why the next check needs a tolerance.
  QCOMPARE(f.tempos[0].microsPerQuarter, 60000000 / 90);
  // Six quarters at 90 a minute.
  QVERIFY(qAbs(f.seconds() - 4.0) < 1e-4);
  QCOMPARE(f.notes.size(), 8);
  // Channels 1 and 10 of the text come back as 0 and 9. The drum track names no program, yet a
  // program change to 0 is expected for it.
  QCOMPARE(f.programs, (QList<QPair<int, int>>{{0, 73}, {9, 0}}));
  QList<SmfNote> tune;
  for (const SmfNote& n : f.notes)
    if (n.channel == 0) tune << n;
  // The checks below use positions in playing order, so they must not rest on the order in which
  // the reader lists notes.
  std::sort(tune.begin(), tune.end(), [](const SmfNote& a, const SmfNote& b) { return a.start < b.start; });
  QCOMPARE(tune.size(), 4);
  QCOMPARE(tune[3].key, 84);
  // C6 opens the second bar, after three quarters in 3/4 time.
  QCOMPARE(tune[3].start, qint64(3 * 480));
  QCOMPARE(tune[3].velocity, 100);
  // Each note sounds nearly its full length and stops before the next begins.
  for (int i = 0; i + 1 < tune.size(); ++i) {
    QVERIFY(tune[i].start + tune[i].length <= tune[i + 1].start);
    // The writer may shorten a quarter by at most 40 of its 480 ticks.
    QVERIFY(tune[i].length >= 480 - 40);
  }
}

QTEST_GUILESS_MAIN(TestBsxdataTunes)
#include "test_bsxdata_tunes.moc"
