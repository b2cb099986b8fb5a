// Every printout of the program with its widest data, on the recording printer in near
// real text sizes: every text, line, fill and image lies within the printable area and no
// cell's text crosses a line of its table. The table lists every print routine: a source
// file that prints a page heading and is not in it fails the test.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "CheckTestWheels.h"
#include "FakePrinter.h"
#include "MainFormTestSupport.h"
#include "PrintoutChecks.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "TestSupport.h"
#include "WorkflowTestSupport.h"
#include "app/WinInfoModel.h"
#include "check/TestDriveModel.h"
#include "check/WinReport.h"
#include "core/Format.h"
#include "engine/ufilters.h"
#include "filterui/FilterManagerModel.h"
#include "gui/app/IndexPrint.h"
#include "gui/app/WheelPrinter.h"
#include "gui/app/fmNumTest.h"
#include "gui/app/fmWinInfo.h"
#include "gui/check/PrintTestDrive.h"
#include "gui/check/PrintWinCheck.h"
#include "gui/filterui/FilterListPrint.h"
#include "gui/filterui/fmFilter.h"
#include "gui/uPrintSupport.h"
#include "store/uwinsets.h"

namespace tavo {
namespace {

// What a printout prints on.
struct tPaper {
  tPaper() { Device.Paper.Scale = 5; }
  test::tFakePrintDevice Device;
  std::vector<std::size_t> PageStarts;  // BeginDoc's first, then every new page's
  // Document keeps pointers to PageStarts and Device.Paper.Ops, so it is declared after both and
  // is built once they exist. A copied or moved tPaper would leave its Document pointing at the
  // old object's members.
  test::tRecordingDocument Document{&PageStarts, &Device.Paper.Ops};
  tPrintSettings Settings;
  // The printable area of a job on the device with the settings.
  test::tPaperRect Area() {
    // A throwaway job that exists only to read the margins BeginPrint works out for this device
    // and these settings.
    tPrintSupport job;
    Begin(job, "area");
    // Drops whatever beginning the job put on the paper, so the later checks see only the
    // printout's own operations. Otherwise the non-empty text check could pass on the area job's
    // output.
    Device.Paper.Ops.clear();
    // Left, top, right and bottom are taken from the job's margins, in the order tPaperRect
    // expects.
    return {job.mleft, job.mtop, job.mRight, job.mbottom};
  }
  // Opens a print job with this paper's device and settings, using the heading and title fonts
  // from the program's configuration. The table's routines that take a ready job need this call
  // before they print.
  void Begin(tPrintSupport& job, const std::string& title) {
    tConfigdata& config = *Configdata();
    job.BeginPrint(Device, Settings, title, nullptr, config.PrnHdgFont(), config.PrnTitleFont());
  }
};

// Joins `times` copies of word with single spaces: Long("ab", 3) gives "ab ab ab". A times of zero
// or less gives an empty string.
std::string Long(const std::string& word, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += (i ? " " : "") + word;
  return s;
}

tWinReportData WidestWinReport(tFilteredWheel& wheel) {
  tWinReportData data;
  data.Wheel = &wheel;
  // Tickets of every width, the last narrow, matches of every tier with and without the bonus.
  for (int i = 1; i <= 60; ++i) data.List.Add(i == 60 ? 7 : 100000 * i + i, i % 3, i % 2);
  data.MainNumbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  data.BonusNumbers = {13, 14, 15, 16};
  for (int n : data.MainNumbers) data.MainSet.Include(n);
  for (int n : data.BonusNumbers) data.BonusSet.Include(n);
  // The matched counts are set directly rather than derived from the tickets, so the summary lines
  // can show their largest values.
  data.MainMatched = 10;
  data.BonusMatched = 4;
  data.PowerMatched = 2;
  data.HistoryMode = true;
  data.GameName = "Canada Lotto 6/49 Extra";
  data.DrawNumber = 99999;
  data.DrawDate = "12/31/2099";
  const std::string all = "(0,1,2,3,4,5,6,7,8,9,10)";
  // The prize text gives the same bracketed list of 0 through 10 five times after the leading 4,
  // making every prize line as wide as possible.
  WinSetFromText(data.Prize, "4 " + all + " " + all + " " + all + " " + all + " " + all);
  // The counts are read from the ticket list after all 60 tickets are added, so this line must
  // come after the loop that fills it.
  data.Counts = data.List.Counts();
  // The ticket count comes from the wheel's combinations, not from the 60 listed tickets.
  data.TicketCount = wheel.CombinationCount();
  data.Title = wheel.Title();
  // Fifty W's stretch the saved line so the printout must fit or wrap a long line.
  data.SavedText = "Saved: 12/31/2099 Ref: " + std::string(50, 'W');
  return data;
}

tDrivePrintData WidestDrive() {
  tDrivePrintData d;
  d.Title = "Test Drive Results - Canada Lotto 6/49 Extra";
  d.Heading = "(Saved: 12/31/2099 Ref: " + std::string(50, 'W') + ")";
  d.SubHeading = "Pick-10 Filtered Wheel 1010099-5 in 2,147,483,647 combinations";
  // The numbers 1 to 99 all fit in std::uint8_t, so the cast keeps each value.
  for (int n = 1; n <= 99; ++n) d.Numbers.push_back(static_cast<std::uint8_t>(n));
  d.PowerCount = 5;
  d.Drawings = 9999;
  d.TotalsLine = Long("10+1-9,999,999#", 12);
  d.DrawCountText = "99,999";
  d.NewestDate = "12/31/2099";
  // Gives 300 rows. Every fifth row (r = 5, 10, …) holds a short "---" and the others a long match
  // text, so both widths share the third column.
  for (int r = 1; r <= 300; ++r)
    d.Rows.push_back({Format("%.0n", {99000 + r}), "12/31/2099", r % 5 == 0 ? "---" : Long("10+1-9,999#", 14)});
  return d;
}

tTextGrid WidestFilterList() {
  tTextGrid grid;
  grid.Rows().push_back({"", "Filter Name", "Parameters", "History Omits", "Net Comb"});
  // Sixty rows follow the header. Odd rows hold the widest omit text and the narrowest net text,
  // and even rows the reverse, so each column sees both widths.
  for (int i = 1; i <= 60; ++i)
    grid.Rows().push_back({std::to_string(i) + ".", Long("Neighbouring", 3), Long("01-99", 12),
                           i % 2 ? "100.00% (99,999/99,999)" : "0.00% (0/99,999)",
                           i % 2 ? "0.00% (2,147,483,647)" : "100.00% (0)"});
  return grid;
}

tTextGrid WidestSavedList() {
  tTextGrid grid;
  grid.Rows().push_back({"Saved ", "BS ", "Nr ", "PW ", "PS ", "F ", "R ", "Lotto ", "Description ", "Combinations "});
  // Two hundred identical rows at the widest width, enough to run over several pages.
  for (int i = 1; i <= 200; ++i)
    grid.Rows().push_back({"12/31/2099 23:59 ", "10 ", "99 ", "9 ", "99 ", "99 ", "Y ", "can0649x ",
                           "{can0649x} " + std::string(50, 'W') + " ", "2,147,483,647 "});
  return grid;
}

std::unique_ptr<tFilteredWheel> WidestWheel(int power) {
  std::vector<int> numbers = test::Range(99);
  std::vector<std::uint32_t> kept;
  // Keeps 3000 indexes spaced 997 apart, from 997 to 2,991,000, so the kept combinations are
  // spread across the wheel's range.
  for (std::uint32_t i = 1; i <= 3000; ++i) kept.push_back(i * 997);
  // Builds a pick-10 wheel over the numbers 1 to 99, with the power count passed through.
  return test::KeptWheel(10, numbers, kept, power, 99);
}

class Printouts : public ::testing::Test {
 protected:
  struct tPrintout {
    std::string name;
    // This must equal a path found by the heading scan in TheTableHoldsEveryPrintRoutine, or that
    // test fails.
    std::string source;  // the file of its print routine
    std::function<void(tPaper&)> print;
  };

