#include "check/TypedEntry.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

constexpr int kHighest = 49;

tNumberSet SetOf(std::initializer_list<int> numbers) {
  tNumberSet set;
  for (int n : numbers) set.Include(n);
  return set;
}

// Types the keys one after the other at the caret the previous key left.
tTypedKeyResult Type(tTypedEntry& e, int edit, const std::string& keys) {
  tTypedKeyResult last;
  for (char key : keys) last = TypedKey(e, edit, key, kHighest);
  return last;
}

tTypedEntry EntryWith(const std::string& main, const std::string& bonus = "", int caret = -1) {
  tTypedEntry e;
  e.Text = {main, bonus};
  ParseEdit(e, kMainEdit, kHighest);
  ParseEdit(e, kBonusEdit, kHighest);
  e.Caret = caret < 0 ? static_cast<int>(main.size()) : caret;
  return e;
}

TEST(TypedEntry, KeysInTheMainEdit) {
  struct {
    const char* before;
    int caret;  // -1: at the end
    const char* keys;
    const char* after;
    int caretAfter;
    tNumberSet set;
  } cases[] = {
      {"", -1, "5,", "05", 2, SetOf({5})},        // a one-digit number completed by ","
      {"", -1, "5 ", "05", 2, SetOf({5})},        // blank, "." and "/" are "-"
      {"", -1, "5.", "05", 2, SetOf({5})},
      {"", -1, "123", "12-3", 4, SetOf({12})},    // a "-" before the third digit
      {"", -1, "12-34", "12-34", 5, SetOf({12, 34})},
      {"", -1, "12/34-7/", "12-34-07", 8, SetOf({7, 12, 34})},
      {"", -1, "-", "", 0, {}},                   // "-" at the start is dropped
      {"12-", -1, "-", "12-", 3, SetOf({12})},    // and after a "-"
      {"", -1, "ab+*", "", 0, {}},                // other keys are dropped
      {"", -1, "50", "", 0, {}},                  // above the highest number: erased
      {"12", -1, "12", "12", 2, SetOf({12})},     // a repeated number: erased with its "-"
      {"12-34", 3, "1", "12-14", 4, SetOf({12, 14})},  // overwrite inside the text
      {"12-34", 0, "2", "22-34", 1, SetOf({22, 34})},
      {"12-34", -1, "\b", "12-3", 4, SetOf({12})},     // Backspace takes the number out
      {"12-34", -1, "\b\b\b", "12", 2, SetOf({12})},
      {"12-3", -1, "\b\b", "12", 2, SetOf({12})},
      {"7", -1, "\r", "07", 2, SetOf({7})},            // Enter completes a one-digit number
  };
  for (const auto& c : cases) {
    tTypedEntry e = EntryWith(c.before, "", c.caret);
    Type(e, kMainEdit, c.keys);
    EXPECT_EQ(e.Text[kMainEdit], c.after) << c.before << " + " << c.keys;
    EXPECT_EQ(e.Caret, c.caretAfter) << c.before << " + " << c.keys;
    EXPECT_EQ(e.Main, c.set) << c.before << " + " << c.keys;
  }
}

TEST(TypedEntry, EnterRewritesBothEditsAndMovesTheFocus) {
  tTypedEntry e = EntryWith("34-12-05", "9");
  e.Bonus = SetOf({9});  // as the pad leaves it
  tTypedKeyResult r = TypedKey(e, kMainEdit, kKeyEnter, kHighest);
  EXPECT_EQ(r.Focus, tEntryFocus::NextEdit);
  EXPECT_FALSE(r.Dropped);
  EXPECT_EQ(e.Text[kMainEdit], "05-12-34");
  EXPECT_EQ(e.Text[kBonusEdit], "09");
  e.Caret = 2;
  r = TypedKey(e, kBonusEdit, kKeyEnter, kHighest);
  EXPECT_EQ(r.Focus, tEntryFocus::CheckNow);
  // Enter at the start of an edit is dropped.
  tTypedEntry empty;
  r = TypedKey(empty, kMainEdit, kKeyEnter, kHighest);
  EXPECT_TRUE(r.Dropped);
  EXPECT_EQ(r.Focus, tEntryFocus::None);
}

