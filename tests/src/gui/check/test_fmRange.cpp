#include "gui/check/fmRange.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "CvhTestEncoder.h"
#include "GuiTest.h"
#include "WinCheckTestEnv.h"
#include "gui/common/WindowSeams.h"
#include "history/cvhFormat.h"
#include "history/cvhu.h"

namespace tavo {
namespace {

using test::Child;

QDate DateOfDay(int day) { return QDate(1899, 12, 30).addDays(day); }

// 120 drawings a day apart; the field grows to 50 at drawing 81.
test::tCvhGame TwoPoolGame() {
  test::tCvhGame g = test::SmallGame(1);
  g.Name = "Range Lotto";
  g.Draws.clear();
  for (int i = 0; i < 120; ++i) {
    test::tCvhDraw d;
    d.Date = AddDaysToPackedDate(test::PackDate(2021, 1, 1), i);
    d.Main = {1, 2, 3, 4, 5, 6};
    d.Bonus = {7};
    g.Draws.push_back(d);
  }
  g.Pools = {{test::PackDate(2020, 1, 1), 49, 0}, {g.Draws[80].Date, 50, 0}};
  return g;
}

void TypeInto(QSpinBox* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

class RangeWindow : public ::testing::Test {
 protected:
  ~RangeWindow() override { windows::RestoreDefaults(); }
  test::tCvhGame game_ = TwoPoolGame();
  test::tCheckEnv env_{&game_};
};

TEST_F(RangeWindow, TheListTheEditsAndThePickersByKeysAndClicks) {
  tCvh& h = env_.History();
  TRangeForm form(h, 1, 120, false);
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  EXPECT_EQ(form.windowTitle(), "Set Range - Range Lotto");
  EXPECT_EQ(form.parentWidget(), nullptr);
  EXPECT_EQ(form.size(), QSize(372, 423));
  auto* list = Child<QTreeWidget>(&form, "lvLayout");
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "1 to 80");
  EXPECT_EQ(list->topLevelItem(1)->text(0), "81 to 120");
  EXPECT_EQ(list->topLevelItem(1)->text(2), "6/50 + b");
  EXPECT_EQ(Child<QCheckBox>(&form, "cbHideBonus")->text(), "Hide Bonus number");
  EXPECT_TRUE(Child<QCheckBox>(&form, "cbHideBonus")->isVisible());
  EXPECT_TRUE(Child<QLabel>(&form, "lbDescription")->text().startsWith("RANGE affects Win Checking"));
  auto* start = Child<QSpinBox>(&form, "edStart");
  auto* stop = Child<QSpinBox>(&form, "edStop");
  auto* dtStart = Child<QDateEdit>(&form, "dtStart");
  auto* dtStop = Child<QDateEdit>(&form, "dtStop");
  test::Screenshot(&form, "DrawRange");

  // A row of the list.
  const QRect row = list->visualItemRect(list->topLevelItem(1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(start->value(), 81);
  EXPECT_EQ(stop->value(), 120);
  EXPECT_EQ(dtStart->date(), DateOfDay(h.DrawDate(81)));

  // Typed: the start above the end goes one below it; the end is held to the last drawing.
  TypeInto(stop, "90");
  EXPECT_EQ(form.Model().Stop(), 90);
  TypeInto(start, "95");
  EXPECT_EQ(start->value(), 89);
  EXPECT_EQ(dtStart->date(), DateOfDay(h.DrawDate(89)));
  TypeInto(stop, "999");
  EXPECT_LE(stop->value(), 120);
  QTest::keyClick(stop, Qt::Key_Tab);
  EXPECT_LE(form.Model().Stop(), 120);

  // A picked date finds its drawing.
  dtStop->setFocus();
  dtStop->setDate(DateOfDay(h.DrawDate(100)));
  EXPECT_EQ(stop->value(), 100);
  EXPECT_EQ(form.Model().Stop(), 100);
  // A change the view makes itself is no user's change.
  form.Model().StartDatePicked(h.DrawDate(10));
  EXPECT_EQ(form.Model().Start(), 10);

  // The fixed range: checked, the start waits.
  QTest::mouseClick(Child<QCheckBox>(&form, "cbFixedRange"), Qt::LeftButton);
  EXPECT_TRUE(form.Model().FixedRange());
  EXPECT_FALSE(start->isEnabled());
  EXPECT_FALSE(dtStart->isEnabled());
  auto* fixed = Child<QSpinBox>(&form, "edFixedRange");
  EXPECT_EQ(fixed->maximum(), 120);
  TypeInto(fixed, "30");
  EXPECT_EQ(form.Model().FixedCount(), 30);
  // Enter is OK.
  QTest::keyClick(&form, Qt::Key_Return);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Model().Ok().Start, -30);
  EXPECT_EQ(form.Model().Ok().End, 100);
  // The history is not changed by the dialog.
  EXPECT_EQ(h.FirstDraw(), 1);
  EXPECT_EQ(h.LastDraw(), 120);
}

// An ending drawing typed above the draw count becomes the draw count, with the fixed
// range too; none is cut to its first digits.
TEST_F(RangeWindow, AnEndTypedAboveTheDrawCountBecomesTheDrawCount) {
  tCvh& h = env_.History();
  for (const bool fixed : {false, true}) {
    for (const char* typed : {"500", "999", "99999"}) {
      TRangeForm form(h, 1, 100, false);
      form.show();
      form.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
      if (fixed) QTest::mouseClick(Child<QCheckBox>(&form, "cbFixedRange"), Qt::LeftButton);
      auto* stop = Child<QSpinBox>(&form, "edStop");
      TypeInto(stop, typed);
      EXPECT_EQ(stop->value(), 120) << typed << (fixed ? " fixed" : "");
      QTest::keyClick(&form, Qt::Key_Return);
      EXPECT_EQ(form.Model().Ok().End, 120) << typed << (fixed ? " fixed" : "");
    }
  }
}

// A starting drawing typed beyond the draw count comes back by the model's rule (one
// below the end), a count of the newest drawings to all of them and 0 to the first
// drawing; the fixed range's count comes back to the draw count. None is cut to its first
// digits, and the box shows what OK takes.
TEST_F(RangeWindow, AStartTypedBeyondTheDrawCountComesBackToTheLimit) {
  tCvh& h = env_.History();
  struct tCase {
    const char* typed;
    int start;
  };
  for (const tCase& c : {tCase{"500", 99}, tCase{"2000", 99}, tCase{"99999", 99}, tCase{"-500", -120},
                       tCase{"0", 1}}) {
    TRangeForm form(h, 1, 100, false);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* start = Child<QSpinBox>(&form, "edStart");
    TypeInto(start, c.typed);
    QTest::keyClick(start, Qt::Key_Tab);
    EXPECT_EQ(start->value(), c.start) << c.typed;
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.Model().Ok().Start, c.start) << c.typed;
  }
  for (const char* typed : {"500", "2000"}) {
    TRangeForm form(h, 1, 100, false);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* fixed = Child<QSpinBox>(&form, "edFixedRange");
    QTest::mouseClick(Child<QCheckBox>(&form, "cbFixedRange"), Qt::LeftButton);
    TypeInto(fixed, typed);
    QTest::keyClick(fixed, Qt::Key_Tab);
    EXPECT_EQ(fixed->value(), 120) << typed;
    EXPECT_EQ(form.Model().FixedCount(), 120) << typed;
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.Model().Ok().Start, -120) << typed;
  }
}

// The selected row of the structure list stays readable: its text stands out from its
// background, with the list focused or not.
TEST_F(RangeWindow, TheSelectedStructureRowIsReadable) {
  TRangeForm form(env_.History(), 1, 120, false);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  auto* list = Child<QTreeWidget>(&form, "lvLayout");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
  ASSERT_TRUE(list->topLevelItem(1)->isSelected());
  for (const bool focused : {true, false}) {
    if (focused)
      list->setFocus();
    else
      Child<QSpinBox>(&form, "edStop")->setFocus();
    const QImage image = list->viewport()->grab().toImage();
    const QRect row = list->visualItemRect(list->topLevelItem(1));
    int lightest = 0, darkest = 255;
    for (int y = row.top(); y <= row.bottom(); ++y)
      for (int x = row.left(); x <= row.right(); ++x) {
        const int gray = qGray(image.pixel(x, y));
        lightest = std::max(lightest, gray);
        darkest = std::min(darkest, gray);
      }
    EXPECT_GT(lightest - darkest, 100) << (focused ? "focused" : "not focused");
  }
}

TEST_F(RangeWindow, ExecuteReturnsTheValuesOnOkAndNothingOnEsc) {
  tCvh& h = env_.History();
  h.SetFirstDraw(-50);
  h.SetLastDraw(120);
  std::int32_t start = h.FirstDraw(), end = h.LastDraw();
  bool hide = false;
  test::OnNextModalOf<TRangeForm>([](TRangeForm* form) {
    EXPECT_TRUE(Child<QCheckBox>(form, "cbFixedRange")->isChecked());
    EXPECT_EQ(Child<QSpinBox>(form, "edFixedRange")->value(), 50);
    EXPECT_EQ(Child<QSpinBox>(form, "edStart")->value(), 70);
    QTest::mouseClick(Child<QCheckBox>(form, "cbHideBonus"), Qt::LeftButton);
    QTest::mouseClick(Child<QToolButton>(form, "BtnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(windows::DrawRange()(h, start, end, hide));
  EXPECT_EQ(start, -50);
  EXPECT_EQ(end, 120);
  EXPECT_TRUE(hide);

  test::OnNextModalOf<TRangeForm>([](TRangeForm* form) { QTest::keyClick(form, Qt::Key_Escape); });
  start = 5;
  EXPECT_FALSE(windows::DrawRange()(h, start, end, hide));
  EXPECT_EQ(start, 5);
}

}  // namespace
}  // namespace tavo
