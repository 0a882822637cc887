// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundFontFixture.h"

#include <QtEndian>

#include <cmath>

namespace sf2fixture {

namespace {

// Builds a SoundFont 2 file in memory from a description of samples, presets and instruments.
// bytes() lays out the sample data and its headers, has level() turn presets and instruments into
// parallel record lists, and wraps everything in nested RIFF chunks. Records refer to each other
// by running index, so they must be appended in the same order in which they are counted.
QByteArray le16(int v) {
  QByteArray b(2, '\0');
  qToLittleEndian<quint16>(static_cast<quint16>(v), b.data());
  return b;
}
QByteArray le32(qint64 v) {
  QByteArray b(4, '\0');
  qToLittleEndian<quint32>(static_cast<quint32>(v), b.data());
  return b;
}
// Pads with zeros to the 20 bytes of a name field, and cuts longer text to fit.
QByteArray name(const char* text) { return QByteArray(text).leftJustified(20, '\0', true); }
// The size field leaves out the pad byte: a body of 5 bytes stores 5 but takes up 6, which keeps
// the next chunk on an even offset.
QByteArray chunk(const char* id, const QByteArray& body) {
  return QByteArray(id, 4) + le32(body.size()) + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

struct Level {
  QByteArray heads, bags, mods, gens;
};

// Headers, zones, generators and modulators of presets or instruments, each with its terminal record.
Level level(const std::vector<Header>& headers, bool presets) {
  Level l;
  int bags = 0, gens = 0, mods = 0;
  auto head = [&](const char* text, const Header& h) {
    l.heads += name(text);
    if (presets) l.heads += le16(h.program) + le16(h.bank);
    l.heads += le16(bags);
    if (presets) l.heads += le32(0) + le32(0) + le32(0);
  };
  for (const Header& h : headers) {
    head(presets ? "preset" : "instrument", h);
    for (const Zone& z : h.zones) {
      l.bags += le16(gens) + le16(mods);
      ++bags;
      for (const auto& [oper, amount] : z.generators) l.gens += le16(oper) + le16(amount);
      gens += static_cast<int>(z.generators.size());
      // Velocity to attenuation, linear, as the default one is.
      for (int m = 0; m < z.modulators; ++m) l.mods += le16(0x0502) + le16(48) + le16(960 + m) + le16(0) + le16(0);
      mods += z.modulators;
    }
  }
  // A range ends where the next record's begins, so the last one needs a terminal record: headers
  // with 2 and 1 zones store bag indexes 0 and 2, and this one stores 3.
  head(presets ? "EOP" : "EOI", Header{});
  l.bags += le16(gens) + le16(mods);
  l.gens += le32(0);
  l.mods += QByteArray(10, '\0');
  return l;
}

}  // namespace

// The low bound goes in the low byte and the high bound in the high byte: keys 36 to 60 give
// 0x3C24.
std::pair<quint16, quint16> keyRange(int lo, int hi) { return {43, static_cast<quint16>(lo | (hi << 8))}; }
std::pair<quint16, quint16> velRange(int lo, int hi) { return {44, static_cast<quint16>(lo | (hi << 8))}; }
std::pair<quint16, quint16> instrument(int index) { return {41, static_cast<quint16>(index)}; }
std::pair<quint16, quint16> sampleId(int index) { return {53, static_cast<quint16>(index)}; }
std::pair<quint16, quint16> generator(quint16 oper, qint16 amount) { return {oper, static_cast<quint16>(amount)}; }

QByteArray SoundFont::bytes() const {
  QByteArray data, shdr;
  qint64 at = 0;
  for (const Sample& s : samples) {
    for (int i = 0; i < s.points; ++i)
      data += le16(static_cast<qint16>(std::lround(12000 * std::sin(2 * M_PI * i / s.period))));
    // The format asks for at least 46 zero points after each sample; the advance of at below must
    // count them too.
    data += QByteArray(46 * 2, '\0');
    // Positions count sample points, not bytes. The loop spans the last period but one, so its
    // ends meet in phase: 1000 points with period 100, starting at 0, loop from 800 to 900.
    shdr += name("sample") + le32(at) + le32(at + s.points) + le32(at + s.points - 2 * s.period) +
            le32(at + s.points - s.period) + le32(44100) + QByteArray(1, char(60)) + QByteArray(1, '\0') +
            le16(s.link) + le16(s.type);
    at += s.points + 46;
  }
  shdr += name("EOS") + QByteArray(26, '\0');
  const Level p = level(presets, true), i = level(instruments, false);
  // The length 8 takes in the terminating zero of these seven-letter strings, which also makes the
  // bodies even.
  const QByteArray info = "INFO" + chunk("ifil", le16(versionMajor) + le16(versionMinor)) +
                          chunk("isng", QByteArray("EMU8000", 8)) + chunk("INAM", QByteArray("fixture", 8));
  QByteArray low;
  // One low byte for each 16-bit point, so sm24 has half as many bytes as smpl.
  for (qsizetype k = 0; k < data.size() / 2; ++k) low += char(k % 2 ? 0x40 : 0x00);
  const QByteArray sdta = "sdta" + chunk("smpl", data) + (lowBytes ? chunk("sm24", low) : QByteArray());
  const QByteArray pdta = "pdta" + chunk("phdr", p.heads) + chunk("pbag", p.bags) + chunk("pmod", p.mods) +
                          chunk("pgen", p.gens) + chunk("inst", i.heads) + chunk("ibag", i.bags) +
                          chunk("imod", i.mods) + chunk("igen", i.gens) + chunk("shdr", shdr);
  return chunk("RIFF", "sfbk" + chunk("LIST", info) + chunk("LIST", sdta) + chunk("LIST", pdta));
}

}  // namespace sf2fixture
