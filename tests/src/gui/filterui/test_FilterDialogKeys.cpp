// Enter in every filter dialog does what a click on OK does, from the control that has the
// focus when the dialog opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "FilterDialogTestSupport.h"
#include "FilterUiTestSupport.h"
#include "GuiTest.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "TestSupport.h"
#include "engine/uWheel.h"
#include "filterui/FilterKinds.h"
#include "gui/filterui/FilterDialogForm.h"
#include "gui/filterui/FilterDialogs.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

class FilterDialogKeys : public ::testing::Test {
 protected:
  FilterDialogKeys() : wheel_(test::TwelveOf49()) {
    RegisterFilterDialogs();
    env_.Dialogs = &dialogs_;
  }

  // A record of the kind that OK accepts as it opens.
  tFilterRec Record(tFiltType kind) {
    tFilterRec f = test::AcceptedRecord(kind, wheel_);
    if (kind == ftOmitEveryNth || kind == ftRandomPct) f.xback = 10;
    return f;
  }

  // Runs the kind's dialog; the user either clicks OK or presses Enter in the control
  // that has the focus.
  bool Run(tFilterRec& f, bool enter) {
    return test::RunDialog<TFilterDialogForm>([&] { return FilterKindEntry(f.FilterType).Execute(f, env_); },
                                              [&](TFilterDialogForm* form) {
                                                if (!enter) {
                                                  QTest::mouseClick(form->btnOK, Qt::LeftButton);
                                                  return;
                                                }
                                                QWidget* focus = QApplication::focusWidget();
                                                QTest::keyClick(focus ? focus : form, Qt::Key_Return);
                                                test::WaitFor([form] { return !form->isVisible(); }, 1000);
                                              });
  }

  ScopedFormatSettings format_{test::EnglishFormat()};
  tFilteredWheel wheel_;
  tRecordingDialogs dialogs_;
  test::tScopedDialogs scoped_{&dialogs_};
  tFilterDialogEnv env_ = test::EnvWith(test::Canada649(), 49);
};

TEST_F(FilterDialogKeys, EnterActsAsOk) {
  for (int k = ftSums; k <= ftRandomPct; ++k) {
    const auto kind = static_cast<tFiltType>(k);
    tFilterRec clicked = Record(kind);
    const bool clickedOk = Run(clicked, false);
    tFilterRec entered = Record(kind);
    const bool enteredOk = Run(entered, true);
    EXPECT_TRUE(clickedOk) << "kind " << k;
    EXPECT_EQ(enteredOk, clickedOk) << "kind " << k;
  }
}

}  // namespace
}  // namespace tavo
