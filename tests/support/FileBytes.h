// SPDX-License-Identifier: GPL-3.0-or-later
// Whole files read and written by tests, behind the program's back.
#pragma once

#include <QByteArray>
#include <QString>

// The file's bytes; empty when it cannot be read.
QByteArray fileBytes(const QString& path);

// Writes bytes as the whole file, making its folder first; false on any failure.
bool writeFileBytes(const QString& path, const QByteArray& bytes);
