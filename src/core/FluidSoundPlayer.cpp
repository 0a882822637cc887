// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FluidSoundPlayer.h"

#include <fluidsynth.h>

#include <span>

namespace {

// Turns a Sound into a fixed table of notes and queues them on the shared synthesizer's sequencer,
// which plays them without further calls from here. play() cancels what is still queued, sets up
// its two channels and then sends the notes; stop() does the cancelling and also runs at
// destruction. notesPlayed() reads the same tables, so its list follows any change to them.
constexpr int Melodic = 0;  // channels of the sounds' block
constexpr int Drums = 9;
constexpr int Glockenspiel = 9;  // General MIDI program, from 0
constexpr int StandardKit = 0;   // in the drums' bank
constexpr int DrumBank = 128;    // FluidSynth's for a drum channel
constexpr int ChannelVolume = 100;

struct Note {
  unsigned int atMs;
  int channel;
  short key;
  short velocity;
  unsigned int lengthMs;
};

// Percussion keys: 76/77 high and low wood block, 69 cabasa; the surprise
// is a rising glockenspiel arpeggio.
constexpr Note PartChosen[] = {{0, Drums, 76, 72, 120}, {70, Drums, 77, 64, 120}};
constexpr Note PaintClick[] = {{0, Drums, 69, 72, 150}};
constexpr Note Surprise[] = {
    {0, Melodic, 84, 64, 220}, {90, Melodic, 88, 66, 220}, {180, Melodic, 91, 70, 220}, {270, Melodic, 96, 76, 400}};

std::span<const Note> notesOf(Sound sound) {
  switch (sound) {
    case Sound::PartChosen:
      return PartChosen;
    case Sound::PaintClick:
      return PaintClick;
    case Sound::Surprise:
      return Surprise;
  }
  // Reached only by a value outside the enumeration; the empty span makes play() queue nothing.
  return {};
}

}  // namespace

void FluidSoundPlayer::EventDeleter::operator()(fluid_event_t* e) const { delete_fluid_event(e); }

FluidSoundPlayer::FluidSoundPlayer(std::shared_ptr<SharedSynth> synth)
    : synth_(std::move(synth)), event_(new_fluid_event()) {}

FluidSoundPlayer::~FluidSoundPlayer() { stop(); }

bool FluidSoundPlayer::canSound() const { return event_ && synth_->soundSequencer() != nullptr; }

void FluidSoundPlayer::stop() {
  fluid_sequencer_t* sequencer = synth_->soundSequencer();
  if (!sequencer) return;
  {
    const auto hold = synth_->holdRendering();
    // Each -1 matches any source and any event type. This drops pending note-offs too, so a note
    // already sounding would hang without the loop below.
    fluid_sequencer_remove_events(sequencer, -1, synth_->soundDestination(), -1);
  }
  for (int c = 0; c < SharedSynth::BlockChannels; ++c)
    fluid_synth_all_sounds_off(synth_->synth(), SharedSynth::SoundChannel + c);
}

void FluidSoundPlayer::play(Sound sound) {
  if (!canSound()) return;
  stop();
  fluid_synth_t* synth = synth_->synth();
  // Dry and below the tunes' level; a tune never touches these channels.
  for (int c : {Melodic, Drums}) {
    const int channel = SharedSynth::SoundChannel + c;
    fluid_synth_cc(synth, channel, 7, ChannelVolume);
    fluid_synth_cc(synth, channel, 91, 0);
    fluid_synth_cc(synth, channel, 93, 0);
  }
  fluid_synth_program_change(synth, SharedSynth::SoundChannel + Melodic, Glockenspiel);
  fluid_synth_program_change(synth, SharedSynth::SoundChannel + Drums, StandardKit);

  fluid_sequencer_t* sequencer = synth_->soundSequencer();
  fluid_event_t* event = event_.get();
  fluid_event_set_source(event, -1);
  fluid_event_set_dest(event, synth_->soundDestination());
  // Taken after stop(), whose own hold has ended by then, and kept until the last note is queued.
  const auto hold = synth_->holdRendering();
  for (const Note& note : notesOf(sound)) {
    fluid_event_note(event, SharedSynth::SoundChannel + note.channel, note.key, note.velocity, note.lengthMs);
    // The final 0 makes the time relative to the current tick: PartChosen's second note comes 70
    // ticks after its first. The sequencer copies the event, so one object serves every note.
    fluid_sequencer_send_at(sequencer, event, note.atMs, 0);
  }
}

// Drum notes are listed under bank 128: PaintClick gives {128, 0, 69, 72}.
std::vector<SoundFontSubset::Note> FluidSoundPlayer::notesPlayed() {
  std::vector<SoundFontSubset::Note> notes;
  for (Sound sound : {Sound::PartChosen, Sound::PaintClick, Sound::Surprise})
    for (const Note& n : notesOf(sound))
      notes.push_back(n.channel == Drums ? SoundFontSubset::Note{DrumBank, StandardKit, n.key, n.velocity}
                                         : SoundFontSubset::Note{0, Glockenspiel, n.key, n.velocity});
  return notes;
}
