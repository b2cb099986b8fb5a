/*
 * Keeps a game's prize tiers as one 32-bit mask per bonus level and converts them to and from the
 * one-line settings text. WinSetToText writes BonusLevels and then one parenthesised group per
 * level from 0 up to BonusLevels. WinSetFromText reads that back: it clears every tier first and
 * adds members through WinSetInclude, which drops mains outside 0..31. DefaultWinSetFor fills the
 * tiers from the pick size alone.
 */
#include "store/uwinsets.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>

#include "core/Errors.h"
#include "core/QorUtilsText.h"

namespace tavo {

namespace {

// Bytes at or below a space go, so tabs and line ends are stripped too; the unsigned cast keeps
// bytes of 0x80 and up from comparing as negative and being trimmed.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

bool WinSetHas(const tWinSet& set, int main, int bonus) {
  // Checked before shifting and indexing, because a shift by 32 or more, or by a negative count,
  // and an index outside Tiers are undefined.
  if (bonus < 0 || bonus >= kWinSetLevels || main < 0 || main > 31) return false;
  return (set.Tiers[bonus] >> main) & 1u;
}

void WinSetInclude(tWinSet& set, int main, int bonus, bool on) {
  // The two bounds differ: a bad bonus level throws, while a bad main is ignored quietly, so text
  // with large numbers still loads.
  CheckRange(bonus, 0, kWinSetLevels - 1, "WinSetInclude: bonus level out of range");
  if (main < 0 || main > 31) return;
  const std::uint32_t bit = std::uint32_t{1} << main;
  if (on)
    set.Tiers[bonus] |= bit;
  else
    set.Tiers[bonus] &= ~bit;
}

int WinSetCount(const tWinSet& set) {
  int n = 0;
  for (std::uint32_t t : set.Tiers) n += std::popcount(t);
  return n;
}

bool WinSetsEqual(const tWinSet& a, const tWinSet& b) { return a.Tiers == b.Tiers; }

void WinSetClear(tWinSet& set) { set = tWinSet{}; }

std::string WinSetToText(const tWinSet& set) {
  CheckRange(static_cast<int>(set.BonusLevels), 0, kWinSetMaxBonus,
             "WinSetToText: bonus levels out of range");
  std::string text = std::to_string(set.BonusLevels);
  // Levels run 0 to BonusLevels inclusive, so BonusLevels 1 writes two groups. Members in higher
  // tiers are not written and are lost on a round trip. An empty level is written as "()".
  for (int b = 0; b <= set.BonusLevels; ++b) {
    text += " (";
    bool first = true;
    for (int m = 0; m < 32; ++m) {
      if (!WinSetHas(set, m, b)) continue;
      if (!first) text += ',';
      text += std::to_string(m);
      first = false;
    }
    text += ')';
  }
  return text;
}

void WinSetFromText(tWinSet& set, const std::string& text) {
  // Only the tiers are cleared here. Without a '(' the whole text is read as the level count.
  set.Tiers.fill(0);
  std::string_view view(text);
  const std::size_t open = view.find('(');
  // A history may carry more bonus numbers than the five tier sets can hold.
  set.BonusLevels = static_cast<std::uint8_t>(
      std::clamp<std::int64_t>(ParseInt(view.substr(0, open)), 0, kWinSetMaxBonus));
  std::string_view rest = open == std::string_view::npos ? std::string_view{} : view.substr(open + 1);
  int group = 0;
  while (!rest.empty()) {
    const std::size_t close = rest.find(')');
    // Each group is the text up to the next ')'; a missing ')' takes the rest.
    std::string_view part = Trim(rest.substr(0, close));
    rest = close == std::string_view::npos ? std::string_view{} : rest.substr(close + 1);
    while (true) {
      const std::size_t comma = part.find(',');
      std::string_view item = Trim(part.substr(0, comma));
      // Only the first '(' is skipped above, so each later group starts as " (5" and loses its '('
      // here.
      if (!item.empty() && item.front() == '(') item.remove_prefix(1);
      const std::int64_t value = ParseInt(item);
      // A zero from ParseInt counts only when the item is written as '0', so an empty "()" or ",,"
      // adds no main 0.
      const bool counts = value != 0 || (!item.empty() && item.front() == '0');
      // Groups beyond the fifth (a hand-edited text) are ignored.
      if (counts && group < kWinSetLevels) WinSetInclude(set, static_cast<int>(value), group, true);
      if (comma == std::string_view::npos) break;
      part = part.substr(comma + 1);
    }
    // Empty groups still advance the level, so "0 () (3)" puts 3 in Tiers[1].
    ++group;
  }
}

void DefaultWinSetFor(tWinSet& set, int pickSize, int bonusCount) {
  WinSetClear(set);
  set.BonusLevels = static_cast<std::uint8_t>(std::clamp(bonusCount, 0, kWinSetMaxBonus));
  // With pickSize 6 and bonusCount 1, low is 3: level 0 gets 3..6 and level 1 gets 3..5, which is
  // "1 (3,4,5,6) (3,4,5)". With pickSize 3, low is 0 and no tier is set; with pickSize 4, low is 1
  // and only level 0 is filled, with 1..4.
  const int low = std::max(pickSize - 3, 0);
  for (int b = 0; b <= set.BonusLevels && b < low; ++b)
    for (int m = low; m <= pickSize - b; ++m) WinSetInclude(set, m, b, true);
}

}  // namespace tavo
