// SPDX-License-Identifier: GPL-3.0-or-later
// Texts kept in English where they are defined (the tests and the error log
// read them so) and shown in the user's language.
#pragma once

#include <QString>

// english in the catalogue of context; english itself without a translation.
// Where english is defined its literal is marked QT_TRANSLATE_NOOP(context, ...).
QString translated(const char* context, const QString& english);
