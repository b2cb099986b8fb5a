/*
 * Tests the plain text export of a wheel. The first part checks how export rules shape the bytes:
 * separators, line numbers, sums, column headings, several combinations per line, pages with
 * headings and form feeds, and the your-numbers lines. The second part checks how the file export
 * reports progress, cancels, fails and passes the text to the dialogs. Text runs the streaming
 * writer into a string, and golden files or exact lines pin the result. Reference rebuilds the
 * same layout by random access, and a seeded random test requires identical bytes from both. A
 * fixture fixes the clock and the English format so dates and numbers stay the same.
 */
#include "app/WheelTextWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "FixedClock.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "../../lib/files/FilesTestSupport.h"
#include "TestSupport.h"
#include "core/DateUtils.h"
#include "core/Lottery.h"
#include "engine/uWheel.h"
#include "platform/RunProgress.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// A wheel of pick K over Numbers (power numbers first), filtered to the given ordinals
// when there are any.
std::unique_ptr<tFilteredWheel> MakeWheel(int k, const std::vector<int>& numbers, int p = 0,
                                          const std::vector<std::uint32_t>& results = {}, int filters = 0) {
  tWheelDef def;
  def.PickSize = k;
  def.NumberCount = static_cast<int>(numbers.size());
  def.PowerCount = p;
  def.MaxNumber = 49;
  // Every slot is first set to 127; then slot 0 gets the count and slots 1 onward get the numbers.
  def.Numbers.fill(127);
  def.Numbers[0] = static_cast<std::uint8_t>(numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) def.Numbers[i + 1] = static_cast<std::uint8_t>(numbers[i]);
  auto w = std::make_unique<tFilteredWheel>(def);
  tFilterList list;
  // Each filter is a sum filter with only its type, pick size and maximum set. A nonzero count
  // makes the wheel report filters, which adds " Filtered" to the page headings.
  for (int i = 0; i < filters; ++i) {
    tFilterRec f;
    f.FilterType = ftSums;
    f.PickSize = static_cast<std::uint8_t>(k);
    f.MaxNumber = 49;
    list.push_back(f);
  }
  // With no ordinals the list passed is empty, and the tests treat that as the full wheel: 6 of 8
  // gives all 28 combinations.
  w->AssignLoaded(def, list, tCardinalArray(results.begin(), results.end()));
  return w;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

std::vector<std::uint32_t> EveryNth(std::uint32_t step, std::uint32_t total, std::uint32_t first = 1) {
  std::vector<std::uint32_t> v;
  // Yields first, first + step, and so on up to total; EveryNth(2, 70) gives the 35 odd ordinals.
  for (std::uint32_t o = first; o <= total; o += step) v.push_back(o);
  return v;
}

tExportRules Rules(std::uint16_t flags, std::uint8_t sep = esComma, int width = 80, int margin = 0, int lines = 60) {
  tExportRules r;
  r.Flags = flags;
  r.Separator = sep;
  r.LineWidth = width;
  r.Margin = margin;
  r.LinesPerPage = lines;
  return r;
}

std::string Text(const tFilteredWheel& wheel, const tExportRules& rules) {
  tStringTextOutput out;
  // Fails the test unless the writer reports Written, then returns everything it wrote.
  EXPECT_EQ(WriteWheelTextTo(wheel, rules, out), tExportResult::Written);
  return out.Text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Splits on CR LF. A final piece without CR LF is kept as a line, while text ending in CR LF
  // yields no empty last line.
  for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(text.substr(start, at - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Golden files keep the text readable: CR LF as a line end, "<FF>" and "<TAB>" for the
// form feed and the tab. TAVO_UPDATE_GOLDEN=1 writes them afresh.
std::string Readable(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A CR is dropped once its LF is confirmed, and each LF is kept as the newline. The golden
    // text therefore has plain line ends, while a lone CR or LF in the output fails the test.
    if (c == '\r') {
      EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "a carriage return without a line feed at " << i;
    } else if (c == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "a line feed without a carriage return at " << i;
      out += '\n';
    } else if (c == '\f') {
      out += "<FF>";
    } else if (c == '\t') {
      out += "<TAB>";
    } else {
      out += c;
    }
  }
  return out;
}

void ExpectGolden(const std::string& name, const std::string& text) {
  const fs::path file = fs::path(TAVO_GOLDEN_DIR) / (name + ".txt");
  const std::string readable = Readable(text);
  // When the variable is set, the file is rewritten before the comparison, so the check then
  // passes by construction. The ASSERT stops the test if the golden file is absent.
  if (std::getenv("TAVO_UPDATE_GOLDEN")) test::WriteFileBytes(file, readable);
  ASSERT_TRUE(fs::exists(file)) << file;
  EXPECT_EQ(readable, test::ReadFileBytes(file)) << name;
}

// Lines of each page, the pages cut at the form feeds.
std::vector<std::size_t> PageLengths(const std::string& text) {
  std::vector<std::size_t> pages{0};
  for (const char c : text) {
    if (c == '\n') ++pages.back();
    if (c == '\f') pages.push_back(0);
  }
  if (pages.back() == 0) pages.pop_back();
  return pages;
}

// Every test in this fixture runs with a fixed clock installed through a scoped guard and English
// format settings, so "Printed:" dates and number formats are the same on each run.
class WheelTextTest : public ::testing::Test {
 protected:
  // 2025-03-07, 14:30.
  tFixedClock clock_{EncodeDate(2025, 3, 7) + 14.5 / 24};
  // Declared after clock_, so the clock exists before the guard takes its address and outlives the
  // guard.
  test::tScopedClock clockGuard_{&clock_};
  ScopedFormatSettings format_{test::EnglishFormat()};
};

TEST_F(WheelTextTest, DefaultsGiveOneCombinationPerLine) {
  auto w = MakeWheel(6, Range(1, 8));
  const std::string text = Text(*w, tExportRules{});
  // 17 characters of two-digit numbers and commas, then CR LF.
  EXPECT_EQ(text.substr(0, 19), "01,02,03,04,05,06\r\n");
  EXPECT_EQ(Lines(text).size(), 28u);
  ExpectGolden("defaults_6of8", text);
}

TEST_F(WheelTextTest, TheNothingSeparator) {
  auto w = MakeWheel(6, Range(1, 7));
  const std::string text = Text(*w, Rules(0, esNothing));
  EXPECT_EQ(Lines(text).front(), "010203040506");
  ExpectGolden("nothing_6of7", text);
}

TEST_F(WheelTextTest, LineNumbersAndSumsOfFiftyFourThousandCombinations) {
  // 21 numbers up to 49: 54,264 combinations (NumWidth 5), highest sum 279 (SumWidth 3).
  std::vector<int> numbers = Range(1, 20);
  numbers.push_back(49);
  auto w = MakeWheel(6, numbers);
  ASSERT_EQ(w->CombinationCount(), 54264);
  const std::vector<std::string> lines = Lines(Text(*w, Rules(erLineNumbers | erSums)));
  ASSERT_EQ(lines.size(), 54264u);
  EXPECT_EQ(lines[0], "    1,01,02,03,04,05,06, 21");
  EXPECT_EQ(lines[1], "    2,01,02,03,04,05,07, 22");
  // The last of the 54,264 is 16 to 20 with 49, sum 139, which fills both the 5-wide and the
  // 3-wide fields exactly.
  EXPECT_EQ(lines.back(), "54264,16,17,18,19,20,49,139");
}

TEST_F(WheelTextTest, ColumnHeadingsForPickFive) {
  auto w = MakeWheel(5, Range(1, 6));
  const std::vector<std::string> lines = Lines(Text(*w, Rules(erColHeadings | erLineNumbers | erSums)));
  EXPECT_EQ(lines[0], "Line,B1,B2,B3,B4,B5,Sum");
  // With 6 combinations the line number field is 1 wide, and the highest sum 2 + 3 + 4 + 5 + 6 =
  // 20 is 2 wide, so no padding appears.
  EXPECT_EQ(lines[1], "1,01,02,03,04,05,15");
  // Without numbers and sums the copies of the heading are joined by the separator, one
  // per column.
  const std::vector<std::string> multi = Lines(Text(*w, Rules(erColHeadings | erMultiColumn, esDash, 40, 0, 0)));
  EXPECT_EQ(multi[0], "B1-B2-B3-B4-B5-B1-B2-B3-B4-B5");
  // Each column is 3 x 5 = 15 wide, so 40 div 15 = 2 columns; every combination is followed by a
  // blank, hence the trailing one.
  EXPECT_EQ(multi[1], "01-02-03-04-05 01-02-03-04-06 ");
}

TEST_F(WheelTextTest, SeveralPerLineAtEightyFillColumnByColumnWithinAPage) {
  auto w = MakeWheel(6, Range(1, 9));  // 84 combinations
  const tWheelTextPlan plan = PlanWheelText(*w, Rules(erMultiColumn));
  // Each number takes 3 characters, so 3 x 6 = 18 with no line numbers or sums, and 80 div 18 = 4
  // columns.
  EXPECT_EQ(plan.ColWidth, 18);
  EXPECT_EQ(plan.Columns, 4);
  // At 10 lines a page, a page holds 10 rows x 4 columns and fills down each column first, so the
  // first line holds combinations 1, 11, 21 and 31.
  const std::string text = Text(*w, Rules(erMultiColumn, esComma, 80, 0, 10));
  const std::vector<std::string> lines = Lines(text);
  EXPECT_EQ(lines[0], "01,02,03,04,05,06 01,02,03,05,06,07 01,02,04,05,06,07 01,02,05,06,07,08 ");
  ExpectGolden("multi_80_paged", text);
}

TEST_F(WheelTextTest, SeveralPerLineWithoutPagingFillLineByLine) {
  auto w = MakeWheel(6, Range(1, 9));
  const std::string text = Text(*w, Rules(erMultiColumn, esComma, 80, 0, 0));
  // Unpaged, the 84 combinations at 4 a line take 21 lines, filled across each line in order.
  EXPECT_EQ(Lines(text)[0], "01,02,03,04,05,06 01,02,03,04,05,07 01,02,03,04,05,08 01,02,03,04,05,09 ");
  EXPECT_EQ(Lines(text).size(), 21u);
  ExpectGolden("multi_80_unpaged", text);
}

TEST_F(WheelTextTest, PageHeadingsFormFeedsAndTheWrappedNumbers) {
  // Pick 5 of 9 with one power number, 70 combinations, every other one kept.
  auto w = MakeWheel(5, Range(1, 9), 1, EveryNth(2, 70), 2);
  w->SetName("{ca649} my picks");
  const tExportRules rules =
      Rules(erPageHeadings | erPageFooters | erYourNrs | erColHeadings | erLineNumbers | erSums, esComma, 40, 2, 12);
  const std::string text = Text(*w, rules);
  const std::vector<std::string> lines = Lines(text);
  // The texts are longer than the line: no blanks between them.
  EXPECT_EQ(lines[0], "  Wheel: 55009-1 in 35 Filtered CombPage 1");
  EXPECT_EQ(lines[1], "  Re: {ca649} my picks Printed: 3/7/2025");
  EXPECT_EQ(lines[2], "Your Numbers: 01-02-03-04-05-06-07-08");
  // The continuation is indented by the 14 characters of "Your Numbers: ".
  EXPECT_EQ(lines[3], "              09");
  EXPECT_EQ(lines[4], "Line,B1,B2,B3,B4,B5,Sum");
  // Every page holds at most LinesPerPage lines, headings included, and a full page that many.
  EXPECT_EQ(PageLengths(text), (std::vector<std::size_t>{12, 12, 12, 10}));
  ExpectGolden("headings_footers_numbers", text);
  // A wider line pads the headings with blanks up to the width.
  const std::vector<std::string> wide = Lines(Text(*w, Rules(erPageHeadings, esComma, 60, 0, 0)));
  // The first heading text is 34 characters and "Page 1" is 6, so 60 - 40 leaves 20 blanks. The
  // second pair is 20 + 17 characters, leaving 23.
  EXPECT_EQ(wide[0], "Wheel: 55009-1 in 35 Filtered Comb" + std::string(20, ' ') + "Page 1");
  EXPECT_EQ(wide[1], "Re: {ca649} my picks" + std::string(23, ' ') + "Printed: 3/7/2025");
}

TEST_F(WheelTextTest, MultiColumnPagesWithHeadingsAndTabs) {
  // EveryNth(3, 210) keeps 1, 4, ..., 208 of the C(10, 6) = 210.
  auto w = MakeWheel(6, Range(1, 10), 0, EveryNth(3, 210), 1);  // 70 combinations
  w->SetName("tabbed");
  const tExportRules rules = Rules(
      erPageHeadings | erPageFooters | erMultiColumn | erLineNumbers | erSums | erColHeadings, esTab, 80, 3, 8);
  const std::string text = Text(*w, rules);
  // All 6 pages come out full, at 8 lines each, headings included.
  EXPECT_EQ(PageLengths(text), (std::vector<std::size_t>(6, 8)));
  ExpectGolden("multi_headings_tabs", text);
}

TEST_F(WheelTextTest, DegenerateSettingsStillEnd) {
  auto w = MakeWheel(5, Range(1, 6));
  // A margin wider than the line, one line per page and every heading: one column, one
  // row per page, one number per your-numbers line.
  const tExportRules rules = Rules(erPageHeadings | erPageFooters | erMultiColumn | erYourNrs | erColHeadings |
                                       erLineNumbers | erSums,
                                   esSpace, 1, 5, 1);
  const std::string text = Text(*w, rules);
  ExpectGolden("degenerate", text);
  // 6 combinations at one per page, each page closed by a form feed: 6 in all.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 6);
  // Settings as the ini may hold them.
  for (const char* stored : {"[MultiColumn,YourNrs],Comma,-3,-7,-1", "[MultiColumn],Comma,5,99999,0",
                             "[MultiColumn,PageHeadings],Comma,2147483647,0,2147483647",
                             "[MultiColumn,PageFooters],Comma,1,0,1"}) {
    tExportRules r;
    ExportRulesFromText(r, stored);
    const std::string t = Text(*w, r);
    EXPECT_NE(t.find("01,02,03,04,06"), std::string::npos) << stored;
  }
  // Rules that never went through the limits.
  tExportRules raw = Rules(erMultiColumn | erYourNrs, esComma, -50, -20, -4);
  EXPECT_NE(Text(*w, raw).find("01,02,03,04,05"), std::string::npos);
}

TEST_F(WheelTextTest, YourNumbersWrapBeforeTheLineWidthLessThree) {
  auto w = MakeWheel(6, Range(1, 20));
  EXPECT_EQ(YourNumbersLines(*w, 80),
            std::vector<std::string>{"Your Numbers: 01-02-03-04-05-06-07-08-09-10-11-12-13-14-15-16-17-18-19-20"});
  // At width 26 the limit is 23. The first line is 22 characters and a fourth number would make
  // 25, so 3 numbers go on each line and 20 numbers take 7 lines, the last holding 19 and 20.
  const std::vector<std::string> narrow = YourNumbersLines(*w, 26);
  ASSERT_EQ(narrow.size(), 7u);
  EXPECT_EQ(narrow[0], "Your Numbers: 01-02-03");
  EXPECT_EQ(narrow[1], "              04-05-06");
  EXPECT_EQ(narrow[6], "              19-20");
  EXPECT_EQ(YourNumbersLines(*w, 1).size(), 20u);  // one number a line at least
}

// The plain algorithm with the block held in memory and every combination read by
// random access: the streaming writer must give the same bytes.
std::string Reference(tFilteredWheel& w, tExportRules r) {
  // Limits its own copy of the rules, while Text passes the writer the raw ones, so equal bytes
  // also require the writer to arrive at the same limits.
  LimitExportRules(r);
  const tWheelDef& def = w.Definition();
  const int k = def.PickSize;
  const std::int64_t count = w.CombinationCount();
  const std::string sep = SeparatorText(r);
  auto digits = [](std::int64_t v) { return static_cast<int>(std::to_string(v).size()); };
  // Line numbers pad to the digits of the count, and sums to the digits of the highest possible
  // sum with the highest number kept between k and 99. For example, 84 combinations give a width
  // of 2.
  const int numWidth = digits(count);
  const int sumWidth = digits(HighestSum(k, std::clamp<int>(w.HighestNumber(), k, 99)));
  auto pad = [](std::int64_t v, int width) {
    std::string s = std::to_string(v);
    return std::string(static_cast<std::size_t>(std::max<int>(0, width - static_cast<int>(s.size()))), ' ') + s;
  };
  auto combo = [&](std::int64_t i) {
    tCombination c{};
    w.GetCombinationAt(c, i);
    std::string s = r.Has(erLineNumbers) ? pad(i, numWidth) + sep : "";
    int sum = 0;
    for (int j = 0; j < k; ++j) {
      s += (c[j] < 10 ? "0" : "") + std::to_string(c[j]) + (j + 1 < k ? sep : "");
      sum += c[j];
    }
    if (r.Has(erSums)) s += sep + pad(sum, sumWidth);
    return s;
  };
  int columns = 1;
  if (r.Has(erMultiColumn)) {
    // Each number takes 3 characters; line numbers add their width plus 2 and sums add theirs plus
    // 3. The column count is (LineWidth - Margin) div that width, at least 1, so 6 of 9 at 80
    // gives 80 div 18 = 4.
    const int colWidth = 3 * k + (r.Has(erLineNumbers) ? numWidth + 2 : 0) + (r.Has(erSums) ? sumWidth + 3 : 0);
    columns = std::max(1, (r.LineWidth - r.Margin) / colWidth);
  }
  // The plan supplies the rows of the first and later pages, the your-numbers lines and the column
  // heading text.
  const tWheelTextPlan plan = PlanWheelText(w, r);
  const std::string margin(static_cast<std::size_t>(r.Margin), ' ');
  std::string out;
  std::int64_t pos = 1;
  int page = 0;
  // A do-while, so even an empty wheel gets one page with its headings.
  do {
    const bool first = page == 0;
    ++page;
    // Page headings repeat on each page when paging, but appear only once when LinesPerPage is 0.
    if (r.Has(erPageHeadings) && (r.LinesPerPage > 0 || first)) {
      auto heading = [&](const std::string& a, const std::string& b) {
        // Blanks fill the space between the two texts up to LineWidth less the margin; when the
        // texts are longer, none are added.
        const int fill = r.LineWidth - r.Margin - static_cast<int>(a.size() + b.size());
        out += margin + a + std::string(static_cast<std::size_t>(std::max(0, fill)), ' ') + b + "\r\n";
      };
      // The wheel code is the pick size twice, a 0, and the number count in two digits, then with
      // power numbers a dash and their count; 5 of 9 with 1 power gives 55009-1.
      heading("Wheel: " + std::to_string(k) + std::to_string(k) + "0" + (def.NumberCount < 10 ? "0" : "") +
                  std::to_string(def.NumberCount) + (def.PowerCount ? "-" + std::to_string(def.PowerCount) : "") +
                  " in " + std::to_string(count) + (w.HasFilters() ? " Filtered" : "") + " Comb",
              "Page " + std::to_string(page));
      heading("Re: " + w.Name(), "Printed: " + DateToStr(Now()));
    }
    // Your-numbers lines and column headings come only on the first page.
    if (first) {
      for (const std::string& l : plan.YourNumbers) out += l + "\r\n";
      if (r.Has(erColHeadings)) out += plan.ColumnHeadings + "\r\n";
    }
    std::int64_t rows = first ? plan.FirstPageRows : plan.PageRows;
    // Zero rows means no limit, so the page takes every combination left.
    if (rows == 0) rows = count;
    // A page takes rows x columns combinations, or whatever is left if fewer.
    const std::int64_t n = std::min<std::int64_t>(count - pos + 1, rows * columns);
    if (!r.Has(erMultiColumn)) {
      for (std::int64_t i = 0; i < n; ++i) out += margin + combo(pos + i) + "\r\n";
    } else {
      // Combination i of the page goes to row i mod rows, so columns fill top to bottom; with 10
      // rows, combination 11 starts the second column. Each line starts with the margin and each
      // entry ends with a blank.
      std::vector<std::string> block(static_cast<std::size_t>(std::min(rows, n)), margin);
      for (std::int64_t i = 0; i < n; ++i) block[static_cast<std::size_t>(i % rows)] += combo(pos + i) + " ";
      for (const std::string& l : block) out += l + "\r\n";
    }
    pos += n;
    // A form feed closes each page, the last one included, but only when paging with footers.
    if (r.LinesPerPage > 0 && r.Has(erPageFooters)) out += "\f";
  } while (pos <= count);
  return out;
}

TEST_F(WheelTextTest, StreamingGivesTheBytesOfTheBlockByBlockLayout) {
  // The fixed seed repeats the same 120 rounds on every run.
  std::mt19937 gen(20250307);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
  for (int round = 0; round < 120; ++round) {
    const int k = pick(3, 6);
    const int n = pick(k + 1, 12);
    const int p = pick(0, 1) ? pick(0, k - 1) : 0;
    std::vector<int> numbers;
    // Spaced numbers between 1 and 99. Sorting and dropping duplicates can leave k or fewer, and
    // such rounds are skipped.
    for (int i = 0; i < n; ++i) numbers.push_back(1 + i * pick(1, 4) % 99);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    if (static_cast<int>(numbers.size()) <= k) continue;
    // Ordinals run over C(n - p, k - p), the count this test takes for a wheel with p power
    // numbers.
    const auto total = static_cast<std::uint32_t>(Combinations(static_cast<int>(numbers.size()) - p, k - p));
    std::vector<std::uint32_t> kept;
    // About half the rounds keep roughly a quarter of the ordinals, always at least the last one,
    // and mark the wheel as filtered.
    if (pick(0, 1)) {
      for (std::uint32_t o = 1; o <= total; ++o)
        if (pick(0, 3) == 0) kept.push_back(o);
      if (kept.empty()) kept.push_back(total);
    }
    auto w = MakeWheel(k, numbers, p, kept, kept.empty() ? 0 : 1);
    w->SetName("round " + std::to_string(round));
    // Flags are any 9-bit mix, separators 0 to 4, widths 0 to 90 and margins 0 to 12, often
    // narrower than a column. LinesPerPage is 0 in at least one draw in four.
    const tExportRules r = Rules(static_cast<std::uint16_t>(pick(0, 511)), static_cast<std::uint8_t>(pick(0, 4)),
                                 pick(0, 90), pick(0, 12), pick(0, 3) ? pick(0, 25) : 0);
    // The message prints the rules as text so a failing round can be rebuilt.
    ASSERT_EQ(Text(*w, r), Reference(*w, r)) << "round " << round << " " << ExportRulesToText(r);
  }
}

// A progress window that records what it was told and cancels after a number of reports.
class tFakeProgress final : public tRunProgress {
 public:
  void SetTexts(const std::string& caption, const std::string&, const std::string&) override { Caption = caption; }
  void Start(std::int32_t first, std::int32_t last) override {
    First = first;
    Last = last;
  }
  void SetLotto(const std::string&) override {}
  // Records each reported position. Once more reports than CancelAfter have arrived, it cancels
  // and stays cancelled, so with 2 the third report returns true.
  bool Progress(std::int32_t position) override {
    Positions.push_back(position);
    if (CancelAfter >= 0 && static_cast<int>(Positions.size()) > CancelAfter) cancelled_ = true;
    return cancelled_;
  }
  // Pump and Cancelled only report the state set by Progress.
  bool Pump() override { return cancelled_; }
  bool Cancelled() const override { return cancelled_; }

  std::string Caption;
  std::int32_t First = 0, Last = 0;
  std::vector<std::int32_t> Positions;
  int CancelAfter = -1;

 private:
  bool cancelled_ = false;
};

TEST_F(WheelTextTest, ProgressCountsCombinationsAndACancelStopsTheRun) {
  auto w = MakeWheel(6, Range(1, 20));  // 38,760 combinations
  tFakeProgress progress;
  tStringTextOutput out;
  // Default rules with a progress window: it gets 1 to 38,760 as its range, and the reports rise
  // to the last combination.
  EXPECT_EQ(WriteWheelTextTo(*w, tExportRules{}, out, &progress), tExportResult::Written);
  EXPECT_EQ(progress.Caption, "Exporting Wheel");
  EXPECT_EQ(progress.First, 1);
  EXPECT_EQ(progress.Last, 38760);
  ASSERT_GE(progress.Positions.size(), 10u);
  EXPECT_TRUE(std::is_sorted(progress.Positions.begin(), progress.Positions.end()));
  EXPECT_EQ(progress.Positions.back(), 38760);
  // In both the single and the multi-column layout, the run must stop at the third report, the one
  // that cancels, without reporting again.
  for (bool multi : {false, true}) {
    tFakeProgress cancelling;
    cancelling.CancelAfter = 2;
    tStringTextOutput part;
    EXPECT_EQ(WriteWheelTextTo(*w, Rules(multi ? erMultiColumn : 0), part, &cancelling), tExportResult::Cancelled);
    EXPECT_EQ(cancelling.Positions.size(), 3u);
  }
}

class WheelTextFileTest : public WheelTextTest {
 protected:
  std::size_t FilesIn() const {
    // Counts the entries in the temporary folder, showing that nothing is left beside the target
    // file.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator()));
  }
  test::TempDir dir_;
  tRecordingDialogs dialogs_;
  // Routes the program's dialogs to the recorder for as long as the fixture lives.
  test::tScopedDialogs dialogsGuard_{&dialogs_};
};

TEST_F(WheelTextFileTest, AWrittenFileIsOpenedAndCopied) {
  auto w = MakeWheel(6, Range(1, 8));
  const std::string file = dir_.File("out.txt");
  test::WriteFileBytes(file, "old text");
  // Default rules replace the old content, open the written file and copy its text, with a message
  // about the clipboard.
  EXPECT_EQ(WriteWheelText(*w, tExportRules{}, file, dialogs_), tExportResult::Written);
  EXPECT_EQ(test::ReadFileBytes(file), Text(*w, tExportRules{}));
  EXPECT_EQ(dialogs_.Opened, std::vector<std::string>{file});
  EXPECT_EQ(dialogs_.Clipboard, test::ReadFileBytes(file));
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{"Exported text is on the clipboard"});
  EXPECT_EQ(FilesIn(), 1u);
  // Neither flag: nothing opened or copied.
  tRecordingDialogs quiet;
  EXPECT_EQ(WriteWheelText(*w, Rules(0), file, quiet), tExportResult::Written);
  EXPECT_TRUE(quiet.Opened.empty());
  EXPECT_EQ(quiet.ClipboardWrites, 0);
  EXPECT_TRUE(quiet.Messages.empty());
}

// No program shows the written file: the user is told where it is, beside what the
// clipboard got.
TEST_F(WheelTextFileTest, NoProgramToShowTheFileIsSaid) {
  auto w = MakeWheel(6, Range(1, 8));
  const std::string file = dir_.File("shown.txt");
  const std::string notShown = "No program could be found to show the exported text. It was written to " + file + ".";
  struct tCase {
    std::uint16_t flags;
    bool opens;
    std::vector<std::string> messages;
  } cases[] = {
      {erNotepad, true, {}},
      {erNotepad, false, {notShown}},
      {erNotepad | erClipboard, false, {notShown, "Exported text is on the clipboard"}},
      {erClipboard, false, {"Exported text is on the clipboard"}},
  };
  for (const tCase& c : cases) {
    tRecordingDialogs dialogs;
    // OpenResult sets whether the recorder reports that a program showed the file.
    dialogs.OpenResult = c.opens;
    EXPECT_EQ(WriteWheelText(*w, Rules(c.flags), file, dialogs), tExportResult::Written);
    EXPECT_EQ(dialogs.MessageTexts(), c.messages) << c.flags << " " << c.opens;
  }
}

TEST_F(WheelTextFileTest, ACancelledExportKeepsTheOldFileAndOpensNothing) {
  auto w = MakeWheel(6, Range(1, 20));
  const std::string file = dir_.File("keep.txt");
  test::WriteFileBytes(file, "the old export");
  auto progress = std::make_unique<tFakeProgress>();
  // Cancelling at the second report stops the run before the text is complete.
  progress->CancelAfter = 1;
  EXPECT_EQ(WriteWheelText(*w, tExportRules{}, file, dialogs_, std::move(progress)), tExportResult::Cancelled);
  EXPECT_EQ(test::ReadFileBytes(file), "the old export");
  EXPECT_EQ(FilesIn(), 1u);  // no temporary file left
  EXPECT_TRUE(dialogs_.Opened.empty());
  EXPECT_EQ(dialogs_.ClipboardWrites, 0);
  EXPECT_TRUE(dialogs_.Messages.empty());
}

TEST_F(WheelTextFileTest, AFullDiskKeepsTheOldFileAndSaysSo) {
  auto w = MakeWheel(6, Range(1, 20));  // about 740 kB of text
  const std::string file = dir_.File("full.txt");
  test::WriteFileBytes(file, "the old export");
  tExportResult result;
  {
    // The size limit holds only within this scope, so the later write is not affected; 100,000
    // bytes is far below the text's size.
    test::ScopedFileSizeLimit limit(100000);
    result = WriteWheelText(*w, tExportRules{}, file, dialogs_);
  }
  EXPECT_EQ(result, tExportResult::Failed);
  EXPECT_EQ(test::ReadFileBytes(file), "the old export");
  EXPECT_EQ(FilesIn(), 1u);
  EXPECT_TRUE(dialogs_.Opened.empty());
  EXPECT_EQ(dialogs_.ClipboardWrites, 0);
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Icon, tDialogIcon::Error);
  EXPECT_NE(dialogs_.Messages[0].Text.find("could not be exported to " + file), std::string::npos);
  // A folder that cannot take the file.
  tRecordingDialogs other;
  // A path inside a folder that does not exist fails with exactly one message.
  EXPECT_EQ(WriteWheelText(*w, tExportRules{}, dir_.File("no/such/folder.txt"), other), tExportResult::Failed);
  EXPECT_EQ(other.Messages.size(), 1u);
}

TEST_F(WheelTextFileTest, TextAboveTheClipboardCapIsNotCopied) {
  // 230,230 lines of 300 bytes: above the 64 MiB the clipboard takes.
  auto w = MakeWheel(6, Range(1, 26));
  const std::string file = dir_.File("big.txt");
  // 281 blanks of margin, 17 characters of combination and CR LF make the 300 bytes; in all
  // 69,069,000 bytes against the 67,108,864 of 64 MiB.
  EXPECT_EQ(WriteWheelText(*w, Rules(erClipboard, esComma, 80, 281), file, dialogs_), tExportResult::Written);
  EXPECT_GT(fs::file_size(file), kClipboardTextCap);
  EXPECT_EQ(dialogs_.ClipboardWrites, 0);
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  // A single message both says the text is too large and names the file.
  EXPECT_NE(dialogs_.Messages[0].Text.find("too large for the clipboard"), std::string::npos);
  EXPECT_NE(dialogs_.Messages[0].Text.find(file), std::string::npos);
}

}  // namespace
}  // namespace tavo
