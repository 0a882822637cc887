// SPDX-License-Identifier: GPL-3.0-or-later
// Sound from a render-only shared synthesizer, for the music player's tests
// and benchmark: FluidSynth without an audio device, the players timed by the
// samples rendered, so a tune plays much faster than real time.
#pragma once

#include "core/MusicPlayer.h"
#include "core/SharedSynth.h"

#include <QString>

#include <memory>
#include <vector>

namespace musicrender {

// Debian's small General MIDI soundfont, one of the project's packages.
QString soundfont();

// A render-only synthesizer on the soundfont, loaded; nullptr when it did not
// load within ten seconds.
std::shared_ptr<SharedSynth> loadedSynth(const QString& file = soundfont());
// The same with the options given, render-only.
std::shared_ptr<SharedSynth> loadedSynth(SharedSynth::Options options);
// Waits up to ten seconds for a load under way; whether the synthesizer is ready.
bool waitForLoad(SharedSynth& synth);

// Counts a player's notices.
struct Notices {
  int count = 0;
  explicit Notices(MusicPlayer& player);
};

// Renders until the next notice or until limitSeconds of sound; returns the
// sound made, interleaved stereo.
std::vector<qint16> renderUntilNotice(SharedSynth& synth, const Notices& notices, double limitSeconds);

// Loudness of each whole second of the sound.
QList<double> rmsPerSecond(const std::vector<qint16>& sound, int rate);

// How long a window waits for its tune: from its player's open() to its play()
// (the open's notice answered at once, as the windows do) on the clock, then
// from the play to the first sample that is not silence in the sound.
struct FirstNote {
  double msToPlay = -1;
  double msOfSoundBeforeNote = -1;  // -1: no note within two seconds of sound
  double total() const { return msToPlay + msOfSoundBeforeNote; }
};
FirstNote timeFirstNote(SharedSynth& synth, MusicPlayer& player, const QString& tune);

}  // namespace musicrender
