// SPDX-License-Identifier: GPL-3.0-or-later
// The picture file codec: what it accepts re-encodes to the very same bytes,
// it accepts exactly the files whose length its count announces, and every
// picture it writes reads back as itself.
#include "FuzzSupport.h"

#include "raster/BsnFormat.h"

#include <QtEndian>

namespace {

// The layout's rule on its own, to hold the codec's decision against.
bool wellFormed(const QByteArray& b) {
  if (b.size() < raster::bsn::HeaderSize) return false;
  const auto* p = reinterpret_cast<const uchar*>(b.constData());
  if (qFromLittleEndian<qint16>(p) != raster::bsn::FormatMark) return false;
  const qint16 count = qFromLittleEndian<qint16>(p + 16);
  return count >= 0 && count <= raster::bsn::MaxPoints &&
         b.size() == raster::bsn::HeaderSize + raster::bsn::PointSize * count;
}

void decodeOracle(const QByteArray& bytes) {
  const raster::bsn::Decoded d = raster::bsn::decode(bytes);
  fuzz::expect(d.picture.has_value() == wellFormed(bytes), "decode accepts exactly the well-formed files");
  fuzz::expect(d.picture.has_value() == (d.refusal == raster::bsn::Refusal::None), "a refusal comes without a picture");
  if (!d.picture) return;
  fuzz::expect(raster::bsn::encode(*d.picture) == bytes, "an accepted file re-encodes to the same bytes");
}

// A picture made from the input: items, then points, possibly more than fit.
void encodeOracle(fuzz::Input in) {
  raster::bsn::Picture picture;
  for (auto& item : picture.items) item = static_cast<qint16>(in.word());
  const int count = in.byte() % (raster::bsn::MaxPoints + 20);
  for (int i = 0; i < count; ++i) {
    PaintPoint p;
    p.x = static_cast<short>(in.word());
    p.y = static_cast<short>(in.word());
    p.paintColor = in.word() | (quint32{in.word()} << 16);
    p.surfaceColor = in.word() | (quint32{in.word()} << 16);
    picture.points.append(p);
  }
  const QByteArray bytes = raster::bsn::encode(picture);
  const raster::bsn::Decoded d = raster::bsn::decode(bytes);
  fuzz::expect(d.picture.has_value(), "what encode writes decodes");
  picture.points = picture.points.first(std::min<qsizetype>(picture.points.size(), raster::bsn::MaxPoints));
  fuzz::expect(*d.picture == picture, "a written picture reads back as itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  decodeOracle(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  encodeOracle(fuzz::Input(data, size));
  return 0;
}
