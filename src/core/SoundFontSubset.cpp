// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SoundFontSubset.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>

namespace {

// Generators that matter to the cut (SoundFont 2.04, 8.1.2).
constexpr quint16 GenInstrument = 41;
constexpr quint16 GenKeyRange = 43;
constexpr quint16 GenVelRange = 44;
constexpr quint16 GenKeynum = 46;
constexpr quint16 GenVelocity = 47;
constexpr quint16 GenSampleId = 53;

// Bytes each record takes in the file. Tables are kept as raw bytes and indexed by these sizes, so
// no struct's padding or alignment comes into it.
constexpr int PresetSize = 38, InstSize = 22, BagSize = 4, ModSize = 10, GenSize = 4, SampleSize = 46;
// Counted in data points, not bytes: 46 points are 92 bytes in smpl and 46 in sm24. That it equals
// SampleSize means nothing.
constexpr int ZeroPoints = 46;  // after every sample's data
// In bytes: the pdta list is read into memory, so its stated size is bounded before anything is
// allocated for it.
constexpr qint64 MaxTables = 64LL << 20;

// The tables the fonts we know keep are a few megabytes at most.
constexpr qint64 MaxInfo = 1LL << 20;

// These four check no bounds: the caller must already know that the field lies inside the array.
// The file's numbers are little-endian whatever the host is.
quint16 u16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
void put16(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian<quint16>(static_cast<quint16>(v), b.data() + at); }
void put32(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian<quint32>(v, b.data() + at); }
// Keeps only the low 32 bits; make() gives up on a subset whose total size would not fit in them.
QByteArray le32(quint64 v) {
  QByteArray b(4, '\0');
  put32(b, 0, static_cast<quint32>(v));
  return b;
}

// Exactly the bytes asked for or nothing, never a short read. The length is compared with what is
// left after `at`, rather than adding the two, so a huge value cannot overflow the sum. The device
// must be seekable and know its size.
std::optional<QByteArray> readAt(QIODevice& d, qint64 at, qint64 length) {
  if (at < 0 || length < 0 || at > d.size() || length > d.size() - at || !d.seek(at)) return std::nullopt;
  QByteArray b = d.read(length);
  if (b.size() != length) return std::nullopt;
  return b;
}

struct Chunk {
  QByteArray id;
  qint64 at = 0;  // its data
  qint64 size = 0;
};

// The chunks from `from` to `to`, each inside it, with RIFF's pad byte after an odd size.
std::optional<std::vector<Chunk>> chunksIn(QIODevice& d, qint64 from, qint64 to) {
  // Only the 8-byte heads are read here, so listing a chunk of many megabytes costs nothing. A
  // chunk at 12 with 5 bytes of data is followed by one at 12 + 8 + 5 + 1 = 26. When the last
  // chunk lacks its pad byte, `from` ends one past `to` and the loop still stops.
  std::vector<Chunk> chunks;
  while (from < to) {
    const std::optional<QByteArray> head = readAt(d, from, 8);
    if (!head || to - from < 8) return std::nullopt;
    const qint64 size = u32(*head, 4);
    if (size > to - from - 8) return std::nullopt;
    chunks.push_back({head->left(4), from + 8, size});
    from += 8 + size + (size & 1);
  }
  return chunks;
}

// The same walk over bytes already in memory; here Chunk::at is an index into `b`, not a position
// in the file.
std::optional<std::vector<Chunk>> chunksIn(const QByteArray& b) {
  std::vector<Chunk> chunks;
  qint64 from = 0;
  while (from < b.size()) {
    if (b.size() - from < 8) return std::nullopt;
    const qint64 size = u32(b, from + 4);
    if (size > b.size() - from - 8) return std::nullopt;
    chunks.push_back({b.mid(from, 4), from + 8, size});
    from += 8 + size + (size & 1);
  }
  return chunks;
}

// The parts of the soundfont the cut needs. The sample data stays in the file and is known only by
// place and size; the -1 values mean that the chunk has not been met.
struct Whole {
  QByteArray info;  // the INFO list's body, as it is
  int versionMinor = 0;
  qint64 smplAt = -1, smplSize = 0;
  qint64 sm24At = 0, sm24Size = -1;
  std::map<QByteArray, QByteArray> tables;  // pdta's nine
};

// The list's data begins with its four-letter type, hence the 4 skipped here and in the two
// readers below. The body is kept unparsed for the subset; only the version is taken from it, and
// a list without one is refused.
bool readInfo(QIODevice& d, const Chunk& list, Whole& w) {
  if (list.size - 4 > MaxInfo) return false;
  const std::optional<QByteArray> body = readAt(d, list.at + 4, list.size - 4);
  if (!body) return false;
  const auto chunks = chunksIn(*body);
  if (!chunks) return false;
  w.info = *body;
  for (const Chunk& c : *chunks)
    if (c.id == "ifil" && c.size == 4) {
      // Version 3 is the compressed SF3; 1 is not a SoundFont 2.
      if (u16(*body, c.at) != 2) return false;
      w.versionMinor = u16(*body, c.at + 2);
      return true;
    }
  return false;
}

// A second smpl or sm24, or a chunk of another kind, refuses the file. Points are two bytes each,
// so an odd smpl size is refused too.
bool readSdta(QIODevice& d, const Chunk& list, Whole& w) {
  const auto chunks = chunksIn(d, list.at + 4, list.at + list.size);
  if (!chunks) return false;
  for (const Chunk& c : *chunks) {
    if (c.id == "smpl" && w.smplAt < 0) {
      w.smplAt = c.at;
      w.smplSize = c.size;
    } else if (c.id == "sm24" && w.sm24Size < 0) {
      w.sm24At = c.at;
      w.sm24Size = c.size;
    } else {
      return false;
    }
  }
  return w.smplAt >= 0 && w.smplSize % 2 == 0;
}

// Once this has succeeded all nine tables are present, so tables.at() elsewhere cannot throw, and
// each has a terminal record, so the counts that leave it out are never negative.
bool readPdta(QIODevice& d, const Chunk& list, Whole& w) {
  static const std::map<QByteArray, int> recordSizes = {{"phdr", PresetSize}, {"pbag", BagSize},  {"pmod", ModSize},
                                                        {"pgen", GenSize},    {"inst", InstSize}, {"ibag", BagSize},
                                                        {"imod", ModSize},    {"igen", GenSize},  {"shdr", SampleSize}};
  if (list.size - 4 > MaxTables) return false;
  const auto chunks = chunksIn(d, list.at + 4, list.at + list.size);
  if (!chunks) return false;
  for (const Chunk& c : *chunks) {
    const auto size = recordSizes.find(c.id);
    // Each once, whole records, the terminal one at least.
    if (size == recordSizes.end() || w.tables.contains(c.id) || c.size % size->second || c.size < size->second)
      return false;
    const std::optional<QByteArray> table = readAt(d, c.at, c.size);
    if (!table) return false;
    w.tables[c.id] = *table;
  }
  return w.tables.size() == recordSizes.size();
}

// Checks the container and gathers its three lists; anything unexpected gives nullopt rather than
// a partial result.
std::optional<Whole> readWhole(QIODevice& d) {
  const std::optional<QByteArray> head = readAt(d, 0, 12);
  if (!head || !head->startsWith("RIFF") || head->mid(8, 4) != "sfbk") return std::nullopt;
  // RIFF's length leaves out its own 8-byte head. Bytes in the file beyond this end are ignored.
  const qint64 end = 8 + qint64{u32(*head, 4)};
  if (end > d.size()) return std::nullopt;
  const auto lists = chunksIn(d, 12, end);
  // Three lists, no type twice and only three types accepted: together these mean that INFO, sdta
  // and pdta are each there once, in whatever order.
  if (!lists || lists->size() != 3) return std::nullopt;
  Whole w;
  std::set<QByteArray> seen;
  for (const Chunk& list : *lists) {
    const std::optional<QByteArray> type = readAt(d, list.at, 4);
    if (list.id != "LIST" || list.size < 4 || !type || !seen.insert(*type).second) return std::nullopt;
    const bool ok = *type == "INFO"   ? readInfo(d, list, w)
                    : *type == "sdta" ? readSdta(d, list, w)
                    : *type == "pdta" ? readPdta(d, list, w)
                                      : false;
    if (!ok) return std::nullopt;
  }
  // 24-bit samples: their low bytes in a chunk of their own, from version 2.04.
  if (w.sm24Size >= 0) {
    const qint64 points = w.smplSize / 2;
    // sm24 has one byte per point, and its stated size may include the byte that makes an odd
    // count even: 5001 points allow 5001 or 5002.
    if (w.versionMinor < 4 || (w.sm24Size != points && w.sm24Size != points + (points & 1))) return std::nullopt;
  }
  return w;
}

// A key or velocity asked of a zone; -1 is any.
struct Ask {
  int key;
  int velocity;
  // The ordering lets a std::set drop the same ask arriving by several zones.
  auto operator<=>(const Ask&) const = default;
};
using Asks = std::map<int, std::set<Ask>>;  // what is asked of each preset, instrument or sample

// Presets or instruments: headers with their zones (bags), each zone with
// its generators and modulators.
struct Level {
  // One shape for both levels, so that select() and write() serve presets and instruments alike.
  // bagField is the byte offset, within a header, of the index of its first zone: 24 in phdr, 20
  // in inst.
  QByteArray heads;
  int headSize;
  int bagField;
  QByteArray bags, mods, gens;
  quint16 reference;  // the generator that names the level below

