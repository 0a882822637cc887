// SPDX-License-Identifier: GPL-3.0-or-later
// Tunes written as note lists, one readable text file per tune.
//
//   # comment (also after a token)
//   title Yankee Doodle              name stored in the file
//   tempo 112                        quarter notes a minute (whole tune)
//   time 2/4                         bar length; each "|" checks its bar is full
//   track Melody channel 1 program 73 volume 100 pan 64
//                                    starts a track; channel 1-16 (10 = drums),
//                                    program 0-127 (General MIDI, 0 = piano)
//   velocity 90                      loudness of the notes that follow, 1-127
//   C5q D5e E5e. F#4h Bb3w           notes: letter, optional # or b, octave
//                                    (C4 = middle C), duration: w h q e s,
//                                    "3" for a triplet, "." dotted
//   C4+E4+G4h                        a chord: pitches joined with "+"
//   Rq                               a rest
//   |                                bar line
//   [: ... :]   [: ... :]x3          play the section twice, or three times
//   phrase verse ... end             names the notes between (own lines)
//   @verse                           plays a phrase named before
//
// The first bar may be a short pick-up and the last bar may be short; every
// other bar must be exactly full, and all tracks must end together, so that
// a slip in a note list is a build error.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TuneNote {
  int start = 0;   // ticks from the beginning
  int length = 0;  // ticks
  int key = 60;    // MIDI note number
  int velocity = 90;
};

struct TuneTrack {
  QString name;
  int channel = 0;  // 0-15 as in the file
  int program = 0;
  int volume = 100;
  int pan = 64;
  QList<TuneNote> notes;
  int length = 0;  // ticks, rests included
  int line = 0;    // where it starts in the note list
};

struct Tune {
  static constexpr int kTicksPerQuarter = 480;
  QString title;
  int tempo = 120;  // quarter notes a minute
  int timeNumerator = 4;
  int timeDenominator = 4;
  QList<TuneTrack> tracks;
  int length = 0;  // ticks

  double seconds() const { return double(length) / kTicksPerQuarter * 60.0 / tempo; }
};

struct TuneParse {
  Tune tune;
  QStringList errors;  // "line N: ..." texts
};

TuneParse parseTune(const QString& text);

// A single token's pitch ("C4", "F#5", "Bb3") as a MIDI key, or -1.
int parsePitch(const QString& token);
// A duration ("q", "e.", "e3", "h.") in ticks, or -1.
int parseDuration(const QString& token);
