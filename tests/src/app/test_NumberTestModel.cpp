/*
 * Tests tNumberTest, which counts for each drawing in the history's range how many of the wheel's
 * numbers match its main numbers. It then presents the counts as rows of count and share, together
 * with a description, head texts, a font size and a wrapped numbers line. Run reports to a
 * tRunProgress: it sets the texts and lotto name, calls Start with the first and last drawing,
 * then calls Progress once per drawing. The fake progress here records those calls and can cancel
 * at a chosen drawing. Further tests cover empty ranges, a missing history and changing the
 * history through a chooser callback that also sets the config's last state.
 */
#include "app/NumberTestModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
// Included together with the number test, as a window that shows both does.
#include "app/FullWheelIndex.h"
#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "platform/RunProgress.h"

namespace tavo {
namespace {

using test::tAppEnv;
using test::WheelDef;

// Records what the run reported; cancels at a drawing when told.
class tFakeProgress final : public tRunProgress {
 public:
  void SetTexts(const std::string& caption, const std::string&, const std::string&) override { Caption = caption; }
  void Start(std::int32_t first, std::int32_t last) override {
    First = first;
    Last = last;
    ++Starts;
  }
  void SetLotto(const std::string& name) override { Lotto = name; }
  // Returns the flag as it stood before this call, so a cancel set at CancelAt is seen only on the
  // next report.
  bool Progress(std::int32_t drawing) override {
    ++Reports;
    LastReported = drawing;
    const bool was = cancelled_;
    if (drawing == CancelAt) cancelled_ = true;
    return was;
  }
  // Answers with the same flag, so a pump between drawings also sees the cancel.
  bool Pump() override { return cancelled_; }
  bool Cancelled() const override { return cancelled_; }

  std::string Caption, Lotto;
  int First = 0, Last = 0, Starts = 0, Reports = 0, LastReported = 0;
  int CancelAt = -1;

 private:
  bool cancelled_ = false;
};

class NumberTestModelTest : public ::testing::Test {
 protected:
  tAppEnv app_;
};

TEST_F(NumberTestModelTest, SixNumbersAgainstTheCanadaHistory) {
  app_.LoadCanada();
  const tCvh& h = app_.History();
  // Eight numbers on a pick-6 wheel, so a drawing can match from 0 to 6 of them.
  tFilteredWheel wheel(WheelDef(6, 6 + 2, 0, {3, 9, 17, 22, 31, 38, 41, 46}));
  tNumberTest test(wheel, app_.config);
  tFakeProgress progress;
  test.Run(progress);
  EXPECT_EQ(progress.Caption, "Number Test");
  EXPECT_EQ(progress.First, h.FirstDraw());
  EXPECT_EQ(progress.Last, h.LastDraw());
  EXPECT_EQ(progress.Lotto, h.GameName());
  EXPECT_EQ(progress.Reports, h.DrawsInRange());
  ASSERT_TRUE(test.HasResults());
  EXPECT_FALSE(test.Running());
  EXPECT_EQ(test.MainCount(), 6);

  // A recount of every drawing's main numbers.
  const std::vector<int> mine = {3, 9, 17, 22, 31, 38, 41, 46};
  // The array is sized to Counts(); entries above 6 stay zero for a six-number game.
  std::array<std::uint32_t, 26> expected{};
  for (int d = h.FirstDraw(); d <= h.LastDraw(); ++d) {
    const std::uint8_t* rec = h.DrawRecord(d) + kDrawNumbersOffset;
    int m = 0;
    // Each of the drawing's six main numbers counts at most once, whether or not it appears in
    // mine.
    for (int i = 0; i < 6; ++i) m += std::count(mine.begin(), mine.end(), rec[i]) > 0 ? 1 : 0;
    ++expected[static_cast<std::size_t>(m)];
  }
  EXPECT_EQ(test.Counts(), expected);

  const auto rows = test.Rows();
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].Matched, "None");
  EXPECT_EQ(rows[6].Matched, "6");
  double shares = 0;
  for (std::size_t m = 0; m < rows.size(); ++m) {
    EXPECT_EQ(rows[m].Count, FormatFixed(expected[m], 0, true)) << m;
    ASSERT_EQ(rows[m].Share.back(), '%');
    shares += std::stod(rows[m].Share);
  }
  // Seven shares, each off by at most 0.05 from rounding, give the 0.35 bound.
  EXPECT_NEAR(shares, 100.0, 0.35);  // each share rounded to one decimal
  EXPECT_EQ(test.Description(), "This shows how many times your 8 numbers matched between none and all 6 of the "
                                "numbers in each of the past " +
                                    FormatFixed(h.DrawsInRange(), 0, true) + " drawings of the " + h.GameName() +
                                    " Lotto Game.");
  EXPECT_EQ(test.HeadTexts(), (std::vector<std::string>{"Numbers Matched", "Count", "- % -"}));
  EXPECT_EQ(test.FontSize(), 11);
}

