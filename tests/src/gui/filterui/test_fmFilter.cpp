// The filter manager driven as a user would: adding a filter from its menu entry, double
// click, Del, Ctrl+Up and Ctrl+Down, a row dragged by the fixed column, Ctrl+P, Apply
// through the progress window, OK, Cancel, the close box and Escape; clicks on the
// manager from inside the progress calls; the printed list on the recording printer.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>
#include <cctype>
#include <set>
#include <filesystem>
#include <memory>
#include <utility>

#include "FakePrinter.h"
#include "FilterDialogTestSupport.h"
#include "FilterUiTestSupport.h"
#include "GuiTest.h"
#include "RecordingDialogs.h"
#include "ScopedEngineSettings.h"
#include "ScopedSeams.h"
#include "TestSupport.h"
#include "core/Format.h"
#include "engine/uWheel.h"
#include "filterui/FilterKinds.h"
#include "gui/filterui/FilterDialogs.h"
#include "gui/filterui/FilterGridModel.h"
#include "gui/filterui/FilterListPrint.h"
#include "gui/QtPrinter.h"
#include "gui/filterui/fmFilter.h"
#include "gui/filterui/fmFltCut.h"
#include "gui/filterui/fmFltOdd.h"
#include "gui/fmPrintDlg.h"
#include "gui/filterui/fmProgress.h"
#include "platform/Locale.h"
#include "platform/QtText.h"
#include "store/uSavedWheels.h"

namespace tavo {
namespace {

// Builds a wheel of n chosen numbers, 1 to n, out of 49 with picks of six. Numbers[0] holds the
// count and the numbers follow from index 1, so the array needs n + 1 slots. For example, Def()
// stores {12, 1, 2, ..., 12}.
tWheelDef Def(int n = 12, int power = 0) {
  tWheelDef def;
  def.PickSize = 6;
  def.NumberCount = n;
  def.PowerCount = power;
  def.MaxNumber = 49;
  // Index 0 carries the count, so the loop below fills indices 1 to n and never touches slot 0.
  def.Numbers[0] = static_cast<std::uint8_t>(n);
  for (int i = 1; i <= n; ++i) def.Numbers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  return def;
}

// A spread filter with the given bounds, made for the 12-number wheel of Def(). The tests give
// each filter its own Low, so Lows() can tell the filters apart after they are moved, deleted or
// imported.
tFilterRec Spread(int low, int high) {
  tFilterRec f = NewFilterRec(ftSpread, 6, 49, 924);
  f.Low = static_cast<std::uint16_t>(low);
  f.High = static_cast<std::uint16_t>(high);
  return f;
}

// Like Spread, but a sum-range filter. NewFilterRec is given 0 here where Spread passes 924.
tFilterRec Sums(int low, int high) {
  tFilterRec f = NewFilterRec(ftSums, 6, 49, 0);
  f.Low = static_cast<std::uint16_t>(low);
  f.High = static_cast<std::uint16_t>(high);
  return f;
}

// Lists each filter's Low in list order. The tests compare this vector to check the order and
// which filters are present.
std::vector<int> Lows(const tFilteredWheel& w) {
  std::vector<int> v;
  for (const tFilterRec& f : w.Filters()) v.push_back(f.Low);
  return v;
}

// Runs act from whatever event loop runs next once the condition holds: the loop of a
// modal window, or the engine's progress calls, which let events through.
void When(std::function<bool()> condition, std::function<void()> act) {
  // The timer has qApp as parent, so it outlives the caller's stack frame. Its interval of 0 makes
  // it fire at each pass of whatever event loop is running at the time, including nested modal
  // loops.
  auto* timer = new QTimer(qApp);
  timer->setInterval(0);
  // The connected lambda captures by value, so shared ownership keeps one elapsed timer alive for
  // the whole life of the connection.
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  // Each time it fires, the timer polls the condition. It keeps firing until the condition holds
  // or ten seconds have passed.
  QObject::connect(timer, &QTimer::timeout, qApp, [=] {
    if (condition()) {
      // The timer is stopped before act runs, because act may click buttons that spin nested event
      // loops. A running timer would fire again inside them and run act twice.
      timer->stop();
      timer->deleteLater();
      act();
    } else if (started->elapsed() > 10000) {
      // A condition that never holds ends with a recorded failure instead of a timer that polls
      // forever.
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "condition not reached";
    }
  });
  timer->start();
}

// A clock that moves on 300 ms at every read: every progress check of the engine reports.
class tRunningClock final : public tClock {
 public:
  // Only the tick count matters to the tests; the date stays at 0.
  tDateTime Now() const override { return 0; }
  // Each read moves the clock on by 300 ms, so every progress check of the engine sees enough time
  // has passed to report. For example, the reads return 300, 600, 900 and so on. The counter is
  // mutable because TickCount is const.
  std::uint32_t TickCount() const override { return ticks_ += 300; }

 private:
  mutable std::uint32_t ticks_ = 0;
};

// Counts the document calls of the list printer. The first page needs no NewPage, so pages is one
// less than the pages printed, as EveryPageTakesAtLeastOneRow checks.
class tRecordingDocument final : public tPrintDocument {
 public:
  // The comma operator counts the call and still returns true, so printing goes on past BeginDoc.
  bool BeginDoc() override { return ++begun, true; }
  void NewPage() override { ++pages; }
  void EndDoc() override { ++ended; }
  void Abort() override { ++aborted; }
  int begun = 0, pages = 0, ended = 0, aborted = 0;
};

// Extracts the text of a PDF by running pdftotext with -layout, writing to standard output ("-").
// If the process fails to finish within 20 s, or cannot start, it returns an empty string, so the
// find checks of the caller fail and show the start of the text.
std::string PdfText(const std::string& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", ToQString(pdf), "-"});
  if (!p.waitForFinished(20000)) return {};
  return p.readAllStandardOutput().toStdString();
}

// The fixture registers the filter dialogs. It routes message and file dialogs to a recorder and
// engine settings to a local object for the length of each test.
class FilterForm : public ::testing::Test {
 protected:
  // The filter dialogs are registered so the Add Filter menu and double clicks open the dialogs
  // the tests wait for.
  FilterForm() { RegisterFilterDialogs(); }
  // The destructor undoes the global changes: the kind entries, and the hint delay found when the
  // fixture was built. The manager window changes that delay while it is open.
  ~FilterForm() override {
    RestoreFilterKindEntries();
    HintSettings().Pause = savedPause_;
  }

