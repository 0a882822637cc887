// SPDX-License-Identifier: GPL-3.0-or-later
// The soundfont cut on any file: it never reads outside the file, and a cut
// it makes is a soundfont it reads again, whose cut for the same notes is
// itself, byte for byte.
#include "FuzzSupport.h"

#include "core/SoundFontSubset.h"

#include <QBuffer>

#include <optional>

namespace {

const std::vector<SoundFontSubset::Note> Notes = {{0, 0, 0, 1},     {0, 0, 60, 100},  {0, 0, 127, 127}, {0, 5, 61, 64},
                                                  {128, 0, 36, 90}, {128, 0, 38, 40}, {8, 1, 70, 80}};

std::optional<SoundFontSubset> cut(QBuffer& file) {
  file.open(QIODevice::ReadOnly);
  return SoundFontSubset::make(file, Notes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QBuffer whole;
  whole.setData(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  const std::optional<SoundFontSubset> subset = cut(whole);
  if (!subset) return 0;
  const QByteArray bytes = subset->bytes(whole);
  fuzz::expect(bytes.size() == subset->size(), "the cut reads whole");
  QBuffer again;
  again.setData(bytes);
  const std::optional<SoundFontSubset> second = cut(again);
  fuzz::expect(second.has_value(), "a cut reads as a soundfont");
  fuzz::expect(second->bytes(again) == bytes, "the cut of a cut is itself");
  return 0;
}
