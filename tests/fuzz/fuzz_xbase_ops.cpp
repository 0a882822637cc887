// SPDX-License-Identifier: GPL-3.0-or-later
// A stream of the engine's writes (append, change, delete, recall, pack,
// reindex, flush, reopen) and seeks on one table, held against a model of
// what the table must hold: after every reopen the records are the model's
// and every tag agrees with them.
#include "XbaseOracle.h"

#include <algorithm>

namespace {

const std::vector<xb::TagInfo> Tags = {{"NAME", "NAME"}, {"NUMS", "STR(NUM,4)"}};
constexpr std::size_t MaxRecords = 300;
constexpr int MaxOperations = 200;

// Builds the two fields as the table is expected to give them back: the name padded to 6
// characters, the number right-aligned in 4. "AB" and 42 become "AB    " and "  42". The number
// must print in at most 4 characters, since the unsigned 4 - n.size() would wrap for a longer one.
fuzz::Record record(const std::string& name, long num, bool deleted) {
  const std::string n = std::to_string(num);
  return {deleted, {(name + "      ").substr(0, 6), std::string(4 - n.size(), ' ') + n}};
}

// Applies each operation to table_ and mirrors it in model_, where entry i stands for record i +
// 1. Deleted records stay in the model with their flag set until a pack.
class Session {
 public:
  explicit Session(std::string path) : path_(std::move(path)) {
    table_ = xb::d4create(fuzz::engine(), path_, {{"NAME", 'C', 6, 0}, {"NUM", 'N', 4, 0}}, Tags);
    fuzz::expect(table_ != nullptr, "the table is created");
  }
  ~Session() { xb::d4close(table_); }

  void run(fuzz::Input& in) {
    switch (in.byte() % 8) {
      case 0:
        append(in);
        break;
      case 1:
        change(in);
        break;
      case 2:
        mark(in, true);
        break;
      case 3:
        mark(in, false);
        break;
      case 4:
        fuzz::expect(xb::d4pack(table_) == xb::r4success, "pack succeeds");
        // Erasing keeps the order of the remaining entries, so positions and record numbers match
        // again after the pack.
        std::erase_if(model_, [](const fuzz::Record& r) { return r.deleted; });
        break;
      case 5:
        fuzz::expect(xb::d4reindex(table_) == xb::r4success, "reindex succeeds");
        break;
      case 6:
        if (in.byte() & 1)
          reopenAndCheck();
        else
          fuzz::expect(xb::d4flush(table_) == xb::r4success, "flush succeeds");
        break;
      case 7:
        seek(in);
        break;
    }
  }

  void reopenAndCheck() {
    fuzz::expect(xb::d4close(table_) == xb::r4success, "the table closes");
    table_ = xb::d4open(fuzz::engine(), path_);
    fuzz::expect(table_ != nullptr, "the table reopens");
    fuzz::expect(fuzz::readAll(table_) == model_, "the table reopens with the records written");
    // Tags are looked up again by name because table_ is now a new handle.
    for (const auto& t : Tags) fuzz::checkTag(table_, xb::d4tag(table_, t.name.c_str()));
  }

 private:
  static std::string name(fuzz::Input& in) {
    std::string n;
    // One to three letters from A to D allow only 84 names, so duplicates and successful seeks are
    // frequent. Bytes 1, 0, 5 give "AB".
    for (int i = 1 + in.byte() % 3; i > 0; --i) n += static_cast<char>('A' + in.byte() % 4);
    return n;
  }

  void assign(const std::string& n, long num) {
    xb::f4assign(xb::d4field(table_, "NAME"), n);
    xb::f4assignLong(xb::d4field(table_, "NUM"), num);
  }

  void append(fuzz::Input& in) {
    // Deleted records count towards the limit until a pack removes them.
    if (model_.size() >= MaxRecords) return;
    const std::string n = name(in);
    // At most 9999, which fits the 4-digit field and the padding in record().
    const long num = in.word() % 10000;
    fuzz::expect(xb::d4appendStart(table_, 0) == xb::r4success, "an append starts");
    xb::d4blank(table_);
    assign(n, num);
    fuzz::expect(xb::d4append(table_) == xb::r4success, "an append succeeds");
    model_.push_back(record(n, num, false));
  }

  // Goes to a record the input picks in record order; false on an empty table.
  bool pick(fuzz::Input& in, std::size_t* index) {
    if (model_.empty()) return false;
    *index = in.word() % model_.size();
    xb::d4tagSelect(table_, nullptr);
    fuzz::expect(xb::d4go(table_, static_cast<long>(*index + 1)) == xb::r4success, "go reaches a record");
    return true;
  }

  // Makes no explicit write after assigning: the model expects the new values to survive whatever
  // operation follows, a close included.
  void change(fuzz::Input& in) {
    std::size_t i = 0;
    if (!pick(in, &i)) return;
    const std::string n = name(in);
    const long num = in.word() % 10000;
    assign(n, num);
    model_[i] = record(n, num, model_[i].deleted);
  }

  void mark(fuzz::Input& in, bool deleted) {
    std::size_t i = 0;
    if (!pick(in, &i)) return;
    fuzz::expect((deleted ? xb::d4delete(table_) : xb::d4recall(table_)) == xb::r4success, "delete and recall succeed");
    model_[i].deleted = deleted;
  }

  // The key goes in unpadded, but only a whole name counts as present: with "AB" alone in the
  // table, a seek for "A" must not report success. Deleted records count as present too.
  void seek(fuzz::Input& in) {
    const std::string n = name(in);
    xb::d4tagSelect(table_, xb::d4tag(table_, "NAME"));
    const int rc = xb::d4seek(table_, n);
    const std::string padded = (n + "      ").substr(0, 6);
    const bool present =
        std::any_of(model_.begin(), model_.end(), [&](const fuzz::Record& r) { return r.fields[0] == padded; });
    fuzz::expect((rc == xb::r4success) == present, "a seek finds a name exactly when a record has it");
    if (present) fuzz::expect(xb::f4str(xb::d4field(table_, "NAME")) == padded, "a seek lands on the name");
    xb::d4tagSelect(table_, nullptr);
  }

  std::string path_;
  xb::Table* table_ = nullptr;
  std::vector<fuzz::Record> model_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch scratch;
  fuzz::Input in(data, size);
  // Declared after scratch, so the table is closed before scratch is destroyed.
  Session session((scratch.path() / "T.DBF").string());
  for (int n = 0; n < MaxOperations && !in.empty(); ++n) session.run(in);
  // Checks the final state even when the input never asked for a reopen.
  session.reopenAndCheck();
  return 0;
}
