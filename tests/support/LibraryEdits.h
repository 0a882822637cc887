// SPDX-License-Identifier: GPL-3.0-or-later
// Changes to the program's open library tables that a test makes behind the
// windows' backs, as another program would.
#pragma once

#include <QString>

// Rewrites one field of GROUPDTL's item (group, item) and flushes it; a
// missing item fails the test.
void setItemField(int group, int item, const char* field, const QString& value);
