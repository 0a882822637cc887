// SPDX-License-Identifier: GPL-3.0-or-later
#include "DigestSource.h"

#include <algorithm>

// Builds the text of a C++ source with a constant table of names and hex digests and the function
// that returns it. The list is a copy, sorted without regard to case, so the caller's order
// neither matters nor changes.
QByteArray digestSource(QList<QPair<QString, QByteArray>> digests) {
  std::sort(digests.begin(), digests.end(),
            [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
  QByteArray out;
  out += "// Made by bsxdata_build from art/bsxdata at build time; edits are overwritten.\n";
  out += "#include \"present/ArtworkCheck.h\"\n\n";
  out += "namespace {\n";
  out += "constexpr ArtworkDigest kDigests[] = {\n";
  for (const auto& [name, digest] : digests) out += "    {\"" + name.toLatin1() + "\", \"" + digest.toHex() + "\"},\n";
  out += "};\n";
  out += "}  // namespace\n\n";
  out += "std::span<const ArtworkDigest> artworkDigests() { return kDigests; }\n";
  return out;
}
