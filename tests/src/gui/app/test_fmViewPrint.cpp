/*
 * Tests the wheel viewer. Each test queues an action for the next modal TViewPrint, runs
 * TViewPrint::Execute, and checks the workflow step that Execute returns. The tests cover
 * scrolling by bar, mouse wheel and keys, the Tab order, each button's effect, and the painted
 * rows. Collaborators such as SaveWheel, WinInfo, TestDrive and RunProgress are replaced through
 * the windows:: hooks, and dialog answers are scripted through env. Printing tests send output to
 * a PDF through the print dialog and compare it with the layout computed for the same settings.
 */
#include "gui/app/fmViewPrint.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>

#include "../../app/WheelFixtures.h"
#include "GuiTest.h"
#include "WorkflowTestSupport.h"
#include "core/QorUtilsText.h"
#include "files/uLogging.h"
#include "gui/QtPrinter.h"
#include "gui/fmPrintDlg.h"
#include "gui/app/fmSave.h"
#include "gui/uPrintSupport.h"
#include "history/cvhu.h"
#include "store/uSavedWheels.h"

namespace tavo {
namespace {

using test::Child;

class ViewPrintWindow : public ::testing::Test {
 protected:
  // Runs the viewer modally for the wheel; Act works on it once it shows.
  int Run(tFilteredWheel& wheel, std::function<void(TViewPrint*)> act) {
    // The result is the step the viewer hands back, such as wsPickNumbers, wsFilterManager or
    // wsEnd.
    test::OnNextModalOf<TViewPrint>(std::move(act));
    return TViewPrint::Execute(wheel);
  }
  void Wheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(10, 10);
    // Builds a vertical wheel event at local point (10, 10). In Qt 120 is one notch and a negative
    // delta scrolls down.
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  }
  test::tWorkflowEnv env;
};

TEST_F(ViewPrintWindow, ShowsTheWheelAndScrolls) {
  tFilteredWheel wheel(test::WheelDef(6, 12, 0, {3, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35}));
  const int step = Run(wheel, [this](TViewPrint* v) {
    // 924 is the number of ways to pick 6 of 12.
    EXPECT_EQ(v->windowTitle(), "Full Wheel 66012 in 924 combinations");
    EXPECT_EQ(Child<QLabel>(v, "lbTitle")->text(), "Your 12 numbers:");
    EXPECT_EQ(Child<QLabel>(v, "lbYourNumbers")->text(), "03-05-08-11-14-17-20-23-26-29-32-35");
    for (const char* name : {"btnSave", "btnPrint", "btnModify", "btnWinInfo", "btnTestDrive", "btnFilter", "btnClose"})
      EXPECT_TRUE(Child<QPushButton>(v, name)->isEnabled()) << name;
    EXPECT_EQ(Child<QPushButton>(v, "btnClose")->toolTip(), "Close (discard) this wheel and return to main form.");
    auto* bar = Child<QScrollBar>(v, "sb1");
    const int rows = v->Model().RowsVisible();
    EXPECT_GT(rows, 10);
    EXPECT_TRUE(bar->isEnabled());
    // The bar's maximum equals the combination count.
    EXPECT_EQ(bar->maximum(), 924);
    test::Screenshot(v, "ViewPrint");
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), 2);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page step moves the bar by a full screen of rows.
    EXPECT_EQ(bar->value(), 2 + rows);
    QWidget* box = v->findChild<QWidget*>("pbComb");
    Wheel(box, -120);
    // One notch down over the list moves one row less than a screen, so one row stays in view.
    EXPECT_EQ(bar->value(), 2 + rows + rows - 1);
    Wheel(bar, 120, Qt::ShiftModifier);
    // Shift with the wheel over the bar moves a single row, here back up.
    EXPECT_EQ(bar->value(), 2 + rows + rows - 2);
    bar->setValue(924);
    // At the bar's end, the last painted row is the last combination: the final six of the twelve
    // numbers.
    EXPECT_EQ(v->Model().PaintRows(bar->value()).back().Combination, "20-23-26-29-32-35");
    v->repaint();
    test::Screenshot(v, "ViewPrintEnd");
    // A smaller window shows fewer rows, with rows of 7/6 of the text height.
    v->resize(v->width(), v->height() - 200);
    EXPECT_LT(v->Model().RowsVisible(), rows);
    Child<QPushButton>(v, "btnModify")->click();
  });
  // Modify leaves the viewer with the step back to picking numbers.
  EXPECT_EQ(step, wsPickNumbers);
}

