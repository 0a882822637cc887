// Library pictures as the program loads them: what the loader accepts is a
// whole picture. Loading it twice gives the same pixels (missing rows would
// come out of uninitialised memory), and it survives the program's own
// bitmap export unchanged.
#include "FuzzSupport.h"

#include "app/ErrorReport.h"
#include "compose/LibraryFile.h"

#include <QBuffer>
#include <QImage>

namespace {

QImage load(const std::filesystem::path& folder) {
  try {
    return compose::loadLibraryBitmap(QString::fromStdString(folder.string() + "/"), QStringLiteral("ITEM.PIC"));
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
