// The number-range dialog driven as a user would: its limits and labels, typed values
// taken with Enter as OK, values kept to the greatest number allowed, Cancel, a range
// that cannot hold the numbers needed, and its place at the mouse cursor.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>

#include "FilterDialogTestSupport.h"
#include "GuiTest.h"
#include "gui/common/WindowSeams.h"
#include "gui/filterui/fmNumRange.h"

namespace tavo {
namespace {

struct tRun {
  bool ok = false;
  std::int32_t low, high;
};

tRun RunRange(std::int32_t low, std::int32_t high, std::int32_t maxNumber, std::int32_t minCount,
         std::function<void(TNumRangeForm*)> act) {
  tRun r{false, low, high};
  r.ok = test::RunDialog<TNumRangeForm>([&] { return TNumRangeForm::Execute(r.low, r.high, maxNumber, minCount); },
                                        std::move(act));
  return r;
}

void Type(QSpinBox* box, const char* text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, text);
}

TEST(NumRangeForm, LimitsAndLabelsOfTheOpening) {
  const tRun r = RunRange(1, 49, 99, 12, [](TNumRangeForm* f) {
    EXPECT_EQ(f->windowTitle(), "Set Number Range");
    EXPECT_EQ(f->Label1->text(), "Lowest Number:");
    EXPECT_EQ(f->Label2->text(), "Highest Number:");
    EXPECT_EQ(f->sbLow->value(), 1);
    EXPECT_EQ(f->sbHigh->value(), 49);
    EXPECT_EQ(f->sbLow->minimum(), 0);
    EXPECT_EQ(f->sbLow->maximum(), 36);
    EXPECT_EQ(f->sbHigh->minimum(), 12);
    EXPECT_EQ(f->sbHigh->maximum(), 99);
    EXPECT_EQ(f->lbLowest->text(), "(0 to 36)");
    EXPECT_EQ(f->lbHighest->text(), "(12 to 99)");
    test::Screenshot(f, "fmNumRange");
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
  });
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.low, 1);
  EXPECT_EQ(r.high, 49);
}

TEST(NumRangeForm, TypedValuesAndEnterAsOk) {
  const tRun r = RunRange(50, 99, 99, 12, [](TNumRangeForm* f) {
    EXPECT_EQ(f->sbLow->value(), 50);
    EXPECT_EQ(f->sbHigh->value(), 99);
    Type(f->sbHigh, "150");  // beyond the greatest number allowed: back to it
    QTest::keyClick(f->sbHigh, Qt::Key_Tab);
    EXPECT_EQ(f->sbHigh->value(), 99);
    Type(f->sbHigh, "80");
    QTest::keyClick(f->sbHigh, Qt::Key_Tab);
    EXPECT_EQ(f->lbLowest->text(), "(0 to 67)");
    test::ClickSpin(f->sbHigh, true);
    EXPECT_EQ(f->sbHigh->value(), 81);
    Type(f->sbLow, "20");
    QTest::keyClick(f->sbLow, Qt::Key_Return);
  });
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.low, 20);
  EXPECT_EQ(r.high, 81);
}

TEST(NumRangeForm, TheHighBoxNeverPassesTheGreatestNumber) {
  TNumRangeForm form(90, 99, 99, 50);
  EXPECT_EQ(form.sbHigh->minimum(), 99);
  EXPECT_EQ(form.sbHigh->maximum(), 99);
  EXPECT_EQ(form.sbHigh->value(), 99);
  EXPECT_EQ(form.lbHighest->text(), "(99 to 99)");
  test::ClickSpin(form.sbHigh, true);
  EXPECT_EQ(form.sbHigh->value(), 99);
  std::int32_t low = 90, high = 99;
  EXPECT_TRUE(form.Result(low, high));
  EXPECT_LE(high, 99);
  EXPECT_EQ(low, 48);
}

// A value typed above a box's greatest value comes back to it whatever its digits, never
// to its first digits or to the box's least value.
TEST(NumRangeForm, AValueTypedAboveTheLimitComesBackToIt) {
  struct tCase {
    bool high;
    const char* typed;
    std::int32_t low, high_;
  };
  const tCase cases[] = {
      {true, "60", 1, 49},    // the high box of 20 numbers on 6/49
      {true, "500", 1, 49},
      {true, "49", 1, 49},
      {false, "45", 28, 49},  // the low box: at most 49 - 20 - 1
      {false, "300", 28, 49},
  };
  for (const tCase& c : cases) {
    const tRun r = RunRange(1, 40, 49, 20, [&](TNumRangeForm* f) {
      QSpinBox* box = c.high ? f->sbHigh : f->sbLow;
      if (!c.high) {
        Type(f->sbHigh, "49");
        QTest::keyClick(f->sbHigh, Qt::Key_Tab);
      }
      Type(box, c.typed);
      EXPECT_EQ(box->text(), c.typed);  // kept as typed until it is taken
      QTest::keyClick(box, Qt::Key_Tab);
      EXPECT_EQ(f->sbLow->value(), c.low) << c.typed;
      EXPECT_EQ(f->sbHigh->value(), c.high_) << c.typed;
      Type(box, c.typed);
      QTest::keyClick(box, Qt::Key_Return);  // Enter takes it too, as OK
    });
    EXPECT_TRUE(r.ok) << c.typed;
    EXPECT_EQ(r.low, c.low) << c.typed;
    EXPECT_EQ(r.high, c.high_) << c.typed;
  }
}

TEST(NumRangeForm, CancelAndARangeTooSmallChangeNothing) {
  tRun r = RunRange(3, 40, 99, 12, [](TNumRangeForm* f) {
    Type(f->sbLow, "9");
    f->btnCancel->click();
  });
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.low, 3);
  EXPECT_EQ(r.high, 40);
  // More numbers needed than the field holds: OK cannot keep them, so nothing changes.
  r = RunRange(10, 49, 49, 80, [](TNumRangeForm* f) { QTest::mouseClick(f->btnOK, Qt::LeftButton); });
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.low, 10);
  EXPECT_EQ(r.high, 49);
}

TEST(NumRangeForm, OpensAtTheCursorInsideTheScreen) {
  const QRect area(0, 0, 800, 600);
  EXPECT_EQ(KeepInside({100, 120}, {200, 100}, area), QPoint(100, 120));
  EXPECT_EQ(KeepInside({750, 580}, {200, 100}, area), QPoint(600, 500));
  EXPECT_EQ(KeepInside({-20, -5}, {200, 100}, area), QPoint(0, 0));
  QCursor::setPos(120, 140);
  const QPoint cursor = QCursor::pos();
  RunRange(1, 49, 99, 6, [&](TNumRangeForm* f) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(f->pos(), KeepInside(cursor, f->size(), screen));
    f->btnCancel->click();
  });
}

TEST(NumRangeForm, IsThePickNumbersDialogsEntry) {
  windows::RestoreDefaults();
  ASSERT_TRUE(static_cast<bool>(windows::NumberRange()));
  std::int32_t low = 1, high = 49;
  test::OnNextModalOf<TNumRangeForm>([](TNumRangeForm* f) { f->btnCancel->click(); });
  EXPECT_FALSE(windows::NumberRange()(low, high, 49, 6));
  EXPECT_TRUE(static_cast<bool>(windows::FilterManager()));
}

}  // namespace
}  // namespace tavo
