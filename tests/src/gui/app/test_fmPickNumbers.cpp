/*
 * Tests the number-picking dialog TPickNumbers, opened modally through the windows::PickNumbers
 * seam or built directly. Numbers go in by clicking NumPad cells, by typing two digits, or from
 * the fill menu, and a click on a BoxPad slot takes a number out. The seam returns 2 after Make
 * Wheel and 0 on cancel, and only Make Wheel writes the picked numbers back into the wheel.
 * Scripted random sources fix what the random fill picks, and the NumberRange, NumberTest and
 * RunProgress seams are replaced to see which of them the buttons reach.
 */
#include "gui/app/fmPickNumbers.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "GuiTest.h"
#include "PickTestSupport.h"
#include "gui/app/fmNumTest.h"
#include "gui/app/fmtdProgress.h"
#include "gui/common/WindowSeams.h"
#include "history/cvhu.h"

namespace tavo {
namespace {

using test::Reals;
using test::WheelDef;

// Integer midpoint of the slot's box, in BoxPad coordinates.
QPoint SlotBoxCentre(TPickNumbers* form, int slot) {
  const tPadRect box = form->BoxPad->Layout().BoxRect(slot);
  return QPoint((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
}

// Reads slots 1 to NumberCount. An empty slot reads 127, as the checks below show.
std::vector<int> SlotValues(TPickNumbers* form) {
  std::vector<int> v;
  for (int i = 1; i <= form->Model().NumberCount(); ++i) v.push_back(form->Model().Slot(i));
  return v;
}

class PickNumbersWindowTest : public ::testing::Test {
 protected:
  test::tGlobalConfig app_;
};

TEST_F(PickNumbersWindowTest, AUserClicksTypesFillsAndMakesTheWheel) {
  app_.LoadCanada();
  // The random fill takes 5 numbers: 41, 44, 20, 23, 2.
  test::tScriptedRandom random(Reals({40, 43, 19, 22, 1}, 49));
  test::tScopedRandom guard(&random);
  tFilteredWheel wheel(WheelDef(6, 8, 2));
  int step = -1;
  test::OnNextModalOf<TPickNumbers>([&](TPickNumbers* form) {
    EXPECT_EQ(form->windowTitle(), "Enter Your Numbers to Wheel");
    EXPECT_TRUE(form->lbGameName->isVisible());
    EXPECT_EQ(form->btnRange->text(), "Range 01-49");
    EXPECT_EQ(form->pmFill->actions().size(), 7);  // no number groups
    EXPECT_EQ(form->lbInstruction->text(), "Click your 8 numbers");

    // Three clicks fill three slots, so the count label reads "3 of 8".
    for (int n : {30, 5, 12}) QTest::mouseClick(form->NumPad, Qt::LeftButton, {}, form->NumPad->CellCentre(n));
    EXPECT_EQ(SlotValues(form), (std::vector<int>{5, 30, 12, 127, 127, 127, 127, 127}));
    EXPECT_EQ(form->lbCount->text(), "3 of 8");
    // A click on the first slot removes its number; typed digits reach the model even
    // while a button has the focus.
    QTest::mouseClick(form->BoxPad, Qt::LeftButton, {}, SlotBoxCentre(form, 1));
    EXPECT_FALSE(form->Model().Picked(5));
    form->btnClear->setFocus();
    // The two digits "07" make the single number 7, sent to the Clear button while it has the
    // focus.
    QTest::keyClicks(form->btnClear, "07");
    EXPECT_EQ(SlotValues(form), (std::vector<int>{7, 30, 12, 127, 127, 127, 127, 127}));
    // For 7, 30 and 12 the labels show 1 odd and 2 even, and 2 low and 1 high.
    EXPECT_EQ(form->lbOddEven->text(), "O / E: 1 / 2");
    EXPECT_EQ(form->lbLowHigh->text(), "L / H: 2 / 1");
    QTest::mouseMove(form->NumPad, form->NumPad->CellCentre(30));
    EXPECT_EQ(form->Model().HighlightedNumber(), 30);
    test::Screenshot(form, "TPickNumbers");

    test::ClickMenuItemWhenShown("&Random Numbers");
    // Five slots are empty here, so the fill takes the five scripted values.
    QTest::mouseClick(form->btnFill, Qt::LeftButton);
    EXPECT_EQ(form->lbCount->text(), "8 of 8");
    test::Screenshot(form, "TPickNumbersFilled");
    QTest::mouseClick(form->btnMake, Qt::LeftButton);
  });
  step = windows::PickNumbers()(wheel);
  // Make Wheel returns step 2.
  EXPECT_EQ(step, 2);
  const tWheelDef& d = wheel.Definition();
  EXPECT_EQ(d.MaxNumber, 49);
  // Slot 0 holds the count 8, followed by the eight numbers as the definition stores them.
  EXPECT_EQ(std::vector<int>(d.Numbers.begin(), d.Numbers.begin() + 9),
            (std::vector<int>{8, 7, 30, 2, 12, 20, 23, 41, 44}));
}

TEST_F(PickNumbersWindowTest, TooFewNumbersStayAndEscapeCancels) {
  // Only 3 of 8 numbers are given, so both Make Wheel and Test refuse with a message, and Escape
  // returns 0.
  tFilteredWheel wheel(WheelDef(6, 8, 0, {1, 2, 3}));
  test::OnNextModalOf<TPickNumbers>([&](TPickNumbers* form) {
    EXPECT_FALSE(form->lbGameName->isVisible());
    // Without a loaded game the fill menu has 2 entries, against 7 once a game is loaded.
    EXPECT_EQ(form->pmFill->actions().size(), 2);
    EXPECT_EQ(form->btnTest->toolTip(), "You haven't selected enough numbers to use this option.");
    QTest::mouseClick(form->btnMake, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    QTest::mouseClick(form->btnTest, Qt::LeftButton);
    QTest::keyClick(form, Qt::Key_Escape);
  });
  EXPECT_EQ(windows::PickNumbers()(wheel), 0);
  EXPECT_EQ(app_.env.dialogs.MessageTexts(),
            (std::vector<std::string>{"You haven't selected enough Numbers.", "You have not picked enough numbers."}));
  EXPECT_EQ(wheel.Definition().Numbers[0], 3);
}

// Mended: Enter and the keypad's Enter press the button that has the focus, each of the
// dialog's buttons.
TEST_F(PickNumbersWindowTest, EnterPressesTheFocusedButton) {
  int ranges = 0, tests = 0;
  // ++ranges < 0 is always false, so the range dialog reads as cancelled while each call is
  // counted.
  windows::NumberRange() = [&](std::int32_t&, std::int32_t&, std::int32_t, std::int32_t) { return ++ranges < 0; };
  windows::NumberTest() = [&](tFilteredWheel&) { ++tests; };
  struct {
    const char* button;
    Qt::Key key;
    std::function<bool(TPickNumbers&)> pressed;
  } cases[] = {
      {"btnMake", Qt::Key_Return, [](TPickNumbers& f) { return f.Step() == 2 && f.result() == QDialog::Accepted; }},
      {"btnMake", Qt::Key_Enter, [](TPickNumbers& f) { return f.Step() == 2 && !f.isVisible(); }},
      {"btnCancel", Qt::Key_Return, [](TPickNumbers& f) { return f.Step() == 0 && f.result() == QDialog::Rejected && !f.isVisible(); }},
      {"btnClear", Qt::Key_Return, [](TPickNumbers& f) { return f.Model().Filled() == 0 && f.isVisible(); }},
      {"btnRange", Qt::Key_Return, [&](TPickNumbers&) { return ranges == 1; }},
      {"btnTest", Qt::Key_Enter, [&](TPickNumbers&) { return tests == 1; }},
      {"btnFill", Qt::Key_Return, [](TPickNumbers& f) { return f.property("menuShown").toBool(); }},
  };
  for (const auto& c : cases) {
    ranges = tests = 0;
    tFilteredWheel wheel(WheelDef(6, 8, 0, {1, 2, 3, 4, 5, 6, 7, 8}));
    TPickNumbers form(wheel, app_.Config());
    form.show();
    ASSERT_EQ(form.Model().Filled(), 8);
    // After 50 ms, closes the fill menu if it opened and records that on the form. Otherwise the
    // open menu would keep the check from running.
    QTimer::singleShot(50, &form, [&form] {
      if (form.pmFill->isVisible()) {
        form.setProperty("menuShown", true);
        form.pmFill->close();
      }
    });
    auto* button = test::Child<QPushButton>(&form, c.button);
    button->setFocus();
    ASSERT_TRUE(button->hasFocus() || QApplication::focusWidget() == button || form.focusWidget() == button);
    // Key_Enter goes with KeypadModifier so it arrives as the keypad's Enter.
    QTest::keyClick(button, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_TRUE(c.pressed(form)) << c.button << " " << c.key;
    form.close();
  }
}

// Once every slot is filled, however the last one was, Enter makes the wheel: Make
// Wheel has the focus, with no Tab needed.
TEST_F(PickNumbersWindowTest, EnterMakesTheWheelOnceEverySlotIsFilled) {
  test::tScriptedRandom random(Reals({0, 1, 2, 3, 4, 5, 6, 7}, 49));
  test::tScopedRandom guard(&random);
  // Sixteen digits typed two at a time fill all eight slots with 1 to 8.
  const auto typed = [](TPickNumbers* f) { QTest::keyClicks(f->focusWidget(), "0102030405060708"); };
  const auto clicked = [](TPickNumbers* f) {
    for (int n = 11; n <= 18; ++n) QTest::mouseClick(f->NumPad, Qt::LeftButton, {}, f->NumPad->CellCentre(n));
  };
  const auto filled = [](TPickNumbers* f) {
    test::ClickMenuItemWhenShown("&Random Numbers");
    QTest::mouseClick(f->btnFill, Qt::LeftButton);
  };
  const auto refilled = [](TPickNumbers* f) {
    // Empties the third slot, then types 40 back into it while Clear has the focus.
    QTest::mouseClick(f->BoxPad, Qt::LeftButton, {}, SlotBoxCentre(f, 3));
    f->btnClear->setFocus();
    QTest::keyClicks(f->btnClear, "40");
  };
  struct tCase {
    const char* how;
    bool openedFull;  // the wheel holds 1 to 8 as it opens
    std::function<void(TPickNumbers*)> fill;
  } cases[] = {{"typed", false, typed},
               {"clicked", false, clicked},
               {"filled from the menu", false, filled},
               {"opened full", true, [](TPickNumbers*) {}},
               {"one taken out and typed again", true, refilled}};
  for (const tCase& c : cases) {
    tFilteredWheel wheel(c.openedFull ? WheelDef(6, 8, 0, {1, 2, 3, 4, 5, 6, 7, 8}) : WheelDef(6, 8, 0, {}));
    bool full = false;
    test::OnNextModalOf<TPickNumbers>([&](TPickNumbers* form) {
      // Waits for the window to be active so it has a focus widget to check.
      ASSERT_TRUE(QTest::qWaitForWindowActive(form));
      c.fill(form);
      full = form->Model().Full();
      QWidget* focus = QApplication::focusWidget();
      EXPECT_EQ(focus, form->btnMake) << c.how;
      // Falls back to the form if nothing has the focus. The reject afterwards makes sure the
      // modal call returns, so the step check can report.
      QTest::keyClick(focus ? focus : form, Qt::Key_Return);
      if (form->isVisible()) form->reject();
    });
    EXPECT_EQ(windows::PickNumbers()(wheel), 2) << c.how;
    EXPECT_TRUE(full) << c.how;
  }
}

TEST_F(PickNumbersWindowTest, OpeningSaysWhenTheRangeCannotHoldTheWheel) {
  app_.LoadCanada();
  // A 60-number wheel cannot fit in the 01-49 range. The message comes after the window opens, so
  // the test waits for it.
  tFilteredWheel wheel(WheelDef(6, 60, 0));
  test::OnNextModalOf<TPickNumbers>([&](TPickNumbers* form) {
    EXPECT_TRUE(test::WaitFor([&] { return !app_.env.dialogs.Messages.empty(); }));
    QTest::mouseClick(form->btnCancel, Qt::LeftButton);
  });
  EXPECT_EQ(windows::PickNumbers()(wheel), 0);
  EXPECT_EQ(app_.env.dialogs.MessageTexts(),
            std::vector<std::string>{"The number range 01-49 holds fewer numbers than the 60 numbers of this wheel. "
                                     "Click the range button to choose a wider range."});
}

TEST_F(PickNumbersWindowTest, TheRangeButtonNarrowsTheNumberPad) {
  // The seam checks the limits the form passes in, then answers the range 10 to 59.
  windows::NumberRange() = [](std::int32_t& low, std::int32_t& high, std::int32_t maxNumber, std::int32_t minCount) {
    EXPECT_EQ(maxNumber, 99);
    EXPECT_EQ(minCount, 8);
    low = 10;
    high = 59;
    return true;
  };
  tFilteredWheel wheel(WheelDef(6, 8, 0));
  TPickNumbers form(wheel, app_.Config());
  form.show();
  QTest::mouseClick(form.NumPad, Qt::LeftButton, {}, form.NumPad->CellCentre(12));
  QTest::mouseClick(form.btnRange, Qt::LeftButton);
  EXPECT_EQ(form.btnRange->text(), "Range 10-59");
  EXPECT_EQ(form.Model().Filled(), 0);  // a new range clears the slots
  // The pad is resized to the width for a range that ends at 59.
  EXPECT_EQ(form.NumPad->width(), NumberPadWidth(59));
  // A click where cell 5 would be picks nothing, because 5 is below the new range.
  QTest::mouseClick(form.NumPad, Qt::LeftButton, {}, form.NumPad->CellCentre(5));
  EXPECT_EQ(form.Model().Filled(), 0);
  QTest::mouseClick(form.NumPad, Qt::LeftButton, {}, form.NumPad->CellCentre(59));
  EXPECT_TRUE(form.Model().Picked(59));
  // The config keeps the new high end.
  EXPECT_EQ(app_.Config().HighRange(6), 59);
  test::Screenshot(&form, "TPickNumbersRange");
}

TEST_F(PickNumbersWindowTest, TestNumbersOpensNumberTestWithItsProgressWindow) {
  app_.LoadCanada();
  int windowsMade = 0;
  // Wraps the factory to count progress windows. Opening the number test must make exactly one.
  auto real = windows::RunProgress();
  windows::RunProgress() = [&] {
    ++windowsMade;
    return real();
  };
  tFilteredWheel wheel(WheelDef(6, 8, 0));
  test::OnNextModalOf<TPickNumbers>([&](TPickNumbers* form) {
    test::ClickMenuItemWhenShown("&Most Hitting Numbers");
    QTest::mouseClick(form->btnFill, Qt::LeftButton);
    ASSERT_EQ(form->lbCount->text(), "8 of 8");
    EXPECT_EQ(form->btnTest->toolTip(), "Click here to test your set of numbers against past drawings.");
    test::OnNextModalOf<TNumberTestForm>([&](TNumberTestForm* test) {
      EXPECT_TRUE(test->pnResults->isVisible());
      EXPECT_TRUE(test->lbDescribe->isVisible());
      // The number test receives the picked slots unchanged.
      EXPECT_EQ(test->Model().Definition().Numbers, form->Model().Slots());
      EXPECT_EQ(FromQString(test->edSelectedCvh->text()), app_.Config().Getcvh()->GameName());
      test::Screenshot(test, "TNumberTestForm");
      QTest::mouseClick(test->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(form->btnTest, Qt::LeftButton);
    QTest::mouseClick(form->btnCancel, Qt::LeftButton);
  });
  EXPECT_EQ(windows::PickNumbers()(wheel), 0);
  EXPECT_EQ(windowsMade, 1);
  EXPECT_EQ(wheel.Definition().Numbers[0], 0);  // cancelled: the wheel keeps its numbers
}

}  // namespace
}  // namespace tavo
