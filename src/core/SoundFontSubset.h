// SPDX-License-Identifier: GPL-3.0-or-later
// A smaller SoundFont 2 cut from a whole one for the notes the program plays:
// only the presets asked for, in them only the zones that can sound for those
// notes, the instruments and samples they reach, and the sample data of
// those. A General MIDI soundfont is 6 to 140 MB, and FluidSynth keeps the
// tables of every preset and the samples of every zone of a chosen preset;
// our tunes and sounds play a few keys of about ten presets.
//
// The subset is a list of pieces: its own headers and tables, and stretches
// of the whole file's sample data, read from there when asked for. A file it
// does not understand in every detail (compressed or ROM samples, a chunk or
// an index out of place) gives no subset: the caller loads the whole file.
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <compare>
#include <optional>
#include <vector>

class SoundFontSubset {
 public:
  // A note as the synthesizer is asked for it: the bank and program its
  // channel holds, key and velocity.
  struct Note {
    int bank = 0;
    int program = 0;
    int key = 0;
    int velocity = 0;
    auto operator<=>(const Note&) const = default;
  };

  // Nothing when whole (read from its start) is no SoundFont 2 this
  // understands. A preset a note names that the file lacks keeps the ones
  // FluidSynth falls back to.
  static std::optional<SoundFontSubset> make(QIODevice& whole, std::vector<Note> notes);

  qint64 size() const { return size_; }
  // Fills out with the subset's bytes from at on, the whole file's read from
  // whole; false when they are not all there.
  bool read(QIODevice& whole, qint64 at, char* out, qint64 length) const;
  QByteArray bytes(QIODevice& whole) const;

  // Whether every one of notes sounds as on the whole file.
  bool covers(std::vector<Note> notes) const;

  // The subset's presets, instruments and samples, in the whole file's order.
  int presetCount() const { return presets_; }
  int instrumentCount() const { return instruments_; }
  int sampleCount() const { return samples_; }

 private:
  struct Piece {
    qint64 at = 0;     // in the subset
    QByteArray bytes;  // its own, or else
    qint64 from = 0;   // in the whole file
    qint64 length = 0;
  };
  class Builder;

  std::vector<Piece> pieces_;
  qint64 size_ = 0;
  std::vector<Note> notes_;  // sorted
  int presets_ = 0;
  int instruments_ = 0;
  int samples_ = 0;
};
