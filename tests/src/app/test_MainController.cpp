#include "app/MainController.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "BaseDataTestSupport.h"
#include "WheelFixtures.h"
#include "check/DrawRangeModel.h"
#include "files/uLogging.h"
#include "history/cvhu.h"
#include "settings/uData.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

class tFakeView final : public tMainView {
 public:
  int k = 6, n = 10, p = 0;
  bool savedTab = false;
  int pages = 3;
  std::vector<std::string> historyTexts;
  std::vector<int> pickSizes, helpContexts, savedLists;
  int hints = 0, focus = 0, events = 0;
  struct tPrinted {
    bool SavedList;
    std::string Title;
    tPrintSettings Settings;
  };
  std::vector<tPrinted> printed;

  int PickSize() const override { return k; }
  int CellNumbers() const override { return n; }
  int CellPowerNumbers() const override { return p; }
  void SetPickSize(int pickSize) override { pickSizes.push_back(pickSize); }
  void SetHistoryText(const std::string& text) override { historyTexts.push_back(text); }
  void ShowHistoryHint() override { ++hints; }
  void FocusIndex() override { ++focus; }
  bool SavedTabActive() const override { return savedTab; }
  void SetHelpContext(int context) override { helpContexts.push_back(context); }
  void InitSavedWheelList(int pickSize) override { savedLists.push_back(pickSize); }
  int IndexPageCount(bool, const tPrintSettings&) override { return pages; }
  void PrintIndex(bool savedList, const tPrintSettings& settings, const std::string& title) override {
    printed.push_back({savedList, title, settings});
  }
  void ProcessEvents() override { ++events; }
};

class MainControllerTest : public ::testing::Test {
 protected:
  MainControllerTest() {
    fs::create_directories(env.dir.Path() / "Hist Files");
    pa = test::MakeHistory(env.dir.File("Hist Files/PA.cvh"), 40, 1);
  }

  // Steps that answer from scripts and record what ran, on which wheel.
  tMainWindows Steps() {
    tMainWindows w;
    auto step = [this](int id, std::deque<int>& script) {
      return [this, id, &script](tFilteredWheel& wheel) {
        visited.push_back(id);
        names.push_back(wheel.Name());
        defs.push_back(wheel.Definition());
        wheel.SetName("touched");
        const int next = script.empty() ? 0 : script.front();
        if (!script.empty()) script.pop_front();
        return next;
      };
    };
    w.PickNumbers = step(1, pick);
    w.ViewWheel = step(2, view);
    w.FilterManager = step(3, filter);
    return w;
  }

  test::tSettingsEnv env;
  ScopedFormatSettings english{test::EnglishFormat()};
  tConfigdata config{env.Ini(), nullptr};
  std::string pa;
  tFakeView ui;
  std::deque<int> pick, view, filter;
  std::vector<int> visited;
  std::vector<std::string> names;
  std::vector<tWheelDef> defs;
};

TEST_F(MainControllerTest, WorkflowRunsTheStepsUntilOneEnds) {
  tMainController c(config, ui, Steps());
  struct {
    std::deque<int> pick, view, filter;
    int first;
    std::vector<int> visited;
  } cases[] = {
      {{0}, {}, {}, 1, {1}},
      {{2}, {3, 0}, {2}, 1, {1, 2, 3, 2}},
      {{2}, {1, 0}, {}, 2, {2, 1, 2}},
      {{9}, {}, {}, 1, {1}},  // a step outside 1..3 ends the workflow
  };
  int run = 0;
  for (auto& t : cases) {
    pick = t.pick, view = t.view, filter = t.filter;
    visited.clear();
    names.clear();
    c.RunWheelWorkflow(t.first);
    EXPECT_EQ(visited, t.visited) << run;
    // A new wheel each time: what a step did to the last one is gone.
    EXPECT_EQ(names.front(), "") << run;
    EXPECT_EQ(ui.historyTexts.size(), static_cast<std::size_t>(++run));
    EXPECT_EQ(ui.historyTexts.back(), kNoLottoSelected);
  }
  // The wheel of the selected cell.
  EXPECT_EQ(defs.back().PickSize, 6);
  EXPECT_EQ(defs.back().NumberCount, 10);
  EXPECT_EQ(defs.back().PowerCount, 0);
  EXPECT_EQ(defs.back().MaxNumber, 0);

  // The saved-wheels tab runs its own wheel from step 2; the wheel stays the caller's.
  tFilteredWheel stored(test::WheelDef(5, 12));
  stored.SetName("kept");
  view = {0};
  visited.clear();
  names.clear();
  c.RunWheelWorkflow(stored, wsViewer);
  EXPECT_EQ(visited, std::vector<int>{2});
  EXPECT_EQ(names, std::vector<std::string>{"kept"});
  EXPECT_EQ(ui.historyTexts.size(), 5u);

  // A window that has not landed counts as cancelled.
  c.Windows().FilterManager = nullptr;
  pick = {2};
  view = {3};
  visited.clear();
  c.RunWheelWorkflow(wsPickNumbers);
  EXPECT_EQ(visited, (std::vector<int>{1, 2}));
}

