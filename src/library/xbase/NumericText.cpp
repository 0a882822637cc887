// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumericText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace xb::detail {

std::string_view NumericText::trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\0')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

double NumericText::toDouble(std::string_view text) {
  text = trim(text);
  // from_chars takes a minus but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text without a leading number or out of range sets ec; "inf" and "nan" do parse, so they need
  // the second test.
  if (r.ec != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

long NumericText::toLong(std::string_view text) {
  text = trim(text);
  bool negative = false;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    // Tested before multiplying, so value never overflows. Were LONG_MAX 2147483647, 214748364
    // followed by 8 would exceed 2147483639 / 10 = 214748363 and clamp, while a 7 would still fit.
    if (value > (LONG_MAX - digit) / 10) return negative ? LONG_MIN : LONG_MAX;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

bool NumericText::isNumber(std::string_view text) {
  text = trim(text);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  int digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
  }
  // Digits on either side of the point suffice: "5." and ".5" pass, "-", "." and blanks do not.
  return digits > 0 && i == text.size();
}

bool NumericText::rightAlign(std::string_view text, int width, std::string& out) {
  if (static_cast<int>(text.size()) > width) return false;
  out.assign(static_cast<std::size_t>(width) - text.size(), ' ');
  out.append(text);
  return true;
}

// The decimals are zeros only, the value is not scaled: 12 with 2 decimals gives "12.00".
std::string NumericText::fromLong(long value, int decimals) {
  std::string s = std::to_string(value);
  if (decimals > 0) s += "." + std::string(static_cast<std::size_t>(decimals), '0');
  return s;
}

std::string NumericText::str(double value, int width) {
  const double rounded = std::round(value);
  std::string out(static_cast<std::size_t>(width), '*');
  // Keeps the cast within long long. NaN fails the comparison as well and leaves the asterisks.
  if (std::fabs(rounded) < 1e18) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<long long>(rounded)).ptr;
    const bool negative = text[0] == '-';
    putStr(negative, std::string_view(text + negative, static_cast<std::size_t>(end - text - negative)), width,
           out.data());
  }
  return out;
}

void NumericText::putStr(bool negative, std::string_view digits, int width, char* out) {
  if (digits.empty()) {  // "-0" too
    digits = "0";
    negative = false;
  }
  const auto w = static_cast<std::size_t>(width);
  const std::size_t size = digits.size() + (negative ? 1 : 0);
  // The sign counts towards the width: -1234 in 4 places needs 5 and becomes "****".
  if (size > w) {
    std::memset(out, '*', w);
    return;
  }
  std::memset(out, ' ', w - size);
  if (negative) out[w - size] = '-';
  // For -42 in 5 places: two blanks, the minus at 2, the digits from 3. No terminating zero is
  // written.
  std::memcpy(out + (w - digits.size()), digits.data(), digits.size());
}

bool NumericText::plainWhole(std::string_view text, bool& negative, std::string_view& digits) {
  const auto blank = [](char c) { return c == ' ' || c == '\0'; };
  std::size_t end = text.size();
  while (end > 0 && blank(text[end - 1])) --end;
  std::size_t from = end;
  while (from > 0 && text[from - 1] >= '0' && text[from - 1] <= '9') --from;
  const std::size_t firstDigit = from;
  negative = from > 0 && text[from - 1] == '-';
  if (negative) --from;
  // Whatever stands before the number must be blank, which turns away "1.50", "+5" and "1 2".
  for (std::size_t i = 0; i < from; ++i)
    if (!blank(text[i])) return false;
  // Leading zeros count towards the 15. A lone minus is refused, but an all-blank field passes as
  // zero with empty digits.
  if (end - firstDigit > 15 || (negative && firstDigit == end)) return false;
  std::size_t significant = firstDigit;
  while (significant < end && text[significant] == '0') ++significant;
  digits = std::string_view(text.data() + significant, end - significant);
  return true;
}

}  // namespace xb::detail