  // Builds the table afresh on each call. Entries that capture `this` use form_, so the table is
  // only usable after SetUp has started the main form.
  std::vector<tPrintout> All() {
    std::vector<tPrintout> all;
    // Adds one index printout for each pick size from 3 to 10, eight entries in all.
    for (int pick = 3; pick <= 10; ++pick)
      all.push_back({"full-wheel index, pick " + std::to_string(pick), "src/gui/app/IndexPrint.cpp", [this, pick](tPaper& p) {
                       form_->SetPickSize(pick);
                       // A page range from 1 to 9999 covers every page, so the whole printout is
                       // checked.
                       p.Settings.FirstPage = 1;
                       p.Settings.LastPage = 9999;
                       form_->PrintFullIndex(p.Settings, "Full Wheel Index", &p.Device, &p.Document);
                     }});
    all.push_back({"saved-wheels list", "src/gui/app/IndexPrint.cpp", [this](tPaper& p) {
                     p.Settings.FirstPage = 1;
                     p.Settings.LastPage = 9999;
                     form_->PrintSavedIndex(WidestSavedList(), p.Settings, "Saved Wheel Index", &p.Device, &p.Document);
                   }});
    // Covers a wheel without power numbers and one with five, since the power column changes the
    // line width.
    for (int power : {0, 5})
      all.push_back({"wheel, " + std::to_string(power) + " power numbers", "src/gui/app/WheelPrinter.cpp",
                     [power](tPaper& p) {
                       auto wheel = WidestWheel(power);
                       wheel->SetSavedIndex(1);
                       wheel->SetSavedDate(73000);
                       wheel->SetName(std::string(50, 'W'));
                       EXPECT_TRUE(PrintWheel(*Configdata(), *wheel, p.Settings, p.Device, p.Document));
                     }});
    all.push_back({"filter list", "src/gui/filterui/FilterListPrint.cpp", [](tPaper& p) {
                     tPrintSupport job;
                     // The filter list, win information and number test routines are handed a
                     // ready job, so the test begins it itself. The other routines begin their own
                     // from the settings and device.
                     p.Begin(job, "TAVO Filter List");
                     auto wheel = WidestWheel(5);
                     tFilterListPrintTexts texts{"TAVO Filter List", "TAVO 1.0.0.1",
                                                 "Filtered Combinations: 2,147,483,647", Long("Filtering", 10)};
                     EXPECT_TRUE(PrintFilterListPages(job, p.Document, WidestFilterList(), wheel->Definition(), texts));
                   }});
    all.push_back({"Win Check report", "src/gui/check/PrintWinCheck.cpp", [](tPaper& p) {
                     auto wheel = test::FullWheel(10, test::Range(40), 2);
                     tPrintWinCheck report(WidestWinReport(*wheel), p.Settings, p.Device, p.Document);
                     EXPECT_TRUE(report.Print());
                   }});
    all.push_back({"Test Drive", "src/gui/check/PrintTestDrive.cpp", [](tPaper& p) {
                     tPrintTestDrive print(WidestDrive(), p.Settings, p.Device, p.Document);
                     EXPECT_TRUE(print.Print());
                   }});
    all.push_back({"Guaranteed Matches", "src/gui/app/fmWinInfo.cpp", [](tPaper& p) {
                     tPrintSupport job;
                     p.Begin(job, "TAVO Win Information ");
                     PrintWinInfo(job, p.Document, tWinInfoModel(test::MakeDef(10, test::Range(99), 5, 99)),
                                  "TAVO Win Information ");
                   }});
    all.push_back({"Number Test", "src/gui/app/fmNumTest.cpp", [](tPaper& p) {
                     tFilteredWheel wheel(test::MakeDef(10, test::Range(49), 5));
                     TNumberTestForm form(wheel, *Configdata());
                     form.SetUp();
                     tPrintSupport job;
                     p.Begin(job, "Number Test Results");
                     form.PrintResults(job);
                   }});
    return all;
  }

