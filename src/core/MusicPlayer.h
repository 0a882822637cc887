// SPDX-License-Identifier: GPL-3.0-or-later
// A MIDI player for a window's music: open a Standard MIDI File, play it from
// a position, hear when a command has completed, close. Each window that plays
// music owns one, made by platform().createMusicPlayer().
//
// The completion notice is delivered on the user-interface thread, never from
// inside the call that caused it: after open() (whether or not the file could
// be opened) and when a play() reaches the end of the tune. A player that
// cannot sound (no audio device, no soundfont, a missing or damaged file)
// stays silent, notices the open and never a play; a window's loop that
// answers each notice with play(0) therefore does no harm.
#pragma once

#include <QString>

#include <functional>

class MusicPlayer {
 public:
  using DoneHandler = std::function<void()>;

  virtual ~MusicPlayer() = default;

  // Opens the file (closing any file open before); a notice follows.
  virtual void open(const QString& path) = 0;
  // Plays the open file from position (MIDI ticks of the file, 0 = its
  // beginning); a notice follows when the tune ends. Stops a play under way.
  virtual void play(qint64 position) = 0;
  // Stops the music and forgets the file; no notice is delivered after it.
  virtual void close() = 0;

  // The completion notice's receiver; the player may be closed or destroyed from it.
  void setDoneHandler(DoneHandler handler) { done_ = std::move(handler); }

 protected:
  // Calls the receiver through a copy, so that it may replace or drop itself.
  void notifyDone() {
    if (DoneHandler handler = done_) handler();
  }

 private:
  DoneHandler done_;
};
