// SPDX-License-Identifier: GPL-3.0-or-later
// The Library Manager's delete (the procedure its Delete button runs) killed
// anywhere. The child only deletes; between rounds the parent appends items
// when few are left, so every kill lands in a run of deletes.
#include "KillHarness.h"
#include "xbase/LibraryCheck.h"

#include "libmgr/DeleteItem.h"

#include <unistd.h>

#include <random>

namespace killtest {

namespace {

using check::Item;
using check::Items;

constexpr std::size_t FewestItems = 21;

// The item the step deletes; the same draws in the child and in the parent.
Item nextVictim(std::mt19937_64& random, const Items& items) {
  const std::uint64_t which = random();
  return items[which % items.size()];
}

// Appends to items (on disk and in the list) until it holds enough to delete.
std::string topUp(xb::Engine* engine, xb::Table* t, Items& items, long& appended) {
  while (items.size() < 2 * FewestItems) {
    const int group = static_cast<int>(appended % schema::GroupCount);
    int next = 0;
    for (const Item& it : items)
      if (it.group == group) next = std::max(next, it.item + 1);
    items.push_back({group, next, "A" + std::to_string(appended++) + ".BMP", ""});
    if (!check::appendItem(t, items.back())) return "cannot append: " + xb::code4errorText(engine);
  }
  return xb::d4flush(t) == xb::r4success ? "" : "cannot flush: " + xb::code4errorText(engine);
}

class LibMgrScenario : public Scenario {
 public:
  const char* name() const override { return "Library Manager delete"; }

  std::string prepare(const std::string& folder) override {
    xb::Engine* engine = xb::d4init();
    xb::Table* t = schema::create(engine, folder + "/", schema::groupDtl());
    std::string error = t ? "" : "cannot create the table: " + xb::code4errorText(engine);
    if (t) error = topUp(engine, t, items_, appended_);
    xb::d4initUndo(engine);
    return error;
  }

  [[noreturn]] void run(const std::string& folder, std::uint64_t seed, Progress& progress) override {
    xb::Engine* engine = xb::d4init();
    xb::code4syncSet(engine, seed % 4 == 0);  // a kill keeps the page cache: syncs only change the timing
    xb::Table* t = check::openAsProgram(engine, folder + "/" + schema::GroupDtlFile);
    if (!t) ::_exit(10);
    Items items = check::readItems(t);
    std::mt19937_64 random(seed);
    for (long k = 1; !items.empty(); ++k) {
      const Item victim = nextVictim(random, items);
      progress.started.store(k);
      try {
        if (!libmgr::deleteItem(t, victim.group, victim.item)) ::_exit(11);
      } catch (...) {
        ::_exit(12);
      }
      items = check::afterDelete(std::move(items), victim.group, victim.item);
      progress.done.store(k);
    }
    for (;;) ::pause();  // nothing left to delete: wait for the kill
  }

  Verdict verify(const std::string& folder, std::uint64_t seed, long done) override {
    std::mt19937_64 random(seed);
    Items before = items_;
    for (long k = 1; k <= done; ++k) {
      const Item victim = nextVictim(random, before);
      before = check::afterDelete(std::move(before), victim.group, victim.item);
    }
    Verdict v{"", before.empty() ? "none" : "delete", false};
    const Items after = before.empty() ? before : [&] {
      const Item victim = nextVictim(random, before);
      return check::afterDelete(before, victim.group, victim.item);
    }();

    xb::Engine* engine = xb::d4init();
    xb::code4syncSet(engine, false);
    xb::Table* t = check::openAsProgram(engine, folder + "/" + schema::GroupDtlFile);
    if (!t) {
      v.error = "the table does not open: " + xb::code4errorText(engine);
    } else {
      items_ = check::readItems(t);
      v.after = items_ == after && items_ != before;
      if (items_ != before && items_ != after)
        v.error = "the table holds neither the state before nor after the step";
      else if (v.error = check::gapInGroups(items_); v.error.empty())
        v.error = check::tagsDisagree(t, items_);
      if (v.error.empty() && items_.size() < FewestItems) v.error = topUp(engine, t, items_, appended_);
    }
    xb::d4initUndo(engine);
    return v;
  }

 private:
  Items items_;
  long appended_ = 0;
};

}  // namespace

std::unique_ptr<Scenario> makeLibMgrScenario() { return std::make_unique<LibMgrScenario>(); }

}  // namespace killtest
