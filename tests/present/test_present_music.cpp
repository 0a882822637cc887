// The FluidSynth player, headless: a tune of the data folder rendered into a
// buffer as fast as the synthesizer goes, and the ways it stays silent.
#include "SmfReader.h"
#include "core/FluidMusicPlayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <vector>

namespace {

const QString SoundFont = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");

QString dataFile(const char* name) { return QStringLiteral(BSXDATA_DIR "/") + QLatin1String(name); }

FluidMusicPlayer::Options renderOptions() {
  FluidMusicPlayer::Options o;
  o.soundfont = SoundFont;
  o.renderOnly = true;
  o.statusPollMs = 0;  // watched on every pass of the event loop
  return o;
}

// Counts the player's notices.
struct Notices {
  int count = 0;
  explicit Notices(MusicPlayer& player) {
    player.setDoneHandler([this] { ++count; });
  }
};

// The warnings the code under test writes (stderr in the program).
QStringList warnings;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtWarningMsg) warnings.append(text);
}

// Renders until the next notice or until limitSeconds of sound; returns the
// sound made, interleaved stereo.
std::vector<qint16> renderUntilNotice(FluidMusicPlayer& player, Notices& notices, double limitSeconds) {
  constexpr int Frames = 512;
  std::vector<qint16> sound;
  const int before = notices.count;
  const auto limit = static_cast<size_t>(limitSeconds * player.sampleRate()) * 2;
  while (notices.count == before && sound.size() < limit) {
    std::vector<qint16> chunk(Frames * 2);
    if (!player.render(chunk)) break;
    sound.insert(sound.end(), chunk.begin(), chunk.end());
    QCoreApplication::processEvents();
  }
  return sound;
}

// Loudness of each whole second of the sound.
QList<double> rmsPerSecond(const std::vector<qint16>& sound, int rate) {
  QList<double> seconds;
  const size_t window = static_cast<size_t>(rate) * 2;
  for (size_t start = 0; start + window <= sound.size(); start += window) {
    double sum = 0;
    for (size_t i = start; i < start + window; ++i) sum += double(sound[i]) * sound[i];
    seconds.append(std::sqrt(sum / double(window)));
  }
  return seconds;
}

}  // namespace

class TestPresentMusic : public QObject {
  Q_OBJECT

 private slots:
  void tuneSoundsForItsLengthAndRestarts_data();
  void tuneSoundsForItsLengthAndRestarts();
  void silentFailures_data();
  void silentFailures();
  void closeCancelsTheNotice();
  void newestTuneIsHeard();
  void midiFileFaults_data();
  void midiFileFaults();
};

void TestPresentMusic::tuneSoundsForItsLengthAndRestarts_data() {
  QTest::addColumn<QString>("tune");
  QTest::newRow("splash screen") << "qxtune1.mid";
  QTest::newRow("demo") << "qxtune2.mid";
  QTest::newRow("About box") << "qxtune4.mid";
}

void TestPresentMusic::tuneSoundsForItsLengthAndRestarts() {
  QFETCH(QString, tune);
  QVERIFY2(QFile::exists(SoundFont), "timgm6mb-soundfont is one of the project's packages");
  QFile file(dataFile(tune.toLatin1().constData()));
  QVERIFY(file.open(QIODevice::ReadOnly));
  const SmfFile smf = readSmf(file.readAll());
  QVERIFY2(smf.error.isEmpty(), qPrintable(smf.error));
  const double tuneSeconds = smf.seconds();

  FluidMusicPlayer player(renderOptions());
  Notices notices(player);
  player.open(file.fileName());
  QCOMPARE(notices.count, 0);  // never from inside the call
  QTRY_COMPARE_WITH_TIMEOUT(notices.count, 1, 10000);
  QVERIFY(player.canSound());
  const int rate = player.sampleRate();
  QVERIFY(rate >= 22050);

  QElapsedTimer clock;
  clock.start();
  player.play(0);
  QVERIFY(player.isPlaying());
  const std::vector<qint16> sound = renderUntilNotice(player, notices, tuneSeconds + 10);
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
  const std::vector<qint16> again = renderUntilNotice(player, notices, 1.0);
  QCOMPARE(notices.count, 2);
  QVERIFY(rmsPerSecond(again, rate).value(0) > 100);
  player.close();
  QVERIFY(!player.canSound());
}

