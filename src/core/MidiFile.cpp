// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MidiFile.h"

#include <QtEndian>

#include <algorithm>
#include <map>
#include <set>

namespace {

quint32 bigEndian32(const QByteArray& bytes, qsizetype at) {
  return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

int trackCount(const QByteArray& bytes) {
  return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(bytes.constData() + 10));
}

// A track's events as a Standard MIDI File lays them out.
class TrackReader {
 public:
  TrackReader(const QByteArray& bytes, qsizetype from, qsizetype to) : bytes_(bytes), at_(from), end_(to) {}

  // Adds the track's channel events to events; false when the track cannot
  // be read to its end.
  bool addEvents(int track, std::vector<MidiFile::Event>& events) {
    int status = 0;
    quint32 tick = 0;
    while (at_ < end_) {
      quint32 delta = 0;
      if (!readNumber(delta)) return false;
      tick += delta;
      int byte = next();
      if (byte < 0) return false;
      if (byte & 0x80) {
        status = byte;
        byte = -1;
      }
      if (status == 0xff) {
        if (next() < 0 || !skipData()) return false;
        status = 0;  // running status ends at a meta event or a system exclusive
      } else if (status == 0xf0 || status == 0xf7) {
        if (!skipData()) return false;
        status = 0;
      } else if (status >= 0x80 && status < 0xf0) {
        const int first = byte >= 0 ? byte : next();
        const int kind = status & 0xf0;
        const int second = kind == 0xc0 || kind == 0xd0 ? 0 : next();
        if (first < 0 || second < 0 || ((first | second) & 0x80)) return false;
        events.push_back({tick, track, status, first, second});
      } else {
        return false;
      }
    }
    return true;
  }

 private:
  int next() { return at_ < end_ ? static_cast<uchar>(bytes_[at_++]) : -1; }
  bool readNumber(quint32& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      const int byte = next();
      if (byte < 0) return false;
      value = (value << 7) | static_cast<quint32>(byte & 0x7f);
      if (!(byte & 0x80)) return true;
    }
    return false;
  }
  bool skipData() {
    quint32 length = 0;
    if (!readNumber(length) || length > static_cast<quint64>(end_ - at_)) return false;
    at_ += static_cast<qsizetype>(length);
    return true;
  }

  const QByteArray& bytes_;
  qsizetype at_;
  qsizetype end_;
};

constexpr int DrumChannel = 9;

struct ProgramChange {
  quint32 tick;
  int track;
  int before;
  int after;
};

// What each channel of a tune may hold: every program change with the
// program before it, and every bank its bank selects may name in any of
// FluidSynth's bank-select styles (MSB alone, LSB alone, both).
struct Channels {
  std::map<int, std::vector<ProgramChange>> changes;
  std::map<int, std::set<int>> banks;

  explicit Channels(const std::vector<MidiFile::Event>& events) {
    std::map<int, int> program, msb;
    for (int c = 0; c < 16; ++c) banks[c].insert(c == DrumChannel ? 128 : 0);
    for (const MidiFile::Event& e : events) {
      const int c = e.status & 0x0f;
      if ((e.status & 0xf0) == 0xc0) {
        changes[c].push_back({e.tick, e.track, program[c], e.first});
        program[c] = e.first;
      } else if ((e.status & 0xf0) == 0xb0 && e.first == 0) {
        msb[c] = e.second;
        banks[c].insert(e.second);
      } else if ((e.status & 0xf0) == 0xb0 && e.first == 32) {
        banks[c].insert({e.second, msb[c] * 128 + e.second});
      }
    }
  }

  // Events a tick or so apart on different tracks may reach the synthesizer
  // in either order (a player takes one track at a time in each of its
  // steps): a note may find the program on either side of such a change.
  std::set<int> programsAt(int channel, const MidiFile::Event& note, int inOrder) const {
    const quint32 tick = note.tick;
    std::set<int> programs{inOrder};
    const auto found = changes.find(channel);
    if (found == changes.end()) return programs;
    for (const ProgramChange& change : found->second)
      if (change.track != note.track && change.tick + 1 >= tick && change.tick <= tick + 1)
        programs.insert({change.before, change.after});
    return programs;
  }
};

}  // namespace

QString MidiFile::fault(const QByteArray& bytes) {
  if (bytes.size() < 14 || !bytes.startsWith("MThd") || bigEndian32(bytes, 4) != 6)
    return QStringLiteral("not a Standard MIDI File");
  const int tracks = trackCount(bytes);
  if (tracks == 0) return QStringLiteral("no tracks");
  qsizetype at = 14;
  for (int t = 0; t < tracks; ++t) {
    if (bytes.size() - at < 8 || bytes.mid(at, 4) != "MTrk") return QStringLiteral("track %1 is missing").arg(t + 1);
    const quint32 length = bigEndian32(bytes, at + 4);
    if (length > static_cast<quint64>(bytes.size() - at - 8)) return QStringLiteral("track %1 is cut short").arg(t + 1);
    at += 8 + static_cast<qsizetype>(length);
  }
  return {};
}

std::optional<std::vector<MidiFile::Event>> MidiFile::channelEvents(const QByteArray& bytes) {
  if (!fault(bytes).isEmpty()) return std::nullopt;
  std::vector<Event> events;
  qsizetype at = 14;
  for (int t = 0; t < trackCount(bytes); ++t) {
    const auto length = static_cast<qsizetype>(bigEndian32(bytes, at + 4));
    if (!TrackReader(bytes, at + 8, at + 8 + length).addEvents(t, events)) return std::nullopt;
    at += 8 + length;
  }
  std::ranges::stable_sort(events, [](const Event& a, const Event& b) { return a.tick < b.tick; });
  return events;
}

std::optional<std::vector<SoundFontSubset::Note>> MidiFile::notes(const QByteArray& bytes) {
  const std::optional<std::vector<Event>> events = channelEvents(bytes);
  if (!events) return std::nullopt;
  const Channels channels(*events);
  std::map<int, int> program;
  std::set<SoundFontSubset::Note> notes;
  for (const Event& e : *events) {
    const int c = e.status & 0x0f;
    if ((e.status & 0xf0) == 0xc0) program[c] = e.first;
    if ((e.status & 0xf0) != 0x90 || e.second == 0) continue;
    for (int p : channels.programsAt(c, e, program[c]))
      for (int bank : channels.banks.at(c)) notes.insert({bank, p, e.first, e.second});
  }
  return std::vector<SoundFontSubset::Note>(notes.begin(), notes.end());
}
