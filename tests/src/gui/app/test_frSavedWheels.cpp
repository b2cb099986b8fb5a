/*
 * Drives the main window's saved-wheels tab with real mouse and key events and checks the grid
 * model, the saved-wheels store, export files and the recorded dialog answers. The fixture starts
 * the main form, saves four wheels of pick sizes 5, 6, 6 and 7, and swaps the wheel viewer for a
 * lambda that records each opened wheel's name and saved index. TearDown puts every window hook
 * back. Each test reaches the tab through Tab(), which clicks the second page of the tab bar.
 * NewWheel builds the stored wheels, and tPumpingProgress takes the progress window's place during
 * an export so that the test can act in the middle of the run.
 */
#include "gui/app/frSavedWheels.h"
#include "gui/app/WebWait.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "GuiTest.h"
#include "MainFormTestSupport.h"
#include "engine/uWheel.h"
#include "gui/common/WindowSeams.h"
#include "gui/app/fmExport.h"
#include "gui/uPrintSupport.h"
#include "platform/RunProgress.h"
#include "settings/uData.h"
#include "store/uSavedWheels.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// Builds a wheel of k picks from the n numbers 3, 6, ..., 3n; Numbers[0] holds the count and every
// unused slot is 127. With k=6 and n=12 the numbers are 3 to 36 and MaxNumber stays 49. A positive
// results count adds one sums filter and that many kept combinations, which makes the wheel a
// filtered one; 0 leaves no filter and an empty kept list.
std::unique_ptr<tFilteredWheel> NewWheel(int k, int n, int results) {
  tWheelDef def;
  def.PickSize = k;
  def.NumberCount = n;
  def.MaxNumber = std::max(49, 3 * n);  // a game that holds every number of the wheel
  def.Numbers.fill(127);
  def.Numbers[0] = static_cast<std::uint8_t>(n);
  for (int i = 1; i <= n; ++i) def.Numbers[i] = static_cast<std::uint8_t>(3 * i);
  auto w = std::make_unique<tFilteredWheel>(def);
  tFilterList filters;
  if (results > 0) {
    tFilterRec f;
    f.FilterType = ftSums;
    f.PickSize = static_cast<std::uint8_t>(k);
    f.MaxNumber = 49;
    filters.push_back(f);
  }
  tCardinalArray kept;
  // The kept indices are 1, 4, 7, ..., so results=200 records 200 entries, and the grid later
  // shows "200 " for that wheel.
  for (int i = 0; i < results; ++i) kept.push_back(static_cast<std::uint32_t>(1 + 3 * i));
  w->AssignLoaded(def, filters, kept);
  return w;
}

// A progress window that lets events through at every report, as the real one does.
class tPumpingProgress final : public tRunProgress {
 public:
  // onFirst_ is the action to run at the first report. The test closing the main window uses it to
  // act while the export is still running.
  explicit tPumpingProgress(std::function<void()> onFirst) : onFirst_(std::move(onFirst)) {}
  void SetTexts(const std::string&, const std::string&, const std::string&) override {}
  void Start(std::int32_t, std::int32_t) override {}
  void SetLotto(const std::string&) override {}
  bool Progress(std::int32_t) override { return Pump(); }
  bool Pump() override {
    // std::exchange empties onFirst_ before calling it, so it runs only once, even if it leads to
    // another Pump call.
    if (onFirst_) std::exchange(onFirst_, nullptr)();
    // Lets queued events, such as the window close, run in the middle of the run, as the real
    // progress window does at each report.
    QApplication::processEvents();
    // This progress never asks to cancel on its own behalf.
    return false;
  }
  bool Cancelled() const override { return false; }

 private:
  std::function<void()> onFirst_;
};

