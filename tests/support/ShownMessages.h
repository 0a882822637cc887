// SPDX-License-Identifier: GPL-3.0-or-later
// Questions about the messages the fake platform was shown.
#pragma once

#include <QString>

class FakePlatform;

// A message reports an unexpected error in exactly this procedure,
// e.g. "frmBSXMain.FILENEW_Click()".
bool reportedErrorIn(const FakePlatform& fake, const QString& procedure);

// Some message holds text anywhere in it.
bool anyMessageContains(const FakePlatform& fake, const QString& text);
