/*
 * Tests the number-test window in the GUI. Each test builds a filtered wheel from a WheelDef and
 * passes it, with the fixture's global config, to TNumberTestForm. SetUp counts how often the
 * wheel's numbers matched past drawings; the test then checks the widgets, the table's font and
 * size, the model's counts and rows, and the printout. Some tests replace the global SelectHistory
 * and RunProgress seams to steer or watch the run. PdfText reads a printed PDF back as text, and
 * tWatchingProgress lets a test see each drawing the run reports.
 */
#include "gui/app/fmNumTest.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <numeric>

#include "GuiTest.h"
#include "PickTestSupport.h"
#include "core/QorUtilsText.h"
#include "gui/QtPrinter.h"
#include "history/cvhu.h"
#include "platform/RunProgress.h"

namespace tavo {
namespace {

using test::WheelDef;

// Runs pdftotext with -layout and "-" as the output, so the text comes back on stdout. It waits up
// to 30 seconds; on a timeout the test fails, but whatever output was read is still returned.
std::string PdfText(const std::string& path) {
  QProcess p;
  p.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  return p.readAllStandardOutput().toStdString();
}

// The real progress window, with a look at each report.
class tWatchingProgress final : public tRunProgress {
 public:
  // Owns the real progress window and forwards every call to it, so the user still sees the normal
  // window.
  tWatchingProgress(std::unique_ptr<tRunProgress> real, std::function<void(int)> onProgress)
      : real_(std::move(real)), onProgress_(std::move(onProgress)) {}
  void SetTexts(const std::string& c, const std::string& l, const std::string& f) override { real_->SetTexts(c, l, f); }
  void Start(std::int32_t first, std::int32_t last) override { real_->Start(first, last); }
  void SetLotto(const std::string& name) override { real_->SetLotto(name); }
  // The observer runs before the real window gets the drawing, so it sees each drawing before that
  // window can pump events or report a cancel.
  bool Progress(std::int32_t drawing) override {
    onProgress_(drawing);
    return real_->Progress(drawing);
  }
  bool Pump() override { return real_->Pump(); }
  bool Cancelled() const override { return real_->Cancelled(); }
  void Cancel() override { real_->Cancel(); }

 private:
  std::unique_ptr<tRunProgress> real_;
  std::function<void(int)> onProgress_;
};

class NumberTestWindowTest : public ::testing::Test {
 protected:
  test::tGlobalConfig app_;
};

TEST_F(NumberTestWindowTest, TheTestRunsAtSetUpAndTheTableFollowsTheRows) {
  app_.LoadCanada();
  tFilteredWheel wheel(WheelDef(6, 8, 2, {5, 30, 3, 12, 17, 22, 40, 41}));
  TNumberTestForm form(wheel, app_.Config());
  form.SetUp();
  form.show();
  EXPECT_EQ(form.windowTitle(), "Number Test");
  EXPECT_EQ(form.size(), QSize(766, 670));
  EXPECT_EQ(form.lbWheelName->text(), ToQString(form.Model().WheelNameText()));
  // Numbers keep the order the wheel was given in and are zero-padded to two digits, joined by
  // dashes.
  EXPECT_EQ(form.lbYourList->text(), "05-30-03-12-17-22-40-41");
  EXPECT_TRUE(form.lbDescribe->isVisible());
  ASSERT_TRUE(form.pnResults->isVisible());
  EXPECT_EQ(form.pnResults->TableFont().pointSize(), 11);
  // Eight row heights plus one pixel, which matches the (main + 2) rows checked in the next test.
  EXPECT_EQ(form.pnResults->height(), 8 * form.pnResults->RowHeight() + 1);
  // The table takes 80% of the window's width: 766 * 8 / 10 = 612 with integer division.
  EXPECT_EQ(form.pnResults->width(), 766 * 8 / 10);
  const auto& counts = form.Model().Counts();
  // Each drawing in range lands in exactly one match bucket, so the buckets add up to
  // DrawsInRange. The 0u start keeps the sum unsigned.
  EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0u), static_cast<unsigned>(app_.Config().Getcvh()->DrawsInRange()));
  EXPECT_FALSE(form.pnResults->grab().isNull());
  EXPECT_TRUE(form.BtnPrint->isEnabled());
  EXPECT_EQ(form.edSelectedCvh->toolTip(), "Click to change to a different history file");
}

