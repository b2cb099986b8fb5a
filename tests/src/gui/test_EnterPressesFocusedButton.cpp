// Every push button of every dialog, found in the window itself: with the focus on it,
// Enter presses that button and no other (as on every desktop), whichever is the default.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FilterUiTestSupport.h"
#include "GuiTest.h"
#include "RecordingDialogs.h"
#include "ScopedEngineSettings.h"
#include "ScopedSeams.h"
#include "TestSupport.h"
#include "app/ExportRules.h"
#include "app/PickTestSupport.h"
#include "app/WorkflowTestSupport.h"
#include "engine/uWheel.h"
#include "filterui/FilterKinds.h"
#include "gui/app/fmExport.h"
#include "gui/app/fmNumTest.h"
#include "gui/app/fmSave.h"
#include "gui/app/fmWinInfo.h"
#include "gui/common/WindowSeams.h"
#include "gui/filterui/FilterDialogs.h"
#include "gui/filterui/fmFilter.h"
#include "gui/fmOpencvh.h"
#include "gui/fmPrintDlg.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

// Opens one window, runs the action on it once it shows and closes it.
using tAct = std::function<void(QWidget*)>;
using tOpen = std::function<void(const tAct&)>;

void OpenModal(const tAct& act, const std::function<void()>& execute) {
  test::OnNextModal([&](QWidget* window) {
    act(window);
    test::EndModalWindows();
  });
  execute();
}

template <class Form>
void OpenShown(Form& form, const tAct& act) {
  form.show();
  act(&form);
  test::EndModalWindows();
  form.close();
}

// The window's push buttons a user can reach.
std::vector<QPushButton*> ButtonsOf(QWidget* window) {
  std::vector<QPushButton*> buttons;
  for (QPushButton* b : window->findChildren<QPushButton*>())
    if (b->window() == window && b->isVisible() && b->isEnabled()) buttons.push_back(b);
  return buttons;
}

std::string NameOf(const QPushButton* b) {
  return (b->objectName().isEmpty() ? b->text() : b->objectName()).toStdString();
}

// Gives the index-th button the focus and presses Enter; the buttons that were clicked.
// A window the button opens is closed at once.
std::vector<std::string> EnterOn(QWidget* window, std::size_t index, std::vector<std::string>* names) {
  if (!QTest::qWaitForWindowActive(window)) ADD_FAILURE() << "the window never became the active window";
  const std::vector<QPushButton*> buttons = ButtonsOf(window);
  if (names) {
    for (QPushButton* b : buttons) names->push_back(NameOf(b));
    return {};
  }
  if (index >= buttons.size()) {
    ADD_FAILURE() << "the window shows fewer buttons on opening again";
    return {};
  }
  std::vector<std::string> clicked;
  for (QPushButton* b : buttons)
    QObject::connect(b, &QPushButton::clicked, window, [&clicked, b] { clicked.push_back(NameOf(b)); });
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [window] {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == window) return;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
  });
  closer.start();
  QPushButton* button = buttons[index];
  button->setFocus(Qt::TabFocusReason);
  if (!test::WaitFor([button] { return button->hasFocus(); })) return {};
  QTest::keyClick(button, Qt::Key_Return);
  QCoreApplication::processEvents();
  return clicked;
}

class EnterKey : public ::testing::Test {
 protected:
  EnterKey() : wheel_(test::TwelveOf49()) {
    RegisterFilterDialogs();
    filterEnv_.Dialogs = &dialogs_;
  }
  ~EnterKey() override {
    RestoreFilterKindEntries();
    windows::RestoreDefaults();
  }

  ScopedFormatSettings format_{test::EnglishFormat()};
  tFilteredWheel wheel_;
  tRecordingDialogs dialogs_;
  test::tScopedDialogs scoped_{&dialogs_};
  tFilterDialogEnv filterEnv_ = test::EnvWith(test::Canada649(), 49);
  tSimpleEngineSettings settings_;
  test::tScopedEngineSettings engineGuard_{&settings_};
};