class SavedWheelsTab : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = &main_.Start();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
    tSavedWheels& store = *Configdata()->SavedWheels();
    // The braced prefix of a name lands in its own column: "{can0649} my picks" shows "can0649 "
    // in column 7 and "my picks " in column 8, and "{}" leaves column 7 empty.
    const struct {
      int k, n, results;
      const char* name;
    } wheels[] = {{5, 10, 0, "{can0649} five"}, {6, 12, 0, "{can0649} my picks"}, {6, 14, 200, "{} filtered six"},
                  {7, 9, 0, "no lottery seven"}};
    for (const auto& w : wheels) {
      auto wheel = NewWheel(w.k, w.n, w.results);
      wheel->SetName(w.name);
      // ASSERT inside SetUp stops the fixture at the first wheel the store refuses, so no test
      // runs against a partial store.
      ASSERT_TRUE(store.SaveWheel(*wheel));
    }
    // Opening a wheel only records its name and saved index; returning 0 stands for the viewer
    // closing at once.
    windows::ViewWheel() = [this](tFilteredWheel& wheel) {
      viewed_.push_back(wheel.Name());
      viewedIndex_.push_back(wheel.SavedIndex());
      return 0;
    };
  }
  // Restores the hooks swapped in SetUp and in tests (ViewWheel, NewProgress) so that later tests
  // get the default windows.
  void TearDown() override { windows::RestoreDefaults(); }

  TSavedWheelList& Tab() {
    QTabBar* bar = form_->Pages()->tabBar();
    // Clicks the tab itself, not setCurrentIndex, so the page change goes through the tab bar the
    // way a user triggers it.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(form_->Pages()->currentIndex(), 1);
    return *form_->SavedWheelList();
  }
  QString Cell(TSavedWheelList& tab, int row, int col) {
    // Reads the display text through the model, so it reads "" for cells past the listed wheels.
    return tab.grid->model()->index(row, col).data().toString();
  }
  void ClickLabel(TSavedWheelList& tab, const char* name) {
    QTest::mouseClick(test::Child<QLabel>(&tab, name), Qt::LeftButton);
  }
  // Clicks a cell of the grid (model row and column).
  void ClickRow(TSavedWheelList& tab, int row) {
    // Clicks the centre of column 1 of the row. A row beyond the listed wheels still gets a
    // rectangle in the grid, so ClickRow can select a blank row.
    const QRect r = tab.grid->visualRect(tab.grid->model()->index(row, 1));
    QTest::mouseClick(tab.grid->viewport(), Qt::LeftButton, {}, r.center());
  }

  test::tMainFormEnv main_;
  TTavMainForm* form_ = nullptr;
  std::vector<std::string> viewed_;
  std::vector<int> viewedIndex_;
};

TEST_F(SavedWheelsTab, ShowsTheWheelsOfThePickSizeAndFollowsTheLabels) {
  TSavedWheelList& tab = Tab();
  test::CheckModel(tab.grid->model());
  EXPECT_EQ(form_->HelpContext(), 10400);
  // The main window's pick size (6): the two pick-6 wheels, newest first.
  EXPECT_EQ(tab.List().PickSize(), 6);
  EXPECT_EQ(Cell(tab, 0, 8), "filtered six ");
  // The filtered wheel lists its 200 kept combinations.
  EXPECT_EQ(Cell(tab, 0, 9), "200 ");
  EXPECT_EQ(Cell(tab, 1, 7), "can0649 ");
  EXPECT_EQ(Cell(tab, 1, 8), "my picks ");
  // The full wheel of 12 numbers picking 6 holds C(12,6) = 924 combinations.
  EXPECT_EQ(Cell(tab, 1, 9), "924 ");
  EXPECT_EQ(Cell(tab, 2, 8), "");
  EXPECT_EQ(tab.grid->model()->rowCount(), kSavedWheelMinRows - 1);
  EXPECT_EQ(tab.grid->model()->headerData(1, Qt::Horizontal).toString(), "BS ");
  EXPECT_EQ(tab.grid->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
            "The Bet size of each combination.");
  // Column 8 takes the width the others leave.
  int widths = 0;
  for (int c = 0; c < kSavedWheelColumns; ++c) widths += tab.grid->columnWidth(c);
  // The column widths add up to the viewport width, within 2 pixels for rounding.
  EXPECT_NEAR(widths, tab.grid->viewport()->width(), 2);
  test::Screenshot(form_, "SavedWheelsTab");
  ClickLabel(tab, "lbAll");
  EXPECT_EQ(tab.List().ListedCount(), 4);
  EXPECT_EQ(Cell(tab, 0, 8), "no lottery seven ");
  ClickLabel(tab, "lbSaved5");
  EXPECT_EQ(tab.List().ListedCount(), 1);
  EXPECT_EQ(form_->PickSize(), 5);  // the main window follows
  // A narrower frame leaves column 8 less room.
  const int before = tab.grid->columnWidth(8);
  tab.resize(tab.width() - 120, tab.height());
  ASSERT_TRUE(test::WaitFor([&] { return tab.grid->columnWidth(8) < before; }));
  // Column 8 alone takes up the whole 120-pixel shrink, and every other column keeps its width.
  EXPECT_EQ(tab.grid->columnWidth(8), before - 120);
}

