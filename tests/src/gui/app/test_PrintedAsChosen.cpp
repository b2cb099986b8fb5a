// Every printout that the print dialog comes before, printed to PDF from its window after
// the orientation and the margins were changed in the dialog, with "Entire Document": every
// row of it is on the paper. The table holds every caller of the dialog: a source file that
// shows it and is not in the table fails the test. It also holds every printout the program
// names (tavo::tPrintout, which the dialog is shown for), found at run time: one that the
// table cannot print fails the tests of its pages and of a cancelled dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QPrinter>
#include <algorithm>
#include <functional>
#include <set>
#include <sstream>

#include "CheckTestWheels.h"
#include "GuiTest.h"
#include "MainFormTestSupport.h"
#include "TestSupport.h"
#include "WorkflowTestSupport.h"
#include "app/WheelPrintPlan.h"
#include "app/WinInfoModel.h"
#include "check/WinReport.h"
#include "core/Format.h"
#include "engine/ufilters.h"
#include "filterui/FilterManagerModel.h"
#include "gui/QtPrinter.h"
#include "gui/app/fmNumTest.h"
#include "gui/app/fmViewPrint.h"
#include "gui/app/fmWinInfo.h"
#include "gui/check/fmTestDrive.h"
#include "gui/check/fmWinCheck.h"
#include "gui/filterui/fmFilter.h"
#include "gui/fmPrintDlg.h"
#include "history/cvhFormat.h"
#include "history/cvhu.h"
#include "store/uSavedWheels.h"

