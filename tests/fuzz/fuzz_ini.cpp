// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration reader on any text: it never loses an entry that comes
// before or after the text, whatever lines the text holds between.
#include "FuzzSupport.h"

#include "app/ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString fallback = ProfileFile::NotFound;

  // Any section and key named by the text itself: a value or the default, no crash.
  const qsizetype cut = text.indexOf('=');
  if (cut > 0)
    ProfileFile::readStringFromText(text, QString::fromLatin1(text.left(cut)), QStringLiteral("k"), fallback);
  ProfileFile::readStringFromText(text, QStringLiteral("Bumblesnoot"), QStringLiteral("PictureDir"), fallback);

  // The reader stops at a NUL as the file reader does; markers the text names itself prove nothing.
  if (text.contains('\0') || text.contains("zzfuzz") || text.contains("ZZFUZZ") || text.contains("ZzFuzz")) return 0;
  const QByteArray before = "[ZzFuzzHead]\r\nKey = \" quoted value \" \r\n";
  const QByteArray after = "\n[ZzFuzzTail]\nKey=tail value\n";
  const QByteArray whole = before + text + after;
  fuzz::expect(ProfileFile::readStringFromText(whole, QStringLiteral("zzfuzzhead"), QStringLiteral("KEY"), fallback) ==
                   QStringLiteral(" quoted value "),
               "the entry before the text is found, trimmed and unquoted");
  fuzz::expect(ProfileFile::readStringFromText(whole, QStringLiteral("ZzFuzzTail"), QStringLiteral("key"), fallback) ==
                   QStringLiteral("tail value"),
               "the entry after the text is found");
  fuzz::expect(
      ProfileFile::readStringFromText(whole, QStringLiteral("ZzFuzzNone"), QStringLiteral("Key"), fallback) == fallback,
      "a section nowhere in the file gives the default");
  return 0;
}
