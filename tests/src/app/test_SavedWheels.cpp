/*
 * Tests the saved-wheels tab controller and the list model it fills. The code under test lists
 * stored wheels by pick size, opens or win-checks a wheel with the history named in its
 * description, edits the description, history part and retrievable flag, exports to text or to a
 * single-wheel file, views such a file, and backs up or restores the store. The fixture writes
 * history files into a hist folder, points a settings object at it, and gives the controller
 * window callbacks that only record a tSeen snapshot. Each test saves wheels straight into the
 * store, calls Init to build the list, selects a row by store position, runs one command, then
 * checks the store, list, view and dialog records.
 */
#include "app/SavedWheelsController.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "BaseDataTestSupport.h"
#include "CvhTestEncoder.h"
#include "app/SavedWheelListModel.h"
#include "app/WheelTextWriter.h"
#include "engine/uWheel.h"
#include "history/cvhu.h"
#include "platform/PosixFiles.h"
#include "platform/RunProgress.h"
#include "settings/uData.h"
#include "store/uSavedWheels.h"
#include "store/uWheelStream.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// Builds a wheel that draws k from the numbers 1..n and has p power numbers. Numbers[0] holds n,
// and every unused slot is 127. It adds `filters` sums filters whose High values differ (200, 201,
// ...). It keeps the odd combination numbers 1, 3, 5, ..., so `results` becomes the wheel's
// combination count, as with the 40 checked for the pick-7 wheel.
std::unique_ptr<tFilteredWheel> NewWheel(int k, int n, int p, int filters = 0, int results = 0) {
  tWheelDef def;
  def.PickSize = k;
  def.NumberCount = n;
  def.PowerCount = p;
  def.MaxNumber = 49;
  def.Numbers.fill(127);
  def.Numbers[0] = static_cast<std::uint8_t>(n);
  for (int i = 1; i <= n; ++i) def.Numbers[i] = static_cast<std::uint8_t>(i);
  auto w = std::make_unique<tFilteredWheel>(def);
  tFilterList list;
  for (int i = 0; i < filters; ++i) {
    tFilterRec f;
    f.FilterType = ftSums;
    f.PickSize = static_cast<std::uint8_t>(k);
    f.MaxNumber = 49;
    f.Low = 10;
    f.High = static_cast<std::uint16_t>(200 + i);
    list.push_back(f);
  }
  tCardinalArray kept;
  for (int i = 0; i < results; ++i) kept.push_back(static_cast<std::uint32_t>(1 + 2 * i));
  w->AssignLoaded(def, list, kept);
  return w;
}

// Records every call the controller makes on the view. Selected is the row the controller reads as
// current, and tests set it directly. Row 0 holds the headings, so 0 also means that no wheel row
// is selected.
class tFakeView final : public tSavedWheelsView {
 public:
  int SelectedRow() const override { return Selected; }
  void SelectRow(int row) override {
    Selected = row;
    Selects.push_back(row);
  }
  void Refresh() override { ++Refreshes; }
  void SetMainPickSize(int pick) override { MainPicks.push_back(pick); }
  void SetBusy(bool busy) override { Busy.push_back(busy); }
  void PrintList() override { ++Prints; }

  int Selected = 0;
  std::vector<int> Selects;
  int Refreshes = 0;
  std::vector<int> MainPicks;
  std::vector<bool> Busy;
  int Prints = 0;
};

// What a window saw of the wheel it was given.
struct tSeen {
  int PickSize = 0;
  int SavedIndex = 0;
  bool Filtered = false;
  int Step = 0;
  std::string Name;
  std::int32_t Count = 0;
  bool HistoryLoaded = false;
  std::string HistoryFile;
  int SelectedPosition = -1;  // the store position of the current row
};

class SavedWheelsTest : public ::testing::Test {
 protected:
  SavedWheelsTest() {
    fs::create_directories(env_.dir.File("hist"));
    test::MakeHistory(env_.Hist("pa.cvh"), 30);
    test::MakeHistory(env_.Hist("ca649.cvh"), 30);
    test::tCvhGame five;
    five.DrawSize = 5;
    five.MainCount = 5;
    five.Pools.push_back({test::PackDate(2000, 1, 1), 39, 0});
    for (int i = 0; i < 5; ++i) {
      test::tCvhDraw d;
      d.Date = test::PackDate(2001, 1, 1 + i);
      d.Main = {1, 2, 3, 4, 5};
      five.Draws.push_back(d);
    }
    test::WriteFileBytes(env_.Hist("five.cvh"), test::EncodeCvh(five, {}));
    config_ = std::make_unique<tConfigdata>(env_.Ini(), nullptr);
    config_->SetCvhDir(env_.dir.File("hist"));
    config_->UpdateHistoryDir();
    tSavedWheelsWindows w;
    w.RunWorkflow = [this](tFilteredWheel& wheel, int step) { workflows_.push_back(See(wheel, step)); };
    w.WinCheck = [this](tFilteredWheel& wheel, std::int32_t draw) { checks_.push_back(See(wheel, draw)); };
    w.ExportDialog = [this](tExportRules& rules) {
      dialogRules_.push_back(rules);
      if (!exportAnswer_) return false;
      rules = *exportAnswer_;
      return true;
    };
    w.NewProgress = [this]() -> std::unique_ptr<tRunProgress> { return newProgress_ ? newProgress_() : nullptr; };
    controller_ = std::make_unique<tSavedWheelsController>(*config_, list_, view_, std::move(w), env_.dialogs);
  }

  // Called from inside the window callbacks, so HistoryLoaded, HistoryFile and SelectedPosition
  // show the state at the moment the window would open, not after the command returns.
  tSeen See(tFilteredWheel& wheel, int step) {
    tSeen s;
    s.PickSize = wheel.Definition().PickSize;
    s.SavedIndex = wheel.SavedIndex();
    s.Filtered = wheel.Filtered();
    s.Step = step;
    s.Name = wheel.Name();
    s.Count = wheel.CombinationCount();
    s.HistoryLoaded = config_->HistoryLoaded();
    s.HistoryFile = config_->Getcvh() ? config_->Getcvh()->FileName() : "";
    s.SelectedPosition = list_.PositionOfRow(view_.Selected);
    return s;
  }