  // The counts leave out the terminal record, which must still be readable: the zones of head h
  // run from bagOf(h) to bagOf(h + 1), and for the last head that reads the terminal one. A phdr
  // of 114 bytes has 3 records and so 2 presets.
  int count() const { return static_cast<int>(heads.size() / headSize) - 1; }
  int bagOf(int head) const { return u16(heads, qsizetype{head} * headSize + bagField); }
  int bagCount() const { return static_cast<int>(bags.size() / BagSize) - 1; }
  int genOf(int bag) const { return u16(bags, qsizetype{bag} * BagSize); }
  int modOf(int bag) const { return u16(bags, qsizetype{bag} * BagSize + 2); }
  int genCount() const { return static_cast<int>(gens.size() / GenSize) - 1; }
  int modCount() const { return static_cast<int>(mods.size() / ModSize) - 1; }
  quint16 oper(int gen) const { return u16(gens, qsizetype{gen} * GenSize); }
  quint16 amount(int gen) const { return u16(gens, qsizetype{gen} * GenSize + 2); }

  // Every index rises and ends on its table's terminal record; every
  // reference is to a record below that is not the terminal one.
  bool valid(int countBelow) const {
    // The functions below index the tables without checks of their own, so this must have passed
    // before any of them is used on a level.
    for (int h = 0; h < count(); ++h)
      if (bagOf(h) > bagOf(h + 1)) return false;
    if (bagOf(count()) != bagCount()) return false;
    for (int b = 0; b < bagCount(); ++b)
      if (genOf(b) > genOf(b + 1) || modOf(b) > modOf(b + 1)) return false;
    if (genOf(bagCount()) != genCount() || modOf(bagCount()) != modCount()) return false;
    for (int g = 0; g < genCount(); ++g)
      if (oper(g) == reference && amount(g) >= countBelow) return false;
    return true;
  }
};

// A head that was asked for is kept even when none of its zones answers; its list of zones is then
// empty.
struct Kept {
  std::vector<int> heads;                // in the file's order
  std::map<int, std::vector<int>> bags;  // each kept head's kept zones
};

// Both ends are included, and the defaults admit everything. With keys 60 to 72 and any velocity,
// {64, -1} is admitted and {59, 100} is not.
struct ZoneRange {
  int keyLo = 0, keyHi = 127, velLo = 0, velHi = 127;
  bool admits(const Ask& a) const {
    return (a.key < 0 || (keyLo <= a.key && a.key <= keyHi)) &&
           (a.velocity < 0 || (velLo <= a.velocity && a.velocity <= velHi));
  }
};

// Only where the format puts them: first the key range, then the velocity
// range. One elsewhere may or may not count: the zone then admits every note.
ZoneRange rangeOf(const Level& l, int bag) {
  ZoneRange r;
  int g = l.genOf(bag);
  const int end = l.genOf(bag + 1);
  if (g < end && l.oper(g) == GenKeyRange) {
    // The low byte is the lowest value and the high byte the highest: 0x483C is keys 60 to 72.
    r.keyLo = l.amount(g) & 0xff;
    r.keyHi = l.amount(g) >> 8;
    ++g;
  }
  // `g` has moved on only if a key range came first, so a velocity range that stands alone at the
  // start of the zone counts too.
  if (g < end && l.oper(g) == GenVelRange) {
    r.velLo = l.amount(g) & 0xff;
    r.velHi = l.amount(g) >> 8;
  }
  return r;
}

bool hasGenerator(const Level& l, int bag, quint16 oper) {
  for (int g = l.genOf(bag); g < l.genOf(bag + 1); ++g)
    if (l.oper(g) == oper) return true;
  return false;
}

// A zone whose key or velocity generator overrides the note's asks anything of the level below.
Ask passedOn(const Level& l, int bag, std::optional<int> global, Ask a) {
  // A generator in the global zone applies to the head's other zones, so it is looked for there as
  // well. For a note {64, 100} in a zone that fixes the key, the ask becomes {-1, 100}, and zones
  // below are then chosen by velocity alone.
  auto overrides = [&](quint16 oper) {
    return hasGenerator(l, bag, oper) || (global && hasGenerator(l, *global, oper));
  };
  if (overrides(GenKeynum)) a.key = -1;
  if (overrides(GenVelocity)) a.velocity = -1;
  return a;
}

// The zones of each asked head that can sound for what is asked of it, and
// what they ask of the level below. A zone that names nothing below (a
// global zone) is kept as it is.
Kept select(const Level& l, const Asks& asked, Asks& below) {
  // Asks is an ordered map, so heads come out ascending, which is the file's order; the
  // renumbering relies on the records being written in that same order.
  Kept kept;
  for (const auto& [head, asks] : asked) {
    kept.heads.push_back(head);
    std::vector<int>& bags = kept.bags[head];
    const int first = l.bagOf(head), end = l.bagOf(head + 1);
    std::optional<int> global;
    // The first zone is global when its last generator is not the reference. The test for an empty
    // zone comes first, since otherwise the generator looked at would belong to the zone before.
    if (first < end && (l.genOf(first) == l.genOf(first + 1) || l.oper(l.genOf(first + 1) - 1) != l.reference))
      global = first;
    for (int bag = first; bag < end; ++bag) {
      std::vector<int> refs;
      for (int g = l.genOf(bag); g < l.genOf(bag + 1); ++g)
        if (l.oper(g) == l.reference) refs.push_back(l.amount(g));
      const ZoneRange range = rangeOf(l, bag);
      // A zone without references starts as kept. One with references is kept once a single ask
      // falls in its range, and all its references are then asked below, so write() finds a new
      // number for each of them.
      bool sounds = refs.empty();
      for (const Ask& a : asks) {
        if (refs.empty() || !range.admits(a)) continue;
        sounds = true;
        for (int ref : refs) below[ref].insert(passedOn(l, bag, global, a));
      }
      if (sounds) bags.push_back(bag);
    }
  }
  return kept;
}

struct Tables {
  QByteArray heads, bags, mods, gens;
};

// The kept records, indexes renumbered and references through renumber.
Tables write(const Level& l, const Kept& kept, const std::map<int, int>& renumber) {
  Tables t;
  // Takes the sizes in bytes of the tables written so far and turns them into record indexes, so
  // it must be called before the zone's own generators and modulators are appended.
  auto bag = [&](qsizetype gen, qsizetype mod) {
    QByteArray b(BagSize, '\0');
    put16(b, 0, static_cast<quint32>(gen / GenSize));
    put16(b, 2, static_cast<quint32>(mod / ModSize));
    t.bags += b;
  };
  auto head = [&](int h) {
    QByteArray rec = l.heads.mid(qsizetype{h} * l.headSize, l.headSize);
    // The header's zone index is the number of bags written so far, so head() must come before the
    // bags of that head.
    put16(rec, l.bagField, static_cast<quint32>(t.bags.size() / BagSize));
    t.heads += rec;
  };
  for (int h : kept.heads) {
    head(h);
    for (int b : kept.bags.at(h)) {
      bag(t.gens.size(), t.mods.size());
      for (int g = l.genOf(b); g < l.genOf(b + 1); ++g) {
        QByteArray gen = l.gens.mid(qsizetype{g} * GenSize, GenSize);
        // at() cannot miss: select() asked the level below for every reference of a kept zone, and
        // whatever is asked there is kept.
        if (l.oper(g) == l.reference) put16(gen, 2, static_cast<quint32>(renumber.at(l.amount(g))));
        t.gens += gen;
      }
      t.mods += l.mods.mid(qsizetype{l.modOf(b)} * ModSize, qsizetype{l.modOf(b + 1) - l.modOf(b)} * ModSize);
    }
  }
  // The terminal records close the last ranges. With 3 zones kept, the terminal header names bag
  // 3, the terminal bag, whose indexes in turn name the terminal generator and modulator.
  head(l.count());
  bag(t.gens.size(), t.mods.size());
  t.gens += l.gens.right(GenSize);
  t.mods += l.mods.right(ModSize);
  return t;
}

// Old index to new, by position in the list: {3, 7, 9} gives 3 to 0, 7 to 1 and 9 to 2.
std::map<int, int> renumbering(const std::vector<int>& kept) {
  std::map<int, int> r;
  for (int i : kept) r.emplace(i, static_cast<int>(r.size()));
  return r;
}

}  // namespace

