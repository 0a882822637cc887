// SPDX-License-Identifier: GPL-3.0-or-later
// Small SoundFont 2 files built in a test: presets, instruments and samples
// as the format lays them out, with each sample's data a tone of its own so
// that which one sounds can be heard.
#pragma once

#include <QByteArray>

#include <utility>
#include <vector>

namespace sf2fixture {

struct Zone {
  std::vector<std::pair<quint16, quint16>> generators;  // operator, amount
  int modulators = 0;                                   // plain ones, a few bytes each
};
std::pair<quint16, quint16> keyRange(int lo, int hi);
std::pair<quint16, quint16> velRange(int lo, int hi);
std::pair<quint16, quint16> instrument(int index);
std::pair<quint16, quint16> sampleId(int index);
std::pair<quint16, quint16> generator(quint16 oper, qint16 amount);

struct Header {
  int bank = 0;  // presets only
  int program = 0;
  std::vector<Zone> zones;
};

struct Sample {
  int period = 40;  // of its tone, in points; the loop is one period
  int points = 2000;
  quint16 type = 1;  // mono; 2 right, 4 left
  quint16 link = 0;
};

struct SoundFont {
  std::vector<Header> presets;
  std::vector<Header> instruments;
  std::vector<Sample> samples;
  quint16 versionMajor = 2;
  quint16 versionMinor = 1;
  bool lowBytes = false;  // 24-bit samples: an sm24 chunk
  QByteArray bytes() const;
};

}  // namespace sf2fixture
