// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Platform.h"

#include "core/QtPlatform.h"

namespace {
// Hands callers the installed platform or, while this pointer is null, one QtPlatform built on
// first need.
Platform* installed = nullptr;

Platform& realPlatform() {
  static QtPlatform real;
  return real;
}
}  // namespace

Platform& platform() { return installed ? *installed : realPlatform(); }

void setPlatform(Platform* platform) { installed = platform; }
