// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal text as numeric fields hold it: right-aligned, leading blanks, all
// blanks meaning zero. Locale-free, since the program runs under a Qt locale.
#pragma once

#include <string>
#include <string_view>

namespace xb::detail {

class NumericText {
 public:
  static double toDouble(std::string_view text);  // blanks or garbage -> 0
  static long toLong(std::string_view text);      // fraction dropped, clamped to long
  // True when text (trimmed) is an optional sign, digits, optional point and digits.
  static bool isNumber(std::string_view text);
  static std::string_view trim(std::string_view text);
  // text right-aligned in width; false when it is wider.
  static bool rightAlign(std::string_view text, int width, std::string& out);
  static std::string fromLong(long value, int decimals);
  // STR(value, width): the rounded integer right-aligned; asterisks when too wide.
  static std::string str(double value, int width);
  // The shape nearly every numeric field holds, read without the general
  // parser: blanks, an optional minus, at most 15 digits (exact in a
  // double), blanks. digits gets them without leading zeros (empty for
  // zero). False for anything else, which toDouble reads.
  static bool plainWhole(std::string_view text, bool& negative, std::string_view& digits);
  // str() of such a number into out[0, width).
  static void putStr(bool negative, std::string_view digits, int width, char* out);
};

}  // namespace xb::detail
