// The real MIDI player: FluidSynth with a General MIDI soundfont, through the
// desktop's audio. FluidSynth tells nobody when a tune ends, so a Qt timer on
// the user-interface thread watches the player and delivers the notice there.
#pragma once

#include "core/MusicPlayer.h"

#include <QByteArray>
#include <QStringList>
#include <QTimer>

#include <future>
#include <memory>
#include <span>

class FluidMusicPlayer : public MusicPlayer {
 public:
  struct Options {
    QString soundfont;  // empty: the first of soundfontCandidates() that exists
    // Audio drivers tried in order; ALSA only when a sound card is present.
    QStringList audioDrivers{QStringLiteral("pulseaudio"), QStringLiteral("alsa")};
    // No audio device at all: the sound is made by render() (tests, tools).
    bool renderOnly = false;
    int statusPollMs = 50;
  };

  FluidMusicPlayer();
  explicit FluidMusicPlayer(Options options);
  ~FluidMusicPlayer() override;
  FluidMusicPlayer(const FluidMusicPlayer&) = delete;
  FluidMusicPlayer& operator=(const FluidMusicPlayer&) = delete;

  // Reads and checks the file at once; the synthesizer is made on a worker
  // thread, and the notice comes when it is ready (or has failed).
  void open(const QString& path) override;
  void play(qint64 position) override;
  void close() override;

  // True while a file is open on a synthesizer that can sound it.
  bool canSound() const;
  // True while a play() has not yet reached the end of the tune.
  bool isPlaying() const;
  // Render-only players: fills interleaved stereo frames at sampleRate() with
  // the next stretch of sound; false (buffer untouched) when nothing can sound.
  bool render(std::span<qint16> interleavedStereo);
  int sampleRate() const;

  // One tune is heard at a time, as on a single sequencer device: the player
  // opened last sounds, the others play on muted until it closes (the About
  // box's tune over the demo's).
  bool isHeard() const;

  // Where Debian installs General MIDI soundfonts, in the order tried.
  static QStringList soundfontCandidates();
  // Why a file is not a whole Standard MIDI File; empty when it is.
  static QString midiFileFault(const QByteArray& bytes);

 private:
  struct Synth;
  struct Loaded {
    std::unique_ptr<Synth> synth;
    QString failure;
  };
  static constexpr int LoadPollMs = 10;

  static Loaded loadSynth(const Options& options, const QString& soundfont);
  void finishLoading();
  void fail(const QString& path, const QString& reason);
  static void hearOnlyTheNewest();
  void watchStatus();

  Options options_;
  std::unique_ptr<Synth> synth_;
  QByteArray tune_;
  QString path_;
  bool playing_ = false;
  std::future<Loaded> loading_;  // the synthesizer being made after open()
  qint64 pendingPlay_ = -1;      // a play() asked for while it is made
  QTimer noticeTimer_;           // the open's notice, after the call returns
  QTimer statusTimer_;           // watches a play for the end of the tune
};
