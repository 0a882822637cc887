// SPDX-License-Identifier: GPL-3.0-or-later
// Plain stand-ins for the window's artwork, used when a data-folder file is missing.
#pragma once

#include <QImage>

namespace compose::builtinart {

QImage logo();         // 67 x 67, for group buttons without items
QImage paintButton();  // 67 x 67
QImage windowIcon();   // 32 x 32

}  // namespace compose::builtinart