  // Each test gets a freshly started main form, and form_ points into main_ for the length of that
  // test.
  void SetUp() override { form_ = &main_.Start(); }

  test::tMainFormEnv main_;
  TTavMainForm* form_ = nullptr;
};

TEST_F(Printouts, EveryPrintoutStaysOnThePaperAndInItsCells) {
  struct tPage {
    const char* name;
    int width, height;
    bool portrait;
  } pages[] = {{"letter", 5100, 6600, true}, {"narrow", 3600, 6600, true}};
  for (const tPrintout& printout : All()) {
    for (const tPage& page : pages) {
      // A new paper for each printout and size, so pages, operations and settings never carry over
      // between runs.
      tPaper paper;
      paper.Device.Width = page.width;
      paper.Device.Height = page.height;
      // The area must be read before printing, because Area clears the recorded operations and
      // would erase the printout if called afterwards.
      const test::tPaperRect area = paper.Area();
      printout.print(paper);
      const std::string name = printout.name + " on " + page.name;
      // Makes sure something was printed, so an empty recording cannot pass the layout checks.
      EXPECT_FALSE(paper.Device.Paper.Texts().empty()) << name;
      // The page starts let LayoutFaults check each page's operations against the area on their
      // own.
      for (const std::string& fault : test::LayoutFaults(paper.Device.Paper, area, paper.PageStarts))
        ADD_FAILURE() << name << ": " << fault;
    }
  }
}

// Pages 50 to 90 of a printout of fewer pages: the printouts that count their pages say that
// the range holds no page, and start no document.
TEST_F(Printouts, APageRangeBeyondThePrintoutSaysSoAndPrintsNothing) {
  tRecordingDialogs dialogs;
  // For the life of this scope, every message box the printouts ask for is recorded in dialogs.
  const test::tScopedDialogs scoped(&dialogs);
  struct tCase {
    const char* name;
    std::function<void(tPaper&)> print;
  } cases[] = {
      {"full-wheel index",
       [this](tPaper& p) {
         form_->SetPickSize(6);
         form_->PrintFullIndex(p.Settings, "Full Wheel Index", &p.Device, &p.Document);
       }},
      {"saved-wheels list",
       [this](tPaper& p) { form_->PrintSavedIndex(WidestSavedList(), p.Settings, "Saved Wheel Index", &p.Device, &p.Document); }},
      {"wheel",
       [](tPaper& p) {
         // The full six-of-twelve wheel has 924 lines, too few pages to reach page 50.
         auto wheel = test::FullWheel(6, test::Range(12));
         EXPECT_TRUE(PrintWheel(*Configdata(), *wheel, p.Settings, p.Device, p.Document));
       }},
      {"Test Drive",
       [](tPaper& p) {
         tPrintTestDrive print(WidestDrive(), p.Settings, p.Device, p.Document);
         EXPECT_TRUE(print.Print());
       }},
      {"Win Check report",
       [](tPaper& p) {
         auto wheel = test::FullWheel(10, test::Range(40), 2);
         EXPECT_TRUE(PrintWinReport(WidestWinReport(*wheel), p.Settings, &p.Device, &p.Document));
       }},
      {"filter list",
       [](tPaper& p) {
         auto wheel = test::FullWheel(6, test::Range(12));
         tFilterList filters;
         for (tFiltType kind : {ftSums, ftOdd, ftSpread}) filters.push_back(NewFilterRec(kind, 6, 49, 924));
         wheel->AssignLoaded(wheel->Definition(), filters, {});
         TFilterForm manager(*wheel, OpenProgramFilterManagerEnv());
         manager.Init();
         manager.PrintList(p.Settings, &p.Device, &p.Document);
       }},
  };
  for (const tCase& c : cases) {
    tPaper paper;
    paper.Settings.FirstPage = 50;
    paper.Settings.LastPage = 90;
    // Cleared per case, so the single message expected below is this case's own.
    dialogs.Messages.clear();
    c.print(paper);
    // No document may be started, and no operation drawn, when the range holds no page.
    EXPECT_EQ(paper.Document.Begun, 0) << c.name;
    EXPECT_TRUE(paper.Device.Paper.Ops.empty()) << c.name;
    // An ASSERT is used so the loop stops before Messages[0] is read from an empty list.
    ASSERT_EQ(dialogs.Messages.size(), 1u) << c.name;
    const std::string& text = dialogs.Messages[0].Text;
    // rfind with a start position of 0 matches only at the beginning, so this is a prefix check on
    // the message.
    EXPECT_EQ(text.rfind("Pages 50 to 90 hold no page of this printout, which has ", 0), 0u) << text;
  }
}

// Every source file that prints a page heading is a print routine of the table.
TEST_F(Printouts, TheTableHoldsEveryPrintRoutine) {
  std::set<std::string> listed;
  for (const tPrintout& printout : All()) listed.insert(printout.source);
  // Collects every source file under the source root whose text contains a call to pageHdg.
  std::set<std::string> found = test::SourcesHolding(TAVO_SOURCE_ROOT, {".pageHdg("});
  // The file that defines the heading also contains the text, but it prints no printout of its
  // own.
  found.erase("Lib/gui/uPrintSupport.cpp");  // the heading itself
  // Guards against a scan that finds nothing, which would make the first loop pass by default.
  EXPECT_FALSE(found.empty());
  // The two loops check both directions: every heading printer is listed, and every listed file
  // prints a heading.
  for (const std::string& f : found) EXPECT_TRUE(listed.count(f)) << f << " prints pages and is not in the table";
  for (const std::string& f : listed) EXPECT_TRUE(found.count(f)) << f << " is listed but prints no page heading";
}

}  // namespace
}  // namespace tavo