// Mended: a keyboard alone reaches every combination: the list has the focus when the
// viewer opens, scrolls with the usual keys and is in the Tab order with the buttons.
TEST_F(ViewPrintWindow, TheListTakesTheFocusAndScrollsByKeyboard) {
  tFilteredWheel wheel(test::WheelDef(6, 12));  // 924 combinations
  Run(wheel, [](TViewPrint* v) {
    QWidget* list = v->findChild<QWidget*>("pbComb");
    auto* bar = Child<QScrollBar>(v, "sb1");
    ASSERT_TRUE(test::WaitFor([&] { return QApplication::focusWidget() == list; }));
    const int rows = v->Model().RowsVisible();
    // The top row once End is pressed, so the final screen ends at combination 924.
    const int last = 924 - rows;
    struct {
      Qt::Key key;
      int to;
    } keys[] = {{Qt::Key_Down, 1},       {Qt::Key_PageDown, rows},  {Qt::Key_Up, rows - 1},
                {Qt::Key_End, last},     {Qt::Key_Down, last},      {Qt::Key_PageUp, last - (rows - 1)},
                {Qt::Key_Home, 0},       {Qt::Key_Up, 0},           {Qt::Key_PageDown, rows - 1}};
    for (const auto& k : keys) {
      QTest::keyClick(QApplication::focusWidget(), k.key);
      EXPECT_EQ(bar->value(), k.to) << k.key;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    // The last painted index is 924, so indices count from 1.
    EXPECT_EQ(v->Model().PaintRows(bar->value()).back().Index, 924);
    // Tab goes round the buttons and back to the list.
    std::vector<QWidget*> seen;
    // Stops once focus is back on the list after at least one Tab, with a cap of 12 presses so a
    // broken Tab order cannot loop forever.
    for (int i = 0; i < 12 && (seen.empty() || QApplication::focusWidget() != list); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      seen.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(seen.back(), list);
    for (const char* name : {"btnSave", "btnPrint", "btnModify", "btnWinInfo", "btnTestDrive", "btnFilter", "btnClose"})
      EXPECT_NE(std::find(seen.begin(), seen.end(), Child<QPushButton>(v, name)), seen.end()) << name;
    v->close();
  });
}

// Mended: Enter and the keypad's Enter press the button that has the focus.
TEST_F(ViewPrintWindow, EnterPressesTheFocusedButton) {
  int saves = 0, infos = 0;
  // The counter is never below zero after the increment, so the stub always reports no save and
  // the viewer stays open.
  windows::SaveWheel() = [&](tFilteredWheel&) { return ++saves < 0; };
  windows::WinInfo() = [&](const tWheelDef&) { ++infos; };
  struct {
    const char* button;
    Qt::Key key;
    int step;          // the step returned, -1: the viewer stays open
    int saves, infos, messages;
  } cases[] = {
      {"btnModify", Qt::Key_Return, wsPickNumbers, 0, 0, 0}, {"btnFilter", Qt::Key_Enter, wsFilterManager, 0, 0, 0},
      {"btnClose", Qt::Key_Return, wsEnd, 0, 0, 0},          {"btnSave", Qt::Key_Return, -1, 1, 0, 0},
      {"btnWinInfo", Qt::Key_Enter, -1, 0, 1, 0},            {"btnTestDrive", Qt::Key_Return, -1, 0, 0, 1},
  };
  for (const auto& c : cases) {
    saves = infos = 0;
    env.env.dialogs.Messages.clear();
    tFilteredWheel wheel(test::WheelDef(6, 12));
    bool stayed = false;
    const int step = Run(wheel, [&](TViewPrint* v) {
      auto* button = Child<QPushButton>(v, c.button);
      button->setFocus();
      // A real keypad Enter carries KeypadModifier, so the event is built the same way.
      QTest::keyClick(button, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
      // Read inside the action, while the modal loop is still running.
      stayed = v->isVisible();
      if (stayed) v->close();
    });
    EXPECT_EQ(stayed, c.step < 0) << c.button;
    if (c.step >= 0) {
      EXPECT_EQ(step, c.step) << c.button;
    }
    EXPECT_EQ(saves, c.saves) << c.button;
    EXPECT_EQ(infos, c.infos) << c.button;
    EXPECT_EQ(env.env.dialogs.Messages.size(), static_cast<size_t>(c.messages)) << c.button;  // Test Drive wants a history
  }
}

TEST_F(ViewPrintWindow, StepsOfTheButtonsAndEsc) {
  tFilteredWheel wheel(test::WheelDef(3, 10));
  // The log captures the help call that F1 makes, so the test can check it without any help window
  // opening.
  InitLog(env.env.dir.File("view.ini"), true);
  EXPECT_EQ(Run(wheel, [](TViewPrint* v) {
              QTest::keyClick(v, Qt::Key_F1);  // help stays in the viewer
              EXPECT_TRUE(v->isVisible());
              Child<QPushButton>(v, "btnClose")->click();
            }),
            wsEnd);
  // Turns logging off and forgets the file before the log is read, so later runs do not write to
  // it.
  LogEnabled = false;
  const std::string log = test::ReadFileBytes(env.env.dir.File("view.log"));
  LogFileName.clear();
  EXPECT_NE(log.find("ShowHelp context 10200"), std::string::npos) << log;
  EXPECT_EQ(Run(wheel, [](TViewPrint* v) { Child<QPushButton>(v, "btnFilter")->click(); }), wsFilterManager);
  EXPECT_EQ(Run(wheel, [](TViewPrint* v) { Child<QPushButton>(v, "btnClose")->click(); }), wsEnd);
  EXPECT_EQ(Run(wheel, [](TViewPrint* v) { QTest::keyClick(v, Qt::Key_Escape); }), wsEnd);
  EXPECT_EQ(Run(wheel, [](TViewPrint* v) { v->close(); }), wsEnd);
}

TEST_F(ViewPrintWindow, ASmallWheelLeavesEmptySlotsAndNoBar) {
  // The definition gives 4 combinations, of which 3 are kept. That matches the "Filtered" title
  // and leaves empty slots below the rows.
  auto wheel = test::KeptWheel(test::WheelDef(3, 4, 0, {5, 10, 15, 20}), {1, 2, 3});
  Run(*wheel, [](TViewPrint* v) {
    // All rows fit, so the bar is disabled.
    EXPECT_FALSE(Child<QScrollBar>(v, "sb1")->isEnabled());
    EXPECT_EQ(v->windowTitle(), "Filtered Wheel 33004 in 3 combinations");
    test::Screenshot(v, "ViewPrintSmall");
    // The list as painted: three white and yellow rows, then button face.
    const QImage image = v->findChild<QWidget*>("pbComb")->grab().toImage();
    const int rowsTop = v->Model().RowsTop(), h = v->Model().RowHeight();
    // Samples the list two pixels in, at the middle of the first, second and fourth rows: the rows
    // alternate white and light yellow, and a slot past the last row shows the palette's button
    // colour.
    EXPECT_EQ(QColor(image.pixel(2, rowsTop + h / 2)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(2, rowsTop + h + h / 2)), ColorRefToQColor(kViewLightYellow));
    EXPECT_EQ(QColor(image.pixel(2, rowsTop + 3 * h + h / 2)), v->palette().color(QPalette::Button));
    v->close();
  });
}

TEST_F(ViewPrintWindow, SaveOnceThroughTheDialog) {
  tFilteredWheel wheel(test::WheelDef(6, 12));
  Run(wheel, [](TViewPrint* v) {
    // Queued inside the viewer's action, before btnSave is pressed, so it catches the nested Save
    // dialog.
    test::OnNextModalOf<TSaveWheelForm>([](TSaveWheelForm* f) {
      EXPECT_EQ(Child<QLineEdit>(f, "edDescription")->text(), "SW-1");
      test::Screenshot(f, "SaveWheelFromViewer");
      Child<QPushButton>(f, "BtnSave")->click();
    });
    Child<QPushButton>(v, "btnSave")->click();
    EXPECT_EQ(v->windowTitle(), "Full Wheel 66012 in 924 combinations (saved)");
    Child<QPushButton>(v, "btnSave")->click();  // told only
    v->close();
  });
  // The wheel's saved index is 1, while the saved-wheels list holds it at position 0.
  EXPECT_EQ(wheel.SavedIndex(), 1);
  EXPECT_EQ(env.Config().SavedWheels()->WheelName(0), "SW-1");
  EXPECT_EQ(env.env.dialogs.MessageTexts(), std::vector<std::string>{"This wheel has already been saved."});
}

TEST_F(ViewPrintWindow, WinInfoAndTestDrive) {
  tFilteredWheel wheel(test::WheelDef(6, 12));
  std::vector<int> shown;
  windows::WinInfo() = [&](const tWheelDef& d) { shown.push_back(d.NumberCount); };
  bool hiddenMeanwhile = false;
  int drives = 0;
  Run(wheel, [&](TViewPrint* v) {
    Child<QPushButton>(v, "btnWinInfo")->click();
    EXPECT_EQ(shown, std::vector<int>{12});
    // Test Drive wants a history.
    Child<QPushButton>(v, "btnTestDrive")->click();
    EXPECT_EQ(env.env.dialogs.Messages.size(), 1u);
    // Once a history is set, Test Drive runs instead of showing a message.
    env.Config().SetHistory(test::MakeHistory(env.env.Hist("pa.cvh"), 30));
    const QPoint at = v->pos();
    windows::TestDrive() = [&](tFilteredWheel& w) {
      ++drives;
      // Records that the viewer is hidden during the drive and that the wheel handed over is the
      // viewer's own.
      hiddenMeanwhile = !v->isVisible() && &w == &v->Model().Wheel();
      // Mapped again, a window manager puts the client where the frame was.
      v->move(v->geometry().topLeft());
    };
    Child<QPushButton>(v, "btnTestDrive")->click();
    EXPECT_EQ(drives, 1);
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(v->isVisible());  // shown again, and still running
    // The viewer puts itself back where it was, even though the stub moved it.
    EXPECT_EQ(v->pos(), at);      // where it was
    // A filter makes Win Info a formula no more.
    v->Model().Wheel().AddFilter(NewFilterRec(ftSums, 6, 49, 924));
    Child<QPushButton>(v, "btnWinInfo")->click();
    // With a filter, the stub is not called again; instead a second message is shown, as the final
    // count checks.
    EXPECT_EQ(shown.size(), 1u);
    v->close();
  });
  EXPECT_EQ(env.env.dialogs.Messages.size(), 2u);
}

class ViewPrintPrinting : public ViewPrintWindow {
 protected:
  void SetUp() override {
    // Needs a machine with no printers, so the print path ends in the PDF file named by the
    // scripted save-file answer.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "printers installed";
    // Any save offered during printing is declined, so the printout is marked "(Not Saved)".
    windows::SaveWheel() = [](tFilteredWheel&) { return false; };  // declined
  }
  // Prints pages First to Last to PDF through the print dialog.
  void PrintPages(TViewPrint* v, const std::string& pdf, int first, int last) {
    test::OnNextModal([=, this](QWidget* f) {
      ASSERT_EQ(f->objectName(), "TPrintDialogForm");
      EXPECT_EQ(f->windowTitle(), "Print Wheeled Combinations");
      // A first page of 0 keeps the dialog's own range, which prints every page.
      if (first > 0) {
        Child<QRadioButton>(f, "rbPages")->setChecked(true);
        Child<QLineEdit>(f, "edStart")->setText(QString::number(first));
        Child<QLineEdit>(f, "edStop")->setText(QString::number(last));
      }
      env.env.dialogs.SaveFileAnswers = {pdf};
      Child<QPushButton>(f, "BtnPrint")->click();
    });
    Child<QPushButton>(v, "btnPrint")->click();
  }
};

TEST_F(ViewPrintPrinting, PagesThreeToFourToPdf) {
  tFilteredWheel wheel(test::WheelDef(6, 15));
  const std::string pdf = env.env.dir.File("wheel.pdf");
  Run(wheel, [&](TViewPrint* v) {
    PrintPages(v, pdf, 3, 4);
    v->close();
  });
  ASSERT_TRUE(std::filesystem::exists(pdf));
  // Where page 3 starts, as the layout on this printer says.
  tPrintSettings settings;
  env.Config().LoadPrintSettings(settings);
  settings.FirstPage = 3;
  settings.LastPage = 4;
  tPrintSupport job;
  // Lays the job out again with the stored settings and pages 3 to 4. The plan gives the
  // combination range those pages must hold.
  job.BeginPrint(SystemPrinter(), settings, "t", nullptr, env.Config().PrnHdgFont(), env.Config().PrnTitleFont());
  const tWheelPrintPlan plan = LayoutWheelPrint(job, wheel);
  ASSERT_GT(plan.Pages, 4);
  auto combo = [&](std::int64_t i) {
    tCombination c{};
    wheel.GetCombinationAt(c, i);
    return JoinTwoDigits(c.data(), 6);
  };
  const std::string text = test::PdfText(pdf);
  EXPECT_NE(text.find("Page 3"), std::string::npos) << text.substr(0, 2000);
  EXPECT_NE(text.find("Page 4"), std::string::npos);
  EXPECT_EQ(text.find("Page 2"), std::string::npos);
  EXPECT_EQ(text.find("Your 15 Numbers"), std::string::npos);
  // 5,005 is the number of ways to pick 6 of 15.
  EXPECT_NE(text.find("Pick-6 Full Wheel 66015 in 5,005 combinations."), std::string::npos);
  EXPECT_NE(text.find("(Not Saved)"), std::string::npos);
  EXPECT_NE(text.find(IntToText(plan.FirstCombination)), std::string::npos);
  EXPECT_NE(text.find(combo(plan.FirstCombination)), std::string::npos);
  // The combination just before the range and the one just after must both be missing, so the page
  // boundaries are exact.
  EXPECT_EQ(text.find(combo(plan.FirstCombination - 1)), std::string::npos);
  EXPECT_NE(text.find(combo(plan.LastCombination)), std::string::npos);
  EXPECT_EQ(text.find(combo(plan.LastCombination + 1)), std::string::npos);
  // The settings chosen are kept.
  tPrintSettings stored;
  env.Config().LoadPrintSettings(stored);
  EXPECT_EQ(stored.PrinterID, kPdfPrinterName);
}

TEST_F(ViewPrintPrinting, ALongPrintoutShowsProgressAndEscCancelsIt) {
  // The window the viewer makes forwards to a recorder the test keeps.
  class tForward final : public tRunProgress {
   public:
    explicit tForward(test::tScriptedProgress& to) : to_(to) {}
    void SetTexts(const std::string& c, const std::string& l, const std::string& r) override { to_.SetTexts(c, l, r); }
    void Start(std::int32_t first, std::int32_t last) override { to_.Start(first, last); }
    void SetLotto(const std::string& name) override { to_.SetLotto(name); }
    bool Progress(std::int32_t position) override { return to_.Progress(position); }
    bool Pump() override { return to_.Pump(); }
    bool Cancelled() const override { return to_.Cancelled(); }

   private:
    test::tScriptedProgress& to_;
  };
  tFilteredWheel wheel(test::WheelDef(6, 15));
  const std::string pdf = env.env.dir.File("long.pdf");
  test::tScriptedProgress progress;
  windows::RunProgress() = [&]() -> std::unique_ptr<tRunProgress> { return std::make_unique<tForward>(progress); };
  bool disabledMeanwhile = false;
  Run(wheel, [&](TViewPrint* v) {
    // On page 2 the user presses Esc: the job stops, the viewer stays.
    progress.OnProgress = [&, v](int page) {
      // Called at each page. It records that Close is disabled and Printing() is true while the
      // job runs.
      disabledMeanwhile = !Child<QPushButton>(v, "btnClose")->isEnabled() && v->Printing();
      if (page == 2) QTest::keyClick(v, Qt::Key_Escape);
    };
    PrintPages(v, pdf, 0, 0);
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(v->Printing());
    EXPECT_TRUE(Child<QPushButton>(v, "btnClose")->isEnabled());
    v->close();
  });
  EXPECT_EQ(progress.Texts.at(0), "TAVO Print Wheeled Combinations");
  EXPECT_EQ(progress.Texts.at(1), "Printing Page:");
  ASSERT_EQ(progress.Starts.size(), 1u);
  EXPECT_EQ(progress.Starts[0].first, 1);
  EXPECT_GT(progress.Starts[0].second, 4);
  // Only pages 1 and 2 were reported, so the job stopped at the Esc.
  EXPECT_EQ(progress.Positions, (std::vector<int>{1, 2}));
  EXPECT_TRUE(disabledMeanwhile);
  EXPECT_FALSE(std::filesystem::exists(pdf));  // the aborted PDF is not left behind
}

}  // namespace
}  // namespace tavo
