// The road of one wheel through the real main window, as far as its windows exist: pick
// size 6 and the cell of 10 numbers, Make Wheel, the numbers, the viewer, a sum and an
// odd/even filter accepted as their dialogs propose them, the viewer again with the
// filtered count, saving under the automatic name, and opening the stored wheel again
// from step 2. In the filter manager the two filters come from their menu entries and
// are applied through the progress window; the stored wheel is test-driven from the
// viewer, its totals checked against a recount over the range. The saved-wheels tab and
// Win Check join when they land.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "../app/WheelFixtures.h"
#include "CvhTestEncoder.h"
#include "GuiTest.h"
#include "MainFormTestSupport.h"
#include "PlainTestDrive.h"
#include "WorkflowTestSupport.h"
#include "app/MainController.h"
#include "gui/fmPickNumbers.h"
#include "gui/fmSave.h"
#include "gui/fmTestDrive.h"
#include "gui/FilterDialogs.h"
#include "gui/MainWindows.h"
#include "gui/MainWorkflow.h"
#include "gui/fmFilter.h"
#include "gui/fmProgress.h"
#include "gui/fmViewPrint.h"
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

// The kind's menu entry of the filter manager; its dialog's proposal is accepted with OK.
void AddThroughMenu(TFilterForm* manager, tFiltType kind) {
  test::OnNextModal([](QWidget* dialog) {
    test::Screenshot(dialog, "JourneyFilter" + dialog->objectName().toStdString());
    Child<QPushButton>(dialog, "btnOK")->click();
  });
  manager->acRunFilter[kind]->trigger();
}

TEST(WheelJourney, MakeViewFilterSaveAndOpenAgain) {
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

  tFilterList added;
  std::unique_ptr<tFilteredWheel> direct;
  std::int32_t expected = -1;
  std::string filteredTitle;
  // The numbers: five clicks on the pad, five typed.
  test::OnNextModalOf<TPickNumbers>([](TPickNumbers* pick) {
    EXPECT_EQ(pick->lbInstruction->text(), "Click your 10 numbers");
    for (int n : {3, 7, 12, 19, 23}) QTest::mouseClick(pick->NumPad, Qt::LeftButton, {}, pick->NumPad->CellCentre(n));
    QTest::keyClicks(pick->NumPad, "2831364247");
    EXPECT_EQ(pick->lbCount->text(), "10 of 10");
    test::Screenshot(pick, "JourneyPickNumbers");
    QTest::mouseClick(pick->btnMake, Qt::LeftButton);
  });
  test::OnNextModalOf<TViewPrint>([&](TViewPrint* first) {
    EXPECT_EQ(first->Model().NumbersText(), "03-07-12-19-23-28-31-36-42-47");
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

  // The stored wheel: the same numbers, filters and kept combinations.
  tSavedWheels* store = config.SavedWheels();
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->Count(), 1);
  EXPECT_EQ(store->WheelName(0), "{can0649} SW-1");
  tFilteredWheel loaded(tWheelDef{});
  ASSERT_TRUE(store->LoadWheel(loaded, 0));
  const auto& numbers = loaded.Definition().Numbers;
  EXPECT_TRUE(std::equal(numbers.begin(), numbers.begin() + 11, direct->Definition().Numbers.begin()));
  ASSERT_EQ(loaded.FilterCount(), 2);
  EXPECT_EQ(loaded.GetFilter(0).Low, added[0].Low);
  EXPECT_EQ(loaded.GetFilter(0).High, added[0].High);
  EXPECT_EQ(loaded.GetFilter(1).Choices, direct->GetFilter(1).Choices);
  EXPECT_EQ(loaded.Results(), direct->Results());

  // Opened again, it starts in the viewer; from there it is test-driven over the range.
  std::int64_t shown = 0;
  bool drove = false;
  test::OnNextModalOf<TViewPrint>([&](TViewPrint* v) {
    shown = v->Model().Count();
    EXPECT_EQ(v->Model().PaintRows(0).front().Combination, [&] {
      tCombination c{};
      direct->GetCombinationAt(c, 1);
      return JoinTwoDigits(c.data(), 6);
    }());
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
    v->close();
  });
  WithMainController(form, [&](tMainController& c) { c.RunWheelWorkflow(loaded, wsViewer); });
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(drove);
}

TEST(WheelJourney, TheMainWindowsFollowTheEntryPoints) {
  test::tWorkflowEnv env;
  tMainWindows w = MainWindowsFromSeams();
  tFilteredWheel wheel(test::WheelDef(6, 10));
  // The pick-numbers and filter entries are empty until their windows exist: cancelled.
  windows::PickNumbers() = nullptr;
  EXPECT_EQ(w.PickNumbers(wheel), 0);
  windows::PickNumbers() = [](tFilteredWheel&) { return 2; };  // replaced later, used at once
  EXPECT_EQ(w.PickNumbers(wheel), 2);
  windows::Preferences() = nullptr;
  EXPECT_FALSE(w.Preferences());
  std::string result = "kept";
  windows::SelectHistory() = nullptr;
  EXPECT_FALSE(w.SelectHistory("a", "", "", "", result));
  EXPECT_EQ(result, "kept");
  // The viewer and Win Info are the real windows.
  EXPECT_TRUE(static_cast<bool>(windows::ViewWheel()));
  EXPECT_TRUE(static_cast<bool>(windows::WinInfo()));
  EXPECT_TRUE(static_cast<bool>(windows::SaveWheel()));
}

}  // namespace
}  // namespace tavo
