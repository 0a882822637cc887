// SPDX-License-Identifier: GPL-3.0-or-later
// The program's name as windows and message boxes show it.
#pragma once

#include <QString>

inline const QString kProgramTitle = QStringLiteral("Bumblesnoot");
