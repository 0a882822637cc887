// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Translated.h"

#include <QCoreApplication>

// Hands english over as UTF-8, the encoding QCoreApplication::translate expects of its source
// text.
QString translated(const char* context, const QString& english) {
  return QCoreApplication::translate(context, english.toUtf8().constData());
}
