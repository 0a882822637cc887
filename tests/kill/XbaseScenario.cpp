// SPDX-License-Identifier: GPL-3.0-or-later
// The item table under appends, record changes, deletes, packs, reindexes,
// reopens and the Library Manager's delete-and-renumber, killed anywhere.
#include "KillHarness.h"
#include "xbase/LibraryCheck.h"

#include <unistd.h>

#include <random>

namespace killtest {

namespace {

using check::Item;
using check::Items;

// The order must match Names in opName, which uses the value as an index.
enum class Op { Append, Change, Delete, Pack, Reindex, DeleteRenumber, Reopen };

const char* opName(Op op) {
  static const char* const Names[] = {"append", "change", "delete", "pack", "reindex", "delete-renumber", "reopen"};
  return Names[static_cast<int>(op)];
}

// Counts records marked deleted too, since they stay in the list until a pack.
constexpr std::size_t MostRecords = 60;

// Fields the operation does not use keep their defaults. rec counts from 1 as the table does, so
// it is the list index plus 1.
struct Step {
  Op op = Op::Reindex;
  Item item;     // Append: the new item; DeleteRenumber: the one that goes
  long rec = 0;  // Change, Delete
  std::string text;
};

// The step after items; the same draws in the child and in the parent.
Step nextStep(std::mt19937_64& random, const Items& items, long number) {
  // All three numbers are drawn even when the step needs fewer, so a step uses up the same amount
  // of the sequence whatever it turns out to be.
  const std::uint64_t kind = random() % 100, which = random(), group = random() % schema::GroupCount;
  std::vector<std::size_t> live;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!items[i].deleted) live.push_back(i);
  Step s;
  // An empty table can only be appended to, which also keeps the % items.size() below from
  // dividing by zero. With the table full, kinds 0 to 29 fall through to Change.
  if ((kind < 30 && items.size() < MostRecords) || items.empty()) {
    s.op = Op::Append;
    // One past the highest number in the group, with deleted records counted: items 0, 1 and 2
    // give 3, and a group without records starts at 0.
    int next = 0;
    for (const Item& it : items)
      if (it.group == static_cast<int>(group)) next = std::max(next, it.item + 1);
    s.item = {static_cast<int>(group), next, "I" + std::to_string(number) + ".BMP", ""};
  } else if (kind < 45) {
    s.op = Op::Change;
    s.rec = static_cast<long>(which % items.size()) + 1;
    s.text = "changed in step " + std::to_string(number);
  } else if (kind < 55 && !live.empty()) {
    s.op = Op::Delete;
    // With live holding 0, 2 and 5 and which at 7, 7 % 3 picks index 2, which is record 3.
    s.rec = static_cast<long>(live[which % live.size()]) + 1;
  } else if (kind < 65) {
    // Kinds 45 to 54 also end here when no live record is left to delete.
    s.op = Op::Pack;
  } else if (kind < 72) {
    s.op = Op::Reindex;
  } else if (kind < 94 && !live.empty()) {
    s.op = Op::DeleteRenumber;
    s.item = items[live[which % live.size()]];
  } else {
    // Takes kinds 94 to 99, and 72 to 93 as well when there is no live record to renumber around.
    s.op = Op::Reopen;
  }
  return s;
}

// The same step as perform, done on the list in memory. A new Op needs a case in both, or the list
// and the table drift apart and verify reports a broken state.
Items applied(Items items, const Step& s) {
  switch (s.op) {
    case Op::Append:
      items.push_back(s.item);
      break;
    case Op::Change:
      items[static_cast<std::size_t>(s.rec - 1)].desc = s.text;
      break;
    case Op::Delete:
      // Marking leaves the record in its place, so later record numbers still hold; the pack is
      // what moves them.
      items[static_cast<std::size_t>(s.rec - 1)].deleted = true;
      break;
    case Op::Pack:
      std::erase_if(items, [](const Item& it) { return it.deleted; });
      break;
    case Op::DeleteRenumber:
      return check::afterDelete(std::move(items), s.item.group, s.item.item);
    case Op::Reindex:
    // Neither changes what the table holds, so the state before and after such a step is the same.
    case Op::Reopen:
      break;
  }
  return items;
}

// t is a reference because Reopen puts a new table in it. A false return makes the child exit with
// 11, which killOnce reports as a child that ended by itself.
bool perform(xb::Engine* engine, xb::Table*& t, const std::string& path, const Step& s) {
  switch (s.op) {
    case Op::Append:
      return check::appendItem(t, s.item);
    case Op::Change:
      if (xb::d4go(t, s.rec) != xb::r4success) return false;
      xb::f4assign(xb::d4field(t, "IMAGE_DESC"), s.text);
      return xb::d4flush(t) == xb::r4success;
    case Op::Delete:
      return xb::d4go(t, s.rec) == xb::r4success && xb::d4delete(t) == xb::r4success && xb::d4flush(t) == xb::r4success;
    case Op::Pack:
      return xb::d4pack(t) == xb::r4success;
    case Op::Reindex:
      return xb::d4reindex(t) == xb::r4success;
    case Op::DeleteRenumber:
      return check::deleteAndRenumber(t, s.item.group, s.item.item) == xb::r4success;
    case Op::Reopen:
      if (xb::d4close(t) != xb::r4success) return false;
      t = check::openAsProgram(engine, path);
      return t != nullptr;
  }
  return false;
}

// The parent's object lives through all rounds, while the child works on a list it reads from disk
// and hands back nothing but the counts in Progress.
class XbaseScenario : public Scenario {
 public:
  const char* name() const override { return "item table"; }

