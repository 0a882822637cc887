// SPDX-License-Identifier: GPL-3.0-or-later
#include "XbaseOracle.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace fuzz {

// The static is set on the first call and every later call returns the same engine. It is not shut
// down here.
xb::Engine* engine() {
  static xb::Engine* e = [] {
    xb::Engine* started = xb::d4init();
    expect(started != nullptr, "the engine starts");
    xb::code4syncSet(started, false);
    return started;
  }();
  return e;
}

// With no tag selected, records are reached by number, starting at 1. Deleted ones are included
// and marked. Afterwards the table stands on the last record, so callers must not count on their
// old position.
std::vector<Record> readAll(xb::Table* table) {
  xb::d4tagSelect(table, nullptr);
  std::vector<Record> out;
  const long count = xb::d4recCount(table);
  for (long r = 1; r <= count; ++r) {
    expect(xb::d4go(table, r) == xb::r4success, "every counted record can be reached");
    Record rec;
    rec.deleted = xb::d4deleted(table) != 0;
    for (int j = 1; j <= xb::d4numFields(table); ++j) rec.fields.push_back(xb::f4str(xb::d4fieldJ(table, j)));
    out.push_back(std::move(rec));
  }
  return out;
}

namespace {

std::string upper(std::string s) {
  // toupper is undefined for negative values, which a plain char above 127 can be; hence the cast.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// "STR(NUM,4)" -> field NUM, width 4; a bare name -> that field, width 0.
std::vector<std::pair<std::string, int>> parts(std::string expression) {
  std::erase_if(expression, [](char c) { return c == ' ' || c == '\t'; });
  std::vector<std::pair<std::string, int>> out;
  std::size_t start = 0;
  // After the last part, start is one past the size, which ends the loop. An empty expression
  // still gives one part, with an empty name.
  while (start <= expression.size()) {
    std::size_t end = expression.find('+', start);
    if (end == std::string::npos) end = expression.size();
    std::string part = upper(expression.substr(start, end - start));
    if (part.rfind("STR(", 0) == 0) {
      const std::size_t comma = part.find(',');
      // For STR(NUM,4) the comma is at 7: three characters from 4 give NUM, and stoi reads "4)" up
      // to the bracket.
      out.emplace_back(part.substr(4, comma - 4), std::stoi(part.substr(comma + 1)));
    } else {
      out.emplace_back(part, 0);
    }
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string keyOf(xb::Table* table, const xb::Tag* tag) {
  std::string key;
  for (const auto& [name, width] : parts(xb::t4expr(tag))) {
    xb::Field* f = xb::d4field(table, name.c_str());
    expect(f != nullptr, "a tag's field exists");
    if (width == 0) {
      key += xb::f4str(f);
    } else {
      // STR(): the number right-aligned in width characters.
      std::string text = std::to_string(xb::f4long(f));
      // With width 4, 42 becomes two blanks and 42, while 12345 is cut to 1234.
      key += text.size() >= static_cast<std::size_t>(width)
                 ? text.substr(0, static_cast<std::size_t>(width))
                 : std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
    }
  }
  return key;
}

namespace {

// A tag on one numeric field keys by value; every other tag by text.
xb::Field* numericField(xb::Table* table, const xb::Tag* tag) {
  // Several parts joined by +, or a single STR(), give text keys, so they return null here.
  const auto p = parts(xb::t4expr(tag));
  if (p.size() != 1 || p[0].second != 0) return nullptr;
  xb::Field* f = xb::d4field(table, p[0].first.c_str());
  return f && (xb::f4type(f) == 'N' || xb::f4type(f) == 'F') ? f : nullptr;
}

// Walks first and seeks afterwards, because a seek moves the current record and would upset the
// skip loop.
void checkNumericTag(xb::Table* table, xb::Tag* tag, xb::Field* field) {
  xb::d4tagSelect(table, tag);
  std::set<long> seen;
  std::vector<double> values;
  for (int rc = xb::d4top(table); rc == xb::r4success && !xb::d4eof(table); rc = xb::d4skip(table, 1)) {
    expect(seen.insert(xb::d4recNo(table)).second, "a tag walk visits each record once");
    values.push_back(xb::f4double(field));
    // Equal neighbours are allowed, since records may share a value. The size test keeps the first
    // pass from looking before the start.
    expect(values.size() == 1 || values[values.size() - 2] <= values.back(), "a tag walk is in key order");
  }
  // No record came twice, so equal counts mean that none is missing. This also catches a walk that
  // ended early on an error.
  expect(static_cast<long>(seen.size()) == xb::d4recCount(table), "a tag holds every record");
  for (double v : values) {
    expect(xb::d4seekDouble(table, v) == xb::r4success, "each record's key is found");
    // Compares the value and not the record number: with duplicates, the seek may land on another
    // record that has the same key.
    expect(xb::f4double(field) == v, "a seek lands on an entry with the key sought");
  }
  xb::d4tagSelect(table, nullptr);
}

}  // namespace

// Text keys are rebuilt from the fields by keyOf, so the order is checked against the data and not
// against what the index stores.
void checkTag(xb::Table* table, xb::Tag* tag) {
  if (xb::Field* f = numericField(table, tag)) return checkNumericTag(table, tag, f);
  xb::d4tagSelect(table, tag);
  std::set<long> seen;
  std::string previous;
  std::vector<std::pair<long, std::string>> keys;
  for (int rc = xb::d4top(table); rc == xb::r4success && !xb::d4eof(table); rc = xb::d4skip(table, 1)) {
    const long rec = xb::d4recNo(table);
    expect(seen.insert(rec).second, "a tag walk visits each record once");
    const std::string key = keyOf(table, tag);
    // std::string compares bytes as unsigned, so the tag is held to plain byte order.
    expect(seen.size() == 1 || previous <= key, "a tag walk is in key order");
    previous = key;
    keys.emplace_back(rec, key);
  }
  expect(static_cast<long>(seen.size()) == xb::d4recCount(table), "a tag holds every record");
  for (const auto& [rec, key] : keys) {
    expect(xb::d4seek(table, key) == xb::r4success, "each record's key is found");
    expect(keyOf(table, tag) == key, "a seek lands on an entry with the key sought");
  }
  // Leaves the table without a tag, so later moves go by record number again.
  xb::d4tagSelect(table, nullptr);
}

}  // namespace fuzz
