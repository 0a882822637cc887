// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShownMessages.h"

#include "FakePlatform.h"

// Searches the messages recorded by the fake platform, by heading or by any substring. The full
// stop ending the heading keeps a procedure from matching a longer name that starts the same way.
bool reportedErrorIn(const FakePlatform& fake, const QString& procedure) {
  const QString heading = QStringLiteral("An unexpected error occurred in subroutine ") + procedure + u'.';
  for (const ShownMessage& m : fake.messages)
    if (m.text.startsWith(heading)) return true;
  return false;
}

bool anyMessageContains(const FakePlatform& fake, const QString& text) {
  for (const ShownMessage& m : fake.messages)
    if (m.text.contains(text)) return true;
  return false;
}
