// SPDX-License-Identifier: GPL-3.0-or-later
// Procedures shared by many windows. Other areas add their own procedures to
// this namespace in files of their own.
#pragma once

#include <QString>

class QWidget;

namespace Globals {

// Moves form to the centre of its screen.
void subCenterForm(QWidget* form);

// The part of path after its last "\" (or "/"); the whole path when it has none.
QString fncGetFileName(const QString& path);

}  // namespace Globals