  tSavedWheels& Store() { return *config_->SavedWheels(); }
  // Saves a wheel; its store position.
  int Save(int k, int n, int p, const std::string& name, int filters = 0, int results = 0, bool retrievable = false) {
    auto w = NewWheel(k, n, p, filters, results);
    w->SetName(name);
    w->SetRetrievable(retrievable);
    EXPECT_TRUE(Store().SaveWheel(*w));
    // SaveWheel appends, so the new wheel's store position is the last index, Count() - 1.
    return Store().Count() - 1;
  }
  // Selects the grid row that shows store position I.
  void SelectPosition(int i) {
    // The search covers only the rows the list shows for its current pick size. A position
    // filtered out leaves Selected at 0 and fails the assertion.
    view_.Selected = 0;
    for (int row = 1; row <= list_.ListedCount(); ++row)
      if (list_.PositionOfRow(row) == i) view_.Selected = row;
    ASSERT_GT(view_.Selected, 0) << "position " << i << " is not listed";
  }
  // Overwrites four bytes at the start of the wheel's blob and leaves its index record as it was.
  // The row still lists with its name, but the wheel itself can no longer be loaded.
  void DamageBlob(int i) {
    const tSavedWheelRec rec = Store().GetIndexRecord(i);
    std::fstream f(config_->SavedWheelsPath(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(rec.BlobOffset);
    f.write("XXXX", 4);
  }
  std::vector<std::string> Messages() const { return env_.dialogs.MessageTexts(); }

  test::tSettingsEnv env_;
  std::unique_ptr<tConfigdata> config_;
  tSavedWheelListModel list_;
  tFakeView view_;
  std::unique_ptr<tSavedWheelsController> controller_;
  std::vector<tSeen> workflows_, checks_;
  std::vector<tExportRules> dialogRules_;
  // When empty, the export dialog callback reports a cancel. When set, its rules replace the ones
  // the dialog was given and the dialog reports OK.
  std::optional<tExportRules> exportAnswer_;
  // When no factory is set, NewProgress hands the controller a null progress window.
  std::function<std::unique_ptr<tRunProgress>()> newProgress_;
};

// ---- The list

TEST_F(SavedWheelsTest, APickSizeListsItsWheelsNewestFirstAndAllListsEvery) {
  Save(5, 10, 0, "{pa} five");
  Save(6, 12, 0, "{pa} six a");
  Save(6, 14, 1, "{pa} six b");
  controller_->Init(6);
  // Positions are listed newest first: the two pick-6 wheels at 2 and 1, and not the pick-5 wheel
  // at 0. Column 8 shows the description without its history part, with a trailing space.
  EXPECT_EQ(list_.Positions(), (std::vector<int>{2, 1}));
  EXPECT_EQ(view_.MainPicks, std::vector<int>{6});
  EXPECT_EQ(list_.Text(1, 8), "six b ");
  controller_->ShowPickSize(kAllPickSizes);
  // The all-sizes choice lists all three wheels, newest first. Pick 7 has none, so row 1 is empty
  // and maps to position -1.
  EXPECT_EQ(list_.Positions(), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(view_.MainPicks.back(), kAllPickSizes);
  controller_->ShowPickSize(7);
  EXPECT_TRUE(list_.Positions().empty());
  EXPECT_EQ(list_.Text(1, 0), "");
  EXPECT_EQ(list_.PositionOfRow(1), -1);
  EXPECT_TRUE(list_.Ready());
}

TEST_F(SavedWheelsTest, TheCellsOfARow) {
  Save(6, 12, 2, "{ca649} my picks", 3, 924 / 2, true);
  controller_->Init(6);
  // The settings object makes the short date two-digit.
  const char* expected[] = {"12/09/2025 12:00 pm  ", "6 ", "12 ", "2 ", "49 ", "3 ", "Y ", "ca649 ", "my picks ", "462 "};
  // The row shows 6 picks, 12 numbers, 2 power numbers, 49, 3 filters, Y for retrievable, the
  // history name, the user's text and 924 / 2 = 462 combinations.
  for (int col = 0; col < 10; ++col) EXPECT_EQ(list_.Text(1, col), expected[col]) << col;
  const char* headings[] = {"Saved ", "BS ", "Nr ", "PW ", "PS ", "F ", "R ", "Lotto ", "Description ", "Combinations "};
  for (int col = 0; col < 10; ++col) EXPECT_EQ(list_.Text(0, col), headings[col]) << col;
  EXPECT_EQ(list_.Alignment(0, 0), tCellAlign::Center);
  EXPECT_EQ(list_.Alignment(1, 0), tCellAlign::Left);
  EXPECT_EQ(list_.Alignment(1, 7), tCellAlign::Left);
  EXPECT_EQ(list_.Alignment(0, 8), tCellAlign::Left);
  EXPECT_EQ(list_.Alignment(1, 9), tCellAlign::Right);
  EXPECT_EQ(list_.Alignment(0, 1), tCellAlign::Right);
  EXPECT_EQ(list_.Hint(0, 1), "The Bet size of each combination.");
  EXPECT_EQ(list_.Hint(1, 0), "Doubli-Click to open this wheel. Right click for more options.");
  EXPECT_EQ(list_.Hint(2, 0), "");
  EXPECT_EQ(list_.Hint(1, 3), "");
  EXPECT_NE(list_.Hint(0, 6).find("\"N\" (if they cannot) be RETRIEVED"), std::string::npos);
  // A single wheel still gets the grid's minimum row count.
  EXPECT_EQ(list_.RowCount(), kSavedWheelMinRows);
}

TEST_F(SavedWheelsTest, ADescriptionSplitsIntoItsHistoryAndTheUsersText) {
  struct {
    const char* description;
    const char* history;
    const char* shown;
    const char* user;
  } cases[] = {
      {"{ca649} my picks", "ca649", "my picks", "my picks"},
      {"no braces here", "", "no braces here", "no braces here"},
      {"{} only text", "", "only text", "only text"},
      {"{pa}x tight", "pa", "tight", "x tight"},
      {"{open but not closed", "", "{open but not closed", "{open but not closed"},
  };
  // The table shows that the history part is the text between a leading "{" and the first "}". An
  // unclosed brace gives no history. When no space follows the "}", the shown text and the user's
  // text differ: "{pa}x tight" shows "tight" but keeps "x tight" as the user's text.
  for (const auto& c : cases) {
    EXPECT_EQ(DescriptionHistory(c.description), c.history) << c.description;
    EXPECT_EQ(DescriptionShown(c.description), c.shown) << c.description;
    EXPECT_EQ(DescriptionUserText(c.description), c.user) << c.description;
  }
  EXPECT_EQ(MakeDescription("ca649", "new text"), "{ca649} new text");
  // An empty history still writes "{}", so the name keeps its braced form.
  EXPECT_EQ(MakeDescription("", "new text"), "{} new text");
}

TEST_F(SavedWheelsTest, PlainHistoryNames) {
  // The names refused are those with a path separator, "..", a space or a drive form, and the
  // empty name. A name may still contain single dots, underscores and dashes.
  for (const char* good : {"ca649", "pa", "ny_lotto-2.x"}) EXPECT_TRUE(IsPlainHistoryName(good)) << good;
  for (const char* bad : {"../x", "..", "a..b", "sub/pa", "/etc/passwd", "", "my lotto", "c:\\x"})
    EXPECT_FALSE(IsPlainHistoryName(bad)) << bad;
}

TEST_F(SavedWheelsTest, AWheelSavedAfterInitAppearsAndTheRowsFollowTheStore) {
  for (int i = 0; i < 20; ++i) Save(6, 10, 0, "{pa} w" + std::to_string(i));
  controller_->Init(6);
  // 20 listed wheels plus the heading row make 21 rows.
  EXPECT_EQ(list_.RowCount(), 21);
  // Saved from the viewer while the list is shown: the next rebuild shows it on top.
  Save(6, 11, 0, "{pa} newest");
  // A wheel stored after Init shows only once the list is rebuilt. It then tops the list (row 1),
  // and the oldest, w0, moves to the last listed row, 21.
  controller_->ShowPickSize(6);
  EXPECT_EQ(list_.RowCount(), 22);
  EXPECT_EQ(list_.ListedCount(), 21);
  EXPECT_EQ(list_.Text(1, 8), "newest ");
  EXPECT_EQ(list_.Text(21, 8), "w0 ");
}

TEST_F(SavedWheelsTest, DeletingTheLastOfThreeRowsSelectsRowTwo) {
  for (int i = 0; i < 3; ++i) Save(6, 10 + i, 0, "{pa} w" + std::to_string(i));
  controller_->Init(6);
  view_.Selected = 3;
  // Deleting row 3 of three leaves two rows, so the controller selects row 2. That is the only
  // SelectRow call this test expects.
  controller_->Delete();
  EXPECT_EQ(Store().Count(), 2);
  EXPECT_EQ(list_.ListedCount(), 2);
  EXPECT_EQ(view_.Selects, std::vector<int>{2});
  // Deleting the first row selects nothing else.
  view_.Selected = 1;
  // After the first row is deleted, no new row is selected, and the store's oldest wheel w1 is now
  // at position 0.
  controller_->Delete();
  EXPECT_EQ(view_.Selects, std::vector<int>{2});
  EXPECT_EQ(Store().WheelName(0), "{pa} w1");
  // A row outside the list does nothing.
  view_.Selected = 5;
  // Row 5 maps to no position, so the store keeps its one wheel.
  controller_->Delete();
  EXPECT_EQ(Store().Count(), 1);
}

// ---- Opening and checking

TEST_F(SavedWheelsTest, OpeningAPickSevenWheelWhileFiveIsSelectedSwitchesTabAndMainWindow) {
  Save(5, 10, 0, "{pa} five");
  const int seven = Save(7, 12, 1, "{ca649} seven", 2, 40);
  // The main window is on pick 5; the tab lists all wheels, the pick-7 one selected.
  controller_->Init(5);
  controller_->ShowPickSize(kAllPickSizes);
  SelectPosition(seven);
  controller_->Open();
  ASSERT_EQ(workflows_.size(), 1u);
  EXPECT_EQ(list_.PickSize(), 7);
  EXPECT_EQ(view_.MainPicks, (std::vector<int>{5, kAllPickSizes, 7, 7}));
  const tSeen& s = workflows_[0];
  EXPECT_EQ(s.PickSize, 7);
  EXPECT_EQ(s.Step, 2);
  // SavedIndex is the store position plus one. A wheel opened from a file rather than the store
  // has 0, as the viewing test shows.
  EXPECT_EQ(s.SavedIndex, seven + 1);
  EXPECT_TRUE(s.Filtered);
  EXPECT_EQ(s.Name, "{ca649} seven");
  EXPECT_EQ(s.Count, 40);
  // The wheel's lottery became current, and its game code the last state.
  EXPECT_TRUE(s.HistoryLoaded);
  EXPECT_EQ(s.HistoryFile, env_.Hist("ca649.cvh"));
  EXPECT_EQ(config_->LastState(), "ca");
  // Loading showed the hourglass, and took it away again.
  ASSERT_GE(view_.Busy.size(), 2u);
  EXPECT_TRUE(view_.Busy[0]);
  EXPECT_FALSE(view_.Busy[1]);
}

// Open switches the list to the wheel's pick size; the current row follows the wheel to
// its row there, while the wheel is open and after.
TEST_F(SavedWheelsTest, TheCurrentRowFollowsTheOpenedWheel) {
  std::vector<int> positions;
  // The pick sizes 6, 5, 6, 7, 5, 6, 5 are saved at store positions 0 to 6. The cases open from
  // the all-sizes list or from a list of the wheel's own size, and each case must leave the
  // selected row on the opened position, both inside the workflow callback and after Open returns.
  for (int k : {6, 5, 6, 7, 5, 6, 5}) positions.push_back(Save(k, k + 4, 0, "{pa} wheel"));
  struct tCase {
    int shown;  // the list's pick size before Open
    int opened;  // the store position opened
  } cases[] = {{kAllPickSizes, positions[0]}, {kAllPickSizes, positions[2]}, {kAllPickSizes, positions[5]},
               {kAllPickSizes, positions[3]}, {6, positions[2]}, {5, positions[6]}};
  for (const tCase& c : cases) {
    controller_->Init(c.shown);
    SelectPosition(c.opened);
    workflows_.clear();
    controller_->Open();
    ASSERT_EQ(workflows_.size(), 1u);
    EXPECT_EQ(workflows_[0].SelectedPosition, c.opened) << c.shown << " " << c.opened;
    EXPECT_EQ(list_.PositionOfRow(view_.Selected), c.opened) << c.shown << " " << c.opened;
  }
}

// The history a saved wheel opens is remembered for its pick size with its own state,
// whatever the state was before.
TEST_F(SavedWheelsTest, OpenRemembersTheHistoryWithItsOwnState) {
  const int ca = Save(6, 10, 0, "{ca649} canada");
  const int pa = Save(6, 10, 0, "{pa} pennsylvania");
  struct tCase {
    const char* before;
    int opened;
    const char* entry;
  } cases[] = {{"zz", ca, "ca649|ca"}, {"ca", ca, "ca649|ca"}, {"ca", pa, "pa|pa"}, {"", ca, "ca649|ca"}};
  for (const tCase& c : cases) {
    config_->SetLastState(c.before);
    controller_->Init(6);
    SelectPosition(c.opened);
    controller_->Open();
    EXPECT_EQ(config_->LastCvhEntry(6), c.entry) << c.before << " " << c.opened;
  }
}

// A history chosen under one of its states (a game listed under several) keeps that
// state when a saved wheel of it opens; one never chosen takes its game code.
TEST_F(SavedWheelsTest, OpenKeepsTheStateTheHistoryWasChosenWith) {
  const int pa = Save(6, 10, 0, "{pa} chosen under ny");
  const int ca = Save(6, 10, 0, "{ca649} never chosen");
  config_->SetLastState("ny");
  // Choosing "pa" while the state is "ny" records "pa|ny". The two identical cases show that
  // opening the pa wheel keeps ny, the first time and again after it.
  config_->SetHistory("pa");
  ASSERT_EQ(config_->LastCvhEntry(6), "pa|ny");
  struct tCase {
    int opened;
    const char* state;
    const char* entry;
  } cases[] = {{pa, "ny", "pa|ny"}, {pa, "ny", "pa|ny"}, {ca, "ca", "ca649|ca"}};
  for (const tCase& c : cases) {
    controller_->Init(6);
    SelectPosition(c.opened);
    controller_->Open();
    EXPECT_EQ(config_->LastState(), c.state) << c.entry;
    EXPECT_EQ(config_->LastCvhEntry(6), c.entry);
  }
}

TEST_F(SavedWheelsTest, AHistoryPartThatIsNoPlainNameIsNotUsed) {
  config_->SetHistory("pa");
  ASSERT_TRUE(config_->HistoryLoaded());
  // "../x" fails IsPlainHistoryName. Open therefore keeps the loaded pa history and its folder,
  // and warns once, quoting the name.
  const int i = Save(6, 10, 0, "{../x} sneaky");
  controller_->Init(6);
  SelectPosition(i);
  controller_->Open();
  ASSERT_EQ(workflows_.size(), 1u);
  // Open keeps the current history.
  EXPECT_EQ(workflows_[0].HistoryFile, env_.Hist("pa.cvh"));
  EXPECT_EQ(config_->HistoryFolder(), env_.dir.File("hist") + "/");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("\"../x\""), std::string::npos);
  // Win Check counts it as none: the current history is cleared.
  controller_->WinCheck();
  ASSERT_EQ(checks_.size(), 1u);
  EXPECT_FALSE(checks_[0].HistoryLoaded);
  EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(SavedWheelsTest, WinCheckOfAWheelWithoutAHistoryClearsTheCurrentHistory) {
  config_->SetHistory("pa");
  ASSERT_TRUE(config_->HistoryLoaded());
  // A name without braces has no history part. Win Check then runs with no history loaded and step
  // 0, and the main window's pick box is set to the all-sizes value.
  const int i = Save(6, 10, 0, "plain name", 1, 30);
  const int j = Save(6, 11, 0, "{ca649} named");
  controller_->Init(6);
  SelectPosition(i);
  controller_->WinCheck();
  ASSERT_EQ(checks_.size(), 1u);
  EXPECT_FALSE(checks_[0].HistoryLoaded);
  EXPECT_EQ(checks_[0].Step, 0);  // the newest draw
  EXPECT_EQ(checks_[0].SavedIndex, i + 1);
  EXPECT_TRUE(checks_[0].Filtered);
  EXPECT_EQ(view_.MainPicks.back(), kAllPickSizes);  // the history box follows
  SelectPosition(j);
  // A wheel whose history file exists loads it for Win Check without any message.
  controller_->WinCheck();
  EXPECT_EQ(checks_[1].HistoryFile, env_.Hist("ca649.cvh"));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SavedWheelsTest, ADamagedBlobRunsNoWorkflowCheckOrExport) {
  const int i = Save(6, 10, 0, "{pa} damaged");
  DamageBlob(i);
  controller_->Init(6);
  SelectPosition(i);
  exportAnswer_ = tExportRules{};
  env_.dialogs.SaveFileAnswers = {env_.dir.File("x.txt"), env_.dir.File("x.bsw")};
  // Each of the four commands shows its own read error and stops before its window or dialog. So
  // the queued file answers are never used, and four messages are recorded, the first an error
  // naming the wheel.
  controller_->Open();
  controller_->WinCheck();
  controller_->Export();
  controller_->ExportBinary();
  EXPECT_TRUE(workflows_.empty());
  EXPECT_TRUE(checks_.empty());
  EXPECT_TRUE(dialogRules_.empty());
  EXPECT_TRUE(env_.dialogs.SaveFileCaptions.empty());
  ASSERT_EQ(Messages().size(), 4u);
  EXPECT_NE(Messages()[0].find("\"{pa} damaged\" cannot be read"), std::string::npos);
  EXPECT_EQ(env_.dialogs.Messages[0].Icon, tDialogIcon::Error);
}

// ---- Description, history part, retrievable flag

TEST_F(SavedWheelsTest, EditDescriptionKeepsTheHistoryPart) {
  const int i = Save(6, 10, 0, "{ca649} my picks");
  const int j = Save(6, 10, 0, "no braces");
  controller_->Init(6);
  SelectPosition(i);
  // The third EditDescription call below finds no answer left and acts as a cancel.
  env_.dialogs.InputAnswers = {"new text", "other"};
  controller_->EditDescription();
  EXPECT_EQ(env_.dialogs.InputCaptions[0], "Wheel saved on 12/09/25 12:00 pm");
  EXPECT_EQ(env_.dialogs.InputPrompts[0], "Enter new Description:");
  EXPECT_EQ(env_.dialogs.InputValues[0], "my picks");
  // Only the user's text is edited. The kept history part is put back in front, so "new text"
  // becomes "{ca649} new text".
  EXPECT_EQ(Store().WheelName(i), "{ca649} new text");
  SelectPosition(j);
  controller_->EditDescription();
  EXPECT_EQ(env_.dialogs.InputValues[1], "no braces");
  // A name without braces is rebuilt with an empty "{}" part. The input limits checked next follow
  // from the part and its space: "{ca649} " is 8 characters, leaving 42, and "{} " is 3, leaving
  // 47.
  EXPECT_EQ(Store().WheelName(j), "{} other");
  // Each box takes what the record keeps after its history part.
  EXPECT_EQ(env_.dialogs.InputLimits, (std::vector<int>{50 - 8, 50 - 3}));
  // Cancel changes nothing.
  controller_->EditDescription();
  EXPECT_EQ(Store().WheelName(j), "{} other");
}

TEST_F(SavedWheelsTest, ChangeHistoryAsksAgainUntilAFileOfTheWheelsPickSizeIsNamed) {
  const int i = Save(6, 10, 0, "{ca} cash prize");
  controller_->Init(6);
  SelectPosition(i);
  // The answers run in order: "nosuch" does not exist, and "../hist/pa" is refused as no plain
  // name with the same not-found text. "five" exists but draws 5 against the wheel's 6, and "pa"
  // is accepted. Each repeated prompt is the reason, CRLF, then the prompt again.
  env_.dialogs.InputAnswers = {"nosuch", "../hist/pa", "five", "pa"};
  controller_->ChangeHistory();
  const std::string prompt = "Enter new lottery file name:";
  EXPECT_EQ(env_.dialogs.InputPrompts,
            (std::vector<std::string>{prompt, "File not found. Please re-Enter\r\n" + prompt,
                                      "File not found. Please re-Enter\r\n" + prompt,
                                      "Bet size of this file does not mactch this wheel.\r\n" + prompt}));
  // The box starts with the wheel's current history part.
  EXPECT_EQ(env_.dialogs.InputValues[0], "ca");
  // The name is rebuilt; "ca" inside the user's text stays.
  EXPECT_EQ(Store().WheelName(i), "{pa} cash prize");
  // Without a history part before, the new one is added.
  const int j = Save(6, 10, 0, "nothing named");
  // Rebuilds the list directly so that wheel j, saved after Init, gets a row to select.
  list_.ShowPickSize(6);
  SelectPosition(j);
  env_.dialogs.InputAnswers = {"ca649"};
  controller_->ChangeHistory();
  EXPECT_EQ(Store().WheelName(j), "{ca649} nothing named");
  // Cancel ends without a change.
  controller_->ChangeHistory();
  EXPECT_EQ(Store().WheelName(j), "{ca649} nothing named");
}

TEST_F(SavedWheelsTest, RetrievableFiltersOnlyForAWheelWithFilters) {
  const int full = Save(6, 10, 0, "{pa} full");
  const int filtered = Save(6, 10, 0, "{pa} filtered", 2, 20);
  controller_->Init(6);
  SelectPosition(full);
  // An unfiltered wheel has no retrievable choice, and toggling it changes nothing in the store.
  EXPECT_FALSE(controller_->RetrievableEnabled());
  controller_->ToggleRetrievable();
  EXPECT_FALSE(Store().GetRetrievable(full));
  SelectPosition(filtered);
  EXPECT_TRUE(controller_->RetrievableEnabled());
  EXPECT_FALSE(controller_->RetrievableChecked());
  controller_->ToggleRetrievable();
  EXPECT_TRUE(controller_->RetrievableChecked());
  // The toggle updates the row's R column at once.
  EXPECT_EQ(list_.Text(view_.Selected, 6), "Y ");
  // Written through to the file.
  const std::string bytes = test::ReadFileBytes(config_->SavedWheelsPath());
  const tSavedWheelsHeader h = DecodeSavedWheelsHeader(bytes.data());
  // Index records are fixed-size and sit at the header's IndexOffset in store order. So the record
  // of position p starts at IndexOffset + p * kSavedWheelRecSize.
  const tSavedWheelRec rec = DecodeSavedWheelRec(bytes.data() + h.IndexOffset + filtered * kSavedWheelRecSize);
  EXPECT_NE(rec.Flags & kSavedRetrievable, 0);
}

// ---- Export

TEST(SavedWheelsNames, TheExportFileName) {
  // The name is "Filt" if filtered, then the pick size twice, the count of numbers as three
  // digits, "-p" only when there are power numbers, and " in N Comb". For example 6, 6, 012 and -2
  // give "Filt66012-2". With pick 10 and 30 numbers, "10", "10" and "030" give "1010030".
  EXPECT_EQ(ExportFileBaseName(true, 6, 12, 2, 924), "Filt66012-2 in 924 Comb");
  EXPECT_EQ(ExportFileBaseName(false, 5, 9, 0, 126), "55009 in 126 Comb");
  EXPECT_EQ(ExportFileBaseName(false, 10, 30, 0, 1000), "1010030 in 1000 Comb");
}

TEST_F(SavedWheelsTest, TextExportProposesItsNameAndWritesTheFile) {
  const int i = Save(6, 14, 2, "{pa} export me", 1, 200);
  controller_->Init(6);
  SelectPosition(i);
  // The export folder may hold a comma; only the file name loses its commas.
  const std::string folder = env_.dir.File("out,put");
  fs::create_directories(folder);
  config_->SetExportDir(folder);
  config_->SetExportRules("[LineNumbers],Dash,80,0,60");
  tExportRules chosen;
  chosen.Flags = erSums;
  exportAnswer_ = chosen;
  env_.dialogs.SaveFileAnswers = {folder + "/mine"};
  controller_->Export();
  // The dialog opens with the stored rules parsed from the ini text, line numbers and a dash
  // separator, and not with the answer it returns.
  ASSERT_EQ(dialogRules_.size(), 1u);
  EXPECT_EQ(dialogRules_[0].Flags, erLineNumbers);
  EXPECT_EQ(dialogRules_[0].Separator, esDash);
  EXPECT_EQ(env_.dialogs.SaveFileProposals, std::vector<std::string>{folder + "/Filt66014-2 in 200 Comb"});
  EXPECT_EQ(env_.dialogs.SaveFileSuffixes, std::vector<std::string>{"txt"});
  EXPECT_EQ(env_.dialogs.SaveFileFilters, std::vector<std::string>{"Text Files (*.txt)"});
  // A name without "." gets ".txt".
  const std::string file = folder + "/mine.txt";
  ASSERT_TRUE(fs::exists(file));
  // The first line is the wheel's first combination, 1 to 6, followed by its sum 1+2+3+4+5+6 = 21
  // because erSums was chosen. Lines end with CRLF.
  EXPECT_EQ(test::ReadFileBytes(file).substr(0, 22), "01,02,03,04,05,06,21\r\n");
  // The chosen rules are stored back in the same text form. The default separator is written as
  // Comma.
  EXPECT_EQ(config_->ExportRules(), "[Sums],Comma,80,0,60");
  EXPECT_EQ(config_->ExportDir(), folder + "/");
  EXPECT_TRUE(env_.dialogs.Opened.empty());  // not asked for
  // The "." test looks at the file name, not at the folder.
  const std::string dotted = env_.dir.File("a.folder");
  fs::create_directories(dotted);
  env_.dialogs.SaveFileAnswers = {dotted + "/plain"};
  controller_->Export();
  EXPECT_TRUE(fs::exists(dotted + "/plain.txt"));
  // Cancelling the dialog writes nothing and stores nothing.
  exportAnswer_.reset();
  config_->SetExportRules("[YourNrs],Comma,80,0,60");
  controller_->Export();
  EXPECT_EQ(config_->ExportRules(), "[YourNrs],Comma,80,0,60");
  EXPECT_EQ(env_.dialogs.SaveFileProposals.size(), 2u);
}

// Reports a cancel at the first Progress call and from then on, so any run that reports progress
// stops at its first report.
class tCancellingProgress final : public tRunProgress {
 public:
  void SetTexts(const std::string&, const std::string&, const std::string&) override {}
  void Start(std::int32_t, std::int32_t) override {}
  void SetLotto(const std::string&) override {}
  bool Progress(std::int32_t) override { return cancelled_ = true; }
  bool Pump() override { return cancelled_; }
  bool Cancelled() const override { return cancelled_; }

 private:
  bool cancelled_ = false;
};

TEST_F(SavedWheelsTest, ACancelledTextExportKeepsTheOldFile) {
  const int i = Save(6, 20, 0, "{pa} big");
  controller_->Init(6);
  SelectPosition(i);
  const std::string file = env_.dir.File("old.txt");
  test::WriteFileBytes(file, "the old one");
  exportAnswer_ = tExportRules{};
  env_.dialogs.SaveFileAnswers = {file};
  int made = 0;
  newProgress_ = [&made]() -> std::unique_ptr<tRunProgress> {
    ++made;
    return std::make_unique<tCancellingProgress>();
  };
  controller_->Export();
  // The controller asked for exactly one progress window. It wrote nothing over the old file,
  // opened nothing, copied nothing to the clipboard and showed no message.
  EXPECT_EQ(made, 1);
  EXPECT_EQ(test::ReadFileBytes(file), "the old one");
  EXPECT_TRUE(env_.dialogs.Opened.empty());
  EXPECT_EQ(env_.dialogs.ClipboardWrites, 0);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SavedWheelsTest, BinaryExportWritesTheStreamAndAFailureKeepsTheOldFile) {
  const int i = Save(6, 21, 0, "{pa} bin", 2, 3000);
  controller_->Init(6);
  SelectPosition(i);
  const std::string folder = env_.dir.File("exports");
  config_->SetExportDir(folder);
  // The proposed name must match the one given here, which follows the wheel's 6 picks, 21
  // numbers, 0 power numbers and 3000 combinations, and F for a filtered wheel.
  env_.dialogs.SaveFileAnswers = {folder + "/6210-3000F.bsw"};
  controller_->ExportBinary();
  EXPECT_TRUE(fs::is_directory(folder));  // made when missing
  EXPECT_EQ(env_.dialogs.SaveFileProposals, std::vector<std::string>{folder + "/6210-3000F.bsw"});
  EXPECT_EQ(env_.dialogs.SaveFileSuffixes, std::vector<std::string>{"bsw"});
  std::ifstream in(folder + "/6210-3000F.bsw", std::ios::binary);
  tFilteredWheel back{tWheelDef{}};
  // Reading the file back through the stream loader gives the same combination count and filter
  // count, so the export wrote a full wheel stream.
  ASSERT_TRUE(LoadFromStream(back, in));
  EXPECT_EQ(back.CombinationCount(), 3000);
  EXPECT_EQ(back.FilterCount(), 2);
  // A file that cannot be replaced stays as it was, and the user is told.
  const std::string locked = folder + "/locked.bsw";
  // The file is made read-only next, so the export cannot replace it.
  test::WriteFileBytes(locked, "old bytes");
  ::chmod(locked.c_str(), 0444);
  env_.dialogs.SaveFileAnswers = {locked};
  controller_->ExportBinary();
  EXPECT_EQ(test::ReadFileBytes(locked), "old bytes");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("could not be written to " + locked), std::string::npos);
}

TEST_F(SavedWheelsTest, ViewingASingleWheelFile) {
  const int i = Save(7, 12, 0, "{pa} seven", 1, 50);
  controller_->Init(5);
  list_.ShowPickSize(kAllPickSizes);
  SelectPosition(i);
  const std::string folder = env_.dir.File("exports");
  config_->SetExportDir(folder);
  env_.dialogs.SaveFileAnswers = {folder + "/seven.bsw"};
  controller_->ExportBinary();
  controller_->ShowPickSize(5);
  config_->SetHistory("pa");
  env_.dialogs.OpenFileAnswers = {folder + "/seven.bsw"};
  controller_->ViewBinary();
  // The open dialog starts in the export folder.
  EXPECT_EQ(env_.dialogs.OpenFileProposals, std::vector<std::string>{folder + "/"});
  ASSERT_EQ(workflows_.size(), 1u);
  EXPECT_EQ(workflows_[0].PickSize, 7);
  // A wheel from a file is no store entry: index 0, no name. Its history part is not used, so the
  // loaded pa history stays current, while the list still switches to the wheel's pick size 7.
  EXPECT_EQ(workflows_[0].SavedIndex, 0);
  EXPECT_TRUE(workflows_[0].Filtered);
  EXPECT_EQ(workflows_[0].Count, 50);
  EXPECT_EQ(workflows_[0].Name, "");
  EXPECT_EQ(workflows_[0].HistoryFile, env_.Hist("pa.cvh"));  // no history made current
  EXPECT_EQ(list_.PickSize(), 7);
  // A damaged file: a message, no workflow.
  const std::string bad = folder + "/bad.bsw";
  // Bytes that do not make a readable wheel.
  test::WriteFileBytes(bad, std::string("\x26\x59\x41\x31\x02\x01", 6) + std::string(40, '\x7F'));
  env_.dialogs.OpenFileAnswers = {bad};
  controller_->ViewBinary();
  EXPECT_EQ(workflows_.size(), 1u);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find(bad), std::string::npos);
}

// A FIFO, a device or a link to standard input picked as the file to view is no wheel's
// file: it is said so, as any other, at once (nothing waits for a writer or reads a device).
TEST_F(SavedWheelsTest, AFifoOrADeviceToViewIsSaidToBeNoWheel) {
  controller_->Init(6);
  // Standard input as a pipe that nobody writes: a read of it would wait for ever.
  int pipeEnds[2];
  // Standard input becomes the read end of a pipe nobody writes, so that reading /dev/stdin,
  // directly or through the link, would block. The old descriptor is kept and put back at the end.
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const int oldStdin = ::dup(0);
  ASSERT_GE(oldStdin, 0);
  ASSERT_EQ(::dup2(pipeEnds[0], 0), 0);
  const std::string fifo = env_.dir.File("fifo.bsw");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = env_.dir.File("zero.bsw");
  fs::create_symlink("/dev/zero", zero);
  const std::string in = env_.dir.File("stdin.bsw");
  fs::create_symlink("/dev/stdin", in);
  // The five paths are a FIFO, a link to /dev/zero, a link to /dev/stdin, and the two devices
  // named directly. Each one must give the same single message and no workflow.
  for (const std::string& path : {fifo, zero, in, std::string("/dev/zero"), std::string("/dev/stdin")}) {
    SCOPED_TRACE(path);
    env_.dialogs.Messages.clear();
    env_.dialogs.OpenFileAnswers = {path};
    // The command runs on its own thread so that a blocked open shows up as a timeout. A future
    // from std::async waits for its task when destroyed, so a blocked call could not be left
    // behind, and the process exits instead.
    auto viewed = std::async(std::launch::async, [&] { controller_->ViewBinary(); });
    if (viewed.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      std::fprintf(stderr, "FAILED: viewing %s blocks\n", path.c_str());
      std::_Exit(1);
    }
    EXPECT_TRUE(workflows_.empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{"The file " + path +
                                                   " is not a saved wheel that can be read, so it has not been opened."});
  }
  ::dup2(oldStdin, 0);
  ::close(oldStdin);
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
}

// ---- Backup and restore

TEST_F(SavedWheelsTest, BackupOfAnEmptyStoreIsRefused) {
  controller_->Init(6);
  // An empty store is refused before any save dialog opens.
  controller_->Backup();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Saved Wheel File is Empty."});
  EXPECT_TRUE(env_.dialogs.SaveFileCaptions.empty());
}

TEST_F(SavedWheelsTest, BackupKeepsThePathsCaseAndReportsOnlyWhatHappened) {
  Save(6, 10, 0, "{pa} one");
  controller_->Init(6);
  const std::string folder = env_.dir.File("Backups");
  fs::create_directories(folder);
  const std::string path = folder + "/MyWheels.swbak";
  env_.dialogs.SaveFileAnswers = {path};
  controller_->Backup();
  // The save dialog offers the backup suffix and filter, the file is written under the exact case
  // of the chosen path, and that path is remembered as the backup file.
  EXPECT_EQ(env_.dialogs.SaveFileSuffixes, std::vector<std::string>{"swbak"});
  EXPECT_EQ(env_.dialogs.SaveFileFilters, std::vector<std::string>{"Saved Wheels Ambrine files (*.swbak)"});
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Saved Wheels Library has been backed up to " + path + "."});
  EXPECT_EQ(config_->BackupFile(), path);
  // A target that cannot be written: an error naming it, the store as it was.
  const std::string bad = env_.dir.File("missing/folder/x.swbak");
  env_.dialogs.SaveFileAnswers = {bad};
  controller_->Backup();
  ASSERT_EQ(Messages().size(), 2u);
  // The error adds the system's reason text to the target's name, and the store keeps its wheel.
  EXPECT_EQ(Messages()[1], "Saved Wheels Library could not be backed up to " + bad +
                               ": No such file or directory. Your saved wheels have not been changed.");
  EXPECT_EQ(env_.dialogs.Messages[1].Icon, tDialogIcon::Error);
  EXPECT_EQ(Store().Count(), 1);
  // Onto the store itself: the store says why; the tab adds nothing.
  env_.dialogs.SaveFileAnswers = {config_->SavedWheelsPath()};
  // Backing up onto the store's own file is refused by the store, whose single message is the only
  // one added.
  controller_->Backup();
  EXPECT_EQ(Messages().size(), 3u);
  EXPECT_EQ(Store().Count(), 1);
}

TEST_F(SavedWheelsTest, RestoreAsksFirstAndABadBackupLeavesTheStore) {
  Save(6, 10, 0, "{pa} one");
  Save(5, 10, 0, "{pa} two");
  controller_->Init(kAllPickSizes);
  const std::string backup = env_.dir.File("Two Wheels.swbak");
  env_.dialogs.SaveFileAnswers = {backup};
  controller_->Backup();
  Save(6, 12, 0, "{pa} three");
  controller_->ShowPickSize(kAllPickSizes);
  env_.dialogs.Messages.clear();
  // No: nothing happens.
  env_.dialogs.Answers = {tDialogResult::No};
  // The warning question comes first. With No, the open dialog never appears.
  controller_->Restore();
  ASSERT_EQ(env_.dialogs.Messages.size(), 1u);
  EXPECT_EQ(env_.dialogs.Messages[0].Caption, "Restore Saved Wheels");
  EXPECT_EQ(env_.dialogs.Messages[0].Icon, tDialogIcon::Warning);
  EXPECT_EQ(env_.dialogs.Messages[0].Buttons, tDialogButtons::YesNo);
  EXPECT_TRUE(env_.dialogs.OpenFileCaptions.empty());
  // A damaged backup: the store's own message, nothing more, nothing changed.
  const std::string damaged = env_.dir.File("damaged.swbak");
  test::WriteFileBytes(damaged, "tav \x04\x01 this is not a store");
  env_.dialogs.Answers = {tDialogResult::Yes};
  env_.dialogs.OpenFileAnswers = {damaged};
  controller_->Restore();
  // After the cleared list, a damaged backup gives the question plus the store's own message
  // naming the file, three messages in all, and the store keeps its three wheels.
  EXPECT_EQ(env_.dialogs.Messages.size(), 3u);
  EXPECT_NE(Messages()[2].find(damaged), std::string::npos);
  EXPECT_EQ(Store().Count(), 3);
  // A file that is not there.
  env_.dialogs.Answers = {tDialogResult::Yes};
  env_.dialogs.OpenFileAnswers = {env_.dir.File("gone.swbak")};
  controller_->Restore();
  EXPECT_EQ(Messages().back(), "The file " + env_.dir.File("gone.swbak") +
                                   " does not exist. Your saved wheels have not been changed.");
  EXPECT_EQ(Store().Count(), 3);
  // The good backup, its path as chosen.
  env_.dialogs.Answers = {tDialogResult::Yes};
  env_.dialogs.OpenFileAnswers = {backup};
  controller_->Restore();
  EXPECT_EQ(Messages().back(), "Saved Wheels library has been restored from backup: " + backup + ".");
  // The good backup replaces the store with the two wheels it held. The list is rebuilt to two
  // wheels within the minimum row count.
  EXPECT_EQ(Store().Count(), 2);
  EXPECT_EQ(list_.ListedCount(), 2);
  EXPECT_EQ(list_.RowCount(), kSavedWheelMinRows);
}

TEST_F(SavedWheelsTest, RestoreIntoAnEmptyStoreAsksNothing) {
  Save(6, 10, 0, "{pa} one");
  const std::string backup = env_.dir.File("one.swbak");
  ASSERT_TRUE(Store().Backup(backup));
  Store().Delete(0);
  controller_->Init(6);
  env_.dialogs.OpenFileAnswers = {backup};
  // An empty store has nothing to lose, so no question is asked and no answer needs to be queued.
  controller_->Restore();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Saved Wheels library has been restored from backup: " + backup + "."});
  EXPECT_EQ(list_.ListedCount(), 1);
}

// ---- The folders of the file dialogs

// Every file dialog of the tab starts in a folder that is there: the export or backup
// folder, made when missing (a new user's under the documents folder too); one stored that
// cannot be a folder (a file of that name) gives the export folder default.
TEST_F(SavedWheelsTest, EveryFileDialogStartsInAFolderThatIsThere) {
  // Each action runs under each of three stored export-folder settings, with the default folder
  // and "later" removed beforehand. The folder of the single path proposed must then equal the
  // expected one and exist.
  const int i = Save(6, 10, 0, "{pa} one");
  struct tAction {
    const char* Name;
    std::function<void()> Run;
    bool Opens;  // an open dialog, else a save dialog
  };
  const std::vector<tAction> actions = {
      {"text export",
       [&] {
         exportAnswer_ = tExportRules{};
         controller_->Export();
       },
       false},
      {"single-wheel export", [&] { controller_->ExportBinary(); }, false},
      {"view a single-wheel file", [&] { controller_->ViewBinary(); }, true},
      {"backup", [&] { controller_->Backup(); }, false},
      {"restore",
       [&] {
         env_.dialogs.Answers = {tDialogResult::Yes};
         controller_->Restore();
       },
       true},
  };
  const std::string notAFolder = env_.dir.File("MyExport1.txt");
  test::WriteFileBytes(notAFolder, "an export");
  struct tStored {
    const char* What;
    std::string Folder;  // the export folder stored; empty: none
    std::string Expected;
  } stored[] = {
      {"nothing stored", "", config_->ExportDirDefault()},
      {"a folder not made yet", env_.dir.File("later/exports"), env_.dir.File("later/exports/")},
      {"a file's name", notAFolder, config_->ExportDirDefault()},
  };
  // The default folder must not exist yet, so that its existence afterwards shows the controller
  // made it.
  ASSERT_FALSE(fs::exists(config_->ExportDirDefault()));
  for (const tStored& st : stored) {
    for (const tAction& a : actions) {
      SCOPED_TRACE(std::string(a.Name) + ", " + st.What);
      // Stored settings are never reset, but the table puts the empty setting first, so the later
      // ones only overwrite it.
      if (!st.Folder.empty()) config_->SetExportDir(st.Folder);
      std::error_code ec;
      fs::remove_all(config_->ExportDirDefault(), ec);
      fs::remove_all(env_.dir.File("later"), ec);
      controller_->Init(6);
      SelectPosition(i);
      env_.dialogs.SaveFileProposals.clear();
      env_.dialogs.OpenFileProposals.clear();
      a.Run();
      const std::vector<std::string>& proposed = a.Opens ? env_.dialogs.OpenFileProposals : env_.dialogs.SaveFileProposals;
      ASSERT_EQ(proposed.size(), 1u);
      // The folder is the proposed path up to and including its last '/'.
      const std::string folder = proposed[0].substr(0, proposed[0].rfind('/') + 1);
      EXPECT_EQ(folder, st.Expected) << proposed[0];
      EXPECT_TRUE(fs::is_directory(folder)) << folder;
    }
  }
  // The file whose name was stored as the folder is left untouched.
  EXPECT_EQ(test::ReadFileBytes(notAFolder), "an export");
}

// A folder is remembered only when the file was written there: a failed export or backup
// leaves the stored folder as it was, and the next dialog offers the one before.
TEST_F(SavedWheelsTest, AFolderIsRememberedOnlyWhenTheWriteToItSucceeded) {
  const int i = Save(6, 10, 0, "{pa} one");
  const std::string good = env_.dir.File("good");
  fs::create_directories(good);
  const std::string full = env_.dir.File("full");
  fs::create_directories(full);
  test::WriteFileBytes(env_.dir.File("MyExport1.txt"), "an export");
  struct tCase {
    const char* What;
    std::string Target;  // what the user picks
    bool Backup;
  } cases[] = {
      {"text export below a file", env_.dir.File("MyExport1.txt/x.txt"), false},
      {"text export to a full disk", full + "/x.txt", false},
      {"backup below a file", env_.dir.File("MyExport1.txt/x.swbak"), true},
      {"backup to a full disk", full + "/x.swbak", true},
  };
  // Sets the folder that reports a full disk for this test and clears it on every way out of the
  // scope, including an assertion that ends the test.
  struct tFullDisk {
    explicit tFullDisk(const std::string& folder) { SetFullDiskFolder(folder); }
    ~tFullDisk() { SetFullDiskFolder(""); }
  } disk(full);
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.What);
    config_->SetExportDir(good);
    config_->SetBackupFile(good + "/before.swbak");
    controller_->Init(6);
    SelectPosition(i);
    exportAnswer_ = tExportRules{};
    env_.dialogs.SaveFileAnswers = {c.Target};
    env_.dialogs.SaveFileProposals.clear();
    if (c.Backup) controller_->Backup(); else controller_->Export();
    // Neither failed write leaves a file at the target. One target lies below a regular file, and
    // the other is in the folder made to report a full disk.
    EXPECT_FALSE(fs::is_regular_file(c.Target));
    EXPECT_EQ(config_->ExportDir(), good + "/");
    EXPECT_EQ(config_->BackupFile(), good + "/before.swbak");
    // The next dialog offers the folder before.
    env_.dialogs.SaveFileAnswers.clear();
    // The answers are cleared, so this second call ends at the dialog. It still records what the
    // dialog proposed, which must start with the good folder.
    if (c.Backup) controller_->Backup(); else controller_->Export();
    ASSERT_EQ(env_.dialogs.SaveFileProposals.size(), 2u);
    EXPECT_EQ(env_.dialogs.SaveFileProposals[1].rfind(good + "/", 0), 0u) << env_.dialogs.SaveFileProposals[1];
  }
  // A write that succeeds is remembered.
  env_.dialogs.SaveFileAnswers = {good + "/kept.swbak"};
  controller_->Backup();
  EXPECT_EQ(config_->BackupFile(), good + "/kept.swbak");
}

TEST_F(SavedWheelsTest, PrintIsTheMainWindowsPrintCommand) {
  controller_->Init(6);
  // Print only forwards to the view's print command.
  controller_->Print();
  EXPECT_EQ(view_.Prints, 1);
}

}  // namespace
}  // namespace tavo