TEST_F(MainControllerTest, TheHistoryBoxNamesTheGameAfterTheWorkflow) {
  config.SetHistory(pa);
  tMainController c(config, ui, Steps());
  c.RunWheelWorkflow(wsPickNumbers);
  EXPECT_EQ(ui.historyTexts.back(), config.Getcvh()->GameName());
  EXPECT_EQ(ui.historyTexts.back(), "Test Lotto");
}

TEST_F(MainControllerTest, MakeWheelRefusesTooLargeAWheel) {
  tMainController c(config, ui, Steps());
  ui.k = 10, ui.n = 99;
  EXPECT_FALSE(c.MakeWheel());
  EXPECT_TRUE(visited.empty());
  ASSERT_EQ(env.dialogs.Messages.size(), 1u);
  EXPECT_EQ(env.dialogs.Messages[0].Caption, "Wheel Too Large");
  EXPECT_EQ(env.dialogs.Messages[0].Text,
            "This wheel has more than 2 billion combinations and is included in the index for odds information only. "
            "It is too large to make or view.");
  // Win Info makes no size check.
  std::vector<tWheelDef> shown;
  c.Windows().WinInfo = [&](const tWheelDef& d) { shown.push_back(d); };
  c.WinInfo();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].PickSize, 10);
  EXPECT_EQ(shown[0].NumberCount, 99);
}

TEST_F(MainControllerTest, MakeWheelRefusesMoreNumbersThanTheLottery) {
  tMainController c(config, ui, Steps());
  ui.k = 6, ui.n = 50;
  config.SetHistory(pa);
  ASSERT_TRUE(config.HistoryLoaded());
  EXPECT_FALSE(c.MakeWheel());
  EXPECT_TRUE(visited.empty());
  EXPECT_EQ(env.dialogs.MessageTexts(),
            std::vector<std::string>{"This wheel uses 50 numbers. Your chosen lottery file only uses 49 numbers. If "
                                     "you really want to wheel 50 numbers, choose a different lottery or select NO "
                                     "LOTTERY."});
  EXPECT_EQ(env.dialogs.Messages[0].Caption, "");
  // Without a history the same cell opens step 1.
  config.SetHistory("");
  EXPECT_TRUE(c.MakeWheel());
  EXPECT_EQ(visited, std::vector<int>{1});
  EXPECT_EQ(defs[0].NumberCount, 50);
}