namespace tavo {
namespace {

using test::Child;

// The lines of the PDF's text, each as its words between single blanks, with a blank at
// either end.
std::vector<std::string> PdfLines(const std::string& pdf) {
  std::vector<std::string> lines;
  std::istringstream text(test::PdfText(pdf));
  std::string line;
  while (std::getline(text, line)) {
    std::istringstream words(line);
    std::string word, joined = " ";
    while (words >> word) joined += word + " ";
    if (joined.size() > 1) lines.push_back(joined);
  }
  return lines;
}

// The pages of the PDF's text, each as its lines of words between single blanks.
std::vector<std::string> PdfPages(const std::string& pdf) {
  std::vector<std::string> pages;
  std::istringstream text(test::PdfText(pdf));
  std::string page;
  while (std::getline(text, page, '\f')) {
    std::istringstream lines(page);
    std::string line, joined;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string word, words1;
      while (words >> word) words1 += (words1.empty() ? "" : " ") + word;
      if (!words1.empty()) joined += words1 + "\n";
    }
    pages.push_back(joined);
  }
  // The text ends with a form feed after the last page.
  if (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

// The words of the texts, in order, between single blanks; markup tags left out.
std::string RowKey(const std::vector<std::string>& cells) {
  std::string key = " ";
  for (const std::string& cell : cells) {
    std::string plain;
    for (size_t i = 0; i < cell.size(); ++i) {
      if (cell[i] == '<') {
        i = cell.find('>', i);
        if (i == std::string::npos) break;
        continue;
      }
      plain += cell[i];
    }
    std::istringstream words(plain);
    std::string word;
    while (words >> word) key += word + " ";
  }
  return key;
}

// The choices made in the print dialog before "Print"; it opens with the defaults (portrait,
// margins of half an inch) each time.
struct tPass {
  const char* name;
  bool portrait;
  const char* margins;  // all four
};
constexpr tPass kPasses[] = {{"landscape", false, "0.500"}, {"margins of 1.25 inches", true, "1.250"}};

class PrintedAsChosen : public ::testing::Test {
 protected:
  // What printing a printout takes, made only when it is printed.
  struct tPrepared {
    std::function<void()> print;  // shows the dialog (answered by the test) and prints
    std::vector<std::vector<std::string>> rows;  // the cells that make each row
    int leastPages = 1;  // the pages the fixture makes at least
  };
  struct tPrintout {
    std::string name;
    std::string registered;  // the name the program gives the printout (tavo::tPrintout)
    std::string source;  // the file that shows the print dialog for it
    std::function<tPrepared()> prepare;
  };

  void SetUp() override {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "printers installed";
    form_ = &main_.Start();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
    ASSERT_TRUE(Configdata()->HistoryLoaded());
    SystemPrinter().SelectPrinter(kPdfPrinterName);
    SystemPrinter().SetPdfFileName("");
  }
  void TearDown() override {
    SystemPrinter().SetPdfFileName("");
    windows::RestoreDefaults();
  }

  // Answers the next print dialog with the pass's choices and a PDF file.
  void AnswerDialog(const tPass& pass, const std::string& pdf) {
    test::OnNextModal([this, pass, pdf](QWidget* dialog) {
      ASSERT_NE(dynamic_cast<TPrintDialogForm*>(dialog), nullptr) << dialog->metaObject()->className();
      Child<QRadioButton>(dialog, pass.portrait ? "rbPortrait" : "rbLandscape")->click();
      auto* left = Child<QLineEdit>(dialog, "edLeft");
      ASSERT_TRUE(Child<QCheckBox>(dialog, "ckBxAllEqual")->isChecked());
      left->setText(QString::fromLatin1(pass.margins));
      emit left->editingFinished();
      ASSERT_TRUE(Child<QRadioButton>(dialog, "rbFullDoc")->isChecked());
      main_.env.dialogs.SaveFileAnswers = {pdf};
      ++dialogs_;
      Child<QPushButton>(dialog, "BtnPrint")->click();
    });
  }

  std::vector<tPrintout> All() {
    std::vector<tPrintout> all;
    all.push_back({"full-wheel index, pick 8", "full-wheel index", "src/app/MainController.cpp", [this] {
                     tPrepared p;
                     p.print = [this] {
                       form_->SetPickSize(8);
                       form_->Pages()->setCurrentIndex(0);
                       form_->PrintClick();
                       PickSix();
                     };
                     for (int n = 9; n <= 99; ++n) p.rows.push_back({std::to_string(n) + "#'s"});
                     return p;
                   }});
    // Saved wheels of pick 8, more than a page of them.
    all.push_back({"saved-wheels list", "saved-wheels list", "src/app/MainController.cpp", [this] {
                     tSavedWheels& store = *Configdata()->SavedWheels();
                     tPrepared p;
                     for (int i = 1; i <= 120; ++i) {
                       auto wheel = test::FullWheel(8, test::Range(10));
                       wheel->SetName(Format("{can0649} r%.3d", {i}));
                       EXPECT_TRUE(store.SaveWheel(*wheel));
                       p.rows.push_back({Format("r%.3d", {i})});
                     }
                     p.print = [this] {
                       form_->SetPickSize(8);
                       form_->Pages()->setCurrentIndex(1);
                       form_->PrintClick();
                       form_->Pages()->setCurrentIndex(0);
                       PickSix();
                     };
                     return p;
                   }});
    // A filtered wheel of 1,716 combinations (every one of 6 of 13 kept).
    all.push_back({"wheel of 1,716 combinations", "wheel", "src/gui/app/fmViewPrint.cpp", [this] {
                     std::vector<std::uint32_t> kept;
                     for (std::uint32_t i = 1; i <= 1716; ++i) kept.push_back(i);
                     tFilteredWheel& wheel = Keep(test::KeptWheel(6, test::Range(13), kept));
                     wheel.SetSavedIndex(1);
                     wheel.SetSavedDate(45000);
                     wheel.SetName("{can0649} thirteen");
                     tPrepared p;
                     p.leastPages = 3;
                     p.print = [&wheel] {
                       TViewPrint viewer(wheel);
                       viewer.acPrintExecute();
                     };
                     for (std::int64_t i = 1; i <= wheel.CombinationCount(); ++i) {
                       tCombination c{};
                       wheel.GetCombinationAt(c, i);
                       p.rows.push_back({JoinTwoDigits(c.data(), 6)});
                     }
                     return p;
                   }});
    // Test Drive over the newest 500 drawings, every drawing listed.
    all.push_back({"Test Drive, 500 drawings", "Test Drive report", "src/gui/check/fmTestDrive.cpp", [this] {
                     tCvh& history = *Configdata()->Getcvh();
                     history.SetFirstDraw(history.DrawCount() - 499);
                     history.SetLastDraw(history.DrawCount());
                     drive_ = std::make_unique<TTestDriveForm>(Keep(test::FullWheel(6, test::Range(12))));
                     TTestDriveForm& drive = *drive_;
                     drive.Initialize();
                     drive.show();
                     drive.RunNow();
                     EXPECT_TRUE(test::WaitFor([&] { return drive.Model().ResultsReady(); }, 60000));
                     QTest::mouseClick(Child<QCheckBox>(&drive, "ckOnlyWinners"), Qt::LeftButton);
                     tPrepared p;
                     p.print = [&drive] { drive.PrintClicked(); };
                     p.leastPages = 3;
                     for (const tDrivePrintRow& row : drive.Model().PrintData().Rows) p.rows.push_back({row.Draw, row.Date});
                     EXPECT_EQ(p.rows.size(), 500u);
                     return p;
                   }});
    // The filter list of a wheel with 120 filters of several kinds, two pages of them.
    all.push_back({"filter list", "filter list", "src/gui/filterui/fmFilter.cpp", [this] {
                     tFilteredWheel& wheel = Keep(test::FullWheel(6, test::Range(12)));
                     tFilterList filters;
                     const tFiltType kinds[] = {ftSums, ftOdd, ftLow, ftSpread, ftLastDig, ftStdDev, ftKeepEveryNth};
                     for (int i = 0; i < 120; ++i) filters.push_back(NewFilterRec(kinds[i % 7], 6, 49, 924));
                     wheel.AssignLoaded(wheel.Definition(), filters, {});
                     manager_ = std::make_unique<TFilterForm>(wheel, OpenProgramFilterManagerEnv());
                     manager_->Init();
                     TFilterForm& manager = *manager_;
                     tPrepared p;
                     p.print = [&manager] { manager.acPrint->trigger(); };
                     p.leastPages = 2;
                     for (int row = 1; row < manager.Model().RowCount(); ++row)
                       p.rows.push_back({manager.Model().Cell(0, row), manager.Model().Cell(1, row)});
                     return p;
                   }});
    // Win Check on the newest drawing of a wheel that holds its numbers.
    all.push_back({"Win Check report", "Win Check report", "src/gui/check/fmWinCheck.cpp", [this] {
                     const tCvh& history = *Configdata()->Getcvh();
                     const std::uint8_t* drawn = history.DrawRecord(history.DrawCount()) + kDrawNumbersOffset;
                     std::vector<int> numbers(drawn, drawn + history.MainCount());
                     for (int n = 1; numbers.size() < 12; ++n)
                       if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
                     std::sort(numbers.begin(), numbers.end());
                     winCheck_ = std::make_unique<TWinCheck>(Keep(test::FullWheel(6, numbers)));
                     winCheck_->Initialize(history.DrawCount());
                     TWinCheck& check = *winCheck_;
                     tPrepared p;
                     p.print = [&check] { check.PrintClicked(); };
                     p.leastPages = 3;
                     const tWinReportData data = check.Model().ReportData();
                     for (std::int64_t row = 1; row <= data.List.StoredCount(); ++row)
                       p.rows.push_back({data.GridText(0, row), data.GridText(1, row)});
                     return p;
                   }});
    all.push_back({"Number Test", "Number Test", "src/gui/app/fmNumTest.cpp", [this] {
                     numberTest_ = std::make_unique<TNumberTestForm>(Keep(test::FullWheel(6, test::Range(12))),
                                                                     *Configdata());
                     numberTest_->SetUp();
                     numberTest_->show();
                     TNumberTestForm& numbers = *numberTest_;
                     tPrepared p;
                     p.print = [&numbers] { QTest::mouseClick(numbers.BtnPrint, Qt::LeftButton); };
                     for (const tNumberTestRow& row : numbers.Model().Rows()) p.rows.push_back({row.Share});
                     return p;
                   }});
    all.push_back({"Guaranteed Matches", "Guaranteed Matches", "src/gui/app/fmWinInfo.cpp", [this] {
                     const tWheelDef definition = test::MakeDef(10, test::Range(30), 2, 49);
                     winInfo_ = std::make_unique<TWinInfoForm>(definition);
                     TWinInfoForm& info = *winInfo_;
                     tPrepared p;
                     p.print = [&info] { info.PrintClick(); };
                     const tWinInfoModel model(definition);
                     for (int row = 1; row < model.RowCount(); ++row) {
                       std::vector<std::string> cells;
                       for (int col = 0; col < model.ColCount(); ++col) cells.push_back(model.Cell(col, row));
                       p.rows.push_back(cells);
                     }
                     return p;
                   }});
    return all;
  }

  // Pick size 6 again, and with it the history of 6/49 the later printouts use.
  void PickSix() {
    form_->SetPickSize(6);
    EXPECT_TRUE(Configdata()->HistoryLoaded());
  }

  tFilteredWheel& Keep(std::unique_ptr<tFilteredWheel> wheel) {
    wheels_.push_back(std::move(wheel));
    return *wheels_.back();
  }

  test::tMainFormEnv main_;
  TTavMainForm* form_ = nullptr;
  std::vector<std::unique_ptr<tFilteredWheel>> wheels_;
  std::unique_ptr<TTestDriveForm> drive_;
  std::unique_ptr<TFilterForm> manager_;
  std::unique_ptr<TWinCheck> winCheck_;
  std::unique_ptr<TNumberTestForm> numberTest_;
  std::unique_ptr<TWinInfoForm> winInfo_;
  int dialogs_ = 0;
};

TEST_F(PrintedAsChosen, EntireDocumentPrintsEveryRowOfTheChoicesMade) {
  for (const tPrintout& printout : All()) {
    const tPrepared prepared = printout.prepare();
    ASSERT_FALSE(prepared.rows.empty()) << printout.name;
    for (const tPass& pass : kPasses) {
      const std::string name = printout.name + ", " + pass.name;
      const std::string pdf = main_.env.dir.File("printout" + std::to_string(dialogs_) + ".pdf");
      const int before = dialogs_;
      tPrintSettings proposed;
      proposed.PrinterID = kPdfPrinterName;
      Configdata()->SavePrintSettings(proposed);
      AnswerDialog(pass, pdf);
      prepared.print();
      ASSERT_EQ(dialogs_, before + 1) << name << ": no print dialog";
      ASSERT_TRUE(test::WaitFor([&] { return QFile::exists(QString::fromStdString(pdf)); })) << name;
      const std::vector<std::string> lines = PdfLines(pdf);
      int missing = 0;
      std::string first;
      for (const auto& row : prepared.rows) {
        const std::string key = RowKey(row);
        const bool found =
            std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(key) != std::string::npos; });
        if (!found && missing++ == 0) first = key;
      }
      std::string start;
      for (size_t i = 0; i < lines.size() && i < 12; ++i) start += lines[i] + "\n";
      EXPECT_EQ(missing, 0) << name << ": " << missing << " of " << prepared.rows.size()
                            << " rows are not printed, the first of them \"" << first << "\"; the printout begins\n"
                            << start;
    }
  }
}

// Every source file that shows the print dialog (the dialog's own file and the main
// window's seam to it left out) is a printout of the table.
TEST_F(PrintedAsChosen, TheTableHoldsEveryCallerOfThePrintDialog) {
  std::set<std::string> listed;
  for (const tPrintout& printout : All()) listed.insert(printout.source);
  std::set<std::string> found = test::SourcesHolding(TAVO_SOURCE_ROOT, {"ShowPrintDialog(", ".PrintDialog("});
  found.erase("Lib/gui/fmPrintDlg.cpp");
  found.erase("src/gui/app/MainWindows.cpp");
  EXPECT_FALSE(found.empty());
  for (const std::string& f : found) EXPECT_TRUE(listed.count(f)) << f << " shows the print dialog and is not in the table";
  for (const std::string& f : listed) EXPECT_TRUE(found.count(f)) << f << " is listed but shows no print dialog";
}

// The printouts as the program names them, each printed from its window: with "Entire
// Document" its pages are the pages the dialog counts, and a range from its first page and
// one from its middle print those pages of it, page by page as the whole printout has them.
// A printout the program names and the table has no way to print fails the test.
TEST_F(PrintedAsChosen, EveryPrintoutPrintsThePagesAsked) {
  std::vector<tPrintout> all = All();
  std::set<std::string> named;
  for (const ::tavo::tPrintout* printout : ::tavo::tPrintout::All()) named.insert(printout->Name());
  EXPECT_FALSE(named.empty());
  for (const tPrintout& p : all) EXPECT_TRUE(named.count(p.registered)) << p.registered << " is no printout of the program";
  for (const std::string& name : named) {
    const auto it = std::find_if(all.begin(), all.end(), [&](const tPrintout& p) { return p.registered == name; });
    if (it == all.end()) {
      ADD_FAILURE() << "the printout \"" << name << "\" is not printed by this test";
      continue;
    }
    const tPrepared prepared = it->prepare();
    // Prints the pages first to last (0: "Entire Document") to a new file; the dialog's
    // page count and the printed pages.
    auto print = [&](int first, int last, int& count) {
      const std::string pdf = main_.env.dir.File("pages" + std::to_string(dialogs_) + ".pdf");
      tPrintSettings proposed;
      proposed.PrinterID = kPdfPrinterName;
      Configdata()->SavePrintSettings(proposed);
      const int before = dialogs_;
      test::OnNextModal([&, first, last, pdf](QWidget* dialog) {
        auto* form = dynamic_cast<TPrintDialogForm*>(dialog);
        ASSERT_NE(form, nullptr) << dialog->metaObject()->className();
        ASSERT_NE(form->Printout(), nullptr);
        EXPECT_EQ(form->Printout()->Name(), name);
        count = form->PageCount();
        EXPECT_EQ(Child<QLineEdit>(dialog, "edStop")->text().toInt(), count) << name;
        if (first > 0) {
          Child<QRadioButton>(dialog, "rbPages")->click();
          Child<QLineEdit>(dialog, "edStart")->setText(QString::number(first));
          Child<QLineEdit>(dialog, "edStop")->setText(QString::number(last));
        }
        main_.env.dialogs.SaveFileAnswers = {pdf};
        ++dialogs_;
        Child<QPushButton>(dialog, "BtnPrint")->click();
      });
      prepared.print();
      EXPECT_EQ(dialogs_, before + 1) << name << ": no print dialog";
      EXPECT_TRUE(test::WaitFor([&] { return QFile::exists(QString::fromStdString(pdf)); })) << name;
      return PdfPages(pdf);
    };
    int count = 0;
    const std::vector<std::string> whole = print(0, 0, count);
    EXPECT_EQ(static_cast<int>(whole.size()), count) << name << ": the dialog counts " << count << " pages";
    EXPECT_GE(count, prepared.leastPages) << name;
    if (whole.empty() || static_cast<int>(whole.size()) != count) continue;
    const int middle = count / 2 + 1;
    const std::pair<int, int> ranges[] = {{1, 1}, {std::min(middle, count), std::min(middle + 1, count)}};
    for (const auto& [first, last] : ranges) {
      int counted = 0;
      const std::vector<std::string> pages = print(first, last, counted);
      EXPECT_EQ(counted, count) << name;
      ASSERT_EQ(static_cast<int>(pages.size()), last - first + 1) << name << ", pages " << first << " to " << last;
      for (int page = first; page <= last; ++page)
        EXPECT_EQ(pages[static_cast<size_t>(page - first)], whole[static_cast<size_t>(page - 1)])
            << name << ", pages " << first << " to " << last << ": page " << page;
    }
  }
}

// For every printout the program names: choices made in the print dialog and then
// cancelled leave the program's printer as it was (the pages are counted on a printer of
// their own).
TEST_F(PrintedAsChosen, ACancelledDialogLeavesThePrinterAsItWas) {
  std::vector<tPrintout> all = All();
  for (const ::tavo::tPrintout* printout : ::tavo::tPrintout::All()) {
    const std::string name = printout->Name();
    const auto it = std::find_if(all.begin(), all.end(), [&](const tPrintout& p) { return p.registered == name; });
    if (it == all.end()) {
      ADD_FAILURE() << "the printout \"" << name << "\" is not printed by this test";
      continue;
    }
    const tPrepared prepared = it->prepare();
    tQtPrintDevice& printer = SystemPrinter();
    printer.SetPortrait(true);
    printer.SetColorMode(true);
    printer.SetTitle("as it was");
    const std::string before = printer.CurrentPrinter();
    bool shown = false;
    test::OnNextModal([&](QWidget* dialog) {
      shown = dynamic_cast<TPrintDialogForm*>(dialog) != nullptr;
      ASSERT_TRUE(shown) << dialog->metaObject()->className();
      Child<QRadioButton>(dialog, "rbLandscape")->click();
      Child<QRadioButton>(dialog, "rbBlackWhite")->click();
      auto* left = Child<QLineEdit>(dialog, "edLeft");
      left->setText("1.250");
      emit left->editingFinished();
      Child<QTabWidget>(dialog, "")->setCurrentIndex(1);
      Child<QPushButton>(dialog, "BtnCancel")->click();
    });
    prepared.print();
    EXPECT_TRUE(shown) << name << ": no print dialog";
    EXPECT_TRUE(printer.Portrait()) << name;
    EXPECT_EQ(printer.Printer().colorMode(), QPrinter::Color) << name;
    EXPECT_EQ(printer.Printer().docName(), "as it was") << name;
    EXPECT_EQ(printer.CurrentPrinter(), before) << name;
  }
}

}  // namespace
}  // namespace tavo
