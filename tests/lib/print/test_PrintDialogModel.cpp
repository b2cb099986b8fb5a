#include "print/PrintDialogModel.h"

#include <gtest/gtest.h>

#include <limits>

#include "TestSupport.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

class PrintDialogModelTest : public ::testing::Test {
 protected:
  ScopedFormatSettings english_{test::EnglishFormat()};
};

TEST_F(PrintDialogModelTest, MarginsShownWithThreeDecimals) {
  tPrintSettings s;
  s.Margins = {0.5, 1.25, 0.1235, 2};
  tPrintDialogModel model(s, 1);
  EXPECT_EQ(model.ShowMargins(true), (std::array<std::string, 4>{"0.500", "1.250", "0.124", "2.000"}));

  model.Settings.Margins.Top = std::numeric_limits<double>::infinity();
  model.Settings.Inches = false;
  EXPECT_EQ(model.ShowMargins(false), (std::array<std::string, 4>{"0.500", "0.500", "0.500", "0.500"}));
  EXPECT_TRUE(model.Settings.Inches);
  EXPECT_EQ(model.Settings.Margins, (tPrintMargins{0.5, 0.5, 0.5, 0.5}));
}

TEST_F(PrintDialogModelTest, UnitSwitchConvertsHeldMargins) {
  tPrintSettings s;
  s.Margins = {1, 1, 1, 1};
  tPrintDialogModel model(s, 1);
  model.ChooseUnit(true);  // unchanged unit: nothing converted
  EXPECT_DOUBLE_EQ(model.Settings.Margins.Left, 1.0);
  model.ChooseUnit(false);
  EXPECT_DOUBLE_EQ(model.Settings.Margins.Left, 2.54);
  EXPECT_FALSE(model.Settings.Inches);
  model.ChooseUnit(true);
  EXPECT_DOUBLE_EQ(model.Settings.Margins.Left, 0.99998784);
  EXPECT_DOUBLE_EQ(model.Settings.Margins.Bottom, 0.99998784);
}

TEST_F(PrintDialogModelTest, LeftMarginAndAllEqual) {
  tPrintDialogModel model(tPrintSettings{}, 1);
  model.StoreLeft("0.75", false);
  EXPECT_EQ(model.Settings.Margins, (tPrintMargins{0.75, 0.5, 0.5, 0.5}));
  model.StoreLeft("1.5", true);
  EXPECT_EQ(model.Settings.Margins, (tPrintMargins{1.5, 1.5, 1.5, 1.5}));
  model.StoreLeft("junk", false);
  EXPECT_EQ(model.Settings.Margins.Left, 0.0);
}

TEST_F(PrintDialogModelTest, CollectTakesTheControls) {
  tPrintSettings s;
  s.ColHdgFont.Size = 12;
  tPrintDialogModel model(s, 4);
  tPrintChoices c;
  c.Margins = {"0.25", "0.5", "0.75", "x"};
  c.Inches = false;
  c.BlackAndWhite = true;
  c.Portrait = false;
  c.HorzLines = true;
  c.VertLines = false;
  model.Collect(c);
  EXPECT_EQ(model.Settings.Margins, (tPrintMargins{0.25, 0.5, 0.75, 0}));
  EXPECT_FALSE(model.Settings.Inches);
  EXPECT_TRUE(model.Settings.ForceBW);
  EXPECT_FALSE(model.Settings.Portrait);
  EXPECT_EQ(model.Settings.FirstPage, 1);
  EXPECT_EQ(model.Settings.LastPage, 4);
  EXPECT_EQ(model.Settings.ColHdgFont.Size, 9);
  EXPECT_EQ(model.Settings.HorzLines, 1);
  EXPECT_FALSE(model.Settings.VertLines);

  c.AllEqual = true;  // the left edit stands for all four
  c.Pages = true;
  c.FirstPage = "2";
  c.LastPage = "";
  c.HorzLines = false;
  model.Collect(c);
  EXPECT_EQ(model.Settings.Margins, (tPrintMargins{0.25, 0.25, 0.25, 0.25}));
  EXPECT_EQ(model.Settings.FirstPage, 2);
  EXPECT_EQ(model.Settings.LastPage, 0);
  EXPECT_EQ(model.Settings.HorzLines, 0);
}

TEST_F(PrintDialogModelTest, ColourChoiceSetsHeadingBackground) {
  tPrintSettings s;
  s.ColHdgBack = 0x00FF00;
  tPrintDialogModel model(s, 1);
  model.ChooseColor(false);
  EXPECT_EQ(model.Settings.ColHdgBack, 0x000000u);
  model.ChooseColor(true);
  EXPECT_EQ(model.Settings.ColHdgBack, 0xFF0000u);
  model.Settings.MainFont.Size = 20;
  model.LoadDefaults();
  EXPECT_EQ(model.Settings, DefaultPrintSettings);
}

}  // namespace
}  // namespace tavo