// Appends to the subset's list of pieces: bytes held in memory, or a stretch of the original file.
// Each piece starts where the last one ended, with no gap, which read() depends on. A piece with
// empty `bytes` is a stretch of the file.
class SoundFontSubset::Builder {
 public:
  explicit Builder(SoundFontSubset& subset) : s_(subset) {}
  void own(const QByteArray& bytes) {
    // An empty piece must not be added: its empty `bytes` would make it pass for a stretch of the
    // file.
    if (bytes.isEmpty()) return;
    if (s_.pieces_.empty() || s_.pieces_.back().bytes.isEmpty())
      s_.pieces_.push_back({s_.size_, bytes, 0, bytes.size()});
    else {
      s_.pieces_.back().bytes += bytes;
      s_.pieces_.back().length += bytes.size();
    }
    s_.size_ += bytes.size();
  }
  void file(qint64 from, qint64 length) {
    if (length <= 0) return;
    Piece* last = s_.pieces_.empty() ? nullptr : &s_.pieces_.back();
    // Stretches that follow on in the file become one piece, as when a sample starts right after
    // the 46 zero points of the one before.
    if (last && last->bytes.isEmpty() && last->from + last->length == from)
      last->length += length;
    else
      s_.pieces_.push_back({s_.size_, {}, from, length});
    s_.size_ += length;
  }
  void zeros(qint64 n) { own(QByteArray(n, '\0')); }

