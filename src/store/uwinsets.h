#pragma once
// Prize tiers of a game: which counts of main numbers matched together with how many
// bonus numbers matched win a prize. Stored in the settings as one line of text.
#include <array>
#include <cstdint>
#include <string>

namespace tavo {

constexpr int kWinSetLevels = 5;  // tier sets 0..4
constexpr int kWinSetMaxBonus = 4;

struct tWinSet {
  std::uint8_t BonusLevels = 0;              // bonus numbers that take part, 0..4
  std::array<std::uint32_t, kWinSetLevels> Tiers{};  // bit m of Tiers[b]: m main + b bonus wins
};

// False when Bonus >= 5 or Main > 31 (or either is negative).
bool WinSetHas(const tWinSet& set, int main, int bonus);
// Adds or removes Main in Tiers[Bonus]; Bonus outside 0..4 is a range error, a Main
// outside 0..31 changes nothing.
void WinSetInclude(tWinSet& set, int main, int bonus, bool on);
// Members over all five tier sets.
int WinSetCount(const tWinSet& set);
// The tier sets are equal; BonusLevels is not compared.
bool WinSetsEqual(const tWinSet& a, const tWinSet& b);
void WinSetClear(tWinSet& set);
// "1 (3,4,5,6) (3,4,5)"; BonusLevels above 4 is a range error.
std::string WinSetToText(const tWinSet& set);
// Parses the text form. BonusLevels is clamped to 0..4; groups beyond the fifth are ignored.
void WinSetFromText(tWinSet& set, const std::string& text);

// The default tiers for pick size k with bonusCount bonus numbers per draw (0 without
// a history); bonusCount is clamped to 0..4.
void DefaultWinSetFor(tWinSet& set, int pickSize, int bonusCount);

}  // namespace tavo
