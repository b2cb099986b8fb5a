#include "check/TicketMasks.h"

#include <algorithm>
#include <array>
#include <new>

#include "core/Errors.h"
#include "core/Lottery.h"
#include "engine/EngineTables.h"
#include "engine/uWheel.h"

namespace tavo {

namespace {

// Ordinals this close are reached by stepping instead of unranking.
constexpr std::uint32_t kStepLimit = 24;

inline std::uint8_t CodeOf(std::uint64_t lo, std::uint64_t hi, const tPlaceMask& main, const tPlaceMask& bonus) {
  const int m = __builtin_popcountll(lo & main.Lo) + __builtin_popcountll(hi & main.Hi);
  const int b = __builtin_popcountll(lo & bonus.Lo) + __builtin_popcountll(hi & bonus.Hi);
  return static_cast<std::uint8_t>(MatchCode(m, b));
}

// Moves c from the combination of ordinal previous (0: none yet) to that of ordinal:
// ascending ordinals close together are stepped to, others unranked.
inline void SeekCombination(tCombination& c, int n, int k, std::uint32_t previous, std::uint32_t ordinal) {
  if (previous != 0 && ordinal > previous && ordinal - previous <= kStepLimit) {
    for (std::uint32_t s = previous; s < ordinal; ++s) NextCombination(c, n, k);
  } else {
    CombinationAt(n, k, c, ordinal);
  }
}

tPlaceMask MaskOfCombination(const tCombination& c, int k) {
  tPlaceMask mask;
  for (int i = 0; i < k; ++i) mask.Set(c[static_cast<size_t>(i)] - 1);
  return mask;
}

}  // namespace

tTicketMasks::tTicketMasks(const tFilteredWheel& wheel, std::size_t memoryCap) : memoryCap_(memoryCap) {
  const tWheelDef& def = wheel.Definition();
  places_ = std::clamp(def.NumberCount, 0, 99);
  pick_ = def.PickSize;
  power_ = std::clamp(def.PowerCount, 0, std::max(0, pick_ - 1));
  numbers_.assign(def.Numbers.begin() + 1, def.Numbers.begin() + 1 + places_);
  wide_ = places_ > 64;
  CheckRange(pick_, 1, kMaxBinomialK, "Ticket masks: pick size");
  CheckRange(places_, pick_, kMaxBinomialN, "Ticket masks: count of numbers");

  const tCardinalArray& results = wheel.Results();
  if (!results.empty()) {
    count_ = static_cast<std::int64_t>(results.size());
    const std::int64_t all = Combinations(places_, pick_);
    for (std::uint32_t ordinal : results) CheckRange<std::int64_t>(ordinal, 1, all, "Ticket masks: ordinal");
    const std::size_t words = wide_ ? 2 : 1;
    const bool fits = static_cast<std::size_t>(count_) <= memoryCap / (words * sizeof(std::uint64_t));
    if (fits) {
      try {
        stored_.resize(static_cast<std::size_t>(count_) * words);
      } catch (const std::bad_alloc&) {
        stored_.clear();
        stored_.shrink_to_fit();
      }
    }
    if (fits && !stored_.empty()) {
      source_ = tSource::Stored;
      tCombination c{};
      std::uint32_t previous = 0;
      std::size_t w = 0;
      for (std::uint32_t ordinal : results) {
        SeekCombination(c, places_, pick_, previous, ordinal);
        previous = ordinal;
        const tPlaceMask mask = MaskOfCombination(c, pick_);
        stored_[w++] = mask.Lo;
        if (wide_) stored_[w++] = mask.Hi;
      }
    } else {
      source_ = tSource::Unranked;
      ordinals_ = &results;
    }
    return;
  }
  if (wheel.PassedCount() == 0 || wheel.Total() <= 0) {
    source_ = tSource::None;
    count_ = 0;
    return;
  }
  source_ = tSource::FullWalk;
  count_ = wheel.Total();
  CheckAssert(count_ == Combinations(places_ - power_, pick_ - power_), "Ticket masks: full wheel size");
}

tPlaceMask tTicketMasks::MaskOf(const tNumberSet& numbers) const {
  tPlaceMask mask;
  for (int j = 0; j < places_; ++j)
    if (numbers.Has(numbers_[static_cast<size_t>(j)])) mask.Set(j);
  return mask;
}

tPlaceMask tTicketMasks::OrdinalMask(std::uint32_t ordinal) const {
  tCombination c{};
  CombinationAt(places_, pick_, c, ordinal);
  return MaskOfCombination(c, pick_);
}

tPlaceMask tTicketMasks::TicketMask(std::int64_t i) const {
  CheckRange(i, 1, count_, "Ticket masks: ticket");
  switch (source_) {
    case tSource::Stored: {
      const std::size_t at = static_cast<std::size_t>(i - 1) * (wide_ ? 2 : 1);
      tPlaceMask mask;
      mask.Lo = stored_[at];
      if (wide_) mask.Hi = stored_[at + 1];
      return mask;
    }
    case tSource::Unranked:
      return OrdinalMask((*ordinals_)[static_cast<size_t>(i - 1)]);
    case tSource::FullWalk: {
      // The first count_ combinations of the k of n places are those that hold every
      // power place, in the order of the walk.
      tCombination c{};
      CombinationAt(places_, pick_, c, i);
      return MaskOfCombination(c, pick_);
    }
    case tSource::None:
      break;
  }
  return {};
}

bool tTicketMasks::Walk(const tPlaceMask& main, const tPlaceMask& bonus, const tMatchSink& sink) const {
  switch (source_) {
    case tSource::FullWalk:
      return WalkFull(main, bonus, sink);
    case tSource::Stored:
      return WalkStored(main, bonus, sink);
    case tSource::Unranked:
      return WalkUnranked(main, bonus, sink);
    case tSource::None:
      break;
  }
  return true;
}

bool tTicketMasks::WalkFull(const tPlaceMask& main, const tPlaceMask& bonus, const tMatchSink& sink) const {
  // Each place contributes its code; a ticket's code is the sum over its places (at most
  // ten places, so the bonus nibble never carries).
  std::array<std::uint8_t, 99> code{};
  for (int j = 0; j < places_; ++j)
    code[static_cast<size_t>(j)] =
        static_cast<std::uint8_t>(MatchCode(main.Has(j) ? 1 : 0, bonus.Has(j) ? 1 : 0));
  int powerCode = 0;
  for (int j = 0; j < power_; ++j) powerCode += code[static_cast<size_t>(j)];

  const int free = pick_ - power_;  // places chosen after the power places
  const int n = places_;
  std::array<std::uint8_t, kBatch> batch;
  int filled = 0;
  std::int64_t first = 1;
  auto flush = [&]() {
    const bool go = sink(first, batch.data(), filled);
    first += filled;
    filled = 0;
    return go;
  };

  // c[l]: the place of free slot l; pre[l]: the code of the power places and slots 0..l-1.
  std::array<int, 10> c{};
  std::array<int, 11> pre{};
  pre[0] = powerCode;
  for (int l = 0; l + 1 < free; ++l) {
    c[static_cast<size_t>(l)] = power_ + l;
    pre[static_cast<size_t>(l) + 1] = pre[static_cast<size_t>(l)] + code[static_cast<size_t>(power_ + l)];
  }
  int from = free >= 2 ? c[static_cast<size_t>(free - 2)] + 1 : power_;
  for (;;) {
    const int base = pre[static_cast<size_t>(free - 1)];
    for (int j = from; j < n; ++j) {
      batch[static_cast<size_t>(filled++)] = static_cast<std::uint8_t>(base + code[static_cast<size_t>(j)]);
      if (filled == kBatch && !flush()) return false;
    }
    int l = free - 2;
    while (l >= 0 && c[static_cast<size_t>(l)] >= n - (free - l)) --l;
    if (l < 0) break;
    ++c[static_cast<size_t>(l)];
    pre[static_cast<size_t>(l) + 1] = pre[static_cast<size_t>(l)] + code[static_cast<size_t>(c[static_cast<size_t>(l)])];
    for (int m = l + 1; m + 1 < free; ++m) {
      c[static_cast<size_t>(m)] = c[static_cast<size_t>(m) - 1] + 1;
      pre[static_cast<size_t>(m) + 1] = pre[static_cast<size_t>(m)] + code[static_cast<size_t>(c[static_cast<size_t>(m)])];
    }
    from = c[static_cast<size_t>(free - 2)] + 1;
  }
  if (filled > 0 && !flush()) return false;
  CheckAssert(first - 1 == count_, "Ticket masks: walk length");
  return true;
}

bool tTicketMasks::WalkStored(const tPlaceMask& main, const tPlaceMask& bonus, const tMatchSink& sink) const {
  std::array<std::uint8_t, kBatch> batch;
  const std::uint64_t* p = stored_.data();
  for (std::int64_t first = 1; first <= count_; first += kBatch) {
    const int n = static_cast<int>(std::min<std::int64_t>(kBatch, count_ - first + 1));
    if (wide_) {
      for (int i = 0; i < n; ++i, p += 2) batch[static_cast<size_t>(i)] = CodeOf(p[0], p[1], main, bonus);
    } else {
      for (int i = 0; i < n; ++i, ++p) {
        const int m = __builtin_popcountll(*p & main.Lo);
        const int b = __builtin_popcountll(*p & bonus.Lo);
        batch[static_cast<size_t>(i)] = static_cast<std::uint8_t>(MatchCode(m, b));
      }
    }
    if (!sink(first, batch.data(), n)) return false;
  }
  return true;
}

bool tTicketMasks::WalkUnranked(const tPlaceMask& main, const tPlaceMask& bonus, const tMatchSink& sink) const {
  std::array<std::uint8_t, kBatch> batch;
  const tCardinalArray& ordinals = *ordinals_;
  tCombination c{};
  std::uint32_t previous = 0;
  for (std::int64_t first = 1; first <= count_; first += kBatch) {
    const int n = static_cast<int>(std::min<std::int64_t>(kBatch, count_ - first + 1));
    for (int i = 0; i < n; ++i) {
      const std::uint32_t ordinal = ordinals[static_cast<size_t>(first - 1 + i)];
      SeekCombination(c, places_, pick_, previous, ordinal);
      previous = ordinal;
      const tPlaceMask mask = MaskOfCombination(c, pick_);
      batch[static_cast<size_t>(i)] = CodeOf(mask.Lo, mask.Hi, main, bonus);
    }
    if (!sink(first, batch.data(), n)) return false;
  }
  return true;
}

// ---- Tickets of wanted codes

namespace {

// Hits gathered for the sink, handed out when full, and at least every kCallEvery
// tickets walked.
class tHits {
 public:
  static constexpr std::int64_t kCallEvery = std::int64_t{tTicketMasks::kBatch} * 16;
  explicit tHits(const tHitSink& sink) : sink_(sink) {}
  void Add(std::int64_t ticket, int code) {
    tickets_[static_cast<size_t>(filled_)] = ticket;
    codes_[static_cast<size_t>(filled_)] = static_cast<std::uint8_t>(code);
    if (++filled_ == tTicketMasks::kBatch) Flush(ticket);
  }
  // After ticket Walked: calls the sink when it is due.
  void Passed(std::int64_t walked) {
    if (walked >= nextCall_) Flush(walked);
  }
  bool Flush(std::int64_t walked) {
    if (go_) go_ = sink_(tickets_.data(), codes_.data(), filled_, walked);
    filled_ = 0;
    nextCall_ = walked + kCallEvery;
    return go_;
  }
  bool Go() const { return go_; }