// Arrows move within the list, Tab and Shift+Tab to the tab's buttons and the window's
// other controls.
TEST_F(SavedWheelsTab, TabLeavesTheList) {
  TSavedWheelList& tab = Tab();
  // Runs for both directions, starting each time from row 0 moved down to row 1. Leaving the grid
  // must not change its current row.
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    ClickRow(tab, 0);
    ASSERT_TRUE(test::Activate(tab.grid));
    QTest::keyClick(tab.grid, Qt::Key_Down);
    EXPECT_EQ(tab.grid->currentIndex().row(), 1);
    QTest::keyClick(tab.grid, key);
    EXPECT_NE(QApplication::focusWidget(), tab.grid) << key;
    EXPECT_EQ(tab.grid->currentIndex().row(), 1) << key;
  }
  ASSERT_TRUE(test::Activate(tab.grid));
  QTest::keyClick(tab.grid, Qt::Key_Tab);
  // A plain Tab from the grid goes to the Open button first.
  EXPECT_EQ(QApplication::focusWidget(), tab.btnOpen);
}

TEST_F(SavedWheelsTab, ADoubleClickOpensTheRowIntoTheViewer) {
  TSavedWheelList& tab = Tab();
  const QRect r = tab.grid->visualRect(tab.grid->model()->index(1, 2));
  QTest::mouseClick(tab.grid->viewport(), Qt::LeftButton, {}, r.center());
  // The single click before the double click selects row 1, so the double click opens that row.
  QTest::mouseDClick(tab.grid->viewport(), Qt::LeftButton, {}, r.center());
  ASSERT_EQ(viewed_, std::vector<std::string>{"{can0649} my picks"});
  EXPECT_EQ(viewedIndex_, std::vector<int>{2});
  EXPECT_EQ(form_->HistoryText(), "Lotto 6/49");
  // The "Open" button and the menu's "Open" do the same; a row outside the list nothing.
  ClickRow(tab, 0);
  QTest::mouseClick(tab.btnOpen, Qt::LeftButton);
  EXPECT_EQ(viewed_.back(), "{} filtered six");
  // Row 5 lies past the two listed pick-6 wheels, so Open does nothing and viewed_ keeps two
  // entries.
  ClickRow(tab, 5);
  QTest::mouseClick(tab.btnOpen, Qt::LeftButton);
  EXPECT_EQ(viewed_.size(), 2u);
}

// Enter (and the keypad's Enter) on a row of the list opens that wheel, as a double click
// does.
TEST_F(SavedWheelsTab, EnterOnARowOpensTheWheel) {
  TSavedWheelList& tab = Tab();
  struct tCase {
    int row;
    Qt::KeyboardModifiers modifiers;
    const char* opened;
  } cases[] = {{1, Qt::NoModifier, "{can0649} my picks"}, {0, Qt::KeypadModifier, "{} filtered six"}};
  for (const tCase& c : cases) {
    ClickRow(tab, c.row);
    ASSERT_TRUE(test::Activate(tab.grid));
    viewed_.clear();
    // The keypad case sends Key_Enter with KeypadModifier, and the other case sends Return.
    QTest::keyClick(tab.grid, c.modifiers == Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return, c.modifiers);
    EXPECT_EQ(viewed_, std::vector<std::string>{c.opened}) << c.row;
  }
}

TEST_F(SavedWheelsTab, ThePopupMenuInItsOrder) {
  TSavedWheelList& tab = Tab();
  ClickRow(tab, 1);  // a full wheel: no filters to retrieve
  QStringList items;
  bool retrievableEnabled = true;
  // sendEvent below blocks while the menu runs, so the menu is read from a zero-delay timer. The
  // timer waits for the popup, records its actions and the Retrievable state, and closes the menu
  // so that sendEvent returns.
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(test::WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    retrievableEnabled = tab.acRetrievable->isEnabled();
    test::Screenshot(menu, "SavedWheelsMenu");
    menu->close();
  });
  const QRect r = tab.grid->visualRect(tab.grid->model()->index(1, 2));
  QContextMenuEvent event(QContextMenuEvent::Mouse, r.center(), tab.grid->viewport()->mapToGlobal(r.center()));
  QApplication::sendEvent(tab.grid->viewport(), &event);
  EXPECT_EQ(items, (QStringList{"Open", "Win Check", "Retrievable Filters", "Edit Description", "Change History",
                                "Export", "Export Binary Saved Wheel", "View Saved Binary Wheel", "Delete", "-",
                                "Backup Saved Wheels File", "Restore Saved Wheels from Backup", "-",
                                "Print List of Saved Wheels"}));
  EXPECT_FALSE(retrievableEnabled);
  EXPECT_EQ(tab.acDelete->shortcut(), QKeySequence(QKeySequence::Delete));
  EXPECT_EQ(tab.acPrint->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  // Del on the grid deletes the selected wheel.
  ClickRow(tab, 1);
  QTest::keyClick(tab.grid, Qt::Key_Delete);
  // Del removes "my picks" from the store (4 to 3), which leaves one pick-6 wheel in the list.
  EXPECT_EQ(Configdata()->SavedWheels()->Count(), 3);
  EXPECT_EQ(tab.List().ListedCount(), 1);
}

