// SPDX-License-Identifier: GPL-3.0-or-later
// The process's one synthesizer: FluidSynth with a General MIDI soundfont,
// loaded once on a worker thread (samples read as the tunes need them), and the
// desktop's audio. Each window's player (FluidMusicPlayer) plays its tune on it
// with a fluid_player_t and a block of MIDI channels of its own. As on a single
// sequencer device, only the player opened last is heard: the others play on
// without their notes until it closes (the About box's tune over the demo's).
// The short sounds of the windows (FluidSoundPlayer) have a block of channels
// beyond the tunes' and a sequencer of their own; the synthesizer stays loaded
// while either the music or the sounds want it, and the players see it Off
// whenever the music does not.
#pragma once

#include "core/SoundFontSubset.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <fluidsynth/types.h>

#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

class SharedSynth {
 public:
  struct Options {
    // Empty: $BSX_SOUNDFONT when set, else the first of soundfontCandidates() that exists.
    QString soundfont;
    // Audio drivers tried in order; ALSA only when a sound card is present.
    QStringList audioDrivers{QStringLiteral("pulseaudio"), QStringLiteral("alsa")};
    // No audio device at all: the sound is made by render() (tests, tools).
    bool renderOnly = false;
    // What the program plays: its tunes (Standard MIDI Files) and the notes of
    // its sounds. With either, only the presets and zones they sound are
    // loaded (FluidR3 would hold 25 MB of samples for a few keys); without,
    // the whole soundfont.
    QStringList tunes;
    std::vector<SoundFontSubset::Note> notes;
  };

  enum class State { Off, Loading, Ready, Failed };

  // A player with a tune open. Told on the user-interface thread.
  class Client {
   public:
    // The synthesizer has become ready, has failed or has been let go.
    virtual void synthChanged() = 0;
    // Whether its notes sound; a player no longer heard falls silent at once.
    virtual void setHeard(bool heard) = 0;

   protected:
    ~Client() = default;
  };

  static constexpr int BlockChannels = 16;                     // one player's MIDI channels
  static constexpr int Blocks = 4;                             // players with a tune open at once
  static constexpr int SoundChannel = BlockChannels * Blocks;  // the sounds' block, after the tunes'

  SharedSynth();
  explicit SharedSynth(Options options);
  ~SharedSynth();  // a load under way is waited for: its objects go with it
  SharedSynth(const SharedSynth&) = delete;
  SharedSynth& operator=(const SharedSynth&) = delete;

  // Loads in the background; clients hear when it is ready or has failed.
  void load();
  // For the next load: what the program plays (Options::tunes, notes).
  void setPlayed(QStringList tunes, std::vector<SoundFontSubset::Note> notes);
  // A tune about to play. When the soundfont loaded is cut to notes that do
  // not include all of its, a soundfont that does is loaded in the background
  // in its place (Loading meanwhile); the players start their tunes again on
  // it from the beginning.
  void cover(const QByteArray& tune);
  // The cut of the soundfont loaded; nullptr when it is whole (or none is).
  const SoundFontSubset* subset() const;
  // Lets the synthesizer go for the music (the clients' players first), or
  // keeps it for the sounds; a load nobody wants is dropped when it ends.
  // Nothing waits.
  void unload();
  // The music's view: Off whenever the music is, even with the sounds loaded.
  State state() const;
  // The sounds' want of the synthesizer, beside the music's load()/unload().
  void setSoundsWanted(bool wanted);
  // While the sounds are wanted and the synthesizer is ready: where they go.
  fluid_sequencer_t* soundSequencer() const;
  fluid_seq_id_t soundDestination() const;
  const QString& failure() const { return failure_; }  // why it failed
  fluid_synth_t* synth() const;                        // while Ready
  int sampleRate() const { return sampleRate_; }

  // Render-only synthesizers: fills interleaved stereo frames at sampleRate()
  // with the next stretch of sound; false (buffer untouched) when not Ready.
  bool render(std::span<qint16> interleavedStereo);

  // While held, no sound is made: a fluid player or a sequencer's events may
  // be added or removed. Held for no longer than that.
  std::unique_lock<std::mutex> holdRendering() const;

  // A client's first MIDI channel, -1 when every block is taken (it stays
  // silent); the client attached last is heard.
  int attach(Client* client);
  void detach(Client* client);
  bool isHeard(const Client* client) const;

  // Where Debian installs General MIDI soundfonts, in the order tried.
  static QStringList soundfontCandidates();
  // FluidSynth's last word since the last call, for a failure's line.
  static QString takeFluidMessage();
  // Hands the heap's free pages back to the system: instruments unloaded
  // leave megabytes of them, on every thread's heap.
  static void releaseFreedMemory();

 private:
  struct Rendering;
  struct Loaded;
  struct Request {
    Options options;
    std::vector<SoundFontSubset::Note> required;  // the tunes' opened since
    bool whole = false;                           // a tune could not be read for its notes
  };
  static std::unique_ptr<Loaded> make(const Request& request);
  static bool loadSoundfont(Loaded& s, const QString& soundfont, const Request& request);
  void startLoading();
  void startWorker();
  void reloadWhenUncovered();
  void replaceLoaded(std::unique_ptr<Loaded> loaded);
  void letGoWhenUnwanted();
  void finishLoad(std::unique_ptr<Loaded> loaded);
  void tellClients();
  void hearOnlyTheNewest();

  Options options_;
  std::unique_ptr<Loaded> loaded_;  // while Ready
  QString failure_;
  bool wanted_ = false;  // load() more recent than unload()
  bool soundsWanted_ = false;
  bool loading_ = false;                         // a worker is making a synthesizer, perhaps in place of loaded_
  std::vector<SoundFontSubset::Note> required_;  // of every tune opened
  bool requiredWhole_ = false;
  std::thread worker_;
  int sampleRate_ = 0;
  struct Attached {
    Client* client;
    int block;
  };
  std::vector<Attached> attached_;  // oldest first
  QObject context_;                 // receives the worker's result on this thread
};