// No drawing to count, in an empty range or in a history file that holds none: the
// table still shows, every share "0".
TEST_F(NumberTestModelTest, NoDrawingsInRangeGiveZeroShares) {
  test::tCvhGame empty = test::SmallGame(49, 6, 0);
  empty.Name = "Empty 6/49";
  const struct {
    const char* name;
    std::function<void()> load;
    const char* description;
  } cases[] = {
      {"an empty range",
       [&] {
         app_.LoadCanada();
         // First 100 after last 99 makes the range empty.
         app_.History().SetFirstDraw(100);
         app_.History().SetLastDraw(99);
       },
       "Lotto 6/49"},
      {"a history without drawings",
       [&] {
         const std::string path = app_.env.Hist("empty649.cvh");
         test::WriteFileBytes(path, test::EncodeCvh(empty, {}));
         app_.config.SetHistory(path);
         ASSERT_TRUE(app_.History().IsLoaded());
         ASSERT_EQ(app_.History().DrawCount(), 0);
       },
       "Empty 6/49"},
  };
  for (const auto& c : cases) {
    c.load();
    tFilteredWheel wheel(WheelDef(6, 7, 0, {1, 2, 3, 4, 5, 6, 7}));
    tNumberTest test(wheel, app_.config);
    EXPECT_TRUE(test.HistoryLoaded()) << c.name;
    tFakeProgress progress;
    test.Run(progress);
    ASSERT_TRUE(test.HasResults()) << c.name;
    EXPECT_EQ(progress.Reports, 0) << c.name;
    EXPECT_EQ(test.MainCount(), 6) << c.name;
    ASSERT_EQ(test.Rows().size(), 7u) << c.name;
    for (const auto& row : test.Rows()) {
      EXPECT_EQ(row.Count, "0") << c.name;
      EXPECT_EQ(row.Share, "0") << c.name;
    }
    EXPECT_NE(test.Description().find("each of the past 0 drawings of the " + std::string(c.description) + " Lotto"),
              std::string::npos)
        << test.Description();
  }
}

