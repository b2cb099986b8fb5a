/*
 * Checks a wheel's tickets one by one against typed main and bonus numbers, filling a win list
 * with each ticket's (main, bonus) category. It then builds the memo lines from that list and the
 * wheel's definition. Both functions cut the bonus numbers down to as many as the win set's bonus
 * levels.
 */
#include "PlainWinCheck.h"

#include <algorithm>

#include "core/Format.h"

namespace tavo::test {

namespace {
int Common(const std::uint8_t* a, int na, const std::uint8_t* b, int nb) {
  int common = 0;
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < nb; ++j)
      if (a[i] == b[j]) {
        ++common;
        break;
      }
  return common;
}

// The bonus numbers that take part: as many as the set uses.
std::vector<std::uint8_t> UsedBonus(const std::vector<std::uint8_t>& bonus, const tWinSet& set) {
  // With three typed bonus numbers and BonusLevels 1, only the first is used.
  const auto used = static_cast<std::ptrdiff_t>(std::min<std::size_t>(bonus.size(), set.BonusLevels));
  return {bonus.begin(), bonus.begin() + used};
}
}  // namespace

void PlainWinCheck(tFilteredWheel& wheel, const std::vector<std::uint8_t>& main,
                   const std::vector<std::uint8_t>& typedBonus, const tWinSet& set, tWinList& list) {
  const std::vector<std::uint8_t> bonus = UsedBonus(typedBonus, set);
  list.Clear();
  const int k = wheel.Definition().PickSize;
  const std::int64_t count = wheel.CombinationCount();
  tWheelReader reader(wheel);
  tCombination c{};
  for (std::int64_t i = 1; i <= count; ++i) {
    reader.GetCombination(c, i);
    const int m = Common(c.data(), k, main.data(), static_cast<int>(main.size()));
    const int b = bonus.empty() ? 0 : Common(c.data(), k, bonus.data(), static_cast<int>(bonus.size()));
    // Counted under its own category, else under the one without bonus.
    if (b > 0 && WinSetHas(set, m, b))
      list.Add(i, m, b);
    else if (WinSetHas(set, m, 0))
      list.Add(i, m, 0);
  }
  list.Trim();
}

std::vector<std::string> PlainMemo(const tFilteredWheel& wheel, const std::vector<std::uint8_t>& main,
                                   const std::vector<std::uint8_t>& typedBonus, const tWinSet& set,
                                   const tWinList& list) {
  const std::vector<std::uint8_t> bonus = UsedBonus(typedBonus, set);
  const tWheelDef& def = wheel.Definition();
  // Numbers[0] holds the count, so the player's numbers start at index 1, power numbers first.
  const std::uint8_t* numbers = def.Numbers.data() + 1;
  const int n = def.NumberCount;
  const int m = static_cast<int>(main.size());
  const int b = static_cast<int>(bonus.size());
  const int k = def.PickSize;
  const int p = def.PowerCount;
  // Counts how many entries of a list are among the player's numbers.
  auto among = [&](const std::vector<std::uint8_t>& list) {
    int c = 0;
    for (std::uint8_t x : list) c += Common(&x, 1, numbers, n);
    return c;
  };
  std::vector<std::string> memo{"You Matched:", Format("%s %d of %d Numbers", {"", among(main), m})};
  if (b > 0) memo.push_back(Format("%s %d of %d Bonus Numbers", {"", among(bonus), b}));
  // The power numbers are the first p of the player's numbers; this counts how many of them were
  // drawn as main numbers.
  if (p > 0) memo.push_back(Format("%s %d of %d Power Numbers", {"", Common(numbers, p, main.data(), m), p}));
  memo.push_back("");
  memo.push_back("Matches");
  // One line per category of the set, bonus levels ascending and main matches descending from
  // min(k, m); with j 3, i 1, some bonus numbers and two tickets the line reads "   3 + 1 Bonus:
  // 2", and a category with no tickets shows a dash.
  for (int i = 0; i <= b; ++i)
    for (int j = std::min(k, m); j >= 0; --j)
      if (WinSetHas(set, j, i)) {
        const std::int64_t c = list.CountOf(j, i);
        memo.push_back(Format("  %2d%s: %s", {j, b > 0 ? Format(" + %d Bonus", {i}) : std::string(),
                                                c > 0 ? Format("%5d", {c}) : std::string("    -")}));
      }
  memo.push_back("");
  memo.push_back("Winning Tickets:");
  memo.push_back(Format("%s %5.0n of %5.0n", {"", list.Count(), static_cast<std::int64_t>(wheel.CombinationCount())}));
  return memo;
}

}  // namespace tavo::test
