#pragma once
// Number groups of a history (named sets of numbers and a value per number, kept by
// another program in the shared settings file) and the ranking of a game's numbers
// built from them, the group weights, the draws since each number was last drawn and
// how often each was drawn.
#include <array>
#include <cstdint>
#include <string>

#include "core/NumberSet.h"

namespace tavo {

// The 232-byte record (also the layout of the block that may follow a history file's
// packed draws).
struct tNumberGroups {
  std::uint16_t Check = 0;            // last draw the groups were made for; 0 = no groups
  tNumberSet Sets[7];                 // sets 1 to 7 (Sets[0] is set 1)
  std::uint8_t Unused[13] = {};
  std::uint8_t Values[100] = {};      // per-number values, numbers 0 to 99
  tNumberSet SetF;
  tNumberSet SetX;
};
static_assert(sizeof(tNumberGroups) == 232);

// Count, then numbers best first: Ranked[0] = H, Ranked[1..H] the numbers.
using tRankedNumbers = std::array<std::uint8_t, 100>;

// The slot codes of the text form, by position 1 to 10.
inline constexpr char NumberGroupCodes[] = "34567CDUFX";

void ClearNumberGroups(tNumberGroups& groups);

// Parses the text form "first,last;code:items;..." into Groups (zeroed first) and returns
// the text's first integer, 0 for an empty text. Unknown codes, bad items and numbers
// out of range are skipped; the check value keeps the low 16 bits of the second integer.
int ParseNumberGroups(tNumberGroups& groups, const std::string& text);

// What the ranking needs from a loaded history.
struct tRankInput {
  const tNumberGroups* Groups = nullptr;
  std::array<std::uint8_t, 7> Weights{};      // header bytes 243..249
  const std::int32_t* Freq = nullptr;         // Counts[0..100] over the range in use
  const std::int32_t* Gaps = nullptr;         // Gaps[0..99] back from the last draw
  int PoolSize = 0;                           // highest main number of the newest pool entry
  int LowestIsZero = 0;
  int Highest = 0;                            // highest main number at the last draw
  int DrawCount = 0;                          // start value of the least hit count
};

// The group score of number n: -1 in set X, else 100 in set F, else its value plus the
// weights of the sets 1 to 7 that hold it.
int GroupScore(const tNumberGroups& groups, const std::array<std::uint8_t, 7>& weights, int n);

// Ranks the numbers 1 to Highest (at most 99) by group score, then fewer draws since last
// drawn, then more hits above the least-hit number, then the lower number. Every term
// below the score is kept within 0..99 so no term carries into the next. Numbers beyond
// the scored ones get the place value 100. Groups with check value 0 give an empty ranking.
tRankedNumbers RankNumbers(const tRankInput& in);

class tCvh;

// The groups held by a history (its 232-byte block) as a record, and back.
tNumberGroups GetNumberGroups(const tCvh& history);
// Takes the groups and ranks the history's numbers (no ranking when the check value is 0).
void SetNumberGroups(tCvh& history, const tNumberGroups& groups);
bool HasNumberGroups(const tCvh& history);
tNumberSet GetGroupF(const tCvh& history);
tNumberSet GetGroupX(const tCvh& history);

// Hits per number over the draws First to Last (kept within the draws held), reading the
// places 1 to LastCountedPlace (at most 25); Counts[0] = all hits. Numbers above 100 are
// not counted.
void CountFrequencies(const tCvh& history, std::array<std::int32_t, 101>& counts, int first, int last);
// For each number 1 to 99, how many draws back from Draw it has not been drawn (0 when in
// Draw itself; the count of draws from FirstDraw to Draw when not drawn in the range).
// All 0 when Draw lies outside FirstDraw..LastDraw.
void DrawsSinceSeen(const tCvh& history, int draw, std::array<std::int32_t, 100>& gaps);

}  // namespace tavo