TEST_F(SavedWheelsTab, ExportingWithTheDialog) {
  TSavedWheelList& tab = Tab();
  const std::string file = main_.env.dir.File("my picks.txt");
  // The fake save dialog answers with this path, and OnNextModalOf ticks line numbers and exports
  // in the export form.
  main_.env.dialogs.SaveFileAnswers = {file};
  ClickRow(tab, 1);
  test::OnNextModalOf<TExportForm>([](TExportForm* f) {
    QTest::mouseClick(test::Child<QLabel>(f, "lbLineNumbers"), Qt::LeftButton);
    QTest::mouseClick(test::Child<QPushButton>(f, "btnExport"), Qt::LeftButton);
  });
  tab.acExport->trigger();
  ASSERT_TRUE(fs::exists(file));
  const std::string text = test::ReadFileBytes(file);
  // The first combination of 3..36 with its line number, comma-separated, ending in CRLF: 23
  // bytes.
  EXPECT_EQ(text.substr(0, 23), "  1,03,06,09,12,15,18\r\n");
  EXPECT_EQ(main_.env.dialogs.SaveFileProposals.size(), 1u);
  EXPECT_TRUE(main_.env.dialogs.SaveFileProposals[0].ends_with("/66012 in 924 Comb"));
  EXPECT_EQ(main_.env.dialogs.Opened, std::vector<std::string>{file});
  EXPECT_EQ(main_.env.dialogs.Clipboard, text);
  // The choices made in the export form are saved to the settings.
  EXPECT_EQ(Configdata()->ExportRules(), "[LineNumbers,notepad,Clipboard],Comma,80,0,60");
}

TEST_F(SavedWheelsTab, ClosingTheMainWindowDuringAnExportCancelsItAndKeepsTheOldFile) {
  TSavedWheelList& tab = Tab();
  const std::string file = main_.env.dir.File("old.txt");
  test::WriteFileBytes(file, "the old export");
  main_.env.dialogs.SaveFileAnswers = {file};
  bool disabledMeanwhile = false;
  // Every progress of this export is this pumping one behind the form's guard. At its first report
  // it records whether the central widget and the menu bar are disabled, then closes the main
  // window.
  tab.Windows().NewProgress = [&]() {
    return GuardedRunProgress(std::make_unique<tPumpingProgress>([&] {
      disabledMeanwhile = !form_->centralWidget()->isEnabled() && !form_->menuBar()->isEnabled();
      form_->close();  // the close box while the run goes on
    }), form_);
  };
  // A wheel large enough to report: 6 of 24 numbers in All's list.
  auto big = NewWheel(6, 24, 0);
  big->SetName("{} big");
  ASSERT_TRUE(Configdata()->SavedWheels()->SaveWheel(*big));
  tab.ShowPickSize(6);
  ClickRow(tab, 0);
  test::OnNextModalOf<TExportForm>(
      [](TExportForm* f) { QTest::mouseClick(test::Child<QPushButton>(f, "btnExport"), Qt::LeftButton); });
  tab.acExport->trigger();
  EXPECT_TRUE(disabledMeanwhile);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_TRUE(form_->centralWidget()->isEnabled());
  // The cancelled export leaves the old file as it was, opens nothing and writes nothing to the
  // clipboard.
  EXPECT_EQ(test::ReadFileBytes(file), "the old export");
  EXPECT_TRUE(main_.env.dialogs.Opened.empty());
  EXPECT_EQ(main_.env.dialogs.ClipboardWrites, 0);
}

TEST_F(SavedWheelsTab, PrintingFromTheTabPrintsTheSavedList) {
  TSavedWheelList& tab = Tab();
  QString title;
  // Rejects the print dialog once its title has been read. The print grid is checked afterwards,
  // so it is filled even when nothing is printed.
  test::OnNextModal([&](QWidget* d) {
    title = d->windowTitle();
    qobject_cast<QDialog*>(d)->reject();
  });
  tab.acPrint->trigger();
  EXPECT_EQ(title, "Print Saved Wheel Index");
  EXPECT_EQ(tab.PrintGrid().RowCount(), 3);
  EXPECT_EQ(tab.PrintGrid().Cell(8, 1), "filtered six ");
}

}  // namespace
}  // namespace tavo
