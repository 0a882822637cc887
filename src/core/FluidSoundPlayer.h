// SPDX-License-Identifier: GPL-3.0-or-later
// The real sounds: a few notes each, General MIDI percussion and a
// glockenspiel, on the shared synthesizer's block of sound channels through
// its sequencer, timed by the samples it makes. Quieter than the tunes, and
// one at a time: a new sound cuts the notes of the one before.
#pragma once

#include "core/SharedSynth.h"
#include "core/Sound.h"
#include "core/SoundFontSubset.h"

#include <memory>
#include <vector>

class FluidSoundPlayer {
 public:
  explicit FluidSoundPlayer(std::shared_ptr<SharedSynth> synth);
  ~FluidSoundPlayer();
  FluidSoundPlayer(const FluidSoundPlayer&) = delete;
  FluidSoundPlayer& operator=(const FluidSoundPlayer&) = delete;

  // Silent while the synthesizer is not ready for the sounds.
  void play(Sound sound);
  // Cuts the sound under way.
  void stop();
  bool canSound() const;

  // Every note the sounds ask of the synthesizer, for a soundfont cut to them.
  static std::vector<SoundFontSubset::Note> notesPlayed();

 private:
  struct EventDeleter {
    void operator()(fluid_event_t* e) const;
  };

  std::shared_ptr<SharedSynth> synth_;
  std::unique_ptr<fluid_event_t, EventDeleter> event_;
};
