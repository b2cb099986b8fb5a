// The road of one wheel through the real main window: pick size 6 and the cell of 10
// numbers, Make Wheel, the numbers by clicks and typing, the viewer, a sum and an
// odd/even filter from the filter manager's menu accepted as their dialogs propose them,
// applied through the progress window, the viewer again with the filtered count, saving
// under the automatic name; then on the saved-wheels tab the row is opened into the
// viewer, Win Checked on the newest drawing and test-driven over the range, each result
// checked against a recount straight from the rules.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "../../app/WheelFixtures.h"
#include "CvhTestEncoder.h"
#include "GuiTest.h"
#include "MainFormTestSupport.h"
#include "PlainTestDrive.h"
#include "PlainWinCheck.h"
#include "WorkflowTestSupport.h"
#include "app/MainController.h"
#include "gui/app/fmPickNumbers.h"
#include "gui/app/fmSave.h"
#include "gui/check/fmTestDrive.h"
#include "gui/filterui/FilterDialogs.h"
#include "gui/app/MainWindows.h"
#include "gui/app/MainWorkflow.h"
#include "gui/filterui/fmFilter.h"
#include "gui/filterui/fmProgress.h"
#include "gui/app/fmViewPrint.h"
#include "gui/check/fmWinCheck.h"
#include "gui/app/frSavedWheels.h"
#include "history/cvhFormat.h"
#include "history/cvhu.h"
#include "store/uSavedWheels.h"

namespace tavo {
namespace {

using test::Child;

// Runs act from whatever event loop runs next once the condition holds (the progress
// window's final wait among them).
void When(std::function<bool()> condition, std::function<void()> act) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(10);
  auto waited = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, qApp, [=] {
    *waited += 10;
    if (condition() || *waited > 10000) {
      timer->stop();
      timer->deleteLater();
      if (*waited > 10000) ADD_FAILURE() << "condition not reached";
      else act();
    }
  });
  timer->start();
}

// The numbers of the current history's newest drawing, as Win Check reads them.
struct tDrawing {
  std::vector<std::uint8_t> Main, Bonus;
};
tDrawing Newest(const tCvh& history) {
  const std::uint8_t* r = history.DrawRecord(history.DrawCount()) + kDrawNumbersOffset;
  const int m = history.MainCount();
  return {{r, r + m}, {r + m, r + m + history.BonusUsed()}};
}

// The grid row of the saved-wheels tab whose cells show the text; -1 when none does.
int RowShowing(TSavedWheelList& tab, const QString& text) {
  const QAbstractItemModel* model = tab.grid->model();
  for (int row = 0; row < model->rowCount(); ++row)
    for (int col = 0; col < model->columnCount(); ++col)
      if (model->index(row, col).data().toString().contains(text)) return row;
  return -1;
}

// The kind's menu entry of the filter manager; its dialog's proposal is accepted with OK.
void AddThroughMenu(TFilterForm* manager, tFiltType kind) {
  test::OnNextModal([](QWidget* dialog) {
    test::Screenshot(dialog, "JourneyFilter" + dialog->objectName().toStdString());
    Child<QPushButton>(dialog, "btnOK")->click();
  });
  manager->acRunFilter[kind]->trigger();
}