TEST(TypedEntry, AFullEditTakesOnlyBackspaceAtItsEnd) {
  std::string full;
  for (int n = 1; n <= 22; ++n) full += (n > 1 ? "-" : "") + std::string(n < 10 ? "0" : "") + std::to_string(n);
  ASSERT_EQ(full.size(), 65u);
  for (char key : {'1', '-', ' ', kKeyEnter}) {
    tTypedEntry e = EntryWith(full);
    const tTypedKeyResult r = TypedKey(e, kMainEdit, key, kHighest);
    EXPECT_TRUE(r.Dropped) << int(key);
    EXPECT_EQ(r.Focus, tEntryFocus::None);
    EXPECT_EQ(e.Text[kMainEdit], full);
    EXPECT_EQ(e.Count(kMainEdit), 22);
  }
  tTypedEntry e = EntryWith(full);
  TypedKey(e, kMainEdit, kKeyBackspace, kHighest);
  EXPECT_EQ(e.Count(kMainEdit), 21);
  // The bonus edit is full after four numbers.
  tTypedEntry b = EntryWith("", "01-02-03-04");
  b.Caret = 11;
  EXPECT_TRUE(TypedKey(b, kBonusEdit, '5', kHighest).Dropped);
}

TEST(TypedEntry, MainAndBonusNumbersStayApart) {
  // A main number typed as a bonus number is erased.
  tTypedEntry e = EntryWith("07-12", "");
  e.Caret = 0;
  const tTypedKeyResult r = Type(e, kBonusEdit, "12");
  EXPECT_TRUE(r.Dropped);
  EXPECT_EQ(e.Text[kBonusEdit], "");
  EXPECT_TRUE(e.Bonus.Empty());
  // A bonus number typed as a main number moves to the main numbers.
  tTypedEntry f = EntryWith("07", "12-30");
  Type(f, kMainEdit, "-30");
  EXPECT_EQ(f.Text[kMainEdit], "07-30");
  EXPECT_EQ(f.Main, SetOf({7, 30}));
  EXPECT_EQ(f.Bonus, SetOf({12}));
  EXPECT_EQ(f.Text[kBonusEdit], "12");
  EXPECT_EQ(f.CountText(), "2/1");
}

// Mended: a paste cannot pass the limits of 22 main and 4 bonus numbers.
TEST(TypedEntry, ParsingTakesAtMostTheEditsLimit) {
  std::string many;
  for (int n = 1; n <= 30; ++n) many += std::to_string(100 + n).substr(1) + ",";
  tTypedEntry e;
  e.Text[kMainEdit] = many;
  ParseEdit(e, kMainEdit, kHighest);
  EXPECT_EQ(e.Count(kMainEdit), 22);
  EXPECT_TRUE(e.Main.Has(22));
  EXPECT_FALSE(e.Main.Has(23));
  e.Text[kBonusEdit] = "05 30 31 32 33 34";
  ParseEdit(e, kBonusEdit, kHighest);
  // 05 is a main number; four of the rest are taken.
  EXPECT_EQ(e.Bonus, SetOf({30, 31, 32, 33}));
}

TEST(TypedEntry, ParseNumbersReadsPairsOfDigits) {
  EXPECT_EQ(ParseNumbers("1,2,3", 22, kHighest), (std::vector<std::uint8_t>{12}));
  EXPECT_EQ(ParseNumbers("05-12-05-77-49", 22, kHighest), (std::vector<std::uint8_t>{5, 12, 49}));
  EXPECT_EQ(ParseNumbers("0a5b", 22, kHighest), (std::vector<std::uint8_t>{5}));
  EXPECT_EQ(ParseNumbers("", 22, kHighest), (std::vector<std::uint8_t>{}));
}

}  // namespace
}  // namespace tavo
