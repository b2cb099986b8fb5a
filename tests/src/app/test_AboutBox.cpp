/*
 * Checks the about box's text helpers and the timing of its fade. The fade is driven by Tick calls
 * alone, with no timer or window, and each Tick returns whether to go on or close.
 */
#include "app/AboutBox.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

TEST(AboutBox, Texts) {
  ScopedFormatSettings english{test::EnglishFormat()};
  EXPECT_EQ(CopyrightText(), "Copyright \xA9 2024 Corvanta, Inc.");
  EXPECT_EQ(VersionLine("1.0.0.1"), "Version: 1.0.0.1");
  EXPECT_EQ(ReleaseLine(), "Released: 3/28/2024");
  // Folder hints show the path in lower case with no trailing separator and with doubled
  // separators collapsed. ClipboardFolder keeps the case and removes only a trailing separator,
  // leaving / as it is.
  EXPECT_EQ(ProgramFolderHint("/Opt/Tavo/"), "Program: /opt/tavo\rClick to explore folder.");
  EXPECT_EQ(HistoryFolderHint("/Home/u/CVH//"),
            "Location of Corvanta History Files currently selected: /home/u/cvh. \rClick to Explore.");
  EXPECT_EQ(DataFolderHint("/Home/u/Data/"),
            "Data: /home/u/data\rClick to put this folder location on the clipboard and explore folder.");
  EXPECT_EQ(ClipboardFolder("/Home/u/Data/"), "/Home/u/Data");
  EXPECT_EQ(ClipboardFolder("/"), "/");
  EXPECT_EQ(DataFolderClickedHint("/Home/u/Data/"), "Data: /Home/u/Data");
  EXPECT_EQ(MakerHomePage().rfind("https://", 0), 0u);
  EXPECT_NE(ProductPage(), MakerHomePage());
}

TEST(AboutBox, FadeTimesAndSteps) {
  tAboutFade fade;
  fade.Start();
  EXPECT_TRUE(fade.Active());
  EXPECT_EQ(fade.Interval(), 5000);
  EXPECT_EQ(fade.Opacity(), 255);
  int elapsed = fade.Interval();
  EXPECT_EQ(fade.Tick(), tAboutFade::tTick::Continue);  // after 5 s: the fade starts
  EXPECT_TRUE(fade.Fading());
  EXPECT_EQ(fade.Opacity(), 255);
  EXPECT_EQ(fade.Interval(), 85);
  int steps = 0;
  for (;;) {
    elapsed += fade.Interval();
    const int before = fade.Opacity();
    if (fade.Tick() == tAboutFade::tTick::Close) break;
    EXPECT_EQ(fade.Opacity(), before - 5);
    ++steps;
    ASSERT_LT(steps, 100);
  }
  EXPECT_EQ(steps, 51);
  EXPECT_EQ(fade.Opacity(), 0);
  EXPECT_FALSE(fade.Active());
  EXPECT_EQ(fade.Interval(), 9);
  // 5000 plus 52 waits of 85 ms would make 9420, so these bounds need the intervals to grow
  // shorter during the fade.
  EXPECT_GT(elapsed, 6500);
  EXPECT_LT(elapsed, 7500);
}

TEST(AboutBox, AStoppedFadeStaysAsItIs) {
  tAboutFade fade;
  fade.Start();
  // The first Tick starts the fade at 255 and the second lowers it to 250; after Stop, a further
  // Tick changes nothing.
  fade.Tick();
  fade.Tick();
  fade.Stop();
  EXPECT_FALSE(fade.Active());
  EXPECT_EQ(fade.Tick(), tAboutFade::tTick::Continue);
  EXPECT_EQ(fade.Opacity(), 250);
}

}  // namespace
}  // namespace tavo