TEST_F(NumberTestModelTest, ManyNumbersPerDrawingTakeASmallerFont) {
  struct {
    int main, size;
  } cases[] = {{20, 11}, {21, 10}};
  for (const auto& c : cases) {
    app_.LoadHistory("keno" + std::to_string(c.main) + ".cvh", test::EncodeCvh(test::SmallGame(80, c.main, 30), {}));
    tFilteredWheel wheel(WheelDef(10, 12, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    tNumberTest test(wheel, app_.config);
    EXPECT_EQ(test.FontSize(), c.size) << c.main;
    tFakeProgress progress;
    test.Run(progress);
    // One row for each match count from 0 to main.
    EXPECT_EQ(test.Rows().size(), static_cast<std::size_t>(c.main + 1));
  }
}

TEST_F(NumberTestModelTest, ACancelKeepsTheCountsSoFar) {
  app_.LoadCanada();
  const tCvh& h = app_.History();
  tFilteredWheel wheel(WheelDef(6, 7, 0, {1, 2, 3, 4, 5, 6, 7}));
  tNumberTest test(wheel, app_.config);
  tFakeProgress progress;
  progress.CancelAt = h.FirstDraw() + 99;  // reported by the next call
  test.Run(progress);
  EXPECT_TRUE(test.Cancelled());
  EXPECT_TRUE(test.HasResults());
  std::uint32_t counted = 0;
  for (std::uint32_t c : test.Counts()) counted += c;
  EXPECT_EQ(counted, 100u);
  EXPECT_EQ(progress.LastReported, h.FirstDraw() + 100);
}

TEST_F(NumberTestModelTest, WithoutAHistoryNothingRuns) {
  tFilteredWheel wheel(WheelDef(6, 7, 0, {1, 2, 3, 4, 5, 6, 7}));
  tNumberTest test(wheel, app_.config);
  EXPECT_EQ(test.HistoryText(), "No Lotto Selected");
  tFakeProgress progress;
  test.Run(progress);
  EXPECT_FALSE(test.HasResults());
  EXPECT_EQ(progress.Starts, 0);
}

TEST_F(NumberTestModelTest, TextsAndTheWrappedNumbersLine) {
  tFilteredWheel wheel(WheelDef(6, 8, 2, {5, 30, 3, 12, 17, 22, 40, 41}));
  tNumberTest test(wheel, app_.config);
  EXPECT_EQ(test.WheelNameText(), "Pick-6 " + FullWheelTitle(wheel.Definition()) + ".");
  EXPECT_EQ(test.YourNumbersText(), "Your 8 numbers:");
  // Numbers keep wheel order, padded to two digits and joined by "-".
  EXPECT_EQ(test.NumbersLine(20), "05-30-03-12-17-22-40-41");

  std::vector<int> thirty;
  for (int i = 1; i <= 30; ++i) thirty.push_back(i * 3);
  tWheelDef d = WheelDef(6, 30, 0);
  for (int i = 1; i <= 30; ++i) d.Numbers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(thirty[i - 1]);
  d.Numbers[0] = 30;
  tFilteredWheel big(d);
  tNumberTest many(big, app_.config);
  // A panel of 400 pixels, the list at 120, "0" 8 wide and "00-" 22 wide: 12 a line.
  const int perLine = tNumberTest::NumbersPerLine(400, 120, 8, 22);
  EXPECT_EQ(perLine, 12);
  const std::string line = many.NumbersLine(perLine);
  std::vector<std::string> lines;
  std::string rest = line, head;
  while (!rest.empty()) {
    SplitHead(rest, "\n", head);
    lines.push_back(head);
  }
  ASSERT_EQ(lines.size(), 3u);
  // Thirty numbers at 12 per line split as 12, 12 and 6, and every line except the last ends with
  // "-".
  EXPECT_EQ(lines[0], "03-06-09-12-15-18-21-24-27-30-33-36-");
  EXPECT_EQ(lines[1].back(), '-');
  EXPECT_EQ(lines[2], "75-78-81-84-87-90");
  // A window too narrow for one number still puts one on each line.
  EXPECT_EQ(tNumberTest::NumbersPerLine(100, 120, 8, 22), 1);
  EXPECT_EQ(tNumberTest::NumbersPerLine(100, 0, 8, 0), 1);
  const std::string single = many.NumbersLine(0);
  // Twenty-nine breaks for thirty numbers: a width of 0 is treated as one number per line.
  EXPECT_EQ(std::count(single.begin(), single.end(), '\n'), 29);
}

TEST_F(NumberTestModelTest, ChangingTheHistory) {
  const std::string bytes = test::Canada649Bytes();
  test::WriteFileBytes(app_.env.Hist("ca649.cvh"), bytes);
  test::WriteFileBytes(app_.env.Hist("Ca649X.cvh"), bytes);
  app_.LoadHistory("ca6.cvh", bytes);
  tFilteredWheel wheel(WheelDef(6, 7, 0, {1, 2, 3, 4, 5, 6, 7}));
  tNumberTest test(wheel, app_.config);

  std::string asked;
  // Builds a chooser callback that records the current path it was shown and answers with the
  // given path, optionally followed by ";STATE".
  auto choose = [&](bool ok, std::string answer) {
    return [&asked, ok, answer](const std::string& current, const std::string&, const std::string&,
                                const std::string&, std::string& result) {
      asked = current;
      result = answer;
      return ok;
    };
  };
  // Cancelled, or the same history (the base names agree, ignoring case): nothing to do.
  EXPECT_FALSE(test.ChangeHistory(choose(false, "")));
  EXPECT_EQ(asked, app_.env.Hist("ca6.cvh"));
  // Same base name, so false comes back and the ";ON" state is not applied.
  EXPECT_FALSE(test.ChangeHistory(choose(true, app_.env.Hist("CA6.CVH") + ";ON")));
  EXPECT_NE(app_.config.LastState(), "ON");
  // A name that contains the current one is another history.
  EXPECT_TRUE(test.ChangeHistory(choose(true, app_.env.Hist("ca649.cvh") + ";ON")));
  EXPECT_EQ(app_.History().FileName(), app_.env.Hist("ca649.cvh"));
  EXPECT_EQ(app_.config.LastState(), "ON");
  // The path made current keeps its case.
  EXPECT_TRUE(test.ChangeHistory(choose(true, app_.env.Hist("ca649x.cvh"))));
  EXPECT_EQ(app_.History().FileName(), app_.env.Hist("Ca649X.cvh"));
  // With no ";" in the answer, the last state stays as it was.
  EXPECT_EQ(app_.config.LastState(), "ON");
  // A folder whose name holds ";" is kept whole; the state follows the last one.
  const std::string odd = app_.env.Hist("a;b/Odd.cvh");
  std::filesystem::create_directories(std::filesystem::path(odd).parent_path());
  test::WriteFileBytes(odd, bytes);
  EXPECT_TRUE(test.ChangeHistory(choose(true, odd + ";NY")));
  EXPECT_EQ(app_.History().FileName(), odd);
  EXPECT_EQ(app_.config.LastState(), "NY");
  // No file: no history, and the test finds nothing to count.
  EXPECT_TRUE(test.ChangeHistory(choose(true, "")));
  EXPECT_FALSE(test.HistoryLoaded());
  EXPECT_EQ(test.HistoryText(), "No Lotto Selected");
  tFakeProgress progress;
  test.Run(progress);
  EXPECT_FALSE(test.HasResults());
  // An empty callback changes nothing and reports false.
  EXPECT_FALSE(test.ChangeHistory({}));
}

}  // namespace
}  // namespace tavo
