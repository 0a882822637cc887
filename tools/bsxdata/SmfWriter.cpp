// SPDX-License-Identifier: GPL-3.0-or-later
#include "SmfWriter.h"

#include <algorithm>

namespace {

// Turns a Tune into the bytes of a MIDI file. writeSmf puts out the header and gathers each track
// as events at absolute ticks; trackChunk sorts them, turns the ticks into delta times and sets
// the byte length in front. Numbers go out high byte first, and meta and channelMessage build
// events without their delta time.
void put16(QByteArray& out, int v) {
  out.append(char((v >> 8) & 0xFF));
  out.append(char(v & 0xFF));
}

void put32(QByteArray& out, quint32 v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.append(char((v >> shift) & 0xFF));
}

// Takes seven bits at a time from the low end and writes the groups in reverse, with the top bit
// set on each byte but the last: 480 becomes 0x83 0x60. Five bytes are enough for 32 bits.
void putVarLen(QByteArray& out, quint32 v) {
  char bytes[5];
  int n = 0;
  bytes[n++] = char(v & 0x7F);
  while ((v >>= 7) != 0) bytes[n++] = char((v & 0x7F) | 0x80);
  while (n > 0) out.append(bytes[--n]);
}

struct Event {
  int tick;
  int order;  // at one tick: meta and controls first, note-offs before note-ons
  QByteArray bytes;
};

QByteArray meta(int type, const QByteArray& data) {
  QByteArray b;
  b.append(char(0xFF));
  b.append(char(type));
  putVarLen(b, quint32(data.size()));
  b.append(data);
  return b;
}

QByteArray channelMessage(int status, int channel, int a, int b = -1) {
  QByteArray m;
  m.append(char(status | channel));
  m.append(char(a));
  if (b >= 0) m.append(char(b));
  return m;
}

QByteArray trackChunk(QList<Event> events, int endTick) {
  // The sort is stable, so events with the same tick and order, such as the notes of a chord, stay
  // as they were added.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  QByteArray body;
  int last = 0;
  for (const Event& e : events) {
    putVarLen(body, quint32(e.tick - last));
    body.append(e.bytes);
    last = e.tick;
  }
  // The end mark waits out the rest of the tune, so a final rest is kept.
  putVarLen(body, quint32(std::max(0, endTick - last)));
  body.append(meta(0x2F, {}));
  QByteArray chunk("MTrk");
  put32(chunk, quint32(body.size()));
  chunk.append(body);
  return chunk;
}

}  // namespace

QByteArray writeSmf(const Tune& tune) {
  QByteArray out("MThd");
  put32(out, 6);
  put16(out, 1);
  put16(out, int(tune.tracks.size()) + 1);
  put16(out, Tune::kTicksPerQuarter);

  QList<Event> conductor;
  conductor << Event{0, 0, meta(0x03, tune.title.toLatin1())};
  // At 120 quarter notes a minute this is 500000, sent as three bytes.
  const quint32 microsPerQuarter = quint32(60000000 / tune.tempo);
  QByteArray tempo;
  tempo.append(char((microsPerQuarter >> 16) & 0xFF));
  tempo.append(char((microsPerQuarter >> 8) & 0xFF));
  tempo.append(char(microsPerQuarter & 0xFF));
  conductor << Event{0, 1, meta(0x51, tempo)};
  int denominatorPower = 0;
  while ((1 << denominatorPower) < tune.timeDenominator) ++denominatorPower;
  // Metronome clicks: a quarter note, or a dotted quarter in compound time.
  const int clocks = (tune.timeDenominator == 8 && tune.timeNumerator % 3 == 0) ? 36 : 24;
  QByteArray signature;
  signature.append(char(tune.timeNumerator));
  signature.append(char(denominatorPower));
  signature.append(char(clocks));
  signature.append(char(8));
  conductor << Event{0, 2, meta(0x58, signature)};
  out.append(trackChunk(conductor, tune.length));

  for (const TuneTrack& t : tune.tracks) {
    QList<Event> events;
    events << Event{0, 0, meta(0x03, t.name.toLatin1())};
    events << Event{0, 1, channelMessage(0xC0, t.channel, t.program)};
    events << Event{0, 2, channelMessage(0xB0, t.channel, 7, t.volume)};
    events << Event{0, 3, channelMessage(0xB0, t.channel, 10, t.pan)};
    for (const TuneNote& n : t.notes) {
      // A hair short of the written length, so repeated notes re-strike.
      const int end = n.start + std::max(1, n.length - std::min(n.length / 16, 20));
      events << Event{n.start, 5, channelMessage(0x90, t.channel, n.key, n.velocity)};
      // A note of 480 ticks loses 20 (480 / 16 is 30, capped) and ends after 460; one of 160 loses
      // 10.
      events << Event{end, 4, channelMessage(0x80, t.channel, n.key, 0)};
    }
    out.append(trackChunk(events, tune.length));
  }
  return out;
}
