// SPDX-License-Identifier: GPL-3.0-or-later
// Shared helpers of the engine tests: a temporary folder, an engine, the
// item table and raw file access for building broken files.
#pragma once

#include "library/LibrarySchema.h"
#include "library/xbase/xbase.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <string>
#include <vector>

namespace fixture {

// An unreadable file and an empty one both come back as an empty array, so a comparison of two
// results also passes when neither file could be opened.
inline QByteArray readBytes(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// True only when the whole array was accepted; the old content is gone even when the write then
// falls short.
inline bool writeBytes(const std::string& path, const QByteArray& bytes) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Right-aligning in three columns makes text order follow number order: key(2, 9) is "  2  9" and
// sorts before key(2, 10), "  2 10".
inline std::string key(int group, int item) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d%3d", group, item);
  return buf;
}

// Low byte first. The bytes pass through uint8_t because a signed char from 0x80 up would spread
// its sign over the higher bytes; the last is widened before the shift so that it cannot run into
// an int's sign bit.
inline std::uint32_t u32(const QByteArray& b, int at) {
  return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8) |
         (static_cast<std::uint8_t>(b[at + 2]) << 16) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24);
}

inline int u16(const QByteArray& b, int at) {
  return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8);
}

// Overwrites four bytes in place, low byte first, the order u32 reads; the size of b stays as it
// is.
inline void putU32(QByteArray& b, int at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

inline void putU16(QByteArray& b, int at, int v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// A temporary folder with an engine that skips fsync.
class Folder {
 public:
  Folder() {
    engine = xb::d4init();
    xb::code4syncSet(engine, false);
  }
  // The destructor body runs before the members are destroyed, so the engine is shut down while
  // the folder still exists.
  ~Folder() { xb::d4initUndo(engine); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  std::string path(const char* name) const { return dir.path().toStdString() + "/" + name; }
  std::string dtlPath() const { return path(schema::GroupDtlFile); }
  std::string dtlIndex() const { return path("GROUPDTL.BXI"); }

  xb::Table* createDtl() { return schema::create(engine, dir.path().toStdString() + "/", schema::groupDtl()); }

  QTemporaryDir dir;
  xb::Engine* engine = nullptr;
};

// Appends one GROUPDTL record as the program does: numbers as text with a
// leading blank.
inline bool appendItem(xb::Table* t, int group, int item, const std::string& image = "") {
  if (xb::d4appendStart(t, 0) != xb::r4success) return false;
  xb::d4blank(t);
  xb::f4assignN(xb::d4field(t, "GROUP_NBR"), " " + std::to_string(group));
  xb::f4assignN(xb::d4field(t, "ITEM_NBR"), " " + std::to_string(item));
  xb::f4assignLong(xb::d4field(t, "X"), 10 * item);
  xb::f4assignLong(xb::d4field(t, "Y"), -item);
  // The default name records the number an item was born with: group 2, item 3 gets G2I3.BMP and
  // keeps it when renumbered, so a test can tell which record it is looking at.
  xb::f4assignN(xb::d4field(t, "IMAGE_NAME"),
                image.empty() ? "G" + std::to_string(group) + "I" + std::to_string(item) + ".BMP" : image);
  return xb::d4append(t) == xb::r4success;
}

// Field text comes at full width; only the padding at the end is dropped, leading blanks stay.
inline std::string trimmed(xb::Field* f) {
  std::string s = xb::f4str(f);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace fixture