  std::string prepare(const std::string& folder) override {
    xb::Engine* engine = xb::d4init();
    xb::Table* t = schema::create(engine, folder + "/", schema::groupDtl());
    if (!t) return "cannot create the table: " + xb::code4errorText(engine);
    // Twelve records to begin with: groups 0 to 2 with items 0 to 3, on disk and in items_ in the
    // same order.
    for (int g = 0; g < 3; ++g)
      for (int i = 0; i < 4; ++i) {
        items_.push_back({g, i, "G" + std::to_string(g) + "I" + std::to_string(i) + ".BMP", ""});
        if (!check::appendItem(t, items_.back())) return "cannot append: " + xb::code4errorText(engine);
      }
    xb::d4initUndo(engine);
    return {};
  }

  [[noreturn]] void run(const std::string& folder, std::uint64_t seed, Progress& progress) override {
    xb::Engine* engine = xb::d4init();
    xb::code4syncSet(engine, seed % 4 == 0);  // a kill keeps the page cache: syncs only change the timing
    const std::string path = folder + "/" + schema::GroupDtlFile;
    xb::Table* t = check::openAsProgram(engine, path);
    if (!t) ::_exit(10);
    Items items = check::readItems(t);
    std::mt19937_64 random(seed);
    for (long k = 1;; ++k) {
      const Step s = nextStep(random, items, k);
      // Stored before the work, with done stored after it, so a kill within step 7 leaves started
      // at 7 and done at 6.
      progress.started.store(k);
      if (!perform(engine, t, path, s)) ::_exit(11);
      items = applied(std::move(items), s);
      progress.done.store(k);
    }
  }

  Verdict verify(const std::string& folder, std::uint64_t seed, long done) override {
    std::mt19937_64 random(seed);
    Items before = items_;
    for (long k = 1; k <= done; ++k) before = applied(std::move(before), nextStep(random, before, k));
    // The step after the last finished one, drawn even if the child had not begun it: with done at
    // 6 this is step 7.
    const Step inFlight = nextStep(random, before, done + 1);
    const Items after = applied(before, inFlight);
    Verdict v{"", opName(inFlight.op), false};

    xb::Engine* engine = xb::d4init();
    xb::code4syncSet(engine, false);
    xb::Table* t = check::openAsProgram(engine, folder + "/" + schema::GroupDtlFile);
    if (!t) {
      v.error = "the table does not open: " + xb::code4errorText(engine);
    } else {
      const Items found = check::readItems(t);
      // The second test matters for steps that change nothing, such as a reindex: before and after
      // are equal then, and the round counts as before.
      v.after = found == after && found != before;
      if (found != before && found != after)
        v.error = "the table holds neither the state before nor after the step";
      else
        v.error = check::tagsDisagree(t, found);
      // What was found becomes the start of the next round, whichever of the two states it was. If
      // the table did not open, items_ stays as it was.
      items_ = found;
    }
    xb::d4initUndo(engine);
    return v;
  }

 private:
  // The table as prepare or the last verify left it, in record order, with item i standing for
  // record i + 1.
  Items items_;
};

}  // namespace

std::unique_ptr<Scenario> makeXbaseScenario() { return std::make_unique<XbaseScenario>(); }

}  // namespace killtest