 private:
  SoundFontSubset& s_;
};

namespace {

struct Samples {
  QByteArray shdr;
  std::map<int, int> renumber;
  std::vector<std::pair<qint64, qint64>> ranges;  // data points copied, in the subset's order
};

// Offsets in a sample's record used here: 20, 24, 28 and 32 for start, end, loop start and loop
// end, 42 for the linked sample and 44 for the type.
quint32 sampleField(const QByteArray& shdr, int sample, int offset) {
  return u32(shdr, qsizetype{sample} * SampleSize + offset);
}
quint16 sampleWord(const QByteArray& shdr, int sample, int offset) {
  return u16(shdr, qsizetype{sample} * SampleSize + offset);
}

// The samples the zones reach and the other halves of their stereo pairs.
std::set<int> withPartners(const QByteArray& shdr, const Asks& reached) {
  const int count = static_cast<int>(shdr.size() / SampleSize) - 1;
  std::set<int> kept;
  std::vector<int> pending;
  for (const auto& entry : reached) pending.push_back(entry.first);
  // Two halves name each other, so a sample already kept is skipped; without that the loop would
  // not end. A link past the last sample is ignored.
  while (!pending.empty()) {
    const int s = pending.back();
    pending.pop_back();
    if (!kept.insert(s).second) continue;
    const quint16 type = sampleWord(shdr, s, 44), link = sampleWord(shdr, s, 42);
    if ((type == 2 || type == 4 || type == 8) && link < count) pending.push_back(link);
  }
  return kept;
}

// Each kept sample's data with its loop and the zero points after it, copied
// once; every position keeps its place relative to the sample's data.
std::optional<Samples> cutSamples(const Whole& w, const Asks& reached) {
  const QByteArray& shdr = w.tables.at("shdr");
  const qint64 points = w.smplSize / 2;
  const std::set<int> kept = withPartners(shdr, reached);
  Samples out;
  out.renumber = renumbering({kept.begin(), kept.end()});
  // Samples with the very same range share one copy. Ranges that merely overlap are copied
  // separately.
  std::map<std::pair<qint64, qint64>, qint64> placed;
  qint64 next = 0;
  for (int s : kept) {
    const quint16 type = sampleWord(shdr, s, 44);
    // Compressed, ROM or of no known kind: the whole file or nothing.
    if (type != 1 && type != 2 && type != 4 && type != 8) return std::nullopt;
    std::array<qint64, 4> at{};  // start, end, loop start, loop end
    for (int i = 0; i < 4; ++i) at[static_cast<size_t>(i)] = sampleField(shdr, s, 20 + 4 * i);
    // Loop points may lie outside start and end, but none of the four may lie beyond the data.
    if (at[0] > at[1] || *std::ranges::max_element(at) > points) return std::nullopt;
    // Taken over all four positions, so that a loop outside the sample's own bounds is copied with
    // it. The end is exclusive and may pass the end of the file's data by up to 46 points; make()
    // fills that part with zeros.
    const std::pair range{*std::ranges::min_element(at), *std::ranges::max_element(at) + ZeroPoints};
    auto [where, added] = placed.try_emplace(range, next);
    if (added) {
      out.ranges.push_back(range);
      next += range.second - range.first;
    }
    QByteArray rec = shdr.mid(qsizetype{s} * SampleSize, SampleSize);
    // Moves the four positions by the same distance. A first sample at 1000 to 5000 with its loop
    // at 2000 to 4900 has the range 1000 to 5046: it becomes 0 to 4000 with the loop at 1000 to
    // 3900, and the next range is placed at 4046.
    for (int i = 0; i < 4; ++i)
      put32(rec, 20 + 4 * i, static_cast<quint32>(at[static_cast<size_t>(i)] - range.first + where->second));
    // The link is an index too and must follow the renumbering; one to a sample that was not kept
    // becomes 0.
    const auto partner = out.renumber.find(sampleWord(shdr, s, 42));
    put16(rec, 42, partner == out.renumber.end() ? 0 : static_cast<quint32>(partner->second));
    out.shdr += rec;
  }
  out.shdr += shdr.right(SampleSize);
  return out;
}

// The presets each note reaches: its own, or those FluidSynth falls back to
// when the file lacks it (the standard kit, the same program in bank 0, the
// piano).
Asks presetAsks(const Level& presets, const std::vector<SoundFontSubset::Note>& notes) {
  // Keyed by bank, then program. Several presets may carry the same numbers, and all of them are
  // then kept.
  std::map<std::pair<int, int>, std::vector<int>> byNumber;
  for (int p = 0; p < presets.count(); ++p)
    byNumber[{u16(presets.heads, qsizetype{p} * PresetSize + 22), u16(presets.heads, qsizetype{p} * PresetSize + 20)}]
        .push_back(p);
  Asks asked;
  for (const SoundFontSubset::Note& n : notes) {
    auto ask = [&](std::pair<int, int> number) {
      const auto found = byNumber.find(number);
      if (found == byNumber.end()) return false;
      for (int p : found->second) asked[p].insert({n.key, n.velocity});
      return true;
    };
    if (ask({n.bank, n.program})) continue;
    // Each fallback the file has is asked, not just the first, so the subset holds whichever is
    // used. A note with none of them adds nothing.
    for (const auto& fallback : {std::pair{128, 0}, std::pair{0, n.program}, std::pair{0, 0}}) ask(fallback);
  }
  return asked;
}

QByteArray chunk(const char* id, const QByteArray& body) { return QByteArray(id, 4) + le32(body.size()) + body; }

// The body of the pdta list, its nine tables in the format's order. Their records all have even
// sizes, so no pad bytes are needed between them.
QByteArray pdta(const Tables& presets, const Tables& instruments, const QByteArray& shdr) {
  return "pdta" + chunk("phdr", presets.heads) + chunk("pbag", presets.bags) + chunk("pmod", presets.mods) +
         chunk("pgen", presets.gens) + chunk("inst", instruments.heads) + chunk("ibag", instruments.bags) +
         chunk("imod", instruments.mods) + chunk("igen", instruments.gens) + chunk("shdr", shdr);
}

}  // namespace