 private:
  const tHitSink& sink_;
  std::array<std::int64_t, tTicketMasks::kBatch> tickets_;
  std::array<std::uint8_t, tTicketMasks::kBatch> codes_;
  int filled_ = 0;
  std::int64_t nextCall_ = kCallEvery;
  bool go_ = true;
};

// The walk of a full wheel's free slots, slot by slot, with the code of the places
// chosen so far: a place whose subtree cannot reach a wanted code is passed over with
// all its tickets.
struct tWantedWalk {
  const std::uint8_t* code;  // per place
  int n = 0;                 // places
  int free = 0;              // slots
  // reach[l][c]: l more places (each adding 0, 1, 16 or 17) can take code c to a wanted one.
  std::array<std::array<bool, kMatchCodes>, 11> reach{};
  tHits* hits = nullptr;
  std::int64_t ticket = 0;  // tickets walked

  void Slots(int left, int from, int pre) {
    if (left == 1) {
      if (!reach[1][static_cast<size_t>(pre)]) {
        ticket += n - from;
      } else {
        for (int j = from; j < n; ++j) {
          ++ticket;
          const int c = pre + code[j];
          if (reach[0][static_cast<size_t>(c)]) hits->Add(ticket, c);
        }
      }
      hits->Passed(ticket);
      return;
    }
    for (int j = from; j <= n - left && hits->Go(); ++j) {
      const int c = pre + code[j];
      if (reach[static_cast<size_t>(left - 1)][static_cast<size_t>(c)]) {
        Slots(left - 1, j + 1, c);
      } else {
        ticket += Combinations(n - j - 1, left - 1);
        hits->Passed(ticket);
      }
    }
  }
};

}  // namespace

bool tTicketMasks::WalkWanted(const tPlaceMask& main, const tPlaceMask& bonus, const tWantedCodes& wanted,
                              const tHitSink& sink) const {
  if (source_ == tSource::FullWalk) return WalkWantedFull(main, bonus, wanted, sink);
  tHits hits(sink);
  if (source_ == tSource::Stored && !wide_) {
    const std::uint64_t* p = stored_.data();
    for (std::int64_t first = 0; first < count_ && hits.Go(); first += kBatch) {
      const std::int64_t end = std::min<std::int64_t>(count_, first + kBatch);
      for (std::int64_t i = first; i < end; ++i) {
        const int c = MatchCode(__builtin_popcountll(p[i] & main.Lo), __builtin_popcountll(p[i] & bonus.Lo));
        if (wanted[static_cast<size_t>(c)]) hits.Add(i + 1, c);
      }
      hits.Passed(end);
    }
  } else {
    Walk(main, bonus, [&](std::int64_t first, const std::uint8_t* codes, int count) {
      for (int i = 0; i < count; ++i)
        if (wanted[codes[i]]) hits.Add(first + i, codes[i]);
      hits.Passed(first + count - 1);
      return hits.Go();
    });
  }
  return hits.Flush(count_);
}

bool tTicketMasks::WalkWantedFull(const tPlaceMask& main, const tPlaceMask& bonus, const tWantedCodes& wanted,
                                  const tHitSink& sink) const {
  // As in the walk: each place's code, the power places' codes summed first.
  std::array<std::uint8_t, 99> code{};
  for (int j = 0; j < places_; ++j)
    code[static_cast<size_t>(j)] = static_cast<std::uint8_t>(MatchCode(main.Has(j) ? 1 : 0, bonus.Has(j) ? 1 : 0));
  int powerCode = 0;
  for (int j = 0; j < power_; ++j) powerCode += code[static_cast<size_t>(j)];

  tHits hits(sink);
  tWantedWalk walk;
  walk.code = code.data();
  walk.n = places_;
  walk.free = pick_ - power_;
  walk.hits = &hits;
  walk.reach[0] = wanted;
  constexpr int kSteps[] = {0, MatchCode(0, 1), MatchCode(1, 0), MatchCode(1, 1)};
  for (int l = 1; l <= walk.free; ++l)
    for (int c = 0; c < kMatchCodes; ++c)
      for (int step : kSteps)
        if (c + step < kMatchCodes && walk.reach[static_cast<size_t>(l - 1)][static_cast<size_t>(c + step)])
          walk.reach[static_cast<size_t>(l)][static_cast<size_t>(c)] = true;
  if (walk.free == 0) {
    walk.ticket = 1;
    if (wanted[static_cast<size_t>(powerCode)]) hits.Add(1, powerCode);
  } else {
    walk.Slots(walk.free, power_, powerCode);
  }
  if (!hits.Go()) return false;
  CheckAssert(walk.ticket == count_, "Ticket masks: walk length");
  return hits.Flush(count_);
}

// ---- Counts per pair of matches

namespace {

// Words of columns counted between two pump calls (a million tickets).
constexpr std::size_t kPumpWords = std::size_t{1} << 14;
// Walk batches between two pump calls.
constexpr int kPumpBatches = 64;

using tWordCounts = std::array<std::array<std::uint64_t, kCountBonuses>, kCountMains>;

// Adds a column into a bit-sliced counter of P planes (bit i of plane p: bit p of ticket
// i's count). The counts never exceed the pick size, so the planes never overflow.
template <int P>
inline void AddColumn(std::uint64_t (&c)[P], std::uint64_t carry) {
  for (int p = 0; p < P; ++p) {
    const std::uint64_t t = c[p] & carry;
    c[p] ^= carry;
    carry = t;
  }
}

template <int P>
inline std::uint64_t EqualTo(const std::uint64_t (&c)[P], int value) {
  std::uint64_t eq = ~std::uint64_t{0};
  for (int p = 0; p < P; ++p) eq &= ((value >> p) & 1) ? c[p] : ~c[p];
  return eq;
}

// The tickets of words from..to-1 of the columns by (main, bonus) pair, the pair (0, 0)
// left out (the caller takes it from the ticket count, which also drops the padding of
// the last word). P planes for main matches up to maxMain, Q for bonus up to maxBonus.
template <int P, int Q>
void CountWords(const std::uint64_t* const* mainCols, int mains, const std::uint64_t* const* bonusCols, int bonuses,
                std::size_t from, std::size_t to, int maxMain, int maxBonus, tWordCounts& acc) {
  for (std::size_t w = from; w < to; ++w) {
    std::uint64_t c[P] = {};
    for (int i = 0; i < mains; ++i) AddColumn<P>(c, mainCols[i][w]);
    if constexpr (Q == 0) {
      for (int m = 1; m <= maxMain; ++m) acc[static_cast<size_t>(m)][0] += __builtin_popcountll(EqualTo<P>(c, m));
    } else {
      std::uint64_t d[Q] = {};
      for (int i = 0; i < bonuses; ++i) AddColumn<Q>(d, bonusCols[i][w]);
      std::uint64_t eqb[kCountBonuses];
      for (int b = 0; b <= maxBonus; ++b) eqb[b] = EqualTo<Q>(d, b);
      for (int m = 0; m <= maxMain; ++m) {
        const std::uint64_t eqm = EqualTo<P>(c, m);
        for (int b = m == 0 ? 1 : 0; b <= maxBonus; ++b)
          acc[static_cast<size_t>(m)][static_cast<size_t>(b)] += __builtin_popcountll(eqm & eqb[b]);
      }
    }
  }
}

using tCountWordsFn = void (*)(const std::uint64_t* const*, int, const std::uint64_t* const*, int, std::size_t,
                               std::size_t, int, int, tWordCounts&);

template <int P>
tCountWordsFn CountWordsFor(int q) {
  switch (q) {
    case 0:
      return &CountWords<P, 0>;
    case 1:
      return &CountWords<P, 1>;
    case 2:
      return &CountWords<P, 2>;
    default:
      return &CountWords<P, 3>;
  }
}

// Planes that hold counts up to value.
int PlanesFor(int value) {
  int planes = 0;
  while ((1 << planes) <= value) ++planes;
  return planes;
}

void StoreCounts(const tWordCounts& acc, std::int64_t total, tMatchCounts& counts) {
  std::uint64_t others = 0;
  for (int m = 0; m < kCountMains; ++m)
    for (int b = 0; b < kCountBonuses; ++b) {
      counts[static_cast<size_t>(m)][static_cast<size_t>(b)] =
          static_cast<std::uint32_t>(acc[static_cast<size_t>(m)][static_cast<size_t>(b)]);
      if (m != 0 || b != 0) others += acc[static_cast<size_t>(m)][static_cast<size_t>(b)];
    }
  counts[0][0] = static_cast<std::uint32_t>(static_cast<std::uint64_t>(total) - others);
}

}  // namespace

bool tTicketMasks::BuildColumns() {
  if (HasColumns()) return true;
  if (source_ != tSource::Stored || count_ <= 0) return false;
  const std::size_t words = (static_cast<std::size_t>(count_) + 63) / 64;
  const std::size_t used = StoredBytes();
  const std::size_t room = memoryCap_ > used ? memoryCap_ - used : 0;
  if (words > room / sizeof(std::uint64_t) / static_cast<std::size_t>(std::max(1, places_))) return false;
  try {
    columns_.assign(words * static_cast<std::size_t>(places_), 0);
  } catch (const std::bad_alloc&) {
    columns_.clear();
    columns_.shrink_to_fit();
    return false;
  }
  columnWords_ = words;
  const std::size_t step = wide_ ? 2 : 1;
  for (std::int64_t i = 0; i < count_; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << (i & 63);
    const std::size_t word = static_cast<std::size_t>(i >> 6);
    for (int half = 0; half < static_cast<int>(step); ++half) {
      std::uint64_t m = stored_[static_cast<std::size_t>(i) * step + static_cast<std::size_t>(half)];
      while (m) {
        const int j = __builtin_ctzll(m) + 64 * half;
        m &= m - 1;
        columns_[static_cast<std::size_t>(j) * words + word] |= bit;
      }
    }
  }
  return true;
}

// ---- Counts from the tickets' subsets

namespace {

// C(x, j), 0 when j > x.
using tBinomials = engine::tSmallBinomials;

// The colex rank of the ascending places p[0..j-1] but p[skip] (skip = j: none).
inline std::size_t RankWithout(const tBinomials& c, const int* p, int j, int skip) {
  std::uint64_t r = 0;
  for (int i = 0, at = 1; i < j; ++i)
    if (i != skip) r += c.c[p[i]][at++];
  return static_cast<std::size_t>(r);
}

// The tables beside the tickets: worth it when not much larger than the tickets' own subsets.
constexpr std::uint64_t kSubsetEntriesPerTicket = 64;

}  // namespace

bool tTicketMasks::BuildSubsetCounts() {
  if (HasSubsetCounts()) return true;
  if (source_ != tSource::Stored || count_ <= 0 || places_ >= 100) return false;
  const tBinomials& c = engine::SmallBinomials();
  const int k = pick_, n = places_;
  std::uint64_t entries = 0;
  for (int j = 0; j < k; ++j) entries += c.c[n][j];
  const std::uint64_t bytes = entries * sizeof(std::uint32_t) + (c.c[n][k] + 63) / 64 * sizeof(std::uint64_t);
  const std::size_t used = StoredBytes() + ColumnBytes();
  const std::size_t room = memoryCap_ > used ? memoryCap_ - used : 0;
  if (bytes > room || entries > kSubsetEntriesPerTicket * static_cast<std::uint64_t>(count_)) return false;
  // Each ticket once: two equal tickets would count twice among the sets of pick size.
  std::vector<std::vector<std::uint32_t>> levels(static_cast<size_t>(k));
  std::vector<std::uint64_t> sets;
  try {
    for (int j = 0; j < k; ++j) levels[static_cast<size_t>(j)].assign(static_cast<size_t>(c.c[n][j]), 0);
    sets.assign(static_cast<size_t>((c.c[n][k] + 63) / 64), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const std::size_t step = wide_ ? 2 : 1;
  std::vector<std::uint32_t>& top = levels[static_cast<size_t>(k - 1)];
  int p[kMaxBinomialK + 1];
  for (std::int64_t i = 0; i < count_; ++i) {
    int j = 0;
    for (std::size_t half = 0; half < step; ++half)
      for (std::uint64_t m = stored_[static_cast<size_t>(i) * step + half]; m != 0 && j < k; m &= m - 1)
        p[k - 1 - j++] = Reversed(__builtin_ctzll(m) + 64 * static_cast<int>(half));
    const std::size_t rank = RankWithout(c, p, k, k);
    std::uint64_t& word = sets[rank / 64];
    const std::uint64_t bit = std::uint64_t{1} << (rank % 64);
    if (j != k || (word & bit) != 0) return false;
    word |= bit;
    for (int skip = 0; skip < k; ++skip) ++top[RankWithout(c, p, k, skip)];
  }
  // Each ticket that holds a set of j places holds k - j of its sets of j + 1: the
  // counts of j + 1 added into each of their subsets of j, divided by k - j.
  for (int j = k - 2; j >= 0; --j) {
    const std::vector<std::uint32_t>& above = levels[static_cast<size_t>(j + 1)];
    std::vector<std::uint32_t>& level = levels[static_cast<size_t>(j)];
    // The sets of j + 1 places in colex order.
    for (int i = 0; i <= j; ++i) p[i] = i;
    p[j + 1] = n;
    for (std::size_t rank = 0; rank < above.size(); ++rank) {
      if (const std::uint32_t held = above[rank]; held != 0)
        for (int skip = 0; skip <= j; ++skip) level[RankWithout(c, p, j + 1, skip)] += held;
      int i = 0;
      while (i <= j && p[i] + 1 == p[i + 1]) ++i;
      if (i > j) break;
      ++p[i];
      for (int r = 0; r < i; ++r) p[r] = r;
    }
    for (std::uint32_t& v : level) v /= static_cast<std::uint32_t>(k - j);
  }
  levels_ = std::move(levels);
  ticketSets_ = std::move(sets);
  return true;
}

bool tTicketMasks::CountSubsets(const tPlaceMask& main, const tPlaceMask& bonus, tMatchCounts& counts) const {
  // The drawn places as the tables number them, ascending, and which of them are main
  // and bonus places.
  int d[kSubsetPlaces];
  unsigned mainBits = 0, bonusBits = 0;
  int places = 0;
  for (int half = 1; half >= 0; --half) {
    const std::uint64_t all = half == 0 ? (main.Lo | bonus.Lo) : (main.Hi | bonus.Hi);
    for (std::uint64_t m = all; m != 0; m &= ~(std::uint64_t{1} << (63 - __builtin_clzll(m)))) {
      if (places == kSubsetPlaces) return false;
      const int place = 63 - __builtin_clzll(m) + 64 * half;
      if (main.Has(place)) mainBits |= 1u << places;
      if (bonus.Has(place)) bonusBits |= 1u << places;
      d[places++] = Reversed(place);
    }
  }
  const tBinomials& c = engine::SmallBinomials();
  const int k = pick_;
  const unsigned all = 1u << places;
  // f[s]: the tickets that hold the set s of drawn places (its colex rank built up from
  // the set without its highest place), then those whose drawn places are exactly s.
  std::array<std::int64_t, std::size_t{1} << kSubsetPlaces> f;
  std::array<std::uint64_t, std::size_t{1} << kSubsetPlaces> rank;
  f[0] = count_;
  rank[0] = 0;
  for (unsigned s = 1; s < all; ++s) {
    const int size = __builtin_popcount(s);
    if (size > k) {
      f[s] = 0;
      continue;
    }
    const int high = 31 - __builtin_clz(s);
    rank[s] = rank[s & ~(1u << high)] + c.c[d[high]][size];
    if (size < k)
      f[s] = levels_[static_cast<size_t>(size)][static_cast<size_t>(rank[s])];
    else
      f[s] = static_cast<std::int64_t>((ticketSets_[static_cast<size_t>(rank[s] / 64)] >> (rank[s] % 64)) & 1);
  }
  for (int i = 0; i < places; ++i)
    for (unsigned s = 0; s < all; ++s)
      if ((s & (1u << i)) == 0) f[s] -= f[s | (1u << i)];
  for (auto& row : counts) row.fill(0);
  for (unsigned s = 0; s < all; ++s)
    if (f[s] != 0)
      counts[static_cast<size_t>(__builtin_popcount(s & mainBits))][static_cast<size_t>(__builtin_popcount(s & bonusBits))] +=
          static_cast<std::uint32_t>(f[s]);
  return true;
}

bool tTicketMasks::CountMatches(const tPlaceMask& main, const tPlaceMask& bonus, tMatchCounts& counts,
                                const tCountPump& pump) const {
  CheckAssert(bonus.Count() < kCountBonuses, "Ticket masks: more than 4 bonus places");
  if (source_ == tSource::FullWalk) {
    CountFullWheel(main, bonus, counts);
    return true;
  }
  if (HasSubsetCounts() && CountSubsets(main, bonus, counts)) return true;
  if (HasColumns()) return CountColumns(main, bonus, counts, pump);
  return CountByWalk(main, bonus, counts, pump);
}

bool tTicketMasks::CountByWalk(const tPlaceMask& main, const tPlaceMask& bonus, tMatchCounts& counts,
                               const tCountPump& pump) const {
  CheckAssert(bonus.Count() < kCountBonuses, "Ticket masks: more than 4 bonus places");
  std::array<std::uint64_t, kMatchCodes> byCode{};
  int batches = 0;
  const bool done = Walk(main, bonus, [&](std::int64_t, const std::uint8_t* codes, int n) {
    for (int i = 0; i < n; ++i) ++byCode[codes[i]];
    if (pump && ++batches % kPumpBatches == 0 && pump()) return false;
    return true;
  });
  for (auto& row : counts) row.fill(0);
  for (int code = 0; code < kMatchCodes; ++code)
    if (byCode[static_cast<size_t>(code)] != 0)
      counts[static_cast<size_t>(MainOfCode(code))][static_cast<size_t>(BonusOfCode(code))] =
          static_cast<std::uint32_t>(byCode[static_cast<size_t>(code)]);
  return done;
}

void tTicketMasks::CountFullWheel(const tPlaceMask& main, const tPlaceMask& bonus, tMatchCounts& counts) const {
  // Every ticket holds the power places and k - p of the free ones. The free places
  // fall into four kinds: main only (a), bonus only (c), both (e) and neither (r).
  for (auto& row : counts) row.fill(0);
  if (count_ <= 0) return;
  int pm = 0, pb = 0, a = 0, c = 0, e = 0;
  for (int j = 0; j < places_; ++j) {
    const bool inMain = main.Has(j), inBonus = bonus.Has(j);
    if (j < power_) {
      pm += inMain;
      pb += inBonus;
    } else if (inMain && inBonus) {
      ++e;
    } else if (inMain) {
      ++a;
    } else if (inBonus) {
      ++c;
    }
  }
  const int r = places_ - power_ - a - c - e;
  const int f = pick_ - power_;
  for (int i = 0; i <= std::min(a, f); ++i)
    for (int j = 0; j <= std::min(c, f - i); ++j)
      for (int l = 0; l <= std::min(e, f - i - j); ++l) {
        const int rest = f - i - j - l;
        if (rest > r) continue;
        const std::int64_t n = Combinations(a, i) * Combinations(c, j) * Combinations(e, l) * Combinations(r, rest);
        counts[static_cast<size_t>(pm + i + l)][static_cast<size_t>(pb + j + l)] += static_cast<std::uint32_t>(n);
      }
}

bool tTicketMasks::CountColumns(const tPlaceMask& main, const tPlaceMask& bonus, tMatchCounts& counts,
                                const tCountPump& pump) const {
  std::array<const std::uint64_t*, 99> mainCols{}, bonusCols{};
  int mains = 0, bonuses = 0;
  for (int j = 0; j < places_; ++j) {
    const std::uint64_t* column = columns_.data() + static_cast<std::size_t>(j) * columnWords_;
    if (main.Has(j)) mainCols[static_cast<size_t>(mains++)] = column;
    if (bonus.Has(j)) bonusCols[static_cast<size_t>(bonuses++)] = column;
  }
  const int maxMain = std::min(mains, pick_);
  const int maxBonus = std::min(bonuses, pick_);
  const int planes = std::max(1, PlanesFor(maxMain));
  const int q = PlanesFor(maxBonus);
  tCountWordsFn fn = nullptr;
  switch (planes) {
    case 1:
      fn = CountWordsFor<1>(q);
      break;
    case 2:
      fn = CountWordsFor<2>(q);
      break;
    case 3:
      fn = CountWordsFor<3>(q);
      break;
    default:
      fn = CountWordsFor<4>(q);
      break;
  }
  tWordCounts acc{};
  for (std::size_t from = 0; from < columnWords_; from += kPumpWords) {
    const std::size_t to = std::min(columnWords_, from + kPumpWords);
    fn(mainCols.data(), mains, bonusCols.data(), bonuses, from, to, maxMain, maxBonus, acc);
    if (pump && to < columnWords_ && pump()) return false;
  }
  StoreCounts(acc, count_, counts);
  return true;
}

}  // namespace tavo