TEST_F(EnterKey, EnterPressesTheFocusedButton) {
  struct tRow {
    std::string what;
    tOpen open;
  };
  std::vector<tRow> rows;
  // Every filter kind's dialog, by the kinds' registry.
  for (int k = ftSums; k <= ftRandomPct; ++k) {
    const auto kind = static_cast<tFiltType>(k);
    rows.push_back({"filter kind " + std::to_string(k), [this, kind](const tAct& act) {
                      OpenModal(act, [&] {
                        tFilterRec f = test::AcceptedRecord(kind, wheel_);
                        FilterKindEntry(kind).Execute(f, filterEnv_);
                      });
                    }});
  }
  rows.push_back({"filter manager", [this](const tAct& act) {
                    tFilterManagerEnv env;
                    env.Dialog = filterEnv_;
                    settings_.SetHistory(&test::Canada649().Cvh());
                    env.Dialog.Settings = &settings_;
                    tFilteredWheel w(test::TwelveOf49());
                    OpenModal(act, [&] { TFilterForm::Execute(w, env); });
                  }});
  rows.push_back({"number range", [](const tAct& act) {
                    OpenModal(act, [] {
                      std::int32_t low = 1, high = 49;
                      windows::NumberRange()(low, high, 99, 12);
                    });
                  }});
  rows.push_back({"export", [](const tAct& act) {
                    OpenModal(act, [] {
                      tExportRules rules;
                      ExportRulesFromText(rules, "[MultiColumn,PageHeadings,notepad],Comma,80,0,60");
                      TExportForm::Execute(rules);
                    });
                  }});
  rows.push_back({"print", [](const tAct& act) {
                    TPrintDialogForm form(3, 1234, "Filters", tPrintSettings{});
                    form.LoadControls();
                    OpenShown(form, act);
                  }});
  rows.push_back({"save", [](const tAct& act) {
                    test::tWorkflowEnv env;
                    env.Config().SetSWNumber(11);
                    tFilteredWheel wheel{test::WheelDef(6, 12, 0, {})};
                    OpenModal(act, [&] { TSaveWheelForm::Execute(wheel); });
                  }});
  rows.push_back({"win info", [](const tAct& act) {
                    test::tWorkflowEnv env;
                    OpenModal(act, [] { TWinInfoForm::Execute(test::WheelDef(3, 10, 0, {})); });
                  }});
  rows.push_back({"number test", [](const tAct& act) {
                    test::tGlobalConfig app;
                    app.LoadCanada();
                    tFilteredWheel wheel(test::WheelDef(6, 8, 2, {5, 30, 3, 12, 17, 22, 40, 41}));
                    TNumberTestForm form(wheel, app.Config());
                    form.SetUp();
                    OpenShown(form, act);
                  }});
  rows.push_back({"history selection", [](const tAct& act) {
                    test::tSettingsEnv env;
                    const std::string file = env.dir.File("hist") + "/can0649.cvh";
                    test::WriteFileBytes(file, test::Canada649Bytes());
                    std::string updater, result;
                    TCvhOpenForm::SetQuitHook([] {});
                    OpenModal(act, [&] { TCvhOpenForm::Execute(file, "can", env.dir.File("data"), updater, result); });
                    TCvhOpenForm::SetQuitHook(nullptr);
                  }});

  for (const tRow& row : rows) {
    std::vector<std::string> names;
    row.open([&](QWidget* window) { EnterOn(window, 0, &names); });
    EXPECT_FALSE(names.empty()) << row.what << ": no button";
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::vector<std::string> clicked;
      row.open([&](QWidget* window) { clicked = EnterOn(window, i, nullptr); });
      EXPECT_EQ(clicked, std::vector<std::string>{names[i]}) << row.what << ": Enter on " << names[i];
    }
  }
}

}  // namespace
}  // namespace tavo
