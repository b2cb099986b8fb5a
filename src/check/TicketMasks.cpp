#include "check/TicketMasks.h"

#include <algorithm>
#include <array>
#include <new>

#include "core/Errors.h"
#include "core/Lottery.h"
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

tPlaceMask MaskOfCombination(const tCombination& c, int k) {
  tPlaceMask mask;
  for (int i = 0; i < k; ++i) mask.Set(c[static_cast<size_t>(i)] - 1);
  return mask;
}

}  // namespace

tTicketMasks::tTicketMasks(const tFilteredWheel& wheel, std::size_t memoryCap) {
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
        // Ascending ordinals close together are stepped to; others unranked.
        if (previous != 0 && ordinal > previous && ordinal - previous <= kStepLimit) {
          for (std::uint32_t s = previous; s < ordinal; ++s) NextCombination(c, places_, pick_);
        } else {
          CombinationAt(places_, pick_, c, ordinal);
        }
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
      if (previous != 0 && ordinal > previous && ordinal - previous <= kStepLimit) {
        for (std::uint32_t s = previous; s < ordinal; ++s) NextCombination(c, places_, pick_);
      } else {
        CombinationAt(places_, pick_, c, ordinal);
      }
      previous = ordinal;
      const tPlaceMask mask = MaskOfCombination(c, pick_);
      batch[static_cast<size_t>(i)] = CodeOf(mask.Lo, mask.Hi, main, bonus);
    }
    if (!sink(first, batch.data(), n)) return false;
  }
  return true;
}

}  // namespace tavo
