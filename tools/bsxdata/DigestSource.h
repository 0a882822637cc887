// SPDX-License-Identifier: GPL-3.0-or-later
// The C++ source that compiles the data folder's digests into the program
// (the table behind artworkDigests() in present/ArtworkCheck.h).
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// names with their SHA-256 digests (raw bytes), in any order; written sorted by name.
QByteArray digestSource(QList<QPair<QString, QByteArray>> digests);
