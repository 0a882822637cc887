// SPDX-License-Identifier: GPL-3.0-or-later
// A reader of Standard MIDI Files written for the tests, apart from the
// writer in tools/bsxdata, so that a fault in one is not hidden by the same
// fault in the other. It checks the structure as it reads.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct SmfNote {
  int channel;
  int key;
  int velocity;
  qint64 start;   // ticks
  qint64 length;  // ticks
};

struct SmfTempo {
  qint64 tick;
  int microsPerQuarter;
};

struct SmfFile {
  int format = -1;
  int trackCount = 0;
  int division = 0;            // ticks a quarter note
  qint64 length = 0;           // ticks: the latest end of track
  QList<qint64> trackLengths;  // ticks, one per track
  QList<SmfTempo> tempos;      // in tick order
  QList<SmfNote> notes;
  QList<QPair<int, int>> programs;  // channel, program
  QString error;                    // empty when the file is well formed

  // Playing time of the whole file, following every tempo change.
  double seconds() const;
};

SmfFile readSmf(const QByteArray& bytes);
