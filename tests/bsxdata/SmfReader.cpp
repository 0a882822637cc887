// SPDX-License-Identifier: GPL-3.0-or-later
#include "SmfReader.h"

#include <QHash>

#include <algorithm>

namespace {

class Cursor {
 public:
  Cursor(const QByteArray& bytes, int begin, int end) : b_(bytes), pos_(begin), end_(end) {}
  bool atEnd() const { return pos_ >= end_; }
  int pos() const { return pos_; }
  bool byte(int* v) {
    if (pos_ >= end_) return false;
    *v = quint8(b_[pos_++]);
    return true;
  }
  bool peek(int* v) const {
    if (pos_ >= end_) return false;
    *v = quint8(b_[pos_]);
    return true;
  }
  bool skip(qint64 n) {
    if (n < 0 || pos_ + n > end_) return false;
    pos_ += int(n);
    return true;
  }
  // Variable-length quantity: at most four bytes.
  bool varLen(qint64* v) {
    *v = 0;
    for (int i = 0; i < 4; ++i) {
      int c = 0;
      if (!byte(&c)) return false;
      *v = (*v << 7) | (c & 0x7F);
      if (!(c & 0x80)) return true;
    }
    return false;
  }
  const QByteArray& bytes() const { return b_; }

 private:
  const QByteArray& b_;
  int pos_;
  int end_;
};

quint32 be32(const QByteArray& b, int at) {
  return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) | (quint32(quint8(b[at + 2])) << 8) |
         quint32(quint8(b[at + 3]));
}
int be16(const QByteArray& b, int at) { return (quint8(b[at]) << 8) | quint8(b[at + 1]); }

QString readTrack(Cursor& c, int track, SmfFile* f) {
  qint64 tick = 0;
  int status = 0;
  bool ended = false;
  QHash<int, QList<QPair<qint64, int>>> open;  // channel*128+key -> starts with velocity
  while (!c.atEnd()) {
    if (ended) return QStringLiteral("track %1: events after the end of track").arg(track);
    qint64 delta = 0;
    if (!c.varLen(&delta)) return QStringLiteral("track %1: bad delta time").arg(track);
    tick += delta;
    int first = 0;
    if (!c.peek(&first)) return QStringLiteral("track %1: cut short").arg(track);
    if (first == 0xFF) {
      c.byte(&first);
      int type = 0;
      qint64 len = 0;
      if (!c.byte(&type) || !c.varLen(&len)) return QStringLiteral("track %1: bad meta event").arg(track);
      const int at = c.pos();
      if (!c.skip(len)) return QStringLiteral("track %1: meta event runs past the chunk").arg(track);
      if (type == 0x2F) {
        if (len != 0) return QStringLiteral("track %1: end of track with data").arg(track);
        ended = true;
      } else if (type == 0x51) {
        if (len != 3) return QStringLiteral("track %1: tempo of %2 bytes").arg(track).arg(len);
        const QByteArray& b = c.bytes();
        f->tempos << SmfTempo{tick, (quint8(b[at]) << 16) | (quint8(b[at + 1]) << 8) | quint8(b[at + 2])};
      }
      status = 0;  // meta events cancel running status
      continue;
    }
    if (first == 0xF0 || first == 0xF7) {
      c.byte(&first);
      qint64 len = 0;
      if (!c.varLen(&len) || !c.skip(len)) return QStringLiteral("track %1: bad sysex").arg(track);
      status = 0;
      continue;
    }
    if (first & 0x80) {
      c.byte(&status);
    } else if (!status) {
      return QStringLiteral("track %1: data byte without status at tick %2").arg(track).arg(tick);
    }
    const int kind = status & 0xF0;
    const int channel = status & 0x0F;
    if (kind < 0x80 || kind > 0xE0) return QStringLiteral("track %1: status %2").arg(track).arg(status, 0, 16);
    int a = 0, b = 0;
    if (!c.byte(&a) || a > 127) return QStringLiteral("track %1: bad data byte").arg(track);
    const bool twoBytes = kind != 0xC0 && kind != 0xD0;
    if (twoBytes && (!c.byte(&b) || b > 127)) return QStringLiteral("track %1: bad data byte").arg(track);
    const int slot = channel * 128 + a;
    if (kind == 0x90 && b > 0) {
      open[slot] << qMakePair(tick, b);
    } else if (kind == 0x80 || kind == 0x90) {
      if (open[slot].isEmpty())
        return QStringLiteral("track %1: note %2 ends at tick %3 without starting").arg(track).arg(a).arg(tick);
      const auto [start, velocity] = open[slot].takeFirst();
      f->notes << SmfNote{channel, a, velocity, start, tick - start};
    } else if (kind == 0xC0) {
      f->programs << qMakePair(channel, a);
    }
  }
  if (!ended) return QStringLiteral("track %1: no end of track").arg(track);
  for (auto it = open.cbegin(); it != open.cend(); ++it)
    if (!it.value().isEmpty()) return QStringLiteral("track %1: note %2 never ends").arg(track).arg(it.key() % 128);
  f->trackLengths << tick;
  f->length = std::max(f->length, tick);
  return {};
}

}  // namespace

double SmfFile::seconds() const {
  if (division <= 0) return 0;
  QList<SmfTempo> map = tempos;
  std::stable_sort(map.begin(), map.end(), [](const SmfTempo& a, const SmfTempo& b) { return a.tick < b.tick; });
  double micros = 0;
  qint64 at = 0;
  int tempo = 500000;  // 120 a minute until the file says otherwise
  for (const SmfTempo& t : map) {
    if (t.tick >= length) break;
    micros += double(t.tick - at) * tempo / division;
    at = t.tick;
    tempo = t.microsPerQuarter;
  }
  micros += double(length - at) * tempo / division;
  return micros / 1e6;
}

SmfFile readSmf(const QByteArray& bytes) {
  SmfFile f;
  if (bytes.size() < 14 || !bytes.startsWith("MThd")) {
    f.error = QStringLiteral("no MThd header");
    return f;
  }
  const quint32 headerLength = be32(bytes, 4);
  if (headerLength < 6 || 8 + qint64(headerLength) > bytes.size()) {
    f.error = QStringLiteral("header length %1").arg(headerLength);
    return f;
  }
  f.format = be16(bytes, 8);
  f.trackCount = be16(bytes, 10);
  f.division = be16(bytes, 12);
  if (f.format > 1) {
    f.error = QStringLiteral("format %1").arg(f.format);
    return f;
  }
  if (f.division & 0x8000 || f.division == 0) {
    f.error = QStringLiteral("division is not ticks a quarter note");
    return f;
  }
  if (f.format == 0 && f.trackCount != 1) {
    f.error = QStringLiteral("format 0 with %1 tracks").arg(f.trackCount);
    return f;
  }
  int pos = 8 + int(headerLength);
  for (int t = 0; t < f.trackCount; ++t) {
    if (pos + 8 > bytes.size() || bytes.mid(pos, 4) != "MTrk") {
      f.error = QStringLiteral("track %1: no MTrk chunk").arg(t);
      return f;
    }
    const quint32 len = be32(bytes, pos + 4);
    if (pos + 8 + qint64(len) > bytes.size()) {
      f.error = QStringLiteral("track %1: chunk length %2 runs past the file").arg(t).arg(len);
      return f;
    }
    Cursor c(bytes, pos + 8, pos + 8 + int(len));
    f.error = readTrack(c, t, &f);
    if (!f.error.isEmpty()) return f;
    pos += 8 + int(len);
  }
  if (pos != bytes.size()) f.error = QStringLiteral("%1 bytes after the last track").arg(bytes.size() - pos);
  return f;
}
