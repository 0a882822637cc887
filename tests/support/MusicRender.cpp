// SPDX-License-Identifier: GPL-3.0-or-later
#include "MusicRender.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <cmath>
#include <cstdlib>

namespace musicrender {

// Drives a synthesizer by pulling samples from it in place of an audio device, and measures what
// comes out. A synthesizer is first loaded and waited for; the render loops then ask it for blocks
// of sound, and the Qt event loop is run in between so that a player's notices can arrive. Buffers
// are interleaved stereo, so two values make one frame.
QString soundfont() { return QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"); }

std::shared_ptr<SharedSynth> loadedSynth(const QString& file) {
  SharedSynth::Options options;
  options.soundfont = file;
  return loadedSynth(options);
}

std::shared_ptr<SharedSynth> loadedSynth(SharedSynth::Options options) {
  options.renderOnly = true;
  auto synth = std::make_shared<SharedSynth>(options);
  synth->load();
  return waitForLoad(*synth) ? synth : nullptr;
}

bool waitForLoad(SharedSynth& synth) {
  const QDeadlineTimer deadline(10000);
  while (synth.state() == SharedSynth::State::Loading && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return synth.state() == SharedSynth::State::Ready;
}

Notices::Notices(MusicPlayer& player) {
  // The handler captures this, so the object must stay at its address for as long as the player
  // may call it; a copy would keep a count that no longer moves.
  player.setDoneHandler([this] { ++count; });
}

std::vector<qint16> renderUntilNotice(SharedSynth& synth, const Notices& notices, double limitSeconds) {
  constexpr int Frames = 512;
  std::vector<qint16> sound;
  const int before = notices.count;
  // Counts values, not frames: 0.5 s at 44100 Hz is 22050 frames, so 44100 values. The limit is
  // tested before each chunk of 1024 values, so the sound returned can run past it, here to 45056.
  const auto limit = static_cast<size_t>(limitSeconds * synth.sampleRate()) * 2;
  while (notices.count == before && sound.size() < limit) {
    std::vector<qint16> chunk(Frames * 2);
    if (!synth.render(chunk)) break;
    sound.insert(sound.end(), chunk.begin(), chunk.end());
    QCoreApplication::processEvents();
  }
  return sound;
}

QList<double> rmsPerSecond(const std::vector<qint16>& sound, int rate) {
  QList<double> seconds;
  // One second of both channels taken together; a shorter rest at the end is dropped, so 2.5 s of
  // sound gives two values.
  const size_t window = static_cast<size_t>(rate) * 2;
  for (size_t start = 0; start + window <= sound.size(); start += window) {
    double sum = 0;
    for (size_t i = start; i < start + window; ++i) sum += double(sound[i]) * sound[i];
    seconds.append(std::sqrt(sum / double(window)));
  }
  return seconds;
}

FirstNote timeFirstNote(SharedSynth& synth, MusicPlayer& player, const QString& tune) {
  FirstNote result;
  QElapsedTimer clock;
  bool played = false;
  player.setDoneHandler([&] {
    if (played) return;
    player.play(0);
    played = true;
    // Read after play() returns, so the time includes that call as well as the open.
    result.msToPlay = double(clock.nsecsElapsed()) / 1e6;
  });
  clock.start();
  player.open(tune);
  const QDeadlineTimer deadline(10000);
  while (!played && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  if (!played) return result;

  // Dither leaves a silent synthesizer a step or two from zero.
  constexpr int Silence = 8;
  constexpr int Frames = 64;  // the synthesizer's own block
  std::vector<qint16> chunk(Frames * 2);
  for (qint64 frames = 0; frames < 2LL * synth.sampleRate(); frames += Frames) {
    if (!synth.render(chunk)) break;
    for (size_t i = 0; i < chunk.size(); ++i)
      if (std::abs(chunk[i]) > Silence) {
        // i / 2 turns a value's index into its frame, whichever channel it is in: frames = 640 and
        // i = 5 give frame 642, about 14.6 ms at 44100 Hz.
        result.msOfSoundBeforeNote = double(frames + qint64(i / 2)) * 1000.0 / synth.sampleRate();
        return result;
      }
  }
  return result;
}

}  // namespace musicrender
