// The Library Manager's delete (the procedure its Delete button runs) killed
// anywhere, with an append now and then to keep items to delete.
#include "KillHarness.h"
#include "xbase/LibraryCheck.h"

#include "libmgr/DeleteItem.h"

#include <unistd.h>

#include <random>

namespace killtest {

namespace {

using check::Item;
using check::Items;

constexpr std::size_t FewestItems = 15;

struct Step {
  bool append = false;
  Item item;  // append: the new item; delete: the one that goes
};

// The step after items; the same draws in the child and in the parent.
Step nextStep(std::mt19937_64& random, const Items& items, long number) {
  const std::uint64_t which = random(), group = random() % schema::GroupCount;
  Step s;
  if (items.size() < FewestItems) {
    s.append = true;
    int next = 0;
    for (const Item& it : items)
      if (it.group == static_cast<int>(group)) next = std::max(next, it.item + 1);
    s.item = {static_cast<int>(group), next, "A" + std::to_string(number) + ".BMP", ""};
  } else {
    s.item = items[which % items.size()];
  }
  return s;
}

Items applied(Items items, const Step& s) {
  if (!s.append) return check::afterDelete(std::move(items), s.item.group, s.item.item);
  items.push_back(s.item);
  return items;
}

bool perform(xb::Table* t, const Step& s) {
  if (s.append) return check::appendItem(t, s.item);
  try {
    return libmgr::deleteItem(t, s.item.group, s.item.item).has_value();
  } catch (...) {
    return false;
  }
}

class LibMgrScenario : public Scenario {
 public:
  const char* name() const override { return "Library Manager delete"; }

  std::string prepare(const std::string& folder) override {
    xb::Engine* engine = xb::d4init();
    xb::Table* t = schema::create(engine, folder + "/", schema::groupDtl());
    if (!t) return "cannot create the table: " + xb::code4errorText(engine);
    for (int i = 0; i < 5; ++i)
      for (int g = 0; g < schema::GroupCount; ++g) {
        items_.push_back({g, i, "G" + std::to_string(g) + "I" + std::to_string(i) + ".BMP", ""});
        if (!check::appendItem(t, items_.back())) return "cannot append: " + xb::code4errorText(engine);
      }
    xb::d4initUndo(engine);
    return {};
  }

  [[noreturn]] void run(const std::string& folder, std::uint64_t seed, Progress& progress) override {
    xb::Engine* engine = xb::d4init();
    xb::code4syncSet(engine, seed % 4 == 0);  // a kill keeps the page cache: syncs only change the timing
    xb::Table* t = check::openAsProgram(engine, folder + "/" + schema::GroupDtlFile);
    if (!t) ::_exit(10);
    Items items = check::readItems(t);
    std::mt19937_64 random(seed);
    for (long k = 1;; ++k) {
      const Step s = nextStep(random, items, k);
      progress.started.store(k);
      if (!perform(t, s)) ::_exit(11);
      items = applied(std::move(items), s);
      progress.done.store(k);
    }
  }

  Verdict verify(const std::string& folder, std::uint64_t seed, long done) override {
    std::mt19937_64 random(seed);
    Items before = items_;
    for (long k = 1; k <= done; ++k) before = applied(std::move(before), nextStep(random, before, k));
    const Step inFlight = nextStep(random, before, done + 1);
    const Items after = applied(before, inFlight);
    Verdict v{"", inFlight.append ? "append" : "delete", false};

    xb::Engine* engine = xb::d4init();
    xb::code4syncSet(engine, false);
    xb::Table* t = check::openAsProgram(engine, folder + "/" + schema::GroupDtlFile);
    if (!t) {
      v.error = "the table does not open: " + xb::code4errorText(engine);
    } else {
      const Items found = check::readItems(t);
      v.after = found == after && found != before;
      if (found != before && found != after)
        v.error = "the table holds neither the state before nor after the step";
      else if (v.error = check::gapInGroups(found); v.error.empty())
        v.error = check::tagsDisagree(t, found);
      items_ = found;
    }
    xb::d4initUndo(engine);
    return v;
  }

 private:
  Items items_;
};

}  // namespace

std::unique_ptr<Scenario> makeLibMgrScenario() { return std::make_unique<LibMgrScenario>(); }

}  // namespace killtest