TEST_F(NumberTestWindowTest, TwentyOneNumbersADrawingPaintAtTenPoints) {
  struct {
    int main, points;
  } cases[] = {{20, 11}, {21, 10}};
  for (const auto& c : cases) {
    const std::string path = app_.env.Hist("keno" + std::to_string(c.main) + ".cvh");
    // Each case writes its own history file and makes it current, so each form loads a game with a
    // different main count.
    test::WriteFileBytes(path, test::EncodeCvh(test::SmallGame(80, c.main, 40), {}));
    app_.Config().SetHistory(path);
    tFilteredWheel wheel(WheelDef(10, 12, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    TNumberTestForm form(wheel, app_.Config());
    form.SetUp();
    EXPECT_EQ(form.pnResults->TableFont().pointSize(), c.points) << c.main;
    EXPECT_EQ(form.pnResults->height(), (c.main + 2) * form.pnResults->RowHeight() + 1);
  }
}

TEST_F(NumberTestWindowTest, ThirtyNumbersWrapTheirLine) {
  tWheelDef d = WheelDef(6, 30, 0);
  // Slots 1 to 30 get 3, 6, ..., 90, and slot 0 holds the count. That gives 30 two-digit numbers,
  // too many for one line.
  for (int i = 1; i <= 30; ++i) d.Numbers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 3);
  d.Numbers[0] = 30;
  tFilteredWheel wheel(d);
  TNumberTestForm form(wheel, app_.Config());
  form.SetUp();
  const QFontMetrics fm(form.lbYourList->font());
  // Recomputes the numbers per line from the same inputs the label's layout uses: the panel width,
  // the label's x, and the advances of "0" and "00-".
  const int perLine = tNumberTest::NumbersPerLine(form.pnMain->width(), form.lbYourList->x(), fm.horizontalAdvance("0"),
                                                  fm.horizontalAdvance("00-"));
  // Needs at least two lines; otherwise the wrap checks below would prove nothing.
  ASSERT_LT(perLine, 30);
  const QStringList lines = form.lbYourList->text().split('\n');
  // Ceiling division. For example, 12 per line gives (30 + 11) / 12 = 3 lines.
  EXPECT_EQ(lines.size(), (30 + perLine - 1) / perLine);
  for (int i = 0; i + 1 < lines.size(); ++i) {
    // Every line except the last ends with its separator, so each one holds exactly perLine
    // dashes.
    EXPECT_TRUE(lines[i].endsWith('-')) << i;
    EXPECT_EQ(lines[i].count('-'), perLine) << i;
  }
  // The history edit sits below the wrapped numbers.
  EXPECT_GT(form.edSelectedCvh->y(), form.lbYourList->geometry().bottom());
  test::Screenshot(&form, "TNumberTestFormNoHistory");
}

TEST_F(NumberTestWindowTest, WithoutAHistoryThereIsNoTableAndNothingToPrint) {
  app_.LoadCanada();
  int asked = 0;
  // Stands in for the history picker. It returns true with an empty result, which the form takes
  // as choosing no history rather than cancelling.
  windows::SelectHistory() = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                                 std::string& result) {
    ++asked;
    result.clear();  // "No File"
    return true;
  };
  tFilteredWheel wheel(WheelDef(6, 7, 0, {1, 2, 3, 4, 5, 6, 7}));
  TNumberTestForm form(wheel, app_.Config());
  form.SetUp();
  form.show();
  ASSERT_TRUE(form.pnResults->isVisible());
  QTest::mouseClick(form.edSelectedCvh, Qt::LeftButton);  // the edit opens the selection too
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(form.edSelectedCvh->text(), "No Lotto Selected");
  EXPECT_FALSE(form.pnResults->isVisible());
  EXPECT_FALSE(form.lbDescribe->isVisible());
  // With no history, Print shows a message instead of the print dialog.
  QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
  EXPECT_EQ(app_.env.dialogs.MessageTexts(),
            std::vector<std::string>{"No results are available without selecting a history first."});
  // No entry for the selection: as if cancelled.
  windows::SelectHistory() = {};
  QTest::mouseClick(form.BtnSelectCvh, Qt::LeftButton);
  EXPECT_EQ(form.edSelectedCvh->text(), "No Lotto Selected");
}

// A history file without drawings is a history: the table of zeros shows and Print
// goes on to the print dialog.
TEST_F(NumberTestWindowTest, AHistoryWithoutDrawingsShowsTheTable) {
  // A game with no drawings still loads as a history, which the ASSERT below confirms.
  test::tCvhGame empty = test::SmallGame(49, 6, 0);
  empty.Name = "Empty 6/49";
  const std::string path = app_.env.Hist("empty649.cvh");
  test::WriteFileBytes(path, test::EncodeCvh(empty, {}));
  app_.Config().SetHistory(path);
  ASSERT_TRUE(app_.Config().Getcvh()->IsLoaded());
  tFilteredWheel wheel(WheelDef(6, 7, 0, {1, 2, 3, 4, 5, 6, 7}));
  TNumberTestForm form(wheel, app_.Config());
  form.SetUp();
  form.show();
  EXPECT_EQ(form.edSelectedCvh->text(), "Empty 6/49");
  EXPECT_TRUE(form.lbDescribe->isVisible());
  EXPECT_TRUE(form.pnResults->isVisible());
  // Seven rows appear even though every count is zero.
  EXPECT_EQ(form.Model().Rows().size(), 7u);
  bool dialogShown = false;
  // Closes the print dialog as soon as it opens, so the click returns. dialogShown proves that
  // Print got past its history check.
  test::OnNextModal([&](QWidget* dialog) {
    dialogShown = true;
    dialog->close();
  });
  QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(app_.env.dialogs.MessageTexts(), std::vector<std::string>{});
}