// nullopt means that no cut could be made: the file is not of the expected form, a kept sample is
// of a kind that cannot be cut, or the result would be too large. Only the tables are read now;
// the sample data is left for read() to fetch from the same file.
std::optional<SoundFontSubset> SoundFontSubset::make(QIODevice& whole, std::vector<Note> notes) {
  const std::optional<Whole> w = readWhole(whole);
  if (!w) return std::nullopt;
  const Level presets{w->tables.at("phdr"), PresetSize,           24,           w->tables.at("pbag"),
                      w->tables.at("pmod"), w->tables.at("pgen"), GenInstrument};
  const Level instruments{w->tables.at("inst"), InstSize,   20, w->tables.at("ibag"), w->tables.at("imod"),
                          w->tables.at("igen"), GenSampleId};
  const int sampleCount = static_cast<int>(w->tables.at("shdr").size() / SampleSize) - 1;
  // Must come before the selection, which follows the tables' indexes without checking them.
  if (!presets.valid(instruments.count()) || !instruments.valid(sampleCount)) return std::nullopt;

  // Sorted and without duplicates, as covers() needs of the list kept in the subset.
  std::ranges::sort(notes);
  notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
  Asks toInstruments, toSamples;
  // From the top down: what the presets' zones ask decides the instruments, and what those ask
  // decides the samples. The tables are written afterwards, since a reference can be renumbered
  // only when the level below is settled.
  const Kept keptPresets = select(presets, presetAsks(presets, notes), toInstruments);
  const Kept keptInstruments = select(instruments, toInstruments, toSamples);
  const std::optional<Samples> samples = cutSamples(*w, toSamples);
  if (!samples) return std::nullopt;
  const QByteArray tables = pdta(write(presets, keptPresets, renumbering(keptInstruments.heads)),
                                 write(instruments, keptInstruments, samples->renumber), samples->shdr);

  qint64 points = 0;
  for (const auto& [from, to] : samples->ranges) points += to - from;
  const bool sm24 = w->sm24Size >= 0;
  const qint64 sm24Size = points + (points & 1);
  // The sizes stand ahead of the data, so they are worked out first and must match what the
  // Builder is given below. For 5001 points with sm24: 4 + 8 + 10002 + 8 + 5002 = 15024.
  const qint64 sdtaSize = 4 + 8 + 2 * points + (sm24 ? 8 + sm24Size : 0);
  const qint64 riffSize = 4 + (8 + 4 + w->info.size()) + (8 + sdtaSize) + (8 + tables.size());
  if (riffSize > 0xffffffffLL) return std::nullopt;

  SoundFontSubset s;
  s.notes_ = std::move(notes);
  s.presets_ = static_cast<int>(keptPresets.heads.size());
  s.instruments_ = static_cast<int>(keptInstruments.heads.size());
  s.samples_ = static_cast<int>(samples->renumber.size());
  Builder b(s);
  b.own("RIFF" + le32(static_cast<quint64>(riffSize)) + "sfbk" + chunk("LIST", "INFO" + w->info) + "LIST" +
        le32(static_cast<quint64>(sdtaSize)) + "sdta" + "smpl" + le32(static_cast<quint64>(2 * points)));
  const qint64 wholePoints = w->smplSize / 2;
  for (const auto& [from, to] : samples->ranges) {
    // Ranges are in points and smpl has two bytes for each. If the data has 10000 points and a
    // range ends at 10020, the file gives those up to 10000 and the last 20 are 40 zero bytes.
    b.file(w->smplAt + 2 * from, 2 * (std::min(to, wholePoints) - from));
    b.zeros(2 * (to - std::min(to, wholePoints)));
  }
  if (sm24) {
    b.own("sm24" + le32(static_cast<quint64>(sm24Size)));
    // The same ranges in the same order as for smpl, one byte a point, so that each low byte stays
    // with its point.
    for (const auto& [from, to] : samples->ranges) {
      b.file(w->sm24At + from, std::min(to, wholePoints) - from);
      b.zeros(to - std::min(to, wholePoints));
    }
    b.zeros(sm24Size - points);
  }
  b.own(chunk("LIST", tables));
  return s;
}

