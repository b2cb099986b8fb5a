/*
 * Tests of printing the full wheel index and a saved-wheel list from the main window, started over
 * temporary folders by tMainFormEnv. Two tests print through the system printer to a PDF and read
 * it back with pdftotext; they are skipped when any real printer is installed. The others print to
 * a fake printer whose recorded texts and lines are counted. A counting document next to it shows
 * how many jobs began and ended and how many pages were started after the first.
 */
#include "gui/app/IndexPrint.h"

#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "FakePrinter.h"
#include "PrintoutChecks.h"
#include "GuiTest.h"
#include "MainFormTestSupport.h"
#include "app/SavedWheelListModel.h"
#include "gui/QtPrinter.h"
#include "gui/app/frSavedWheels.h"
#include "gui/fmPrintDlg.h"
#include "platform/QtText.h"

namespace tavo {
namespace {

// Counts each call so a test can check that one job began and ended, and how many NewPage calls it
// made; BeginDoc always reports success.
class tRecordingDocument final : public tPrintDocument {
 public:
  bool BeginDoc() override {
    ++begun;
    return true;
  }
  void NewPage() override { ++pages; }
  void EndDoc() override { ++ended; }
  void Abort() override { ++aborted; }
  int begun = 0, pages = 0, ended = 0, aborted = 0;
};

// Reads the PDF's text with pdftotext, laid out as printed, from its standard output; it returns
// an empty string if the tool has not finished within 20 seconds, so the test's searches then fail
// instead of waiting on.
std::string PdfText(const std::string& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", ToQString(pdf), "-"});
  if (!p.waitForFinished(20000)) return {};
  return p.readAllStandardOutput().toStdString();
}

class IndexPrintTest : public ::testing::Test {
 protected:
  // Settings with every line option off and only page 1 printed; a test turns on one option from
  // here, so any counted line comes from that option alone.
  tPrintSettings NoLines() {
    tPrintSettings s;
    s.LinesAround = false;
    s.VertLines = false;
    s.HorzLines = 0;
    s.HdgLines = false;
    s.FirstPage = 1;
    s.LastPage = 1;
    return s;
  }
  // Rows printed (texts of column 0 ending in "#'s ") and heading bands ("Numbers ").
  static int Count(const test::tRecordingCanvas& paper, const std::string& suffix) {
    int n = 0;
    // Suffix match; the length check comes first, so compare never starts before the beginning of
    // a shorter text.
    for (const test::tDrawOp& op : paper.Texts())
      if (op.Text.size() >= suffix.size() && op.Text.compare(op.Text.size() - suffix.size(), suffix.size(), suffix) == 0) ++n;
    return n;
  }
  static int Lines(const test::tRecordingCanvas& paper, bool across) {
    int n = 0;
    // A line counts as across when its ends share Y and as down when they share X; the bool adds 1
    // or 0.
    for (const test::tDrawOp& op : paper.Lines()) n += across ? op.Y1 == op.Y2 : op.X1 == op.X2;
    return n;
  }
  test::tMainFormEnv main_;
};

TEST_F(IndexPrintTest, TheIndexPrintsToPdf) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "printers installed";
  TTavMainForm& form = main_.Start();
  const std::string pdf = main_.env.dir.File("index.pdf");
  // The PDF printer and its file are chosen on the shared system printer; the file name is cleared
  // at the end so later prints do not write here.
  SystemPrinter().SelectPrinter(kPdfPrinterName);
  SystemPrinter().SetPdfFileName(pdf);
  tPrintSettings settings;
  settings.PrinterID = kPdfPrinterName;
  settings.FirstPage = settings.LastPage = 1;
  form.PrintFullIndex(settings, "Full Wheel Index");
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("TAVO Full Wheel Index"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("Pick-6 Full Wheel Index"), std::string::npos);
  EXPECT_NE(text.find("TAVO Version: 1.0.0.1"), std::string::npos);
  // 13,983,816 is 49 choose 6, the number of 6-number combinations of 49 that the index prints.
  EXPECT_NE(text.find("13,983,816"), std::string::npos);
  EXPECT_NE(text.find("49#'s"), std::string::npos) << text;
  SystemPrinter().SetPdfFileName("");
}

TEST_F(IndexPrintTest, CtrlPPrintsTheFirstTabAndStoresTheSettings) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "printers installed";
  TTavMainForm& form = main_.Start();
  form.show();
  const std::string pdf = main_.env.dir.File("ctrlp.pdf");
  main_.env.dialogs.SaveFileAnswers = {pdf};
  // Registered before Ctrl+P, because the print dialog is modal: the handler checks that it is the
  // print dialog titled for the full index, then presses its Print button.
  test::OnNextModal([](QWidget* dialog) {
    EXPECT_NE(dynamic_cast<TPrintDialogForm*>(dialog), nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Print Full Wheel Index");
    test::Child<QPushButton>(dialog, "BtnPrint")->click();
  });
  // The grid must have focus for Ctrl+P to reach it; the file is then waited for, since printing
  // ends after the dialog closes.
  ASSERT_TRUE(test::Activate(form.Grid()));
  QTest::keyClick(form.Grid(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(test::WaitFor([&] { return std::filesystem::exists(pdf); }));
  EXPECT_NE(PdfText(pdf).find("13,983,816"), std::string::npos);
  tPrintSettings stored;
  // The settings accepted in the dialog are stored in the settings object, so the PDF printer is
  // read back as its printer.
  Configdata()->LoadPrintSettings(stored);
  EXPECT_EQ(stored.PrinterID, kPdfPrinterName);
  SystemPrinter().SetPdfFileName("");
}

TEST_F(IndexPrintTest, LineOptionsOnTheRecordingPrinter) {
  TTavMainForm& form = main_.Start();
  form.SetPickSize(10);  // 89 rows of 10 columns
  struct tCase {
    const char* name;
    bool around, vert;
    int horz;
  } cases[] = {{"none", false, false, 0}, {"around", true, false, 0}, {"vertical", false, true, 0}, {"horizontal", false, false, 1}};
  for (const tCase& c : cases) {
    test::tFakePrintDevice printer;
    tRecordingDocument document;
    tPrintSettings s = NoLines();
    s.LinesAround = c.around;
    s.VertLines = c.vert;
    s.HorzLines = c.horz;
    form.PrintFullIndex(s, "Full Wheel Index", &printer, &document);
    EXPECT_EQ(document.begun, 1) << c.name;
    EXPECT_EQ(document.ended, 1) << c.name;
    // The whole job is one page: BeginDoc starts it and NewPage is never called.
    EXPECT_EQ(document.pages, 0) << c.name;
    const int rows = Count(printer.Paper, "#'s ");
    const int bands = Count(printer.Paper, "Numbers ");
    EXPECT_EQ(rows, 89) << c.name;
    EXPECT_GE(bands, 2) << c.name;
    ASSERT_NE(printer.Paper.FindText("Pick-10 Full Wheel Index"), nullptr);
    ASSERT_NE(printer.Paper.FindText("TAVO Version: 1.0.0.1"), nullptr);
    ASSERT_NE(printer.Paper.FindText("Page 1"), nullptr);
    const int across = Lines(printer.Paper, true);
    const int down = Lines(printer.Paper, false);
    if (!c.around && !c.vert && !c.horz) {
      EXPECT_EQ(across + down, 0) << c.name;
    } else if (c.around) {
      EXPECT_EQ(across, bands) << c.name;  // every band closed under its last row
      // Each row and each heading band gets a left and a right edge. With 89 rows and 2 bands that
      // is 2 × 91 = 182 lines down.
      EXPECT_EQ(down, 2 * (rows + bands)) << c.name;
    } else if (c.vert) {
      EXPECT_EQ(across, 0) << c.name;
      // A row of 10 columns has 9 lines between its columns plus its 2 edges; each band adds 2
      // edges.
      EXPECT_EQ(down, rows * (9 + 2) + 2 * bands) << c.name;
    } else {
      // A line above and below each row and band.
      EXPECT_EQ(across, 2 * (rows + bands)) << c.name;
      EXPECT_EQ(down, 0) << c.name;
    }
  }
}

// The list's heading names the pick size the tab lists, not the main window's.
TEST_F(IndexPrintTest, ASavedListIsHeadedWithThePickSizeItShows) {
  TTavMainForm& form = main_.Start();
  // The main window's list is set to pick 6, so a heading that followed the window instead of the
  // list would read Pick-6.
  form.InitSavedWheelList(6);
  tTextGrid list;
  list.Rows().push_back({"Saved", "BS", "Nr", "PW", "PS", "F", "R", "Lotto", "Description", "Combinations"});
  list.Rows().push_back({"1/2/2024 ", "3 ", "10 ", "0 ", "49 ", "0 ", "N ", "can0649 ", "three ", "120 "});
  const struct {
    int shown;
    const char* heading;
  } cases[] = {{kAllPickSizes, "All Saved Wheels"}, {8, "Pick-8 Saved Wheels"}, {6, "Pick-6 Saved Wheels"}};
  for (const auto& c : cases) {
    form.SavedWheelList()->ShowPickSize(c.shown);
    test::tFakePrintDevice printer;
    tRecordingDocument document;
    form.PrintSavedIndex(list, NoLines(), "Saved Wheel Index", &printer, &document);
    EXPECT_NE(printer.Paper.FindText(c.heading), nullptr) << c.heading;
    // When another pick size is shown, the window's own size must not appear in the heading.
    if (c.shown != 6) {
      EXPECT_EQ(printer.Paper.FindText("Pick-6 Saved Wheels"), nullptr) << c.heading;
    }
  }
}

TEST_F(IndexPrintTest, ASavedListFromItsSecondPage) {
  TTavMainForm& form = main_.Start();
  tTextGrid list;
  list.Rows().push_back({"Saved", "BS", "Nr", "PW", "PS", "F", "R", "Lotto", "Description", "Combinations"});
  // 3000 rows are more than two pages hold, so page 2 is full and the list goes on past it.
  for (int i = 1; i <= 3000; ++i)
    list.Rows().push_back({"1/2/2024 ", "6 ", "10 ", "0 ", "49 ", "2 ", "Y ", "can0649 ", "row " + std::to_string(i) + " ", "210 "});
  test::tFakePrintDevice printer;
  tRecordingDocument document;
  tPrintSettings s = NoLines();
  s.FirstPage = 2;
  s.LastPage = 2;
  form.PrintSavedIndex(list, s, "Saved Wheel Index", &printer, &document);
  // Page 2 alone is printed: BeginDoc starts it, and no NewPage follows.
  EXPECT_EQ(document.pages, 0);
  ASSERT_NE(printer.Paper.FindText("Page 2"), nullptr);
  EXPECT_EQ(printer.Paper.FindText("Page 1"), nullptr);
  ASSERT_NE(printer.Paper.FindText("Pick-6 Saved Wheels"), nullptr);
  // The first row printed is P + 1: the rows of page 1 are not there.
  EXPECT_EQ(printer.Paper.FindText("row 1 "), nullptr);
  std::vector<int> printed;
  for (const test::tDrawOp& op : printer.Paper.Texts())
    if (op.Text.rfind("row ", 0) == 0) printed.push_back(std::stoi(op.Text.substr(4)));
  ASSERT_FALSE(printed.empty());
  // Page 2 holds the P rows that follow page 1's P rows.
  const int p = printed.front() - 1;
  EXPECT_GT(p, 0);
  EXPECT_EQ(static_cast<int>(printed.size()), p);
  EXPECT_EQ(printed.back(), 2 * p);
}

TEST_F(IndexPrintTest, AGridWiderThanThePagePrintsAllItsRows) {
  TTavMainForm& form = main_.Start();
  form.SetPickSize(10);
  test::tFakePrintDevice printer;
  // A page narrower than the grid and only a few rows high, so the grid is split both across and
  // down onto many pages.
  printer.Width = 1200;  // less than the grid
  printer.Height = 1000;  // a few rows per page
  tRecordingDocument document;
  tPrintSettings s = NoLines();
  // A last page high enough that every page of the split grid is printed.
  s.LastPage = 1000;
  form.PrintFullIndex(s, "Full Wheel Index", &printer, &document);
  EXPECT_EQ(Count(printer.Paper, "#'s "), 89);
  EXPECT_GT(document.pages, 3);
}

// Pick 9 and 10 give the widest indexes: in near-real text sizes every column is printed
// (set smaller), each text within its cell and the printable area.
TEST_F(IndexPrintTest, TheWidestIndexesPrintEveryColumn) {
  TTavMainForm& form = main_.Start();
  for (int pick : {6, 9, 10}) {
    form.SetPickSize(pick);
    test::tFakePrintDevice printer;
    printer.Paper.Scale = 5;
    tRecordingDocument document;
    tPrintSettings s;
    s.FirstPage = s.LastPage = 1;
    form.PrintFullIndex(s, "Full Wheel Index", &printer, &document);
    // The allowed area is the page less half an inch on each side, given as left, top, right,
    // bottom in printer dots.
    const int left = printer.Dpi / 2, right = printer.Width - printer.Dpi / 2;
    for (const std::string& fault :
         test::LayoutFaults(printer.Paper, {left, printer.Dpi / 2, right, printer.Height - printer.Dpi / 2}))
      ADD_FAILURE() << pick << ": " << fault;
    // Row 0 of the grid holds the column headings and row 1 the first data row; each heading and
    // the last column's first value must be on the paper.
    const tIndexPrintGrid grid(form.Index());
    for (int col = 0; col < grid.ColCount(); ++col)
      EXPECT_NE(printer.Paper.FindText(grid.Cell(col, 0)), nullptr) << pick << ": " << grid.Cell(col, 0);
    EXPECT_NE(printer.Paper.FindText(grid.Cell(grid.ColCount() - 1, 1)), nullptr) << pick;
  }
}

// Descriptions long and short: the list stays within the margins, its last columns are
// printed, and a description too long for the room left ends in "…" within its cell.
TEST_F(IndexPrintTest, ASavedListWithLongDescriptionsStaysWithinTheMargins) {
  TTavMainForm& form = main_.Start();
  struct tCase {
    std::string description;
    int cut;  // 1: must be cut, 0: may be, -1: never
  } cases[] = {
      {"{can0649} " + std::string(60, 'W') + " ", 1},
      {"{can0649} Weekend syndicate numbers picked by the office crew ", 0},
      {"Office ", -1},
  };
  for (const tCase& c : cases) {
    tTextGrid list;
    // The headings and widest values each column can hold, so the last columns are pushed as far
    // right as they can go.
    list.Rows().push_back({"Saved ", "BS ", "Nr ", "PW ", "PS ", "F ", "R ", "Lotto ", "Description ", "Combinations "});
    for (int i = 1; i <= 40; ++i)
      list.Rows().push_back({"12/31/2024 23:59 ", "10 ", "99 ", "9 ", "99 ", "99 ", "Y ", "can0649 ", c.description,
                             "2,147,483,647 "});
    test::tFakePrintDevice printer;
    printer.Paper.Scale = 5;
    tRecordingDocument document;
    tPrintSettings s;
    s.FirstPage = s.LastPage = 1;
    form.PrintSavedIndex(list, s, "Saved Wheel Index", &printer, &document);
    const int left = printer.Dpi / 2, right = printer.Width - printer.Dpi / 2;
    for (const std::string& fault :
         test::LayoutFaults(printer.Paper, {left, printer.Dpi / 2, right, printer.Height - printer.Dpi / 2}))
      ADD_FAILURE() << c.description << ": " << fault;
    for (const char* heading : {"Description ", "Combinations ", "Lotto "})
      EXPECT_NE(printer.Paper.FindText(heading), nullptr) << c.description << ": " << heading;
    EXPECT_NE(printer.Paper.FindText("2,147,483,647"), nullptr) << c.description;
    // Whole, or a beginning of it and "…".
    const test::tDrawOp* printed = printer.Paper.FindText(c.description.substr(0, 6));
    ASSERT_NE(printed, nullptr) << c.description;
    const std::string& text = printed->Text;
    const bool cut = text != c.description;
    if (c.cut != 0) {
      EXPECT_EQ(cut, c.cut > 0) << text;
    }
    if (cut) {
      ASSERT_GT(text.size(), 1u);
      EXPECT_EQ(text.back(), '\x85');  // "…" in Windows-1252
      // Starts-with test: everything before the ellipsis must be the beginning of the description.
      EXPECT_EQ(c.description.rfind(text.substr(0, text.size() - 1), 0), 0u) << text;
    }
  }
}

}  // namespace
}  // namespace tavo