TEST_F(NumberTestWindowTest, WhileTheTestRunsOnlyCancelReachesIt) {
  app_.LoadCanada();
  const tCvh& h = *app_.Config().Getcvh();
  // Runs twice: once the run is stopped by closing the window, once by Escape.
  for (bool escape : {false, true}) {
    tFilteredWheel wheel(WheelDef(6, 7, 0, {1, 2, 3, 4, 5, 6, 7}));
    TNumberTestForm form(wheel, app_.Config());
    form.show();
    bool enabledSeen = false;
    // Keeps the original factory so the wrapper can still build the real window. RestoreDefaults
    // at the end of each pass resets the seam for the next pass.
    const windows::tNewRunProgress makeReal = windows::RunProgress();
    windows::RunProgress() = [&]() -> std::unique_ptr<tRunProgress> {
      auto real = makeReal();
      return std::make_unique<tWatchingProgress>(std::move(real), [&](int d) {
        // Every report checks that all four controls stay disabled while the run goes on.
        for (QWidget* w : {static_cast<QWidget*>(form.BtnPrint), static_cast<QWidget*>(form.btnOK),
                           static_cast<QWidget*>(form.edSelectedCvh), static_cast<QWidget*>(form.BtnSelectCvh)})
          enabledSeen = enabledSeen || w->isEnabled();
        // The user closes the window (or presses Esc); it reaches the run at drawing 200.
        if (d == h.FirstDraw() + 150)
          QTimer::singleShot(0, &form, [&form, escape] {
            if (escape)
              QTest::keyClick(&form, Qt::Key_Escape);
            else
              form.close();
          });
      });
    };
    form.SetUp();
    EXPECT_FALSE(enabledSeen) << escape;
    // Closing or Escape turns into a cancel of the run, and the window stays open.
    EXPECT_TRUE(form.Model().Cancelled()) << escape;
    EXPECT_TRUE(form.isVisible()) << escape;
    const auto& counts = form.Model().Counts();
    const unsigned counted = std::accumulate(counts.begin(), counts.end(), 0u);
    // Drawings FirstDraw to FirstDraw + 150 (151 of them) were counted before the close was
    // posted, and the cancel stops the run before all drawings are counted.
    EXPECT_GE(counted, 151u) << escape;
    EXPECT_LT(counted, static_cast<unsigned>(h.DrawsInRange())) << escape;
    // The partial counts are still shown and can be printed.
    EXPECT_TRUE(form.pnResults->isVisible()) << escape;  // the counts so far
    EXPECT_TRUE(form.BtnPrint->isEnabled()) << escape;
    windows::RestoreDefaults();
  }
}

TEST_F(NumberTestWindowTest, ThePrintoutReadsBack) {
  // The test only runs when no printer is installed, and it relies on the answered save path for
  // the PDF.
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "printers installed";
  app_.LoadCanada();
  tFilteredWheel wheel(WheelDef(6, 8, 2, {5, 30, 3, 12, 17, 22, 40, 41}));
  TNumberTestForm form(wheel, app_.Config());
  form.SetUp();
  form.show();
  const std::string pdf = app_.env.dir.File("numtest.pdf");
  app_.env.dialogs.SaveFileAnswers = {pdf};
  test::OnNextModal([](QWidget* dialog) {
    // Presses the print dialog's own Print button, which writes to the path given in
    // SaveFileAnswers.
    auto* print = dialog->findChild<QPushButton*>("BtnPrint");
    ASSERT_NE(print, nullptr);
    print->click();
  });
  QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
  const std::string text = PdfText(pdf);
  const std::string game = app_.Config().Getcvh()->GameName();
  EXPECT_NE(text.find("Number Test Results - " + game), std::string::npos) << text;
  EXPECT_NE(text.find("TAVO Version: "), std::string::npos);
  EXPECT_NE(text.find("(No Wheel)"), std::string::npos);
  EXPECT_NE(text.find("Full Wheel 66008-2 in 15 combinations."), std::string::npos) << text;
  EXPECT_NE(text.find("Your 8 Numbers"), std::string::npos);
  EXPECT_NE(text.find("05-30-03-12-17-22-40-41"), std::string::npos);
  EXPECT_NE(text.find("This shows how many times your 8 numbers matched"), std::string::npos);
  EXPECT_NE(text.find("Numbers Matched"), std::string::npos);
  EXPECT_NE(text.find("None"), std::string::npos);
  // The share column of every model row must appear in the printed text.
  for (const auto& row : form.Model().Rows()) EXPECT_NE(text.find(row.Share), std::string::npos) << row.Share;
}

}  // namespace
}  // namespace tavo