TEST_F(MainControllerTest, HistorySelection) {
  config.SetHistory(pa);
  const std::string ny = test::MakeHistory(env.dir.File("Hist Files/NY.cvh"), 30);
  tMainController c(config, ui, {});
  std::vector<std::string> asked;
  bool answer = false;
  std::string choice;
  c.Windows().SelectHistory = [&](const std::string& file, const std::string& state, const std::string& dataDir,
                                  const std::string&, std::string& result) {
    asked.push_back(file + "|" + state + "|" + result);
    EXPECT_EQ(dataDir, config.DataDir());
    if (answer) result = choice;
    return answer;
  };

  // Cancel keeps the pair.
  c.SelectHistory();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], pa + "||" + pa + ";");  // the path in its case
  EXPECT_EQ(config.Getcvh()->FileName(), pa);
  EXPECT_EQ(ui.historyTexts.back(), "Test Lotto");
  EXPECT_EQ(ui.hints, 1);
  EXPECT_EQ(ui.focus, 1);
  EXPECT_TRUE(ui.pickSizes.empty());

  // A path with capitals opens as it was chosen; the state is stored lower-cased.
  answer = true;
  choice = ny + ";NY";
  c.SelectHistory();
  EXPECT_TRUE(config.HistoryLoaded());
  EXPECT_EQ(config.Getcvh()->FileName(), ny);
  EXPECT_EQ(config.LastState(), "ny");
  EXPECT_EQ(ui.pickSizes, std::vector<int>{6});
  EXPECT_EQ(ui.hints, 2);

  // An empty state keeps the stored one.
  choice = pa + ";";
  c.SelectHistory();
  EXPECT_EQ(config.Getcvh()->FileName(), pa);
  EXPECT_EQ(config.LastState(), "ny");

  // The state is stored only when it differs, ignoring case: one that differs in case
  // alone stays as stored.
  config.SetLastState("NY");
  choice = ny + ";ny";
  c.SelectHistory();
  EXPECT_EQ(config.Getcvh()->FileName(), ny);
  EXPECT_EQ(config.LastState(), "NY");
  choice = pa + ";Pa";
  c.SelectHistory();
  EXPECT_EQ(config.LastState(), "pa");

  // Nothing chosen clears the history.
  choice = "";
  c.SelectHistory();
  EXPECT_FALSE(config.HistoryLoaded());
  EXPECT_EQ(ui.historyTexts.back(), kNoLottoSelected);
  EXPECT_EQ(ui.hints, 6);
  EXPECT_EQ(ui.focus, 6);
  // Without a history of the pick size the dialog starts in the history folder.
  c.SelectHistory();
  EXPECT_EQ(asked.back().substr(0, asked.back().find('|')), config.HistoryDir());

  // Not available: as if cancelled.
  c.Windows().SelectHistory = nullptr;
  c.SelectHistory();
  EXPECT_EQ(ui.hints, 8);

  // A folder whose name holds ";" is kept whole; the state is what follows the last one.
  std::filesystem::create_directories(env.dir.File("a;b"));
  const std::string odd = test::MakeHistory(env.dir.File("a;b/Odd.cvh"), 30);
  c.Windows().SelectHistory = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                                  std::string& result) {
    result = odd + ";NY";
    return true;
  };
  c.SelectHistory();
  EXPECT_EQ(config.Getcvh()->FileName(), odd);
  EXPECT_EQ(config.LastState(), "ny");
}

