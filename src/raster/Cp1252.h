// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1252 text of the tables to and from Unicode. Qt has no codec for it.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace raster::cp1252 {

// Every byte maps to a character; the five bytes Windows-1252 leaves undefined
// map to the C1 control of the same value, so a round trip keeps them.
QString toUnicode(std::string_view bytes);

// Characters outside Windows-1252 become "?".
std::string fromUnicode(const QString& text);

}  // namespace raster::cp1252
