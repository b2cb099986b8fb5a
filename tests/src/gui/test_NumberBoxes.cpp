// Every number box of every window the program opens, found in the window itself: a number
// typed beyond its limits and the box left shows the nearer limit, never the digits typed
// before the one that passed it.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GuiTest.h"
#include "NumberBoxWindows.h"
#include "WindowTableTest.h"

namespace tavo {
namespace {

// Selects the box's text, types over it and leaves the box with Tab, as a user would; the
// text the box then shows.
QString TypeAndLeave(QWidget* box, QLineEdit* edit, const QString& text) {
  box->setFocus();
  edit->selectAll();
  QTest::keyClicks(box, text);
  QTest::keyClick(box, Qt::Key_Tab);
  QCoreApplication::processEvents();
  return edit->text().trimmed();
}

bool ProperPrefix(const QString& shown, const QString& typed) { return shown.size() < typed.size() && typed.startsWith(shown); }

// One below the lower limit comes back to it (a box without negative numbers: from 0);
// from there any long number lands on the upper limit, and a number just above it does
// not show the digits typed before its last one. Whole numbers, or with decimals.
void CheckTypedLimits(QWidget* box, QLineEdit* edit, bool negatives, const std::string& where) {
  bool number = false;
  const QString bottom = TypeAndLeave(box, edit, negatives ? QStringLiteral("-999999999999") : QStringLiteral("0"));
  const double low = bottom.toDouble(&number);
  ASSERT_TRUE(number) << where << ": shows \"" << bottom.toStdString() << "\"";
  if (low > 0 || negatives) {
    const QString below = QString::number(low - 1, 'f', 0);
    EXPECT_EQ(TypeAndLeave(box, edit, below).toStdString(), bottom.toStdString())
        << where << ": typed " << below.toStdString();
  }
  // From the lower limit up.
  TypeAndLeave(box, edit, bottom);
  const QString top = TypeAndLeave(box, edit, QStringLiteral("999999999999"));
  const double high = top.toDouble(&number);
  ASSERT_TRUE(number) << where << ": shows \"" << top.toStdString() << "\"";
  EXPECT_EQ(TypeAndLeave(box, edit, QStringLiteral("100000000000")).toStdString(), top.toStdString())
      << where << ": typed 100000000000";
  const QString above = QString::number(std::floor(high) + 1, 'f', 0);
  const QString shown = TypeAndLeave(box, edit, above);
  EXPECT_FALSE(ProperPrefix(shown, above)) << where << ": typed " << above.toStdString() << ", shows "
                                           << shown.toStdString();
  EXPECT_LE(low, high) << where;
}

// Every box of the window a user can reach.
int CheckWindow(QWidget* window) {
  const std::string name = window->metaObject()->className();
  EXPECT_TRUE(test::ListedNumberBoxWindow(window)) << name;
  int checked = 0;
  for (QAbstractSpinBox* box : test::SpinBoxesOf(window)) {
    if (!box->isVisible() || !box->isEnabled()) continue;
    const std::string where = name + " " + box->objectName().toStdString();
    auto* edit = box->findChild<QLineEdit*>();
    if (auto* spin = qobject_cast<QSpinBox*>(box)) {
      CheckTypedLimits(box, edit, spin->minimum() < 0, where);
    } else {
      ADD_FAILURE() << where << ": a kind of number box this test does not know";
    }
    ++checked;
  }
  for (QLineEdit* edit : test::NumberEditsOf(window)) {
    if (!edit->isVisible() || !edit->isEnabled()) continue;
    const std::string where = name + " " + edit->objectName().toStdString();
    if (!edit->validator()) {
      ADD_FAILURE() << where << ": holds the number " << edit->text().toStdString()
                    << " but takes any text, with no limit";
    } else {
      CheckTypedLimits(edit, edit, false, where);
    }
    ++checked;
  }
  return checked;
}

class NumberBoxes : public test::tNumberBoxTableTest {
 protected:
  // Runs open(), which shows one window modally; the window's boxes are checked and the
  // window closed. The count of boxes checked.
  int Check(const std::function<void()>& open, std::string& shown) {
    int checked = -1;
    test::OnNextModal([&](QWidget* window) {
      if (!QTest::qWaitForWindowActive(window)) ADD_FAILURE() << "the window never became the active window";
      shown = window->metaObject()->className();
      for (const char* name : test::kNumberBoxWindows)
        if (window->inherits(name)) opened_.insert(name);
      checked = test::HasNumberBoxes(window) ? CheckWindow(window) : 1;
      test::EndModalWindows();
    });
    open();
    return checked;
  }

  // The listed windows the rows opened.
  std::set<std::string> opened_;
};

TEST_F(NumberBoxes, ATypedNumberBeyondALimitShowsTheLimit) {
  const std::vector<test::tWindowRow> rows = NumberBoxWindowRows();
  for (const test::tWindowRow& row : rows) {
    std::string shown;
    const int checked = Check(row.open, shown);
    EXPECT_GT(checked, 0) << row.what << " (" << shown << "): it has number boxes, but none was checked";
  }
  // Every window listed as one with number boxes is opened by a row.
  for (const char* name : test::kNumberBoxWindows)
    EXPECT_TRUE(opened_.count(name)) << name << " is listed as a window with number boxes, but no row opens it";
}

}  // namespace
}  // namespace tavo