TEST_F(MainControllerTest, ChangeRange) {
  tMainController c(config, ui, {});
  int calls = 0;
  std::vector<std::string> ins;
  bool ok = false;
  std::int32_t outStart = 0, outEnd = 0;
  bool outHide = false;
  c.Windows().DrawRange = [&](tCvh&, std::int32_t& start, std::int32_t& end, bool& hide) {
    ++calls;
    ins.push_back(std::to_string(start) + "," + std::to_string(end) + (hide ? ",hidden" : ""));
    if (ok) start = outStart, end = outEnd, hide = outHide;
    return ok;
  };
  // No history: nothing at all.
  c.ChangeRange();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ui.hints, 0);

  config.SetHistory(pa);
  tCvh& h = *config.Getcvh();
  ASSERT_EQ(h.DrawCount(), 40);
  ASSERT_EQ(h.BonusUsed(), 1);
  // Cancelled: the hint is refreshed, nothing else.
  c.ChangeRange();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ins, std::vector<std::string>{"1,40"});
  EXPECT_EQ(ui.hints, 1);
  EXPECT_EQ(h.FirstDraw(), 1);

  ok = true;
  struct {
    std::int32_t start, end;
    bool hide;
    int first, last, bonus;
    const char* stored;
  } cases[] = {
      {-20, 40, false, 21, 40, 1, "-20,40,1"},
      {5, 500, false, 5, 40, 1, "5,40,1"},       // the end within the drawings
      {-500, 30, false, 1, 30, 1, "-30,40,1"},  // the last N within the end
      {0, 40, true, 1, 40, 0, "0,40,0"},        // only the bonus choice changed
  };
  for (const auto& t : cases) {
    // Each case starts from the whole range with the bonus in use.
    h.SetFirstDraw(1);
    h.SetLastDraw(40);
    h.SetBonusUsed(1);
    outStart = t.start, outEnd = t.end, outHide = t.hide;
    c.ChangeRange();
    EXPECT_EQ(h.FirstDraw(), t.first) << t.start;
    EXPECT_EQ(h.LastDraw(), t.last) << t.start;
    EXPECT_EQ(h.BonusUsed(), t.bonus) << t.start;
    EXPECT_EQ(config.GetString("pa", "cvhrange", ""), t.stored) << t.start;
  }
  // A zero start with the bonus choice unchanged sets nothing.
  h.SetFirstDraw(7);
  h.SetBonusUsed(1);
  outStart = 0, outEnd = 40, outHide = false;
  c.ChangeRange();
  EXPECT_EQ(h.FirstDraw(), 7);
  EXPECT_EQ(ins.back(), "7,40");
  EXPECT_EQ(ui.hints, 6);
}

// A history file without drawings has no range to choose: the user is told so and the
// dialog does not open.
TEST_F(MainControllerTest, ChangeRangeOnAHistoryWithoutDrawings) {
  tMainController c(config, ui, {});
  int calls = 0;
  c.Windows().DrawRange = [&](tCvh&, std::int32_t&, std::int32_t&, bool&) { return ++calls, false; };
  config.SetHistory(test::MakeHistory(env.dir.File("Hist Files/EM.cvh"), 0));
  ASSERT_TRUE(config.Getcvh()->IsLoaded());
  ASSERT_EQ(config.Getcvh()->DrawCount(), 0);
  env.dialogs.Messages.clear();
  c.ChangeRange();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(env.dialogs.MessageTexts(), std::vector<std::string>{kNoDrawingsText});
  // No history at all: nothing is said, as before.
  config.SetHistory("");
  env.dialogs.Messages.clear();
  c.ChangeRange();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(env.dialogs.Messages.empty());
}

TEST_F(MainControllerTest, PreferencesReopenTheHistoryWhenSaved) {
  config.SetHistory(pa);
  tMainController c(config, ui, {});
  config.Modified = false;
  c.Preferences();  // not available
  EXPECT_FALSE(config.Modified);
  bool saved = false;
  c.Windows().Preferences = [&] { return saved; };
  c.Preferences();
  EXPECT_FALSE(config.Modified);
  saved = true;
  config.Getcvh()->SetFirstDraw(9);
  c.Preferences();
  EXPECT_TRUE(config.Modified);
  EXPECT_TRUE(config.HistoryLoaded());
  EXPECT_EQ(config.Getcvh()->FileName(), pa);
  EXPECT_EQ(config.Getcvh()->FirstDraw(), 1);  // opened again
}

// ANZ files in use where there are none, then back to CVH: the history box names what is
// loaded after each save and after a cancelled selection, and the dialog is offered a
// file of the kind in use.
TEST_F(MainControllerTest, TheHistoryBoxFollowsTheKindOfHistoryFiles) {
  config.SetCvhDir(env.dir.File("Hist Files"));
  config.SetHistory(pa);
  ASSERT_TRUE(config.HistoryLoaded());
  const std::string game = config.Getcvh()->GameName();
  bool anz = true;
  tMainWindows w;
  w.Preferences = [&] {
    config.SetUseAnzFiles(anz);
    return true;
  };
  std::string offered;
  w.SelectHistory = [&](const std::string& current, const std::string&, const std::string&, const std::string&,
                        std::string&) {
    offered = current;
    return false;
  };
  tMainController c(config, ui, w);
  c.Preferences();
  EXPECT_FALSE(config.HistoryLoaded());
  ASSERT_FALSE(ui.historyTexts.empty()) << "the box after saving ANZ";
  EXPECT_EQ(ui.historyTexts.back(), kNoLottoSelected);
  c.SelectHistory();
  EXPECT_NE(offered.find(".anz"), std::string::npos) << offered;
  EXPECT_EQ(ui.historyTexts.back(), kNoLottoSelected);
  anz = false;
  c.Preferences();
  EXPECT_TRUE(config.HistoryLoaded()) << "back to CVH";
  EXPECT_EQ(ui.historyTexts.back(), game);
}