  // With history, the dialogs get the Canada649 history; otherwise they get an environment without
  // one. settings_ is pointed at the same history, and each call rewrites it, so the last Env()
  // call decides.
  tFilterManagerEnv Env(bool history = true) {
    tFilterManagerEnv env;
    env.Dialog = history ? test::EnvWith(test::Canada649(), 49) : test::EnvWithout(49);
    settings_.SetHistory(history ? &test::Canada649().Cvh() : nullptr);
    env.Dialog.Settings = &settings_;
    return env;
  }
  // A wheel whose filters come as given, counters included.
  static std::unique_ptr<tFilteredWheel> Loaded(const tFilterList& filters, int n = 12) {
    // The third argument of AssignLoaded is given empty. The wheel keeps its own definition, and
    // the filters come in unchanged, counters included.
    auto w = std::make_unique<tFilteredWheel>(Def(n));
    w->AssignLoaded(w->Definition(), filters, {});
    return w;
  }
  // The window open and shown (not modal).
  std::unique_ptr<TFilterForm> Show(tFilteredWheel& wheel, bool history = true) {
    // Init has to come before show. TheWindowKeepsItsSizeAndTheColumnsFitIt measures the width
    // after Init and expects show to leave it alone.
    auto form = std::make_unique<TFilterForm>(wheel, Env(history));
    form->Init();
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The grid model is checked once at opening, so a broken model fails here before any clicks.
    test::CheckModel(form->GridModel());
    return form;
  }
  // Row and column are 1-based, as the grid shows them, and are turned into the model's 0-based
  // index. Cell(form, 1, 4) reads index(0, 3), the Net Comb column of the first filter.
  static std::string Cell(TFilterForm& form, int row, int col) {
    return FromQString(form.grid->model()->index(row - 1, col - 1).data().toString());
  }
  // Clicks the middle of the first cell of a 1-based row. With Shift held, the click extends the
  // selection from the previous click.
  static void ClickRow(TFilterForm& form, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QRect r = form.grid->visualRect(form.grid->model()->index(row - 1, 0));
    QTest::mouseClick(form.grid->viewport(), Qt::LeftButton, modifiers, r.center());
  }