void TestPresentMusic::silentFailures_data() {
  QTest::addColumn<QString>("file");  // "tune": the data folder's; else written to a temporary file
  QTest::addColumn<QByteArray>("contents");
  QTest::addColumn<QString>("soundfont");
  QTest::addColumn<bool>("renderOnly");
  QTest::addColumn<QString>("reason");
  const QByteArray none;
  QTest::newRow("missing file") << "missing.mid" << none << SoundFont << true << "No such file";
  QTest::newRow("not a MIDI file") << "bad.mid" << QByteArray("RIFF....WAVEfmt ") << SoundFont << true
                                   << "not a Standard MIDI File";
  QTest::newRow("track cut short") << "short.mid" << QByteArray::fromHex("4d546864000000060000000100604d54726b00000100")
                                   << SoundFont << true << "track 1 is cut short";
  QTest::newRow("no soundfont") << "tune" << none << "/nonexistent/GM.sf2" << true << "no General MIDI soundfont";
  QTest::newRow("damaged soundfont") << "tune" << none << "damaged.sf2" << true << "could not be loaded";
  QTest::newRow("no audio device") << "tune" << none << SoundFont << false << "no audio device";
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

  FluidMusicPlayer::Options options = renderOptions();
  options.soundfont = soundfont;
  options.renderOnly = renderOnly;
  options.audioDrivers.clear();  // a machine without any
  FluidMusicPlayer player(options);
  Notices notices(player);

  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
  player.open(path);
  // The open still completes, so a window's loop goes on; its play finds nothing to sound.
  QTRY_COMPARE_WITH_TIMEOUT(notices.count, 1, 10000);
  player.play(0);
  QTest::qWait(100);
  std::vector<qint16> buffer(256, 7);
  const bool rendered = player.render(buffer);
  player.close();
  qInstallMessageHandler(previous);

  QCOMPARE(notices.count, 1);
  QVERIFY(!player.canSound());
  QVERIFY(!rendered);
  QCOMPARE(warnings.size(), 1);
  QVERIFY2(warnings[0].contains(reason, Qt::CaseInsensitive), qPrintable(warnings[0]));
  QVERIFY2(warnings[0].contains(QFileInfo(path).fileName()), qPrintable(warnings[0]));
  QVERIFY(!warnings[0].contains(QLatin1Char('\n')));
}

// A window's tune over another's, as the About box's over the demo's: only
// the newest is heard, and the older comes back when it closes.
void TestPresentMusic::newestTuneIsHeard() {
  FluidMusicPlayer demo(renderOptions()), about(renderOptions());
  Notices demoNotices(demo), aboutNotices(about);
  auto loudness = [](FluidMusicPlayer& player, Notices& notices) {
    return rmsPerSecond(renderUntilNotice(player, notices, 1.0), player.sampleRate()).value(0);
  };
  demo.open(dataFile("qxtune2.mid"));
  QTRY_COMPARE_WITH_TIMEOUT(demoNotices.count, 1, 10000);
  demo.play(0);
  QVERIFY(demo.isHeard());
  QVERIFY(loudness(demo, demoNotices) > 100);

  about.open(dataFile("qxtune4.mid"));
  QTRY_COMPARE_WITH_TIMEOUT(aboutNotices.count, 1, 10000);
  about.play(0);
  QVERIFY(about.isHeard());
  QVERIFY(!demo.isHeard());
  QVERIFY(loudness(about, aboutNotices) > 100);
  loudness(demo, demoNotices);               // the echo of the notes it was playing dies away
  QVERIFY(loudness(demo, demoNotices) < 1);  // playing on, muted
  QVERIFY(demo.isPlaying());

  about.close();
  QVERIFY(demo.isHeard());
  QVERIFY(loudness(demo, demoNotices) > 100);
}

void TestPresentMusic::closeCancelsTheNotice() {
  FluidMusicPlayer player(renderOptions());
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

QTEST_MAIN(TestPresentMusic)
#include "test_present_music.moc"
