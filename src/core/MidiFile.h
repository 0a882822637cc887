// SPDX-License-Identifier: GPL-3.0-or-later
// A Standard MIDI File read far enough to know what it asks of the
// synthesizer: its channel events in the order a player meets them, and the
// notes the music player sends (which preset, key and velocity), so that the
// shared synthesizer can load only what the program's tunes play.
#pragma once

#include "core/SoundFontSubset.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class MidiFile {
 public:
  struct Event {
    quint32 tick;
    int track;
    int status;  // 0x80 to 0xef
    int first;
    int second;  // 0 for a program change or channel pressure
  };

  // Why the bytes are not a whole Standard MIDI File; empty when they are.
  static QString fault(const QByteArray& bytes);
  // By tick, then by track; nothing when a track cannot be read to its end.
  static std::optional<std::vector<Event>> channelEvents(const QByteArray& bytes);
  // The notes of a tune as FluidMusicPlayer plays it on a block of channels
  // (the tenth the drums', the others starting on the first program of bank
  // 0): every preset a channel may hold when a note comes.
  static std::optional<std::vector<SoundFontSubset::Note>> notes(const QByteArray& bytes);
};
