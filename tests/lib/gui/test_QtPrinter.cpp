/*
 * Tests the Qt printing layer: font records are mapped to installed families, and colour values
 * are converted both ways. It also covers the PDF pseudo-printer offered when no printer is
 * installed, including its refusals of bad file names. Pages are drawn to PDF, then read back with
 * pdftotext to check their text and the heading's vertical layout. Every test shares the one
 * SystemPrinter device. Tests that rely on PDF being the only printer skip when real printers
 * exist.
 */
#include "gui/QtPrinter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <filesystem>
#include <sys/stat.h>
#include <map>

#include "GuiTest.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "TestSupport.h"
#include "core/Errors.h"
#include "platform/Locale.h"
#include "gui/uPrintSupport.h"

namespace tavo {
namespace {


// Waits up to 30 seconds. If pdftotext does not finish, the test is marked failed, and whatever
// output was read is still returned.
std::string PdfText(const std::string& path) {
  QProcess p;
  p.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  return p.readAllStandardOutput().toStdString();
}

// Keeps English format settings for the length of each test, with a temporary directory for output
// files.
class QtPrinterTest : public ::testing::Test {
 protected:

  ScopedFormatSettings english_{test::EnglishFormat()};
  test::TempDir dir_;
};

TEST_F(QtPrinterTest, FontNamesMapToInstalledFamilies) {
  // QFontInfo reports the family actually resolved, so each requested name maps to an installed
  // family.
  EXPECT_EQ(QFontInfo(FontRecToFont({"Tahoma", 9, 0, 0})).family(), "DejaVu Sans");
  EXPECT_EQ(QFontInfo(FontRecToFont({"Arial", 9, 0, 0})).family(), "Liberation Sans");
  EXPECT_EQ(QFontInfo(FontRecToFont({"Times New Roman", 9, 0, 0})).family(), "Liberation Serif");
  // A family that is already installed passes through unchanged.
  EXPECT_EQ(PrintFontFamily("DejaVu Serif"), "DejaVu Serif");

  const QFont bold = FontRecToFont({"Arial", 10, tFontRec::fsBold | tFontRec::fsUnderline, 0});
  EXPECT_TRUE(bold.bold());
  EXPECT_TRUE(bold.underline());
  EXPECT_FALSE(bold.italic());
  EXPECT_EQ(bold.pointSize(), 10);
  // Converting back keeps the size, style bits and colour but names the installed family.
  EXPECT_EQ(FontToFontRec(bold, ColorRefToQColor(0x0000FF)),
            (tFontRec{"Liberation Sans", 10, tFontRec::fsBold | tFontRec::fsUnderline, 0x0000FF}));
  // Red sits in the low byte of a colour value, so 0x0000FF is red and pure blue becomes 0xFF0000.
  EXPECT_EQ(ColorRefToQColor(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(QColorToColorRef(QColor(0, 0, 255)), 0xFF0000u);
}

TEST_F(QtPrinterTest, NegativeSizeIsACellHeight) {
  // Six points of cell height at 600 dpi: 50 pixels from ascent to descent.
  const QFont font = FontRecToFont({"Tahoma", -6, 0, 0}, 600);
  // A negative size yields a pixel-sized font. Two pixels of slack allow for font rounding.
  EXPECT_GT(font.pixelSize(), 0);
  EXPECT_NEAR(QFontMetrics(font).height(), 50, 2);
}

TEST_F(QtPrinterTest, NoPrinterOffersPdf) {
  tQtPrintDevice& printer = SystemPrinter();
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "printers installed";
  EXPECT_EQ(printer.PrinterNames(), std::vector<std::string>{kPdfPrinterName});
  EXPECT_EQ(printer.CurrentPrinter(), kPdfPrinterName);
  EXPECT_TRUE(printer.IsPdf());

  // With an empty file name, both the trial and the document start fail.
  printer.SetPdfFileName("");
  EXPECT_FALSE(printer.TrialJob());
  EXPECT_FALSE(printer.BeginDoc());
  printer.SetPdfFileName(dir_.File("trial.pdf"));
  EXPECT_TRUE(printer.TrialJob());
  EXPECT_FALSE(std::filesystem::exists(dir_.File("trial.pdf")));  // the trial leaves nothing
  // A path under missing directories fails the trial.
  printer.SetPdfFileName(dir_.File("missing/dir/trial.pdf"));
  EXPECT_FALSE(printer.TrialJob());
}

// Selects PDF itself and restores the earlier printer at the end, since the device is shared
// between tests.
TEST_F(QtPrinterTest, APdfFileNameThatIsAFifoIsRefusedWithoutWaiting) {
  tQtPrintDevice& printer = SystemPrinter();
  const std::string was = printer.CurrentPrinter();
  printer.SelectPrinter(kPdfPrinterName);
  const std::string path = dir_.File("fifo.pdf");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  tRecordingDialogs dialogs;
  test::tScopedDialogs guard(&dialogs);
  printer.SetPdfFileName(path);
  EXPECT_FALSE(printer.TrialJob());
  EXPECT_FALSE(printer.BeginDoc());
  // The two refusals show exactly one message between them, captured by the recording dialogs.
  ASSERT_EQ(dialogs.MessageTexts().size(), 1u);
  EXPECT_EQ(dialogs.MessageTexts()[0], "The PDF file " + path + " could not be written: it is not a plain file.");
  // The fifo is left in place, not replaced by a file.
  EXPECT_EQ(std::filesystem::status(path).type(), std::filesystem::file_type::fifo);
  printer.SelectPrinter(was);
}

TEST_F(QtPrinterTest, PrintsAPageToPdf) {
  tQtPrintDevice& printer = SystemPrinter();
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "printers installed";
  const std::string path = dir_.File("page.pdf");
  printer.SetPdfFileName(path);

  QImage logo(120, 60, QImage::Format_RGB32);
  logo.fill(Qt::darkGreen);
  tPrintSettings settings;
  settings.Portrait = false;
  tPrintSupport job;
  job.BeginPrint(settings, "Tavo test", &logo, {"Arial", 10, 0, 0}, {"Arial", 12, tFontRec::fsBold, 0});
  // The job takes its resolution from the printer.
  EXPECT_EQ(job.DpiX, printer.DpiX());
  EXPECT_GT(job.DpiX, 0);
  EXPECT_FALSE(printer.Portrait());
  EXPECT_GT(job.mRight, job.mleft);
  EXPECT_GT(job.mbottom, job.mtop);
  EXPECT_GT(printer.PageWidth(), printer.PageHeight());  // landscape

  // Drawing before the document is started is a programming fault.
  EXPECT_THROW(job.TextAtFont(0, 0, settings.MainFont, "x"), ERangeError);

  ASSERT_TRUE(printer.BeginDoc());
  job.pageHdg("Tavo", "Lottery Wheels", "Filter List\nSecond Line", "Sub heading");
  const tTextGrid grid({{"No.", "Filter"}, {"1", "<B>Sum</B> of numbers"}});
  job.MeasureGrid(grid);
  // DpiY * 3 / 4 is three quarters of an inch, for example 450 pixels at 600 dpi.
  const int y = job.mtop + job.DpiY * 3 / 4;
  job.PrintColumnHeadings(grid, 0, 1, job.mleft, y, job.RowHeight);
  // The bold tag is dropped on paper, which is why "Sum of numbers" is found as one phrase.
  job.MarkupTextOut(job.mleft, y + job.RowHeight, grid.Cell(1, 1));
  job.DrawBox(y, y + 2 * job.RowHeight);
  // The second page makes the heading print "Page 2".
  printer.NewPage();
  job.pageHdg("Tavo", "Lottery Wheels", "Filter List", "");
  printer.EndDoc();
  EXPECT_FALSE(printer.Printing());

  // Both lines of the two-line heading must appear.
  const std::string text = PdfText(path);
  EXPECT_NE(text.find("Filter List"), std::string::npos) << text;
  EXPECT_NE(text.find("Second Line"), std::string::npos) << text;
  EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Page 2"), std::string::npos) << text;
  EXPECT_NE(text.find("Printed: "), std::string::npos) << text;
  EXPECT_NE(text.find("Sum of numbers"), std::string::npos) << text;
  EXPECT_NE(text.find("Filter"), std::string::npos) << text;
}

// Word extents in points from the page top, downward, as pdftotext reports them.
struct tPdfWord {
  double Top = 0, Bottom = 0;
};

// The first page's words with their vertical extent (points), as pdftotext -bbox reads them.
std::map<std::string, tPdfWord> PdfWords(const std::string& path) {
  QProcess p;
  // -bbox lists each word's box; -l 1 stops after the first page.
  p.start("pdftotext", {"-bbox", "-l", "1", QString::fromStdString(path), "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  // Captures yMin, yMax and the word text, relying on pdftotext's attribute order.
  static const QRegularExpression word(R"re(<word xMin="[^"]+" yMin="([^"]+)" xMax="[^"]+" yMax="([^"]+)">([^<]*)</word>)re");
  std::map<std::string, tPdfWord> words;
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    // emplace keeps the first occurrence of a repeated word.
    words.emplace(m.captured(3).toStdString(), tPdfWord{m.captured(1).toDouble(), m.captured(2).toDouble()});
  }
  return words;
}

// The page heading of the printouts (Win Information, Number Test, Test Drive) with the
// program's logo (120 x 60) and title fonts: the centred heading stands below both title
// lines, its lines and the sub-heading below one another, all above the body's start.
TEST_F(QtPrinterTest, ThePageHeadingStandsBelowTheTitleLines) {
  tQtPrintDevice& printer = SystemPrinter();
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "printers installed";
  struct tCase {
    const char* heading;
    const char* sub;
    std::vector<std::string> order;  // top to bottom
  };
  const tCase cases[] = {
      {"Headline", "Subline", {"Headline", "Subline"}},
      {"Headline\nSecondline", "Subline", {"Headline", "Secondline", "Subline"}},
      {"Headline", "", {"Headline"}},
  };
  QImage logo(120, 60, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  for (const tCase& c : cases) {
    // Each case overwrites the same PDF file.
    const std::string path = dir_.File("heading.pdf");
    printer.SetPdfFileName(path);
    tPrintSupport job;
    job.BeginPrint(tPrintSettings{}, "Tavo test", &logo, {"tahoma", 7, 0, 0}, {"tahoma", 9, 0, 0});
    ASSERT_TRUE(printer.BeginDoc());
    job.pageHdg("TAVO Titleone", "Titletwo", c.heading, c.sub);
    printer.EndDoc();
    auto words = PdfWords(path);
    ASSERT_TRUE(words.count("Titleone") && words.count("Titletwo")) << c.heading;
    // The heading must start below the lower of the two title lines.
    double above = std::max(words["Titleone"].Bottom, words["Titletwo"].Bottom);
    for (const std::string& name : c.order) {
      ASSERT_TRUE(words.count(name)) << name;
      // Half a point of slack absorbs rounding in the reported boxes.
      EXPECT_GE(words[name].Top, above - 0.5) << name << " under " << c.heading;
      // Each next word must start below the bottom of the one before it.
      above = words[name].Bottom;
    }
    // The bodies start three quarters of an inch (54 points) below the top margin.
    EXPECT_LE(above, words["Titleone"].Top + 54) << c.heading;
  }
}

}  // namespace
}  // namespace tavo
