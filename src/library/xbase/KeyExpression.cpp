// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyExpression.h"

#include "Ascii.h"
#include "NumericText.h"

#include <cstdint>
#include <cstring>

namespace xb::detail {

namespace {

// Parses a key expression once and then builds keys straight from record bytes. Lexer skips blanks
// before each token and gives words in upper case; parse uses it to resolve every field name to an
// offset and a length, so building a key needs neither names nor text. characterKey writes the
// parts one after another into a key of fixed length, while numericKey reads the single field.
// Both try the quick reading of whole numbers first and fall back to the general one. parse must
// have returned true before a key is built, and the record must have the layout of the fields
// given to it.
class Lexer {
 public:
  // Keeps a view, so the text must outlive the lexer.
  explicit Lexer(std::string_view text) : text_(text) {}

  void blanks() {
    while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
  }
  bool done() {
    blanks();
    return at_ == text_.size();
  }
  // Moves on only when c is next; on false just the blanks are consumed, so another token can
  // still be tried.
  bool take(char c) {
    blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  std::string word() {
    blanks();
    std::string w;
    while (at_ < text_.size() && (isAlnum(text_[at_]) || text_[at_] == '_')) w += toUpper(text_[at_++]);
    return w;
  }
  // Gives -1 without a digit. Reading stops once n reaches 10000, so "12345678" yields 12345: no
  // overflow, and still far above the width limit in parse.
  int number() {
    blanks();
    int n = 0;
    bool any = false;
    while (at_ < text_.size() && isDigit(text_[at_]) && n < 10000) {
      n = n * 10 + (text_[at_++] - '0');
      any = true;
    }
    return any ? n : -1;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Expects the name in upper case, as Lexer::word gives it. The pointer leads into fields, and the
// first match wins.
const FieldDef* findField(const std::vector<FieldDef>& fields, const std::string& upperName) {
  for (const auto& f : fields) {
    std::string n;
    for (char c : f.name) n += toUpper(c);
    if (n == upperName) return &f;
  }
  return nullptr;
}

bool isNumeric(const FieldDef& f) { return f.type == 'N' || f.type == 'F'; }

}  // namespace

// On failure parts_ and keyLength_ may hold what was read up to the error, so the object is usable
// only after true.
bool KeyExpression::parse(std::string_view text, const std::vector<FieldDef>& fields, std::string& error) {
  parts_.clear();
  keyLength_ = 0;
  Lexer lex(text);
  const std::string first = lex.word();
  if (first.empty()) {
    error = "key expression \"" + std::string(text) + "\" does not start with a name";
    return false;
  }
  // A lone word is always taken as a field name, even if it is STR.
  if (lex.done()) {
    const FieldDef* f = findField(fields, first);
    if (!f) {
      error = "key expression names unknown field " + first;
      return false;
    }
    kind_ = isNumeric(*f) ? Kind::Numeric : Kind::Character;
    parts_.push_back({f->offset, f->length, 0});
    keyLength_ = kind_ == Kind::Numeric ? 8 : f->length;
    return true;
  }
  kind_ = Kind::Character;
  std::string name = first;
  for (;;) {
    if (name != "STR" || !lex.take('(')) {
      error = "key expression \"" + std::string(text) + "\" is not STR(field,n)+...";
      return false;
    }
    const std::string fieldName = lex.word();
    const FieldDef* f = findField(fields, fieldName);
    if (!f || !isNumeric(*f)) {
      error = "key expression: STR needs a numeric field, not \"" + fieldName + "\"";
      return false;
    }
    int width = -1;
    // The tests run in order: width is read only after the comma, and a missing number comes back
    // as -1 and fails the lower bound.
    if (!lex.take(',') || (width = lex.number()) < 1 || width > 254 || !lex.take(')')) {
      error = "key expression \"" + std::string(text) + "\": STR(field,n) with n from 1 to 254 expected";
      return false;
    }
    parts_.push_back({f->offset, f->length, width});
    keyLength_ += width;
    // Tested after each part: STR(A,200)+STR(B,100) is refused at 300, and the sum never grows far
    // past the limit.
    if (keyLength_ > 254) {
      error = "key expression \"" + std::string(text) + "\" gives a key longer than 254";
      return false;
    }
    if (lex.done()) return true;
    if (!lex.take('+')) {
      error = "key expression \"" + std::string(text) + "\": '+' expected";
      return false;
    }
    name = lex.word();
  }
}

namespace {

std::string_view fieldText(const unsigned char* record, int offset, int length) {
  return {reinterpret_cast<const char*>(record + offset), static_cast<std::size_t>(length)};
}

}  // namespace

// Every record's key is built at each rebuild and twice at each change of a
// record, so the usual whole numbers skip the general parser.
std::string KeyExpression::characterKey(const unsigned char* record) const {
  std::string key;
  characterKey(record, key);
  return key;
}

// For character expressions only: the part sizes then add up to keyLength_ exactly, whereas a
// numeric one has keyLength_ 8 whatever its field's length. Reusing key's buffer saves an
// allocation per record.
void KeyExpression::characterKey(const unsigned char* record, std::string& key) const {
  key.resize(static_cast<std::size_t>(keyLength_));
  char* at = key.data();
  for (const auto& p : parts_) {
    const std::string_view field = fieldText(record, p.offset, p.length);
    if (p.strWidth == 0) {
      std::memcpy(at, field.data(), field.size());
      at += field.size();
      continue;
    }
    bool negative = false;
    std::string_view digits;
    // With a width of 5, a field of "    42" becomes "   42"; a field such as "1.50" takes the
    // general way and becomes "    2".
    if (NumericText::plainWhole(field, negative, digits))
      NumericText::putStr(negative, digits, p.strWidth, at);
    else
      std::memcpy(at, NumericText::str(NumericText::toDouble(field), p.strWidth).data(),
                  static_cast<std::size_t>(p.strWidth));
    at += p.strWidth;
  }
}

double KeyExpression::numericKey(const unsigned char* record) const {
  const auto& p = parts_.front();
  const std::string_view field = fieldText(record, p.offset, p.length);
  bool negative = false;
  std::string_view digits;
  if (!NumericText::plainWhole(field, negative, digits)) return NumericText::toDouble(field);
  // At most 15 digits arrive here, so the sum fits the integer and converts to double exactly.
  std::int64_t magnitude = 0;
  for (char c : digits) magnitude = magnitude * 10 + (c - '0');
  const auto value = static_cast<double>(magnitude);
  return negative ? -value : value;  // "-0" is -0.0, as the general parser reads it
}

}  // namespace xb::detail