// `whole` must hold the same soundfont as make() was given, since the pieces are positions in it.
// On false, `out` may already be partly filled.
bool SoundFontSubset::read(QIODevice& whole, qint64 at, char* out, qint64 length) const {
  if (at < 0 || length < 0 || at > size_ || length > size_ - at) return false;
  if (length == 0) return true;
  // The last piece that starts at or before `at`. The checks above put `at` inside the subset, and
  // the first piece starts at 0, so there is one.
  auto piece = std::ranges::upper_bound(pieces_, at, {}, &Piece::at) - 1;
  while (length > 0) {
    // A read may span several pieces. `at` moves on with each, so from the second piece on the
    // offset is 0.
    const Piece& p = *piece++;
    const qint64 offset = at - p.at, n = std::min(length, p.length - offset);
    if (!p.bytes.isEmpty()) {
      std::memcpy(out, p.bytes.constData() + offset, static_cast<size_t>(n));
    } else if (!whole.seek(p.from + offset) || whole.read(out, n) != n) {
      return false;
    }
    out += n;
    at += n;
    length -= n;
  }
  return true;
}

// The subset in one block of memory, sample data included. An empty array means that the reading
// failed.
QByteArray SoundFontSubset::bytes(QIODevice& whole) const {
  QByteArray b(size_, '\0');
  return read(whole, 0, b.data(), size_) ? b : QByteArray();
}

// Compares notes, not samples: a note missing from the list counts as uncovered even if the
// samples it needs happen to be in the subset. An empty list is covered.
bool SoundFontSubset::covers(std::vector<Note> notes) const {
  std::ranges::sort(notes);
  notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
  return std::includes(notes_.begin(), notes_.end(), notes.begin(), notes.end());
}
