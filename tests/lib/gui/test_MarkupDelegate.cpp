#include "gui/MarkupDelegate.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QTableView>

#include "GuiTest.h"

namespace tavo {
namespace {

TEST(MarkupDelegate, ParsesTheGridsTags) {
  const QColor blue(0, 0, 255), black(0, 0, 0);
  struct Case {
    QString text;
    std::vector<tMarkupRun> runs;
  } cases[] = {
      {"plain", {{"plain", false, {}}}},
      {"<b>2+2</b> rows", {{"2+2", true, {}}, {" rows", false, {}}}},
      {"<B>x</B>", {{"x", true, {}}}},
      // Win Check's odd nesting: a bonus number, then a number in neither set.
      {R"(<font color="clblue"><B>07</font></b>-<font color="clblack">09</font>)",
       {{"07", true, blue}, {"-", false, {}}, {"09", false, black}}},
      {"a < b <i>", {{"a < b <i>", false, {}}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseMarkup(c.text), c.runs) << c.text.toStdString();
  EXPECT_EQ(StripMarkup("<b>05</b>-<font color=\"$0000FF\">06</font>"), "05-06");
}

TEST(MarkupDelegate, DrawsAGridWithMarkup) {
  QStandardItemModel model(2, 2);
  model.setItem(0, 0, new QStandardItem("<b>2+2</b>"));
  model.setItem(1, 1, new QStandardItem(R"(<font color="clblue"><B>07</font></b>-08)"));
  test::CheckModel(&model);
  QTableView view;
  view.setItemDelegate(new TMarkupDelegate(&view));
  view.setModel(&model);
  view.resize(300, 120);
  view.show();
  const QImage shot = view.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  test::Screenshot(&view, "MarkupDelegate");
}

}  // namespace
}  // namespace tavo
