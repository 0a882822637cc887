// SPDX-License-Identifier: GPL-3.0-or-later
// The artwork and tunes of the data folder are the program's own: their
// SHA-256 digests are compiled in when the data folder is built, and the
// splash screen and the About box check a file against them before using it.
#pragma once

#include <QByteArray>
#include <QString>

#include <span>

struct ArtworkDigest {
  const char* name;    // file name in the data folder, e.g. "TOON0.BMP"
  const char* sha256;  // lower-case hex
};

// Every file of the data folder; generated at build time.
std::span<const ArtworkDigest> artworkDigests();

// The compiled-in digest (raw bytes) for a file name, matched without regard
// to case; empty for a name that is not ours.
QByteArray artworkDigest(const QString& fileName);

// True when bytes are exactly the file the program ships under fileName.
bool artworkBytesAreOurs(const QString& fileName, const QByteArray& bytes);

// Reads the file at path and checks it; false for an unknown name, an
// unreadable file or changed contents.
bool artworkIsOurs(const QString& path);
