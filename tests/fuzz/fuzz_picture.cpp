// SPDX-License-Identifier: GPL-3.0-or-later
// Library pictures as the program loads them: what the loader accepts is a
// whole picture. A plain bitmap holds every row its header announces, loading
// it twice gives the same pixels (missing rows would come out of
// uninitialised memory), and it survives the program's own bitmap export
// unchanged.
#include "FuzzSupport.h"

#include "core/ErrorReport.h"
#include "library/ItemImages.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <cstdlib>

namespace {

// For an uncompressed bitmap with the usual 40-byte header: whether the file
// holds the rows the header announces. True for anything else.
bool plainBitmapWhole(const uint8_t* d, size_t size) {
  if (size < 54 || d[0] != 'B' || d[1] != 'M' || qFromLittleEndian<quint32>(d + 14) != 40) return true;
  const qint64 width = qFromLittleEndian<qint32>(d + 18);
  const qint64 height = std::abs(qint64{qFromLittleEndian<qint32>(d + 22)});
  const qint64 bits = qFromLittleEndian<quint16>(d + 28);
  if (qFromLittleEndian<quint32>(d + 30) != 0 || width <= 0 || bits <= 0) return true;
  const qint64 rowBytes = (width * bits + 31) / 32 * 4;
  const qint64 available = static_cast<qint64>(size) - qFromLittleEndian<quint32>(d + 10);
  return available >= 0 && height <= available / rowBytes;
}

QImage load(const std::filesystem::path& folder) {
  try {
    return library::loadLibraryBitmap(QString::fromStdString(folder.string() + "/"), QStringLiteral("ITEM.PIC"));
  } catch (const BsxError& e) {
    fuzz::expect(e.code() == err::InvalidPicture, "a bad picture is refused as an invalid picture");
    return {};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch scratch;
  fuzz::writeFile(scratch.path() / "ITEM.PIC", data, size);
  const QImage first = load(scratch.path());
  if (first.isNull()) return 0;
  fuzz::expect(first.format() == QImage::Format_RGB32, "the loader hands out RGB32");
  fuzz::expect(plainBitmapWhole(data, size), "an accepted bitmap holds the rows its header announces");
  fuzz::expect(load(scratch.path()) == first, "the same file loads to the same pixels");

  QByteArray exported;
  QBuffer buffer(&exported);
  buffer.open(QIODevice::WriteOnly);
  fuzz::expect(first.save(&buffer, "BMP"), "an accepted picture exports as a bitmap");
  fuzz::writeFile(scratch.path() / "ITEM.PIC", reinterpret_cast<const uint8_t*>(exported.constData()),
                  static_cast<size_t>(exported.size()));
  fuzz::expect(load(scratch.path()) == first, "the exported bitmap loads to the same pixels");
  return 0;
}