TEST(WheelJourney, PickFilterSaveOpenWinCheckAndTestDrive) {
  struct tRestoreEntries {
    ~tRestoreEntries() { windows::RestoreDefaults(); }
  } restore;
  // A new user's start: the carried Canada 6/49 history is the current one.
  test::tMainFormEnv main;
  tLcgRandom generator(20240328);
  test::tScopedRandom seeded(&generator);
  TTavMainForm& form = main.Start();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  tConfigdata& config = *Configdata();
  ASSERT_TRUE(config.HistoryLoaded());
  ASSERT_EQ(config.Getcvh()->GetBaseName(), "can0649");
  RegisterFilterDialogs();

  // Ten numbers, four of them from the newest drawing, so that Win Check finds winners.
  const tDrawing newest = Newest(*config.Getcvh());
  std::vector<std::uint8_t> chosen(newest.Main.begin(), newest.Main.begin() + 4);
  for (std::uint8_t n : {3, 7, 12, 19, 23, 28, 31, 36, 42, 47})
    if (chosen.size() < 10 && std::find(chosen.begin(), chosen.end(), n) == chosen.end()) chosen.push_back(n);
  std::sort(chosen.begin(), chosen.end());
  ASSERT_EQ(chosen.size(), 10u);
  const std::string numbersText = JoinTwoDigits(chosen.data(), 10);

  tFilterList added;
  std::unique_ptr<tFilteredWheel> direct;
  std::int32_t expected = -1;
  std::string filteredTitle;
  // The numbers: five clicks on the pad, five typed with two digits each.
  test::OnNextModalOf<TPickNumbers>([&](TPickNumbers* pick) {
    EXPECT_EQ(pick->lbInstruction->text(), "Click your 10 numbers");
    for (int i = 0; i < 5; ++i)
      QTest::mouseClick(pick->NumPad, Qt::LeftButton, {}, pick->NumPad->CellCentre(chosen[static_cast<std::size_t>(i)]));
    QString typed;
    for (int i = 5; i < 10; ++i) typed += QString::asprintf("%02d", chosen[static_cast<std::size_t>(i)]);
    QTest::keyClicks(pick->NumPad, typed);
    EXPECT_EQ(pick->lbCount->text(), "10 of 10");
    test::Screenshot(pick, "JourneyPickNumbers");
    QTest::mouseClick(pick->btnMake, Qt::LeftButton);
  });
  test::OnNextModalOf<TViewPrint>([&](TViewPrint* first) {
    EXPECT_EQ(first->Model().NumbersText(), numbersText);
    EXPECT_EQ(first->windowTitle(), "Full Wheel 66010 in 210 combinations");
    test::OnNextModalOf<TViewPrint>([&](TViewPrint* second) {
      // The count a direct run of the engine gives with the same two filter records.
      direct = std::make_unique<tFilteredWheel>(second->Model().Wheel().Definition());
      for (const tFilterRec& f : added) direct->AddFilter(f);
      direct->ApplyFilters();
      expected = direct->CombinationCount();
      EXPECT_GT(expected, 0);
      EXPECT_LT(expected, 210);
      EXPECT_EQ(second->Model().Count(), expected);
      test::OnNextModalOf<TSaveWheelForm>([](TSaveWheelForm* save) {
        test::Screenshot(save, "JourneySave");
        Child<QPushButton>(save, "BtnSave")->click();
      });
      Child<QPushButton>(second, "btnSave")->click();
      filteredTitle = second->windowTitle().toStdString();
      test::Screenshot(second, "JourneyViewer");
      Child<QPushButton>(second, "btnClose")->click();
    });
    test::OnNextModalOf<TFilterForm>([&](TFilterForm* manager) {
      AddThroughMenu(manager, ftSums);
      AddThroughMenu(manager, ftOdd);
      added = manager->Model().Wheel().Filters();
      When([] { return ApplyProgressForm() && ApplyProgressForm()->Model().Finished(); }, [] {
        test::Screenshot(ApplyProgressForm(), "JourneyApplyProgress");
        QTest::mouseClick(ApplyProgressForm()->btnCancel, Qt::LeftButton);
      });
      QTest::mouseClick(manager->btnApply, Qt::LeftButton);
      test::Screenshot(manager, "JourneyFilterManager");
      QTest::mouseClick(manager->BtnOK, Qt::LeftButton);
    });
    Child<QPushButton>(first, "btnFilter")->click();
  });
  QTest::mouseClick(Child<QLabel>(&form, "lbNr6"), Qt::LeftButton);
  form.Grid()->setCurrentIndex(form.Grid()->model()->index(10 - 6 - 1, 0));  // 10 numbers, no power number
  QTest::mouseClick(Child<QPushButton>(&form, "BtnMakeWheel"), Qt::LeftButton);
  ASSERT_EQ(added.size(), 2u);
  ASSERT_TRUE(direct);
  EXPECT_EQ(direct->Definition().MaxNumber, 49);
  EXPECT_EQ(filteredTitle, direct->Title() + " (saved)");
  EXPECT_EQ(form.HistoryText(), "Lotto 6/49");

  // The saved-wheels tab lists it; its row is found by the automatic name and opened
  // with the tab's Open: the viewer shows the same numbers, filters and kept
  // combinations.
  tSavedWheels* store = config.SavedWheels();
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->Count(), 1);
  EXPECT_EQ(store->WheelName(0), "{can0649} SW-1");
  QTabBar* tabs = form.Pages()->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  ASSERT_EQ(form.Pages()->currentIndex(), 1);
  TSavedWheelList& tab = *form.SavedWheelList();
  const int row = RowShowing(tab, "SW-1");
  ASSERT_GE(row, 0);
  const QRect cell = tab.grid->visualRect(tab.grid->model()->index(row, 1));
  QTest::mouseClick(tab.grid->viewport(), Qt::LeftButton, {}, cell.center());
  test::Screenshot(&form, "JourneySavedWheels");
  bool opened = false;
  test::OnNextModalOf<TViewPrint>([&](TViewPrint* v) {
    const tFilteredWheel& w = v->Model().Wheel();
    EXPECT_EQ(v->Model().NumbersText(), numbersText);
    const auto& numbers = w.Definition().Numbers;
    EXPECT_TRUE(std::equal(numbers.begin(), numbers.begin() + 11, direct->Definition().Numbers.begin()));
    EXPECT_EQ(w.SavedIndex(), 1);
    ASSERT_EQ(w.FilterCount(), 2);
    for (int i = 0; i < 2; ++i) {
      const tFilterRec& f = w.Filters()[static_cast<std::size_t>(i)];
      const tFilterRec& want = added[static_cast<std::size_t>(i)];
      EXPECT_EQ(f.FilterType, want.FilterType) << i;
      EXPECT_EQ(f.Low, want.Low) << i;
      EXPECT_EQ(f.High, want.High) << i;
      EXPECT_EQ(f.xback, want.xback) << i;
      EXPECT_EQ(f.Choices, want.Choices) << i;
      EXPECT_EQ(f.Omitted, direct->Filters()[static_cast<std::size_t>(i)].Omitted) << i;
    }
    EXPECT_EQ(w.Results(), direct->Results());
    EXPECT_EQ(v->Model().Count(), expected);
    EXPECT_EQ(v->Model().PaintRows(0).front().Combination, [&] {
      tCombination c{};
      direct->GetCombinationAt(c, 1);
      return JoinTwoDigits(c.data(), 6);
    }());
    test::Screenshot(v, "JourneyViewerOpened");
    opened = true;
    Child<QPushButton>(v, "btnClose")->click();
  });
  QTest::mouseClick(tab.btnOpen, Qt::LeftButton);
  EXPECT_TRUE(opened);
  EXPECT_EQ(form.HistoryText(), "Lotto 6/49");

  // Win Check from the tab's button: the newest drawing, its winners those of a recount
  // straight from the rules.
  bool checked = false;
  test::OnNextModalOf<TWinCheck>([&](TWinCheck* check) {
    ASSERT_TRUE(test::WaitFor([&] { return check->Model().Ready() && !check->Running(); }));
    const tCvh& history = *config.Getcvh();
    EXPECT_EQ(check->Model().DrawNumber(), history.DrawCount());
    EXPECT_EQ(check->Model().MainNumbers(), newest.Main);
    EXPECT_EQ(check->Model().BonusNumbers(), newest.Bonus);
    tWinList plain;
    test::PlainWinCheck(*direct, newest.Main, newest.Bonus, check->Model().PrizeSet(), plain);
    EXPECT_GT(plain.Count(), 0);
    EXPECT_EQ(check->Model().List().Items(), plain.Items());
    EXPECT_EQ(check->Model().MemoLines(),
              test::PlainMemo(*direct, newest.Main, newest.Bonus, check->Model().PrizeSet(), plain));
    test::Screenshot(check, "JourneyWinCheck");
    checked = true;
    QTest::mouseClick(Child<QToolButton>(check, "BtnClose"), Qt::LeftButton);
  });
  QTest::mouseClick(tab.btnWinCheck, Qt::LeftButton);
  EXPECT_TRUE(checked);

  // Opened again, it is test-driven from the viewer over the history's range.
  std::int64_t shown = 0;
  bool drove = false;
  test::OnNextModalOf<TViewPrint>([&](TViewPrint* v) {
    shown = v->Model().Count();
    test::OnNextModalOf<TTestDriveForm>([&](TTestDriveForm* drive) {
      // The window may show up while its run lets events through: the checks wait for
      // the run's end from the window's own loop.
      auto* poll = new QTimer(drive);
      QObject::connect(poll, &QTimer::timeout, drive, [&, drive, poll] {
        if (!drive->Model().ResultsReady() || drive->Running()) return;
        poll->stop();
        // A recount straight from the rules over the history's range.
        const tCvh& history = *config.Getcvh();
        tWinSet set;
        config.LoadWinSet(set);
        const tDriveRun recount =
            test::PlainTestDrive(*direct, history, history.FirstDraw(), history.LastDraw(), history.BonusUsed(), set);
        EXPECT_EQ(drive->Model().Results().Drawings(), history.DrawsInRange());
        EXPECT_EQ(drive->Model().Results().Totals, recount.Totals);
        EXPECT_EQ(drive->Model().Results().Winners, recount.Winners);
        test::Screenshot(drive, "JourneyTestDrive");
        drove = true;
        QTest::mouseClick(Child<QToolButton>(drive, "btnOK"), Qt::LeftButton);
      });
      poll->start(5);
    });
    Child<QPushButton>(v, "btnTestDrive")->click();
    Child<QPushButton>(v, "btnClose")->click();
  });
  QTest::mouseClick(tab.btnOpen, Qt::LeftButton);
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(drove);
  EXPECT_EQ(form.HistoryText(), "Lotto 6/49");
}