  // Member order matters. Each guard takes the address of the member above it, so the target is
  // built first and destroyed last. savedPause_ reads the delay before any window can change it.
  ScopedFormatSettings format_{test::EnglishFormat()};
  tRecordingDialogs dialogs_;
  test::tScopedDialogs dialogsGuard_{&dialogs_};
  tSimpleEngineSettings settings_;
  test::tScopedEngineSettings engineGuard_{&settings_};
  int savedPause_ = HintSettings().Pause;
};

// A 40-number wheel with 2 power numbers, shown with history, is the case checked for the title,
// the counts, the menu entries and the layout.
TEST_F(FilterForm, OpensWithTheWheelsTexts) {
  tFilteredWheel w(Def(40, 2));
  auto form = Show(w);
  EXPECT_EQ(form->windowTitle(), "Filtering Full Wheel 66040-2 in 73,815 combinations");
  EXPECT_EQ(form->lbTitle->text(), "Your 40 numbers:");
  EXPECT_TRUE(form->lbYourNumbers->text().contains('\n'));
  EXPECT_TRUE(form->lbLotto->isVisible());
  EXPECT_EQ(form->lbLotto->text().toStdString(), test::Canada649().Cvh().GameName());
  EXPECT_EQ(form->lbCombinations->text(), "73,815");
  // An empty wheel still shows nine empty filter rows below the heading.
  EXPECT_EQ(form->grid->model()->rowCount(), 9);  // ten grid rows with the heading row
  EXPECT_EQ(form->grid->model()->headerData(0, Qt::Horizontal).toString(), "Filter Name");
  EXPECT_EQ(form->grid->model()->headerData(3, Qt::Horizontal).toString(), "Net Comb");
  EXPECT_EQ(form->btnAdd->text(), "Add Filter ");
  EXPECT_EQ(form->btnAdd->menu(), form->popAdd);
  EXPECT_EQ(form->acRunFilter[1]->text(), "  1. Sum Range");
  EXPECT_EQ(form->acRunFilter[11]->text(), "11. Standard  Deviation");
  EXPECT_TRUE(form->acRunFilter[2]->isEnabled());
  // Opening the manager sets the hint delay to 200 ms, whatever it was before.
  EXPECT_EQ(HintSettings().Pause, 200);
  // OK stays centred.
  const QWidget* bottom = form->BtnOK->parentWidget();
  // A tolerance of 2 px allows for rounding. After the window is widened by 200 px, OK must still
  // sit at the middle of its bar, not at a fixed offset.
  EXPECT_NEAR(form->BtnOK->geometry().center().x(), bottom->width() / 2, 2);
  form->resize(form->width() + 200, form->height());
  QApplication::processEvents();
  EXPECT_NEAR(form->BtnOK->geometry().center().x(), bottom->width() / 2, 2);
  // The five columns fit the grid.
  int columns = form->grid->verticalHeader()->width();
  for (int c = 0; c < 4; ++c) columns += form->grid->columnWidth(c);
  EXPECT_LE(columns, form->grid->viewport()->width() + form->grid->verticalHeader()->width() + 4);
}

// The window keeps the size it has after Add, All Defaults and Apply, and the size the
// user gives it; the columns fit within the grid (so Add Filter and Apply stay where the
// mouse left them).
TEST_F(FilterForm, TheWindowKeepsItsSizeAndTheColumnsFitIt) {
  // The width after Init is the reference. Adding filters, All Defaults and Apply must each leave
  // it unchanged.
  tFilteredWheel w(Def(20));
  TFilterForm form(w, Env());
  form.Init();
  const int opened = form.width();
  // Sized again once on screen: the same widths, no further growth.
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.width(), opened);
  // The columns fit when their widths add up to no more than the viewport and the horizontal
  // scroll bar has no range.
  auto columnsFit = [&](const char* step) {
    int columns = 0;
    for (int c = 0; c < 4; ++c) columns += form.grid->columnWidth(c);
    EXPECT_LE(columns, form.grid->viewport()->width()) << step;
    EXPECT_EQ(form.grid->horizontalScrollBar()->maximum(), 0) << step;
  };
  // The global position of Apply, so the check after the run can show the button has not moved
  // under the mouse.
  const QPoint apply = form.btnApply->mapToGlobal(QPoint(0, 0));
  for (int i = 0; i < 3; ++i) {
    // The handler is registered before trigger, because trigger opens the Odd/Even dialog modally
    // and only returns after OK.
    test::OnNextModalOf<TOddFilterForm>([](TOddFilterForm* dialog) { QTest::mouseClick(dialog->btnOK, Qt::LeftButton); });
    form.acRunFilter[2]->trigger();
    EXPECT_EQ(form.width(), opened) << i;
  }
  // All Defaults is run twice, so the check covers the window after a second full set of rows.
  form.acRunAll->trigger();
  form.acRunAll->trigger();
  QApplication::processEvents();
  EXPECT_EQ(form.width(), opened);
  columnsFit("All Defaults");
  // The progress window is cancelled only once its run has finished. The run is then kept: the
  // wheel counts as filtered below.
  When([] { return ApplyProgressForm() && ApplyProgressForm()->Model().Finished(); },
       [] { QTest::mouseClick(ApplyProgressForm()->btnCancel, Qt::LeftButton); });
  // This click returns only after the progress window closes, since the When action runs from
  // inside the run's event loop.
  QTest::mouseClick(form.btnApply, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(w.Filtered());
  EXPECT_EQ(form.width(), opened);
  EXPECT_EQ(form.btnApply->mapToGlobal(QPoint(0, 0)), apply);
  columnsFit("Apply");
  test::Screenshot(&form, "fmFilter_AppliedKeepsItsSize");
  // The size the user gives it, narrower and wider.
  for (const int width : {form.minimumWidth() + 40, opened + 300}) {
    form.resize(width, form.height());
    QApplication::processEvents();
    EXPECT_EQ(form.width(), width);
    columnsFit("resized");
  }
}

// The window can be maximised (it asks for the button, which the window manager shows)
// and then fills the screen's work area, the columns within the grid.
TEST_F(FilterForm, TheWindowCanBeMaximised) {
  tFilteredWheel w(Def(20));
  auto form = Show(w);
  // The window asks for the maximise button. The window manager decides whether it shows it.
  EXPECT_TRUE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
  form->showMaximized();
  // Maximising is handled by the window manager asynchronously, so the test waits for the state
  // instead of reading it right away.
  ASSERT_TRUE(test::WaitFor([&] { return form->isMaximized(); }));
  QApplication::processEvents();
  // The frame, decorations included, has to fill the available area of the screen exactly.
  EXPECT_EQ(form->frameGeometry().size(), form->screen()->availableGeometry().size());
  EXPECT_EQ(form->grid->horizontalScrollBar()->maximum(), 0);
}

TEST_F(FilterForm, HistoryKindsAreOffWithoutAHistory) {
  tFilteredWheel w(Def());
  auto form = Show(w, false);
  EXPECT_FALSE(form->lbLotto->isVisible());
  // Kinds 13 to 16 need a history, so their menu entries are disabled; kind 1 stays enabled as a
  // control.
  for (int kind : {13, 14, 15, 16}) EXPECT_FALSE(form->acRunFilter[static_cast<std::size_t>(kind)]->isEnabled());
  EXPECT_TRUE(form->acRunFilter[1]->isEnabled());
  // The saved-wheel submenu is disabled in this setup.
  EXPECT_FALSE(form->mnSaved->isEnabled());
}

// Saved wheels beyond what the screen's menu can hold: "From Saved Wheel" fits the screen
// it opens on in one column, its items' keys (one character each) choose them, and its
// last row lists every wheel offered, including those with keys of two digits.
TEST_F(FilterForm, FromSavedWheelFitsTheScreenAndListsTheRest) {
  // Each saved wheel i gets a spread filter with Low i + 1, so the Low of an imported filter tells
  // which wheel was taken. The newest wheel, i = 75, has Low 76, so the item k places from the
  // newest has Low kWheels − k.
  test::TempDir dir;
  tSavedWheels store(dir.File("saved.sw"));
  constexpr int kWheels = 76;
  for (int i = 0; i < kWheels; ++i) {
    tFilteredWheel saved(Def());
    saved.AssignLoaded(saved.Definition(), {Spread(i + 1, 60)}, {});
    saved.SetName(Format("wheel %d", {i}));
    saved.SetRetrievable(true);
    ASSERT_TRUE(store.SaveWheel(saved));
  }
  tFilteredWheel w(Def());
  tFilterManagerEnv env = Env();
  env.Store = &store;
  TFilterForm form(w, env);
  form.Init();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  const QRect screen = form.btnAdd->screen()->availableGeometry();

  // Opens Add Filter and its "From Saved Wheel", runs act on the shown submenu.
  const auto withSubmenu = [&](const std::function<void(QMenu*)>& act) {
    // Opens the menus from inside popAdd's own exec loop. First it waits for popAdd to show, then
    // it makes the saved-wheel submenu active and opens it with Right. A second wait for the
    // submenu then runs act on it.
    When([&] { return form.popAdd->isVisible(); },
         [&] {
           // Making the submenu's action active before Right is what makes Right open that submenu
           // and not another.
           form.popAdd->setActiveAction(form.mnSaved->menuAction());
           QTest::keyClick(form.popAdd, Qt::Key_Right);
           When([&] { return form.mnSaved->isVisible(); },
                [&] {
                  act(form.mnSaved);
                  // A key that chose nothing leaves the menus open: they end here.
                  test::EndModalWindows();
                });
         });
    // exec blocks in the menu's event loop, and the When timers above fire there. It returns once
    // a key picks an item or the menus are ended.
    form.popAdd->exec(form.btnAdd->mapToGlobal(QPoint(0, form.btnAdd->height())));
    QApplication::processEvents();
  };

  // The typed key of the first, of one in the middle, and of the last item of the menu.
  QList<QAction*> items;
  // Stays at −1 unless the first submenu pass runs, so the ASSERTs below catch a submenu that
  // never opened.
  int lastKey = -1;
  withSubmenu([&](QMenu* menu) {
    items = menu->actions();
    // The whole menu has to lie inside the available area of the screen the button is on.
    const QRect shown = menu->geometry();
    EXPECT_TRUE(screen.contains(shown)) << "menu " << shown.left() << "," << shown.top() << " to " << shown.right()
                                        << "," << shown.bottom() << " on a screen to " << screen.right() << ","
                                        << screen.bottom();
    // Counts columns by the left edges of the items. std::exchange stores the new edge and returns
    // the old one, so each change of edge counts one column. The first item always counts, because
    // x starts at −1.
    int columns = 0;
    for (int x = -1; QAction* a : items)
      if (std::exchange(x, menu->actionGeometry(a).left()) != menu->actionGeometry(a).left()) ++columns;
    EXPECT_EQ(columns, 1);
    EXPECT_NE(form.acSavedList, nullptr);
    EXPECT_EQ(items.back(), form.acSavedList);
    // The last item is the list entry, so the last wheel with a key sits just before it, at index
    // size − 2.
    lastKey = static_cast<int>(items.size()) - 2;
    test::Screenshot(menu, "fmFilter_FromSavedWheel");
    // 'c' is expected to choose item 12, the 13th newest wheel, whose filter has Low 76 − 12 = 64.
    QTest::keyClick(menu, 'c');
  });
  // More than 13 keyed items, but fewer than all 76 wheels: the menu is full, and the rest are
  // reached only through the list entry.
  ASSERT_GT(lastKey, 12);
  ASSERT_LT(lastKey, kWheels - 1);
  EXPECT_EQ(Lows(w), std::vector<int>{kWheels - 12});  // item 12: the 13th newest
  // Pressing the key of the last keyed item imports that wheel. Its Low, kWheels − lastKey, is
  // appended after the first import.
  withSubmenu([&](QMenu* menu) { QTest::keyClick(menu, SavedItemKey(lastKey)[0]); });
  EXPECT_EQ(Lows(w), (std::vector<int>{kWheels - 12, kWheels - lastKey}));

  // The list: every wheel, newest first; Enter on the oldest ("75") imports it.
  int listed = 0;
  withSubmenu([&](QMenu* menu) {
    // Without a list entry there is nothing to open. The EXPECT in the first pass has already
    // reported it.
    if (!form.acSavedList) return;
    // The picker is modal, so its handler is registered before the Return key that opens it.
    test::OnNextModalOf<QDialog>([&](QDialog* picker) {
      auto* list = test::Child<QListWidget>(picker, "lstSaved");
      listed = list->count();
      EXPECT_TRUE(screen.contains(picker->frameGeometry()));
      // The last row is the oldest wheel, numbered 75, which is wheel 0 with Low 1.
      list->setCurrentRow(list->count() - 1);
      EXPECT_TRUE(list->currentItem()->text().startsWith("75. wheel 0 "));
      test::Screenshot(picker, "fmFilter_SavedWheelList");
      QTest::keyClick(list, Qt::Key_Return);
    });
    menu->setActiveAction(form.acSavedList);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  // The list offers every saved wheel, not only those missing from the menu.
  EXPECT_EQ(listed, kWheels);
  EXPECT_EQ(Lows(w), (std::vector<int>{kWheels - 12, kWheels - lastKey, 1}));
  // Closes the manager window, which was shown but not run modally.
  form.reject();
}

// OK in the Odd/Even dialog adds one filter with choices filled in. Cancel in a second run of the
// same entry adds nothing.
TEST_F(FilterForm, AddFromTheMenuEntryAndCancelAddsNothing) {
  tFilteredWheel w(Def());
  auto form = Show(w);
  test::OnNextModalOf<TOddFilterForm>([](TOddFilterForm* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "2. Odd/Even Numbers Filter");
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
  });
  form->acRunFilter[2]->trigger();
  ASSERT_EQ(w.FilterCount(), 1);
  EXPECT_EQ(Cell(*form, 1, 1), "2. Odd/Even Numbers");
  // The fixed column numbers the rows from 1, with a trailing space.
  EXPECT_EQ(form->grid->model()->headerData(0, Qt::Vertical).toString(), "1 ");
  EXPECT_FALSE(w.Filters()[0].Choices.Empty());
  test::OnNextModalOf<TOddFilterForm>([](TOddFilterForm* dialog) { dialog->btnCancel->click(); });
  form->acRunFilter[2]->trigger();
  EXPECT_EQ(w.FilterCount(), 1);
  test::Screenshot(form.get(), "fmFilter");
}

// All Defaults with a history adds the fourteen standard kinds and leaves the last one current.
// The hover part checks how the hint delay grows once every hint has been seen.
TEST_F(FilterForm, AllDefaultsAndTheHints) {
  tFilteredWheel w(Def());
  auto form = Show(w);
  form->acRunAll->trigger();
  ASSERT_EQ(w.FilterCount(), 14);  // the fourteen standard kinds with a history
  // The current row is the last one added, row 13 of 14, counted from 0.
  EXPECT_EQ(form->grid->selectionModel()->currentIndex().row(), 13);
  EXPECT_EQ(form->grid->model()->rowCount(), 14);
  EXPECT_EQ(Cell(*form, 14, 1), "16. Multi-Hit");
  // Before any run, Net Comb shows an estimate, marked " (est)".
  EXPECT_TRUE(QString::fromStdString(Cell(*form, 1, 4)).endsWith(" (est)"));
  test::Screenshot(form.get(), "fmFilter_AllDefaults");
  form->grid->scrollToTop();
  // Hovering the cells asks the model for their hints.
  auto hover = [&](int row, int col) {
    const QModelIndex item = form->grid->model()->index(row, col);
    form->grid->scrollTo(item);
    QTest::mouseMove(form->grid->viewport(), form->grid->visualRect(item).center());
  };
  hover(0, 0);
  EXPECT_EQ(form->grid->viewport()->toolTip(),
            "Double Click to edit, press DEL to erase. Right click for more options.");
  // The fixed column is the vertical header. 4 px down from the top of section 0 keeps the mouse
  // inside the first row.
  QWidget* fixed = form->grid->verticalHeader()->viewport();
  const int y = form->grid->verticalHeader()->sectionViewportPosition(0) + 4;
  QTest::mouseMove(fixed, QPoint(4, y));
  EXPECT_EQ(fixed->toolTip(), "Click and drag to move filter to a new location.");
  // Once every column's hint was seen, the next hint waits ten times as long.
  for (int col : {1, 2, 3}) {
    hover(0, col);
    EXPECT_EQ(HintSettings().Pause, 200) << col;
  }
  // Moving to a new row after the full set makes the delay ten times longer, 2000. The next hover
  // resets it to 200.
  hover(1, 0);
  EXPECT_EQ(HintSettings().Pause, 2000);
  hover(1, 1);
  EXPECT_EQ(HintSettings().Pause, 200);
}

// The manager cycles the hint delay from 200 ms while it is open; closed by OK, Cancel or
// the close box it gives the application back the delay it found.
TEST_F(FilterForm, ClosingGivesBackTheHintDelayItFound) {
  // The three ways out of the manager: OK, Cancel and the close box. Each has to hand back the
  // delay found on opening.
  const std::function<void(TFilterForm&)> closings[] = {
      [](TFilterForm& f) { f.acOK->trigger(); },
      [](TFilterForm& f) { f.acCancel->trigger(); },
      [](TFilterForm& f) { f.close(); },
  };
  int i = 0;
  for (const auto& closeIt : closings) {
    // Set before each window opens, so the restore is checked against a value that differs from
    // the manager's own 200.
    HintSettings().Pause = 1000;
    tFilteredWheel w(Def());
    auto form = Show(w);
    EXPECT_EQ(HintSettings().Pause, 200);
    closeIt(*form);
    EXPECT_FALSE(form->isVisible()) << i;
    EXPECT_EQ(HintSettings().Pause, 1000) << i++;
  }
}

// The second row is a cut filter with xback 2. A double click on its description opens the cut
// dialog, and three clicks up on the spin box raise xback to 5.
TEST_F(FilterForm, DoubleClickEditsTheRow) {
  tFilterRec cut = NewFilterRec(ftKeepEveryNth, 6, 49, 924);
  cut.xback = 2;
  auto w = Loaded({Spread(1, 50), cut});
  auto form = Show(*w);
  bool opened = false;
  // The handler sees the loaded value of 2 before changing it, which shows that the dialog edits
  // the row that was clicked.
  test::OnNextModalOf<tCutForm>([&](tCutForm* dialog) {
    opened = true;
    EXPECT_EQ(dialog->edXBack->value(), 2);
    for (int i = 0; i < 3; ++i) test::ClickSpin(dialog->edXBack, true);
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
  });
  // Model index (1, 1) is the second row's description cell. The single click before the double
  // click selects the row, as a user's clicks would.
  const QRect r = form->grid->visualRect(form->grid->model()->index(1, 1));
  QTest::mouseClick(form->grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  QTest::mouseDClick(form->grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  EXPECT_TRUE(opened);
  EXPECT_EQ(w->Filters()[1].xback, 5);
  // After the edit, the row's description is rebuilt from the changed filter.
  EXPECT_EQ(Cell(*form, 2, 2), FilterDescription(w->Filters()[1]));
  // An empty row does nothing.
  const QRect empty = form->grid->visualRect(form->grid->model()->index(4, 1));
  QTest::mouseClick(form->grid->viewport(), Qt::LeftButton, Qt::NoModifier, empty.center());
  QTest::mouseDClick(form->grid->viewport(), Qt::LeftButton, Qt::NoModifier, empty.center());
  EXPECT_EQ(w->FilterCount(), 2);
}

// Rows 2 and 3 are selected with a click and then a Shift click. Del removes both, and the grid
// still shows nine rows, padded with empty ones.
TEST_F(FilterForm, DelDeletesTheSelectedRows) {
  auto w = Loaded({Spread(1, 50), Spread(2, 50), Spread(3, 50), Spread(4, 50)});
  auto form = Show(*w);
  ClickRow(*form, 2);
  ClickRow(*form, 3, Qt::ShiftModifier);
  ASSERT_TRUE(test::Activate(form->grid));
  QTest::keyClick(form->grid, Qt::Key_Delete);
  EXPECT_EQ(Lows(*w), (std::vector<int>{1, 4}));
  EXPECT_EQ(form->grid->model()->rowCount(), 9);
  // The filter that was fourth, Low 4, now fills row 2.
  EXPECT_EQ(Cell(*form, 2, 2), "Lowest = 4, Highest = 50");
}

// Ctrl+Up and Ctrl+Down move the current filter and the current row along with it. The filter with
// Low 2 goes to the top, then two moves down take it to the end.
TEST_F(FilterForm, CtrlUpAndCtrlDownMoveTheCurrentFilter) {
  auto w = Loaded({Spread(1, 50), Spread(2, 50), Spread(3, 50)});
  auto form = Show(*w);
  ClickRow(*form, 2);
  ASSERT_TRUE(test::Activate(form->grid));
  QTest::keyClick(form->grid, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Lows(*w), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(form->grid->currentIndex().row(), 0);
  QTest::keyClick(form->grid, Qt::Key_Down, Qt::ControlModifier);
  QTest::keyClick(form->grid, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Lows(*w), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(form->grid->currentIndex().row(), 2);
  // The model counts from 1 where the view counts from 0: view row 2 is the model's current filter
  // 3.
  EXPECT_EQ(form->Model().Current(), 3);
}

// A drag in the fixed column moves filters, not header sections. The filter from row 1 goes to row
// 3, giving {2, 3, 1}.
TEST_F(FilterForm, ARowDraggedByTheFixedColumnMovesItsFilter) {
  auto w = Loaded({Spread(1, 50), Spread(2, 50), Spread(3, 50)});
  auto form = Show(*w);
  QHeaderView* header = form->grid->verticalHeader();
  header->moveSection(0, 2);  // what a drag from row 1 to row 3 does
  // The reorder is waited for because it may happen after moveSection returns.
  EXPECT_TRUE(test::WaitFor([&] { return Lows(*w) == std::vector<int>{2, 3, 1}; }));
  // The header is put back to its natural order, so visual and logical rows match again and the
  // data carries the move.
  for (int i = 0; i < header->count(); ++i) EXPECT_EQ(header->visualIndex(i), i);
  // The current row follows the moved filter to its new place.
  EXPECT_EQ(form->grid->currentIndex().row(), 2);
  EXPECT_EQ(Cell(*form, 3, 2), "Lowest = 1, Highest = 50");
}

// Spread(0, 7) on 12 numbers leaves 37 of the 924 combinations. While the run is going, OK is
// disabled and Net Comb is blank. Afterwards the cell shows 887 = 924 − 37 as a percentage:
// 887·100/924 ≈ 96.00%, followed by "(37)".
TEST_F(FilterForm, ApplyThroughTheProgressWindow) {
  auto w = Loaded({Spread(0, 7)});
  auto form = Show(*w);
  std::string during;
  // The action runs inside the run's event loop after it has finished, so it sees the manager in
  // its running state and the progress window's pass count.
  When([] { return ApplyProgressForm() && ApplyProgressForm()->Model().Finished(); }, [&] {
    during = Cell(*form, 1, 4);
    EXPECT_FALSE(form->BtnOK->isEnabled());
    test::Screenshot(form.get(), "fmFilter_Applying");
    EXPECT_EQ(ApplyProgressForm()->lbPassed->text(), "37");
    QTest::mouseClick(ApplyProgressForm()->btnCancel, Qt::LeftButton);
  });
  QTest::mouseClick(form->btnApply, Qt::LeftButton);
  EXPECT_EQ(during, "");
  // Once the progress window closes, the global accessor gives null.
  EXPECT_EQ(ApplyProgressForm(), nullptr);
  EXPECT_TRUE(w->Filtered());
  EXPECT_EQ(form->lbCombinations->text(), "37");
  EXPECT_EQ(Cell(*form, 1, 4), Format("%.2n%% (37)", {887 * 100.0 / 924}));
  EXPECT_TRUE(form->BtnOK->isEnabled());
}

// The clock moves 300 ms per read, so every progress check of the engine reports and lets events
// through. That is where the When action can act on the manager in the middle of the walk. 30
// numbers give 593,775 combinations.
TEST_F(FilterForm, ClicksOnTheManagerDuringTheRun) {
  tRunningClock clock;
  test::tScopedClock clockGuard(&clock);
  auto w = Loaded({Sums(50, 120), Spread(0, 30)}, 30);
  auto form = Show(*w);
  bool clicked = false;
  // Inside a progress call of the walk: Delete, Clear, OK and Escape change nothing, the
  // close box cancels the run.
  When([] { return ApplyProgressForm() && ApplyProgressForm()->Model().Tested() > 0 && !ApplyProgressForm()->Model().Finished(); },
       [&] {
         clicked = true;
         form->grid->selectAll();
         QTest::keyClick(form->grid, Qt::Key_Delete);
         form->acDelete->trigger();
         QTest::mouseClick(form->BtnClear, Qt::LeftButton);
         QTest::mouseClick(form->BtnOK, Qt::LeftButton);
         QTest::mouseClick(form->BtnCancel, Qt::LeftButton);
         EXPECT_EQ(w->FilterCount(), 2);
         EXPECT_TRUE(form->isVisible());
         // The close box does not close the manager during a run; it cancels the run instead.
         form->close();
         EXPECT_TRUE(form->isVisible());
         EXPECT_TRUE(ApplyProgressForm()->Model().Cancelled());
       });
  QTest::mouseClick(form->btnApply, Qt::LeftButton);
  EXPECT_TRUE(clicked);
  // After the cancelled run the filters are unchanged, the wheel is not filtered, the count is
  // still the full 593,775, no message was shown, and the next step is 0.
  EXPECT_EQ(Lows(*w), (std::vector<int>{50, 0}));
  EXPECT_FALSE(w->Filtered());
  EXPECT_EQ(form->lbCombinations->text(), "593,775");
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->Model().NextStep(), 0);
  EXPECT_TRUE(dialogs_.Messages.empty());
  // The finished run waits for its OK; the manager's Escape gives it.
  When([] { return ApplyProgressForm() && ApplyProgressForm()->Model().Finished(); }, [&] {
    QTest::mouseClick(form->BtnOK, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(form.get(), Qt::Key_Escape);
  });
  QTest::mouseClick(form->btnApply, Qt::LeftButton);
  EXPECT_TRUE(w->Filtered());
  EXPECT_TRUE(form->isVisible());
}

// Each case runs the manager modally through Execute. A nonzero result counts as step 2 and zero
// as step 0. OK with no filters gives step 2; Cancel, the close box and Escape give 0.
TEST_F(FilterForm, OkCancelCloseBoxAndEscape) {
  struct tCase {
    const char* name;
    std::function<void(TFilterForm*)> act;
    int step;
  } cases[] = {
      {"OK without filters", [](TFilterForm* f) { QTest::mouseClick(f->BtnOK, Qt::LeftButton); }, 2},
      {"Cancel", [](TFilterForm* f) { QTest::mouseClick(f->BtnCancel, Qt::LeftButton); }, 0},
      {"close box", [](TFilterForm* f) { f->close(); }, 0},
      {"Escape does nothing", [](TFilterForm* f) {
         QTest::keyClick(f->grid, Qt::Key_Escape);
         QTest::keyClick(f, Qt::Key_Escape);
         EXPECT_TRUE(f->isVisible());
         f->BtnCancel->click();
       }, 0},
  };
  for (const tCase& c : cases) {
    tFilteredWheel w(Def());
    // The saved index is 3 before the run. Only OK, step 2, resets it to 0; every other case
    // leaves it at 3.
    w.SetSavedIndex(3);
    const int step = test::RunDialog<TFilterForm>([&] { return TFilterForm::Execute(w, Env()) != 0; },
                                                  [&](TFilterForm* f) { c.act(f); })
                         ? 2
                         : 0;
    EXPECT_EQ(step, c.step) << c.name;
    EXPECT_EQ(w.SavedIndex(), c.step == 2 ? 0 : 3) << c.name;
  }
  // With unapplied filters OK asks for Apply and stays.
  auto w = Loaded({Spread(0, 7)});
  int step = -1;
  test::OnNextModalOf<TFilterForm>([](TFilterForm* f) {
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    f->BtnCancel->click();
  });
  step = TFilterForm::Execute(*w, Env());
  EXPECT_EQ(step, 0);
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  // rfind with position 0 matches only at the start, so this checks the message starts with the
  // Apply request.
  EXPECT_EQ(dialogs_.Messages[0].Text.rfind("Please press the Apply button", 0), 0u);
}

// The test runs only where no printer is installed, so printing goes to a PDF file. The recorder
// answers the save dialog with the path, and the print dialog's Print button is clicked.
TEST_F(FilterForm, CtrlPPrintsTheList) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "printers installed";
  test::TempDir dir;
  auto w = Loaded({Spread(1, 50), Spread(0, 7)});
  auto form = Show(*w);
  const std::string pdf = dir.File("list.pdf");
  dialogs_.SaveFileAnswers = {pdf};
  test::OnNextModal([](QWidget* dialog) {
    ASSERT_NE(dynamic_cast<TPrintDialogForm*>(dialog), nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Print TAVO Filter List");
    // The print dialog is expected to carry help context 10300.
    EXPECT_EQ(dynamic_cast<TPrintDialogForm*>(dialog)->HelpContext(), 10300);
    test::Child<QPushButton>(dialog, "BtnPrint")->click();
  });
  ASSERT_TRUE(test::Activate(form->grid));
  QTest::keyClick(form->grid, Qt::Key_P, Qt::ControlModifier);
  // The test waits for the file because the PDF may be written after the key press returns.
  ASSERT_TRUE(test::WaitFor([&] { return std::filesystem::exists(pdf); }));
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("TAVO Filter List"), std::string::npos) << text.substr(0, 600);
  EXPECT_NE(text.find("Filtered Combinations: 924"), std::string::npos);
  // The printed text is read back with pdftotext and checked for the title, the count, the wheel
  // line, the numbers and the filter.
  EXPECT_NE(text.find("Filtering Full Wheel 66012 in 924 combinations"), std::string::npos);
  EXPECT_NE(text.find("Your 12 Numbers"), std::string::npos);
  EXPECT_NE(text.find("01-02-03-04-05-06-07-08-09-10-11-12"), std::string::npos);
  EXPECT_NE(text.find("10.2 Spread"), std::string::npos);
  // The PDF file name is cleared so later printing in the same process does not go to this file.
  SystemPrinter().SetPdfFileName("");
}

// ---- The printed list on the recording printer

class FilterListPrint : public FilterForm {
 protected:
  // One recording device and one recording document per print, so each call's output is checked
  // alone.
  struct tPrinted {
    test::tFakePrintDevice printer;
    tRecordingDocument document;
  };
  void Print(TFilterForm& form, const tPrintSettings& settings, tPrinted& out) {
    form.PrintList(settings, &out.printer, &out.document);
  }
  // Texts in the main font below a given y, which is the body of the table when y is the heading
  // band.
  static std::vector<test::tDrawOp> MainTexts(const test::tRecordingCanvas& paper, const tPrintSettings& s, int belowY) {
    std::vector<test::tDrawOp> v;
    for (const test::tDrawOp& op : paper.Texts())
      if (op.Font == s.MainFont && op.Y1 > belowY) v.push_back(op);
    return v;
  }
};

// Five filters print as nine table rows, like the screen grid. The four empty rows give 4 × 5 = 20
// empty texts. Everything fits on one page, so NewPage is never called.
TEST_F(FilterListPrint, FiveFiltersGiveNineRowsFourEmpty) {
  tFilterList list;
  for (int i = 0; i < 5; ++i) list.push_back(Spread(i, 40 + i));
  auto w = Loaded(list);
  auto form = Show(*w, false);
  tPrinted out;
  const tPrintSettings settings;
  Print(*form, settings, out);
  EXPECT_EQ(out.document.begun, 1);
  EXPECT_EQ(out.document.ended, 1);
  EXPECT_EQ(out.document.pages, 0);
  const test::tDrawOp* band = out.printer.Paper.FindText("Filter Name");
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->Font, settings.ColHdgFont);
  // Only texts below the heading band count, so the title and the numbers block above it are left
  // out.
  const std::vector<test::tDrawOp> rows = MainTexts(out.printer.Paper, settings, band->Y1);
  std::set<int> ys;
  int empty = 0;
  for (const test::tDrawOp& op : rows) {
    ys.insert(op.Y1);
    empty += op.Text.empty();
  }
  EXPECT_EQ(ys.size(), 9u);
  EXPECT_EQ(empty, 4 * 5);
  // Row numbers are printed for filled rows only: "5 " appears but "6 " does not.
  ASSERT_NE(out.printer.Paper.FindText("5 "), nullptr);
  EXPECT_EQ(out.printer.Paper.FindText("6 "), nullptr);
  EXPECT_NE(out.printer.Paper.FindText("Filtered Combinations: 924"), nullptr);
  EXPECT_NE(out.printer.Paper.FindText("TAVO Filter List"), nullptr);
  EXPECT_EQ(out.printer.Title, "TAVO Filter List");
}

// After a backtest and an apply, each effect column ends on the same x at its '%' sign. Texts
// containing '/' are collected as one column and the others as another; each has to give a single
// end position.
TEST_F(FilterListPrint, EffectColumnsAlignOnThePercentSign) {
  auto w = Loaded({Spread(0, 7), Spread(0, 100), Sums(20, 60)});
  auto form = Show(*w);
  w->BacktestFilters();
  // The apply goes through the form's model so the grid and the printed list show the applied
  // counts.
  form->Model().Apply([&] { w->ApplyFilters({}, {}, 1000000); });
  tPrinted out;
  tPrintSettings settings;
  Print(*form, settings, out);
  test::tRecordingCanvas& paper = out.printer.Paper;
  std::set<int> ends3, ends4;
  for (const test::tDrawOp& op : paper.Texts()) {
    const std::size_t percent = op.Text.find('%');
    if (op.Font != settings.MainFont || percent == std::string::npos) continue;
    paper.SetFont(op.Font);
    // The end is the left x plus the width of the text through the '%', measured in the text's own
    // font.
    const int end = op.X1 + paper.TextWidth(op.Text.substr(0, percent + 1));
    (op.Text.find('/') != std::string::npos ? ends3 : ends4).insert(end);
  }
  EXPECT_EQ(ends3.size(), 1u);  // "History Omits"
  EXPECT_EQ(ends4.size(), 1u);  // "Net Comb": 96.00% and 0.00% end alike
  EXPECT_NE(paper.FindText("0.00% (37)"), nullptr);
}

// Narrow paper, 1500 wide, makes the 40 numbers wrap onto exactly two lines between the "Your 40
// Numbers" rule and the heading band. Each number is joined to a dash except the last, and the 2
// power numbers are bold.
TEST_F(FilterListPrint, TheNumbersBlockOfTheFirstPage) {
  auto w = std::make_unique<tFilteredWheel>(Def(40, 2));
  w->AddFilter(Spread(0, 20));
  auto form = Show(*w, false);
  tPrinted out;
  out.printer.Width = 1500;  // narrow paper: the 40 numbers take two lines
  tPrintSettings settings;
  Print(*form, settings, out);
  test::tRecordingCanvas& paper = out.printer.Paper;
  const test::tDrawOp* rule = paper.FindText("Your 40 Numbers");
  const test::tDrawOp* band = paper.FindText("Filter Name");
  ASSERT_TRUE(rule && band);
  std::vector<test::tDrawOp> numbers;
  // Numbers are found as texts that lie between the rule and the band and start with two digits.
  for (const test::tDrawOp& op : paper.Texts())
    if (op.Y1 > rule->Y1 && op.Y1 < band->Y1 && op.Text.size() >= 2 && std::isdigit(op.Text[0]) &&
        std::isdigit(op.Text[1]))
      numbers.push_back(op);
  ASSERT_EQ(numbers.size(), 40u);
  EXPECT_EQ(numbers[0].Text, "01-");
  EXPECT_EQ(numbers[39].Text, "40");
  EXPECT_TRUE(numbers[0].Font.Style & tFontRec::fsBold);  // power numbers in bold
  EXPECT_TRUE(numbers[1].Font.Style & tFontRec::fsBold);
  EXPECT_FALSE(numbers[2].Font.Style & tFontRec::fsBold);
  const int dpi = out.printer.Dpi;
  // The left margin is half an inch and the block is set a quarter inch further in. For example,
  // at 300 dpi the block starts at 150 + 75 = 225. The limit mirrors this on the right.
  const int start = dpi / 2 + dpi / 4;  // a quarter inch inside the left margin
  const int limit = out.printer.Width - dpi / 2 - dpi / 4;
  EXPECT_EQ(numbers[0].X1, start);
  std::set<int> lines;
  for (const test::tDrawOp& op : numbers) {
    lines.insert(op.Y1);
    paper.SetFont(op.Font);
    EXPECT_GE(op.X1, start) << op.Text;
    // Each number is measured in its own font, so the bold ones are checked at their real width.
    EXPECT_LE(op.X1 + paper.TextWidth(op.Text), limit) << op.Text;
  }
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(*lines.begin() - rule->Y1 > 0, true);
}

// A list wider than the page is set smaller until it fits between the margins, every
// text whole; the numbers block keeps the main font.
TEST_F(FilterListPrint, AListWiderThanThePageIsSetSmaller) {
  tFilterList list;
  for (int i = 0; i < 5; ++i) list.push_back(Spread(i, 40 + i));
  auto w = Loaded(list);
  auto form = Show(*w, false);
  for (const int width : {5100, 1500, 1300}) {
    tPrinted out;
    out.printer.Width = width;
    const tPrintSettings settings;
    Print(*form, settings, out);
    test::tRecordingCanvas& paper = out.printer.Paper;
    const test::tDrawOp* band = paper.FindText("Filter Name");
    ASSERT_NE(band, nullptr);
    // Margins of half an inch on each side of the paper width.
    const int mleft = out.printer.Dpi / 2, mright = width - out.printer.Dpi / 2;
    for (const test::tDrawOp& op : paper.Ops) {
      if (op.Y1 < band->Y1 || op.Kind == test::tDrawOp::kImage) continue;
      // For lines X2 is the right end. For texts it is worked out from the width of the text in
      // its font, so the test checks that the whole text fits.
      int right = op.X2;
      if (op.Kind == test::tDrawOp::kText) {
        paper.SetFont(op.Font);
        right = op.X1 + paper.TextWidth(op.Text);
      }
      EXPECT_GE(std::min(op.X1, op.X2), mleft) << width << " " << op.Text;
      EXPECT_LE(std::max(op.X1, right), mright) << width << " " << op.Text;
    }
    for (int i = 0; i < 5; ++i) {
      const test::tDrawOp* row = paper.FindText(Format("Lowest = %d, Highest = %d", {i, 40 + i}));
      ASSERT_NE(row, nullptr) << width;
      // The rows shrink exactly when the page is too narrow: not at 5100, but at 1500 and 1300.
      EXPECT_EQ(row->Font.Size < settings.MainFont.Size, width <= 1500) << width;
    }
    const test::tDrawOp* first = paper.FindText("01-");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Font.Size, settings.MainFont.Size);
  }
}

// Thirty filters and thin margins. At height 1200 a few rows fit on a page; at height 10 not even
// one row fits, yet each page still prints one row. That gives 30 pages and 29 NewPage calls.
TEST_F(FilterListPrint, EveryPageTakesAtLeastOneRow) {
  tFilterList list;
  for (int i = 0; i < 30; ++i) list.push_back(Spread(i, 50));
  auto w = Loaded(list);
  auto form = Show(*w, false);
  for (int height : {1200, 10}) {  // a few rows a page; a page too short for any row
    tPrinted out;
    out.printer.Height = height;
    tPrintSettings settings;
    settings.Margins = {0.1, 0.1, 0.1, 0.1};
    Print(*form, settings, out);
    int rows = 0;
    for (const test::tDrawOp& op : out.printer.Paper.Texts())
      if (op.Font == settings.MainFont && !op.Text.empty() && op.Text.back() == ' ' && op.Text.size() <= 3) ++rows;
    EXPECT_EQ(rows, 30) << height;
    EXPECT_GT(out.document.pages, 0) << height;
    if (height == 10) {
      EXPECT_EQ(out.document.pages, 29);  // one row a page
    }
    int headings = 0;
    // Every page repeats the heading band, so there is one heading per page: NewPage calls plus
    // one.
    for (const test::tDrawOp& op : out.printer.Paper.Texts()) headings += op.Text == "Filter Name";
    EXPECT_EQ(headings, out.document.pages + 1) << height;
  }
}

}  // namespace
}  // namespace tavo
