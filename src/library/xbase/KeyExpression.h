// SPDX-License-Identifier: GPL-3.0-or-later
// A tag's key expression: a single field name, or STR(field,n)+STR(field,n)+...
// over numeric fields. Parsed once against the table's fields.
#pragma once

#include "DbfLayout.h"

#include <string>
#include <string_view>
#include <vector>

namespace xb::detail {

class KeyExpression {
 public:
  enum class Kind { Numeric, Character };

  // False with a reason when the text is not of that grammar or names a
  // field the table lacks.
  bool parse(std::string_view text, const std::vector<FieldDef>& fields, std::string& error);

  Kind kind() const { return kind_; }
  int keyLength() const { return keyLength_; }  // character keys; 8 for numeric ones
  std::string characterKey(const unsigned char* record) const;
  void characterKey(const unsigned char* record, std::string& out) const;  // into out's own buffer
  double numericKey(const unsigned char* record) const;

 private:
  struct Part {
    int offset = 0;
    int length = 0;
    int strWidth = 0;  // 0: the field's bytes as they are
  };
  std::vector<Part> parts_;
  Kind kind_ = Kind::Character;
  int keyLength_ = 0;
};

}  // namespace xb::detail
