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
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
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
  return digits > 0 && i == text.size();
}

bool NumericText::rightAlign(std::string_view text, int width, std::string& out) {
  if (static_cast<int>(text.size()) > width) return false;
  out.assign(static_cast<std::size_t>(width) - text.size(), ' ');
  out.append(text);
  return true;
}

std::string NumericText::fromLong(long value, int decimals) {
  std::string s = std::to_string(value);
  if (decimals > 0) s += "." + std::string(static_cast<std::size_t>(decimals), '0');
  return s;
}

std::string NumericText::str(double value, int width) {
  const double rounded = std::round(value);
  std::string out(static_cast<std::size_t>(width), '*');
  if (std::fabs(rounded) < 1e18) putStr(static_cast<long long>(rounded), width, out.data());
  return out;
}

void NumericText::putStr(long long value, int width, char* out) {
  char digits[24];
  const auto size = static_cast<int>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
  if (size > width) {
    std::memset(out, '*', static_cast<std::size_t>(width));
    return;
  }
  std::memset(out, ' ', static_cast<std::size_t>(width - size));
  std::memcpy(out + (width - size), digits, static_cast<std::size_t>(size));
}

bool NumericText::plainWhole(std::string_view text, bool& negative, long long& magnitude) {
  const auto blank = [](char c) { return c == ' ' || c == '\0'; };
  std::size_t i = 0;
  std::size_t end = text.size();
  while (i < end && blank(text[i])) ++i;
  while (end > i && blank(text[end - 1])) --end;
  negative = i < end && text[i] == '-';
  if (negative) ++i;
  magnitude = 0;
  if (end - i > 15 || (negative && i == end)) return false;
  for (; i < end; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
  }
  return true;
}

}  // namespace xb::detail