TEST(WheelJourney, TheMainWindowsFollowTheEntryPoints) {
  test::tWorkflowEnv env;
  tMainWindows w = MainWindowsFromSeams();
  tFilteredWheel wheel(test::WheelDef(6, 10));
  // An empty entry counts as cancelled; a replaced one is used at once.
  windows::PickNumbers() = nullptr;
  EXPECT_EQ(w.PickNumbers(wheel), 0);
  windows::PickNumbers() = [](tFilteredWheel&) { return 2; };
  EXPECT_EQ(w.PickNumbers(wheel), 2);
  windows::Preferences() = nullptr;
  EXPECT_FALSE(w.Preferences());
  std::string result = "kept";
  windows::SelectHistory() = nullptr;
  EXPECT_FALSE(w.SelectHistory("a", "", "", "", result));
  EXPECT_EQ(result, "kept");
  // Every window of the journey has its real entry.
  windows::RestoreDefaults();
  const std::pair<const char*, bool> entries[] = {
      {"PickNumbers", static_cast<bool>(windows::PickNumbers())},
      {"ViewWheel", static_cast<bool>(windows::ViewWheel())},
      {"FilterManager", static_cast<bool>(windows::FilterManager())},
      {"SaveWheel", static_cast<bool>(windows::SaveWheel())},
      {"WinCheck", static_cast<bool>(windows::WinCheck())},
      {"TestDrive", static_cast<bool>(windows::TestDrive())},
      {"DrawRange", static_cast<bool>(windows::DrawRange())},
      {"WinInfo", static_cast<bool>(windows::WinInfo())},
      {"Preferences", static_cast<bool>(windows::Preferences())},
  };
  for (const auto& [name, filled] : entries) EXPECT_TRUE(filled) << name;
}

}  // namespace
}  // namespace tavo
