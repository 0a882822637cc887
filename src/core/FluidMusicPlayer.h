// SPDX-License-Identifier: GPL-3.0-or-later
// The real MIDI player: a fluid_player_t of its own on the process's one
// synthesizer (SharedSynth). FluidSynth tells nobody when a tune ends, so a Qt
// timer on the user-interface thread watches a play and delivers the notice
// there; the synthesizer's readiness comes as a call on that thread too, so
// nothing here waits.
#pragma once

#include "core/MusicPlayer.h"
#include "core/SharedSynth.h"

#include <QByteArray>
#include <QTimer>

#include <memory>

class FluidMusicPlayer : public MusicPlayer, private SharedSynth::Client {
 public:
  struct Options {
    int statusPollMs = 50;
  };

  explicit FluidMusicPlayer(std::shared_ptr<SharedSynth> synth);
  FluidMusicPlayer(std::shared_ptr<SharedSynth> synth, Options options);
  ~FluidMusicPlayer() override;
  FluidMusicPlayer(const FluidMusicPlayer&) = delete;
  FluidMusicPlayer& operator=(const FluidMusicPlayer&) = delete;

  // Reads and checks the file at once; the notice comes as soon as the
  // synthesizer is ready (or has failed, or the music is off).
  void open(const QString& path) override;
  // While the synthesizer is still loading, or the music is off, the play
  // waits for it; a tune that was playing when the music went off starts
  // again from its beginning when it comes back on.
  void play(qint64 position) override;
  void close() override;

  // True while a file is open on a synthesizer that can sound it.
  bool canSound() const;
  // True while a play() has not yet reached the end of the tune.
  bool isPlaying() const;
  // The player opened last is heard; the others play on without their notes.
  bool isHeard() const;

  // Why a file is not a whole Standard MIDI File; empty when it is.
  static QString midiFileFault(const QByteArray& bytes);
  // The channels (bit n: channel n, from 0) on which a Standard MIDI File
  // sounds a note; every channel when the file cannot be read to its end.
  static quint16 playedChannels(const QByteArray& bytes);

 private:
  struct Route;
  struct PlayerDeleter {
    void operator()(fluid_player_t* p) const;
  };

  void synthChanged() override;
  void setHeard(bool heard) override;
  void start(qint64 position);
  void stop();
  void resetChannels();
  void releaseChannels();
  void fail(const QString& reason);
  void watchStatus();

  std::shared_ptr<SharedSynth> synth_;
  Options options_;
  QByteArray tune_;
  quint16 played_ = 0;  // playedChannels(tune_)
  QString path_;
  bool open_ = false;       // a whole tune is open, attached to the synthesizer
  bool noticeDue_ = false;  // the open's notice waits for the synthesizer
  bool playing_ = false;
  qint64 wantedPlay_ = -1;  // a play() asked for and not yet ended
  std::unique_ptr<Route> route_;
  std::unique_ptr<fluid_player_t, PlayerDeleter> player_;  // goes before route_
  QTimer noticeTimer_;                                     // the open's notice, after the call returns
  QTimer statusTimer_;                                     // watches a play for the end of the tune
};
