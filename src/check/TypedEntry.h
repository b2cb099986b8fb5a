#pragma once
// Typing winning numbers into Win Check's two edits: the main numbers (at most 22) and
// the bonus numbers (at most 4), two digits each joined by "-". Each key goes through
// TypedKey, which edits the text and both number sets as the rules say and tells the
// window where the focus goes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/NumberSet.h"

namespace tavo {

constexpr int kMainEdit = 0;
constexpr int kBonusEdit = 1;
constexpr std::array<int, 2> kEditLimits = {22, 4};
constexpr char kKeyBackspace = '\b';
constexpr char kKeyEnter = '\r';

struct tTypedEntry {
  std::array<std::string, 2> Text;  // the main edit and the bonus edit
  tNumberSet Main;
  tNumberSet Bonus;
  int Caret = 0;  // in the edit the key goes to; 0 before the first character

  const tNumberSet& SetOf(int edit) const { return edit == kMainEdit ? Main : Bonus; }
  tNumberSet& SetOf(int edit) { return edit == kMainEdit ? Main : Bonus; }
  // The count of numbers each edit holds.
  int Count(int edit) const { return SetOf(edit).Count(); }
  // "%d/%d" of the two counts.
  std::string CountText() const;
};

enum class tEntryFocus { None, NextEdit, CheckNow };

struct tTypedKeyResult {
  bool Dropped = false;  // the key was not typed (ignored, or its number refused)
  tEntryFocus Focus = tEntryFocus::None;
};

// One key (a character, kKeyBackspace or kKeyEnter) in the given edit, the caret in
// entry.Caret; the text, the caret and the sets come back changed. The window types
// nothing itself. highest is the lottery's highest number.
tTypedKeyResult TypedKey(tTypedEntry& entry, int edit, char key, int highest);

// The numbers of an edit's text in their order: digits taken two at a time (other
// characters skipped between and within pairs), each pair counted unless it is above
// highest, already taken or in exclude; at most limit numbers.
std::vector<std::uint8_t> ParseNumbers(const std::string& text, int limit, int highest,
                                       const tNumberSet* exclude = nullptr);

// Parses an edit into its set. The bonus edit takes no number of the main set; a number
// the main edit takes leaves the bonus set (and the bonus edit is rewritten).
void ParseEdit(tTypedEntry& entry, int edit, int highest);

// The set's numbers ascending, two digits each, joined by "-".
std::string SetToEditText(const tNumberSet& set);
// Both edits from their sets.
void RewriteEdits(tTypedEntry& entry);

}  // namespace tavo
