/*
 * Checks the message notice window. The first test covers how Setup draws each priority's line.
 * The others cover how the static Execute turns Show Now, Show Later and the close box into its
 * return value and the don't-show flag, acting on the dialog through OnNextModalOf once it is
 * shown modally.
 */
#include "gui/fmMessage.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "GuiTest.h"

namespace tavo {
namespace {

TEST(MessageNotice, PriorityLinesAndLayout) {
  // Priority 0 is small grey italic and 1 is plain black. Priorities above 2 are expected to look
  // the same as 2, as the case for 7 shows.
  const struct {
    int priority;
    const char* line;
    int size;
    bool bold, italic;
    QColor colour;
  } cases[] = {
      {0, "This is a routine message.", 9, false, true, QColor(0x80, 0x80, 0x80)},
      {1, "This is an important message!", 12, false, false, QColor(Qt::black)},
      {2, "This is an urgent message!", 12, true, false, QColor(0, 0, 0x80)},
      {7, "This is an urgent message!", 12, true, false, QColor(0, 0, 0x80)},
  };
  for (const auto& c : cases) {
    Tmessageform form;
    form.Setup("NEW MESSAGE FROM CORVANTA", "A new program is out", c.priority);
    form.show();
    EXPECT_EQ(form.windowTitle(), "NEW MESSAGE FROM CORVANTA");
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(form.size(), QSize(345, 164));
    EXPECT_EQ(form.lbSubject->text(), "A new program is out");
    EXPECT_EQ(form.lbSubject->width(), 339);
    EXPECT_TRUE(form.lbSubject->font().bold());
    EXPECT_EQ(form.lbPriority->text(), c.line) << c.priority;
    EXPECT_EQ(form.lbPriority->font().pointSize(), c.size);
    EXPECT_EQ(form.lbPriority->font().bold(), c.bold);
    EXPECT_EQ(form.lbPriority->font().italic(), c.italic);
    EXPECT_EQ(form.lbPriority->palette().color(QPalette::WindowText), c.colour);
    // The priority line sits directly under the subject label, with no gap.
    EXPECT_EQ(form.lbPriority->y(), form.lbSubject->y() + form.lbSubject->height());
    EXPECT_EQ(form.BtnOK->text(), "Show Now");
    EXPECT_EQ(form.btnCancel->text(), "Show Later");
    EXPECT_EQ(form.cbDNS->text(), "Don't show this message again.");
    test::Screenshot(&form, "MessageNotice" + std::to_string(c.priority));
  }
}

TEST(MessageNotice, ShowNow) {
  test::OnNextModalOf<Tmessageform>([](Tmessageform* f) { QTest::mouseClick(f->BtnOK, Qt::LeftButton); });
  bool dns = true;
  // dns starts true, so a false result proves that Show Now writes back the unticked box.
  EXPECT_TRUE(Tmessageform::Execute("NEW MESSAGE FROM CORVANTA", "News", dns, 0));
  EXPECT_FALSE(dns);
}

TEST(MessageNotice, ShowLaterWithTheBoxTicked) {
  test::OnNextModalOf<Tmessageform>([](Tmessageform* f) {
    QTest::mouseClick(f->cbDNS, Qt::LeftButton);
    QTest::mouseClick(f->btnCancel, Qt::LeftButton);
  });
  bool dns = false;
  EXPECT_FALSE(Tmessageform::Execute("NEW MESSAGE FROM CORVANTA", "News", dns, 1));
  EXPECT_TRUE(dns);
}

TEST(MessageNotice, CloseBoxCountsAsShowLater) {
  test::OnNextModalOf<Tmessageform>([](Tmessageform* f) {
    QTest::mouseClick(f->cbDNS, Qt::LeftButton);
    test::Screenshot(f, "MessageNoticeTicked");
    f->close();
  });
  bool dns = false;
  // The close box counts as Show Later, yet the ticked box still reaches dns.
  EXPECT_FALSE(Tmessageform::Execute("NEW MESSAGE FROM CORVANTA", "News!!", dns, 2));
  EXPECT_TRUE(dns);
  // Unticked, the close box gives neither.
  test::OnNextModalOf<Tmessageform>([](Tmessageform* f) { f->close(); });
  // dns is still true from the case above, so false proves the close wrote back the unticked box.
  EXPECT_FALSE(Tmessageform::Execute("NEW MESSAGE FROM CORVANTA", "News", dns, 2));
  EXPECT_FALSE(dns);
}

}  // namespace
}  // namespace tavo