TEST_F(MainControllerTest, PrintTitlesPerTabAndACancelPrintsAndStoresNothing) {
  tMainController c(config, ui, {});
  std::vector<std::string> dialogs;
  bool confirm = false;
  c.Windows().PrintDialog = [&](const tPrintout&, int pages, int help, const std::string& title,
                                tPrintSettings& s, const tPageCounter& counter) {
    dialogs.push_back(title + "/" + std::to_string(pages) + "/" + std::to_string(help));
    // The dialog counts the pages of the choices made in it on the view.
    EXPECT_EQ(counter(s), 3);
    if (confirm) s.Portrait = false;
    return confirm;
  };
  c.Print();
  EXPECT_EQ(dialogs, std::vector<std::string>{"Full Wheel Index/3/0"});
  EXPECT_TRUE(ui.printed.empty());
  EXPECT_FALSE(config.SectionExists(kPrinterSection));

  confirm = true;
  ui.savedTab = true;
  c.Print();
  EXPECT_EQ(dialogs.back(), "Saved Wheel Index/3/0");
  ASSERT_EQ(ui.printed.size(), 1u);
  EXPECT_TRUE(ui.printed[0].SavedList);
  EXPECT_EQ(ui.printed[0].Title, "Saved Wheel Index");
  EXPECT_FALSE(ui.printed[0].Settings.Portrait);
  tPrintSettings back;
  config.LoadPrintSettings(back);
  EXPECT_FALSE(back.Portrait);
}

TEST_F(MainControllerTest, TabChange) {
  tMainController c(config, ui, {});
  ui.k = 5;
  c.TabChanged(1);
  c.TabChanged(0);
  EXPECT_EQ(ui.helpContexts, (std::vector<int>{10400, 10001}));
  EXPECT_EQ(ui.savedLists, std::vector<int>{5});
  EXPECT_NE(config.SavedWheels(), nullptr);
}

TEST_F(MainControllerTest, NotificationsAndTheWebSite) {
  InitLog(env.dir.File("main.ini"), true);
  int forwarded = 0;
  bool open = false;
  tMainWindows w;
  w.ForwardFavorites = [&] {
    ++forwarded;
    return open;
  };
  tMainController c(config, ui, w, 42);
  c.FavoritesChanged(42);
  EXPECT_EQ(forwarded, 0);
  c.FavoritesChanged(7);
  open = true;
  c.FavoritesChanged(7);
  EXPECT_EQ(forwarded, 2);

  env.dialogs.OpenResult = false;
  c.OpenWebSite("https://www.corvanta.example/");
  EXPECT_EQ(ui.events, 1);
  EXPECT_EQ(env.dialogs.Opened.back(), "https://www.corvanta.example/");
  LogEnabled = false;
  const std::string log = test::ReadFileBytes(env.dir.File("main.log"));
  LogFileName.clear();
  const char* lines[] = {
      "TAVO.Main FavoritesChanged message from TAVO - ignored.",
      "TAVO.Main FavoritesChanged message from External program.",
      "TAVO.Main cvhOpenform not open - message ignored.",
      "TAVO.Main FavoritesChanged received ==> sent to fmOpenCvhform",
      "ShellExecute to Corvanta Web site failed",
  };
  std::size_t at = 0;
  for (const char* line : lines) {
    at = log.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << "\n" << log;
  }
}

}  // namespace
}  // namespace tavo
