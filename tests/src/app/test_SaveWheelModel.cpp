/*
 * Tests the model behind the save-wheel box. The model splits a wheel's name into a braced history
 * prefix and an editable description, suggests the next name from the pattern and running counter
 * kept by the settings object, and on Save writes the name back to the wheel and moves the
 * counter. Each test builds the model over a wheel and a settings object, changes its boxes
 * through the setters, calls Save, and then checks the wheel, the counter and the messages
 * recorded by env.dialogs. Any answers a dialog should give are queued in env.dialogs before the
 * call that asks.
 */
#include "app/SaveWheelModel.h"

#include <gtest/gtest.h>

#include "BaseDataTestSupport.h"
#include "WheelFixtures.h"
#include "settings/uData.h"
#include "store/uSavedWheels.h"

namespace tavo {
namespace {

using test::WheelDef;

class SaveWheelModelTest : public ::testing::Test {
 protected:
  SaveWheelModelTest() {
    // With the counter at 11 the suggested name is SW-12, so saving that exact name raises the
    // counter to 12 without a question.
    config.SetSWNumber(11);  // the next automatic name is SW-12
  }
  test::tSettingsEnv env;
  tConfigdata config{env.Ini(), nullptr};
  tFilteredWheel wheel{WheelDef(6, 12)};
};

TEST_F(SaveWheelModelTest, HistoryPrefixAndAutomaticName) {
  wheel.SetName("{fl5} SW-12");
  tSaveWheelModel m(wheel, config);
  EXPECT_EQ(m.Prefix(), "{fl5}");
  EXPECT_EQ(m.Description(), "SW-12");
  EXPECT_TRUE(m.AutoName());
  EXPECT_EQ(m.AutoNameCaption(), "Autoname Saved Wheels \"SW-\"");
  m.Save();
  EXPECT_EQ(wheel.Name(), "{fl5} SW-12");
  EXPECT_EQ(config.SWNumber(), 12);
  EXPECT_TRUE(env.dialogs.Messages.empty());  // the number was the expected one
}

TEST_F(SaveWheelModelTest, WithoutBracesTheDescriptionIsTheName) {
  wheel.SetName("SW-12");
  tSaveWheelModel m(wheel, config);
  EXPECT_EQ(m.Prefix(), "");
  m.SetDescription("my wheel");
  m.Save();
  EXPECT_EQ(wheel.Name(), "my wheel");
  // Automatic names on: the running number rises on every save.
  EXPECT_EQ(config.SWNumber(), 12);
}

TEST_F(SaveWheelModelTest, AnUnexpectedNumberAsksAboutTheCounter) {
  tSaveWheelModel m(wheel, config);
  // 20 is not the expected 12, so Save asks about the jump. The queued No still leaves the counter
  // at 12, the single step every auto-named save takes, but not at 20.
  m.SetDescription("SW-20");
  env.dialogs.Answers = {tDialogResult::No};
  m.Save();
  ASSERT_EQ(env.dialogs.Messages.size(), 1u);
  EXPECT_EQ(env.dialogs.Messages[0].Text, "Do you want to change the last autonumber from 12 to 20?");
  EXPECT_EQ(config.SWNumber(), 12);
}

TEST_F(SaveWheelModelTest, TheBoxShowsTheNextNameAloneAndIsStoredAtOnce) {
  wheel.SetName("{fl5} SW-12");
  tSaveWheelModel m(wheel, config);
  // Turning automatic names off empties the description box and writes "0" for SWAutoName to the
  // ini straight away, not only on Save.
  m.SetAutoName(false);
  EXPECT_EQ(m.Description(), "");
  EXPECT_FALSE(config.SWAutoName());
  EXPECT_EQ(config.GetString(config.Section(), "SWAutoName", ""), "0");
  m.SetAutoName(true);
  EXPECT_EQ(m.Description(), "SW-12");
  EXPECT_TRUE(config.SWAutoName());
  // Off: a save keeps the counter.
  m.SetAutoName(false);
  m.SetDescription("plain");
  m.Save();
  EXPECT_EQ(config.SWNumber(), 11);
  EXPECT_EQ(wheel.Name(), "{fl5} plain");
}

TEST_F(SaveWheelModelTest, ChangingThePatternReplacesItInAnyCase) {
  tSaveWheelModel m(wheel, config);
  // The old pattern is matched in any case, so both "sw-" and "SW-" in the description become
  // "Club-".
  m.SetDescription("sw-12 and SW-12");
  env.dialogs.InputAnswers = {"Club-"};
  EXPECT_TRUE(m.ChangePattern());
  EXPECT_EQ(env.dialogs.InputPrompts, std::vector<std::string>{"Enter the pattern you want to use:"});
  EXPECT_EQ(m.Pattern(), "Club-");
  EXPECT_EQ(m.Description(), "Club-12 and Club-12");
  EXPECT_EQ(m.AutoNameCaption(), "Autoname Saved Wheels \"Club-\"");
  EXPECT_EQ(config.SWPattern(), "Club-");

  // Cancel and an empty text keep the pattern.
  EXPECT_FALSE(m.ChangePattern());
  // The first answer was used up by the call above, so the call before this line acted as a
  // cancel; this one gets an empty text.
  env.dialogs.InputAnswers = {""};
  EXPECT_FALSE(m.ChangePattern());
  EXPECT_EQ(config.SWPattern(), "Club-");
  EXPECT_EQ(m.Description(), "Club-12 and Club-12");
}

TEST_F(SaveWheelModelTest, RetrievableOnlyForAWheelWithFilters) {
  wheel.SetRetrievable(true);
  {
    tSaveWheelModel m(wheel, config);
    EXPECT_FALSE(m.RetrievableVisible());
    m.SetRetrievable(false);  // no box: nothing can change it
    m.Save();
    EXPECT_TRUE(wheel.Retrievable());
  }
  // A sums filter makes the wheel filtered, and only then does the model offer the retrievable
  // box, which it seeds from the wheel's own flag.
  wheel.AddFilter(NewFilterRec(ftSums, 6, 49, 924));
  tSaveWheelModel m(wheel, config);
  EXPECT_TRUE(m.RetrievableVisible());
  EXPECT_TRUE(m.Retrievable());
  m.SetRetrievable(false);
  m.Save();
  EXPECT_FALSE(wheel.Retrievable());
}

TEST_F(SaveWheelModelTest, TheDescriptionFitsTheStoreAfterThePrefix) {
  wheel.SetName("{can0649} ");
  tSaveWheelModel m(wheel, config);
  // The prefix "{can0649} " is 10 characters and a stored name holds 50, so the description may
  // take 40. The 60 x's are cut to 40, and the saved name is 10 + 40 = 50 characters.
  EXPECT_EQ(m.MaxDescription(), 50 - 10);
  m.SetDescription(std::string(60, 'x'));
  EXPECT_EQ(m.Description().size(), 40u);
  m.Save();
  EXPECT_EQ(wheel.Name().size(), 50u);
  wheel.SetName("no prefix");
  EXPECT_EQ(tSaveWheelModel(wheel, config).MaxDescription(), 50);
}

// With the counter at 0 the names go on from the count of stored wheels; saving the
// suggested name asks nothing and the next suggestion follows it.
TEST(SaveWheelModel, ACounterOfZeroGoesOnFromTheStoredWheels) {
  test::tSettingsEnv env;
  tConfigdata config{env.Ini(), nullptr};
  // Five wheels are stored while the counter stays 0, so the suggestion goes on from the count: 5
  // + 1 gives SW-6.
  for (int i = 0; i < 5; ++i) {
    tFilteredWheel stored{WheelDef(6, 12)};
    ASSERT_TRUE(config.SavedWheels()->SaveWheel(stored));
  }
  ASSERT_EQ(config.SWNumber(), 0);
  tFilteredWheel wheel{WheelDef(6, 12)};
  {
    tSaveWheelModel m(wheel, config);
    EXPECT_EQ(m.Description(), "SW-6");
    m.Save();
  }
  EXPECT_TRUE(env.dialogs.Messages.empty());
  EXPECT_EQ(wheel.Name(), "SW-6");
  // Storing the wheel named SW-6 sets the counter to 6, which makes the next suggestion SW-7.
  ASSERT_TRUE(config.SavedWheels()->SaveWheel(wheel));
  EXPECT_EQ(config.SWNumber(), 6);
  EXPECT_EQ(config.NextAutoName(), "SW-7");
  // A number the user typed still asks, from the suggested one.
  tFilteredWheel other{WheelDef(6, 12)};
  tSaveWheelModel m(other, config);
  m.SetDescription("SW-9");
  env.dialogs.Answers = {tDialogResult::No};
  m.Save();
  ASSERT_EQ(env.dialogs.Messages.size(), 1u);
  EXPECT_EQ(env.dialogs.Messages[0].Text, "Do you want to change the last autonumber from 7 to 9?");
}

TEST(SaveWheelModel, ReplaceIgnoringCase) {
  // An empty search text leaves the input as it is. Replacements are not searched again, so each
  // of the two "SW-" in "SW-SW-" becomes "SW-SW-", giving four in all.
  EXPECT_EQ(ReplaceIgnoringCase("aXbxc", "x", "yy"), "ayybyyc");
  EXPECT_EQ(ReplaceIgnoringCase("abc", "", "z"), "abc");
  EXPECT_EQ(ReplaceIgnoringCase("SW-SW-", "sw-", "SW-SW-"), "SW-SW-SW-SW-");
}

}  // namespace
}  // namespace tavo
