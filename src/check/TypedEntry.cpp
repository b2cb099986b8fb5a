/*
 * Turns keys and edit text into the two number sets of a typed entry. TypedKey treats each edit as
 * two-digit numbers three characters apart, so a number starts at a multiple of 3. It checks each
 * number as its second digit comes and leaves the rest to ParseEdit. ParseEdit rebuilds a set from
 * its edit with ParseNumbers and keeps main and bonus apart.
 */
#include "check/TypedEntry.h"

#include <algorithm>

#include "core/Format.h"
#include "core/QorUtilsText.h"

namespace tavo {

std::string tTypedEntry::CountText() const { return Format("%d/%d", {Count(kMainEdit), Count(kBonusEdit)}); }

// first holds a waiting tens digit, or -1 when there is none, and a lone trailing digit is lost.
// Refused pairs do not count toward limit. Example: "07-1-23" gives 7 and 12, and the final 3 is
// dropped.
std::vector<std::uint8_t> ParseNumbers(const std::string& text, int limit, int highest, const tNumberSet* exclude) {
  std::vector<std::uint8_t> numbers;
  tNumberSet taken;
  int first = -1;
  for (char ch : text) {
    if (!IsDigit(ch)) continue;
    if (first < 0) {
      first = ch - '0';
      continue;
    }
    const int n = first * 10 + (ch - '0');
    first = -1;
    if (static_cast<int>(numbers.size()) >= limit) break;
    if (n > highest || taken.Has(n) || (exclude && exclude->Has(n))) continue;
    taken.Include(n);
    numbers.push_back(static_cast<std::uint8_t>(n));
  }
  return numbers;
}

std::string SetToEditText(const tNumberSet& set) {
  std::string text;
  for (int n = 0; n < 100; ++n) {
    if (!set.Has(n)) continue;
    if (!text.empty()) text += '-';
    text += TwoDigits(n);
  }
  return text;
}

void RewriteEdits(tTypedEntry& entry) {
  entry.Text[kMainEdit] = SetToEditText(entry.Main);
  entry.Text[kBonusEdit] = SetToEditText(entry.Bonus);
}

// The main set is rebuilt from scratch, so numbers whose digits left the text leave the set. The
// bonus text is rewritten only when a number actually moved out of it.
void ParseEdit(tTypedEntry& entry, int edit, int highest) {
  if (edit == kMainEdit) {
    entry.Main.Clear();
    bool moved = false;
    for (std::uint8_t n : ParseNumbers(entry.Text[kMainEdit], kEditLimits[kMainEdit], highest)) {
      entry.Main.Include(n);
      if (entry.Bonus.Has(n)) {
        entry.Bonus.Exclude(n);
        moved = true;
      }
    }
    if (moved) entry.Text[kBonusEdit] = SetToEditText(entry.Bonus);
  } else {
    entry.Bonus.Clear();
    for (std::uint8_t n : ParseNumbers(entry.Text[kBonusEdit], kEditLimits[kBonusEdit], highest, &entry.Main))
      entry.Bonus.Include(n);
  }
}

tTypedKeyResult TypedKey(tTypedEntry& entry, int edit, char key, int highest) {
  std::string& t = entry.Text[static_cast<size_t>(edit)];
  int& p = entry.Caret;
  p = std::clamp(p, 0, static_cast<int>(t.size()));
  const int limit = kEditLimits[static_cast<size_t>(edit)];
  tTypedKeyResult result;
  auto digitAt = [&](int i) { return i >= 0 && i < static_cast<int>(t.size()) && IsDigit(t[static_cast<size_t>(i)]); };
  auto drop = [&]() {
    result.Dropped = true;
    return result;
  };

  // Only Backspace, Enter, blank and "," .. "9" ("," "-" "." "/" and the digits) count.
  const bool known = key == kKeyBackspace || key == kKeyEnter || key == ' ' || (key >= ',' && key <= '9');
  if (!known) return drop();

  if (key == kKeyBackspace) {
    // Backspace right after two digits takes their number out of the set before the second digit
    // is erased; the text is not parsed again.
    if (p >= 2 && digitAt(p - 2) && digitAt(p - 1))
      entry.SetOf(edit).Exclude((t[static_cast<size_t>(p - 2)] - '0') * 10 + (t[static_cast<size_t>(p - 1)] - '0'));
    if (p > 0) {
      t.erase(static_cast<size_t>(p - 1), 1);
      --p;
    }
    return result;
  }

  // Right after the last number the edit may hold nothing more is typed.
  if (p == 3 * limit - 1) return drop();

  if (key == ' ' || key == ',' || key == '.' || key == '/') key = '-';

  if (key == '-' || key == kKeyEnter) {
    if (p == 0 || t[static_cast<size_t>(p - 1)] == '-') return drop();
    if (digitAt(p - 1)) {
      // A lone digit is padded. With "12-5" and the caret at 4, the "5" becomes "0" and the key
      // becomes '5'. The digit path then makes "12-05" with its usual checks, so no separator is
      // typed and Enter sets no focus.
      if (p - 1 == 0 || t[static_cast<size_t>(p - 2)] == '-') {
        // A number of one digit: the key completes it as 0 and that digit.
        key = t[static_cast<size_t>(p - 1)];
        t[static_cast<size_t>(p - 1)] = '0';
      } else {
        ParseEdit(entry, edit, highest);
      }
    }
    if (key == '-') {
      t.insert(static_cast<size_t>(p), 1, '-');
      ++p;
      return result;
    }
    if (key == kKeyEnter) {
      RewriteEdits(entry);
      p = static_cast<int>(t.size());
      // Enter in the main edit moves to the bonus edit; in the bonus edit it asks for the check.
      result.Focus = edit == kMainEdit ? tEntryFocus::NextEdit : tEntryFocus::CheckNow;
      return result;
    }
  }

  // A digit from here on.
  if (p < static_cast<int>(t.size()) && digitAt(p)) {
    // Overwrites the digit after the caret.
    t[static_cast<size_t>(p)] = key;
    ++p;
    ParseEdit(entry, edit, highest);
    return result;
  }
  if (p >= 2 && digitAt(p - 2) && digitAt(p - 1)) {
    t.insert(static_cast<size_t>(p), 1, '-');
    ++p;
  }
  // p % 3 == 1 after a digit means the key is a second digit. Example: in "12-1" with the caret at
  // 4, the key '2' forms 12, which is already in the set. "-1" is erased, the caret goes back to 2
  // and the key is dropped.
  if (p % 3 == 1 && digitAt(p - 1)) {
    const int n = (t[static_cast<size_t>(p - 1)] - '0') * 10 + (key - '0');
    const bool refused =
        n > highest || entry.SetOf(edit).Has(n) || (edit == kBonusEdit && entry.Main.Has(n));
    if (refused) {
      int from = p - 1;
      if (from > 0 && t[static_cast<size_t>(from - 1)] == '-') --from;
      t.erase(static_cast<size_t>(from), static_cast<size_t>(p - from));
      p = from;
      return drop();
    }
    if (edit == kMainEdit && entry.Bonus.Has(n)) {
      entry.Bonus.Exclude(n);
      entry.Text[kBonusEdit] = SetToEditText(entry.Bonus);
    }
    t.insert(static_cast<size_t>(p), 1, key);
    ++p;
    ParseEdit(entry, edit, highest);
    return result;
  }
  // A first digit is typed unchecked; its number is judged when the second digit comes.
  t.insert(static_cast<size_t>(p), 1, key);
  ++p;
  return result;
}

}  // namespace tavo
