/*
 * Parses the text form of number groups, scores and ranks a game's numbers from them, and moves
 * groups between a record and a history's raw block. SetNumberGroups joins these steps: it stores
 * the record in the block, counts hits with CountFrequencies over FirstDraw..LastDraw and gaps
 * with DrawsSinceSeen back from LastDraw, then passes both, with the header's seven weights, to
 * RankNumbers and keeps the result in the history's ranked array. The block and the ranked array
 * live in the tCvh object. The check value sits little-endian in the block's first two bytes, and
 * 0 there means no groups and no ranking.
 */
#include "history/uNumberGroups.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/QorUtilsText.h"
#include "history/cvhu.h"

namespace tavo {

void ClearNumberGroups(tNumberGroups& groups) { groups = tNumberGroups{}; }

namespace {

// Value of one "number|value" item of a U entry: 1 when there is no "|" or nothing after it.
void ParseValueItem(tNumberGroups& groups, std::string item) {
  // The bar is looked for before NextIntField takes the number off item, so an item without one
  // gives its number the value 1. A number outside 0..99 or a value outside 0..255 leaves Values
  // unchanged.
  const bool hasBar = item.find('|') != std::string::npos;
  const int number = NextIntField(item, "|");
  const int value = (hasBar && !item.empty()) ? ParseInt(item) : 1;
  if (number < 0 || number > 99 || value < 0 || value > 255) return;
  groups.Values[number] = static_cast<std::uint8_t>(value);
}

}  // namespace

int ParseNumberGroups(tNumberGroups& groups, const std::string& source) {
  ClearNumberGroups(groups);
  if (source.empty()) return 0;
  std::string text = source;
  const int first = NextIntField(text, ",");
  // The check value is the second integer cut to its low 16 bits; the first integer is only handed
  // back to the caller.
  groups.Check = static_cast<std::uint16_t>(NextIntField(text, ";"));
  while (!text.empty()) {
    std::string entry, code;
    SplitHead(text, ";", entry);
    SplitHead(entry, ":", code);
    // The code's position in NumberGroupCodes picks the slot: positions 1 to 7 ("3" to "7", "C",
    // "D") fill Sets[0..6], 8 ("U") the value list, 9 ("F") SetF and 10 ("X") SetX. An empty or
    // unknown code skips its entry.
    const char* hit = code.empty() ? nullptr : std::strstr(NumberGroupCodes, code.c_str());
    const int k = hit ? static_cast<int>(hit - NumberGroupCodes) + 1 : 0;
    if (k == 0) continue;
    if (k == 8) {
      while (!entry.empty()) {
        std::string item;
        SplitHead(entry, ",", item);
        ParseValueItem(groups, item);
      }
      continue;
    }
    tNumberSet set;
    while (!entry.empty()) {
      const int n = NextIntField(entry, ",");
      // Numbers outside 1..99 are dropped; a later entry for the same slot replaces the earlier
      // set whole.
      if (n >= 1 && n <= 99) set.Include(n);
    }
    if (k <= 7)
      groups.Sets[k - 1] = set;
    else if (k == 9)
      groups.SetF = set;
    else
      groups.SetX = set;
  }
  return first;
}

int GroupScore(const tNumberGroups& groups, const std::array<std::uint8_t, 7>& weights, int n) {
  if (groups.SetX.Has(n)) return -1;
  if (groups.SetF.Has(n)) return 100;
  int score = (n >= 0 && n <= 99) ? groups.Values[n] : 0;
  for (int k = 0; k < 7; ++k)
    if (groups.Sets[k].Has(n)) score += weights[k];
  return score;
}

tRankedNumbers RankNumbers(const tRankInput& in) {
  tRankedNumbers ranked{};
  if (!in.Groups || in.Groups->Check == 0 || !in.Freq || !in.Gaps) return ranked;

  // hi and lo become the most and the least hits among numbers 1..pool, with lo starting at
  // DrawCount. lo is then raised so that hi - lo is at most 100.
  const int pool = std::clamp(in.PoolSize, 0, 100);
  std::int64_t hi = 0, lo = in.DrawCount;
  for (int n = 1; n <= pool; ++n) {
    hi = std::max<std::int64_t>(hi, in.Freq[n]);
    lo = std::min<std::int64_t>(lo, in.Freq[n]);
  }
  if (hi - lo > 100) lo = hi - 100;

  std::array<std::int64_t, 100> key{};
  const int scored = std::min(pool + in.LowestIsZero, 99);
  for (int n = 1; n <= scored; ++n) {
    const std::int64_t score = GroupScore(*in.Groups, in.Weights, n);
    // Fewer draws since last drawn is better: 99 for gap 0 down to 0 for a gap of 99 or more.
    const std::int64_t gapTerm = 99 - std::clamp<std::int64_t>(in.Gaps[n], 0, 99);
    const std::int64_t freqTerm = std::clamp<std::int64_t>(in.Freq[n] - lo, 0, 99);
    // Each term takes two decimal digits below the one above it. For n = 7, score 3, gap 2 and
    // freq - lo = 5: ((4*100 + 97)*100 + 5)*100 + 93 = 4970593. A higher score sorts first, then a
    // smaller gap, then more hits, then the lower number.
    key[n] = (((score + 1) * 100 + gapTerm) * 100 + freqTerm) * 100 + 100 - n;
  }

  // Only keys 1..Highest are sorted. A number above the scored ones keeps key 0 and comes out as
  // 100. Ranked[0] holds the count.
  const int h = std::clamp(in.Highest, 0, 99);
  std::vector<std::int64_t> keys(key.begin() + 1, key.begin() + 1 + h);
  std::sort(keys.begin(), keys.end(), std::greater<>());
  ranked[0] = static_cast<std::uint8_t>(h);
  // The lowest two digits hold 100 - n, so 4970593 % 100 = 93 gives back 100 - 93 = 7.
  for (int i = 1; i <= h; ++i) ranked[i] = static_cast<std::uint8_t>(100 - keys[i - 1] % 100);
  return ranked;
}

namespace {

// The count of number places of a record that the statistics may read.
int PlacesOf(const tCvh& history, int wanted) {
  // Places never run past the record's end, never exceed kMaxMainPerDraw and are never negative.
  return std::clamp(std::min(wanted, history.RecordLength() - kDrawNumbersOffset), 0, kMaxMainPerDraw);
}

}  // namespace

tNumberGroups GetNumberGroups(const tCvh& history) {
  const auto& block = history.NumberGroupsBlock();
  tNumberGroups g;
  std::memcpy(&g, block.data(), sizeof g);
  // The check value is rebuilt from the two bytes, low byte first, so it does not depend on the
  // host's byte order.
  g.Check = static_cast<std::uint16_t>(block[0] | (block[1] << 8));
  return g;
}

void SetNumberGroups(tCvh& history, const tNumberGroups& groups) {
  auto& block = history.NumberGroupsBlock();
  std::memcpy(block.data(), &groups, sizeof groups);
  block[0] = static_cast<std::uint8_t>(groups.Check);
  block[1] = static_cast<std::uint8_t>(groups.Check >> 8);
  auto& ranked = history.RankedNumbers();
  ranked.fill(0);
  // With check value 0 the ranking stays all zero.
  if (groups.Check == 0) return;

  std::array<std::int32_t, 101> freq{};
  std::array<std::int32_t, 100> gaps{};
  CountFrequencies(history, freq, history.FirstDraw(), history.LastDraw());
  DrawsSinceSeen(history, history.LastDraw(), gaps);

  tRankInput in;
  in.Groups = &groups;
  for (int k = 0; k < 7; ++k) in.Weights[k] = history.Header()[cvh::kGroupWeights + k];
  in.Freq = freq.data();
  in.Gaps = gaps.data();
  in.PoolSize = history.PoolSize();
  in.LowestIsZero = history.LowestIsZero();
  in.Highest = history.HighestNumber(0);
  in.DrawCount = history.DrawCount();
  ranked = RankNumbers(in);
}

bool HasNumberGroups(const tCvh& history) {
  const auto& block = history.NumberGroupsBlock();
  return block[0] != 0 || block[1] != 0;
}

tNumberSet GetGroupF(const tCvh& history) { return GetNumberGroups(history).SetF; }
tNumberSet GetGroupX(const tCvh& history) { return GetNumberGroups(history).SetX; }

void CountFrequencies(const tCvh& history, std::array<std::int32_t, 101>& counts, int first, int last) {
  counts.fill(0);
  if (!history.IsLoaded() || last < first) return;
  first = std::max(first, 1);
  last = std::min(last, history.DrawCount());
  const int places = PlacesOf(history, history.LastCountedPlace());
  for (int d = first; d <= last; ++d) {
    const std::uint8_t* rec = history.DrawRecord(d);
    if (!rec) return;
    for (int p = 0; p < places; ++p) {
      const int n = rec[kDrawNumbersOffset + p];
      // Place value 0 is an empty place. counts[0] adds up every counted hit.
      if (n == 0 || n > 100) continue;
      ++counts[n];
      ++counts[0];
    }
  }
}

void DrawsSinceSeen(const tCvh& history, int draw, std::array<std::int32_t, 100>& gaps) {
  gaps.fill(0);
  std::array<bool, 100> seen{};
  // A draw outside the range in use leaves every gap at 0.
  if (!history.IsLoaded() || draw < history.FirstDraw() || draw > history.LastDraw()) return;
  draw = std::min(draw, history.DrawCount());
  const int first = std::max(history.FirstDraw(), 1);
  const int places = PlacesOf(history, history.MainCount() + history.BonusUsed());
  int pool = std::clamp(history.PoolMaxOfDraw(draw), 0, 99);
  while (draw >= first) {
    const std::uint8_t* rec = history.DrawRecord(draw);
    if (!rec) return;
    for (int p = 0; p < places; ++p) {
      const int n = rec[kDrawNumbersOffset + p];
      if (n != 0 && n < 100) seen[n] = true;
    }
    // The draw's numbers are marked before the gaps grow, so a number drawn in Draw keeps gap 0.
    // With Draw = 10, a number last drawn in draw 8 grows at draws 10 and 9 and ends at 2.
    const int read = draw--;
    for (int n = 1; n <= pool; ++n)
      if (!seen[n]) ++gaps[n];
    pool = std::clamp(history.PoolMaxOfDraw(read), 0, 99);
    // Once every number of the pool has been seen, no gap can grow any further, so the walk stops
    // early.
    if (draw >= first && std::all_of(seen.begin() + 1, seen.begin() + 1 + pool, [](bool b) { return b; })) break;
  }
}

}  // namespace tavo
