// Every button of every window the program opens, found in the window itself: with the
// focus on it, Enter presses that button and no other (as on every desktop), whichever is
// the default. The windows are those of kEnterKeyWindows, which the window tests' main
// keeps complete.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CheckTestWheels.h"
#include "EnterKeyWindows.h"
#include "GuiTest.h"
#include "MainFormTestSupport.h"
#include "ScopedEngineSettings.h"
#include "TestSupport.h"
#include "WinCheckTestEnv.h"
#include "WindowTableTest.h"
#include "app/ExportRules.h"
#include "app/PickTestSupport.h"
#include "app/WorkflowTestSupport.h"
#include "engine/uWheel.h"
#include "gui/FolderPicker.h"
#include "gui/app/fmAbout.h"
#include "gui/app/fmExport.h"
#include "gui/app/fmMain.h"
#include "gui/app/fmNumTest.h"
#include "gui/app/fmOptions.h"
#include "gui/app/fmPickNumbers.h"
#include "gui/app/fmSave.h"
#include "gui/app/fmViewPrint.h"
#include "gui/app/fmWinInfo.h"
#include "gui/app/fmtdProgress.h"
#include "gui/check/fmChkPad.h"
#include "gui/check/fmTestDrive.h"
#include "gui/check/fmWinCheck.h"
#include "gui/check/fmWinSets.h"
#include "gui/common/WindowSeams.h"
#include "gui/filterui/fmFilter.h"
#include "gui/filterui/fmProgress.h"
#include "gui/fmDlProgress.h"
#include "gui/fmMessage.h"
#include "gui/fmOpencvh.h"
#include "gui/fmPrintDlg.h"
#include "gui/fmViewAlert.h"
#include "platform/QtText.h"
#include "settings/uBaseData.h"
#include "store/uwinsets.h"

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

// A window shown without a modal loop of its own.
void OpenShown(QWidget* window, const tAct& act) {
  QPointer<QWidget> guard = window;
  window->show();
  act(window);
  test::EndModalWindows();
  if (guard) guard->close();
}

std::string NameOf(const QAbstractButton* b) {
  return (b->objectName().isEmpty() ? b->text() : b->objectName()).toStdString();
}

// Gives the button of that name the focus and presses Enter; the buttons that were
// clicked. A window the button opens is closed at once, and a wait of the window itself
// that the press begins (a pause) is ended by Esc.
std::vector<std::string> EnterOn(QWidget* window, const std::string& name, std::vector<std::string>* names) {
  if (!QTest::qWaitForWindowActive(window)) ADD_FAILURE() << "the window never became the active window";
  const std::vector<QAbstractButton*> buttons = test::FocusableButtonsOf(window);
  if (names) {
    for (QAbstractButton* b : buttons) names->push_back(NameOf(b));
    return {};
  }
  QAbstractButton* button = nullptr;
  for (QAbstractButton* b : buttons)
    if (NameOf(b) == name) button = b;
  if (!button) {
    ADD_FAILURE() << "the window shows no button " << name << " on opening again";
    return {};
  }
  std::vector<std::string> clicked;
  for (QAbstractButton* b : buttons)
    QObject::connect(b, &QAbstractButton::clicked, window, [&clicked, b] { clicked.push_back(NameOf(b)); });
  const int level = QThread::currentThread()->loopLevel();
  QPointer<QWidget> guard = window;
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [guard, level] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != guard) {
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
    } else if (guard && QThread::currentThread()->loopLevel() > level) {
      QTest::keyClick(guard, Qt::Key_Escape);
    }
  });
  closer.start();
  button->setFocus(Qt::TabFocusReason);
  if (!test::WaitFor([button] { return button->hasFocus(); })) return {};
  QTest::keyClick(button, Qt::Key_Return);
  QCoreApplication::processEvents();
  return clicked;
}

class EnterKey : public test::tWindowTableTest {
 protected:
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
                      OpenModal(act, [&] { ExecuteFilterKind(kind); });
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
  rows.push_back({"apply progress", [](const tAct& act) {
                    TProgressForm form;
                    form.Start(100);
                    form.ShowRun();
                    OpenShown(&form, act);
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
                    OpenShown(&form, act);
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
                    OpenShown(&form, act);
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
  rows.push_back({"download progress", [](const tAct& act) {
                    TdlProgressForm form;
                    form.Prepare("Tavo", "tavosetup.exe", 100000);
                    form.ApplyColours();
                    OpenShown(&form, act);
                  }});
  rows.push_back({"main window", [](const tAct& act) {
                    test::tMainFormEnv env;
                    OpenShown(&env.Start(), act);
                  }});
  rows.push_back({"preferences", [](const tAct& act) {
                    test::tSettingsEnv env;
                    std::filesystem::create_directories(env.dir.Path() / "cvh");
                    TBaseData data(env.Ini(), nullptr, "tavo");
                    data.SetCvhDir(env.dir.File("cvh"));
                    SetCurrentBaseData(&data);
                    OpenModal(act, [&] { TOptionsForm::Execute(data); });
                    SetCurrentBaseData(nullptr);
                  }});
  rows.push_back({"folder picker", [](const tAct& act) {
                    test::TempDir dir;
                    TFolderPickerDialog picker(nullptr, "Pick", ToQString(dir.Path().string()),
                                               [](const std::string&) { return true; });
                    // Its OK button follows the folder shown once the dialog has read it.
                    OpenShown(&picker, [&](QWidget* window) {
                      test::WaitFor([&] { return picker.CanAccept(); });
                      act(window);
                    });
                  }});
  rows.push_back({"about box", [](const tAct& act) {
                    test::tWorkflowEnv env;
                    OpenShown(TAboutForm::ShowAbout("1.0.0.1", false), act);
                  }});
  rows.push_back({"pick numbers", [](const tAct& act) {
                    test::tGlobalConfig app;
                    app.LoadCanada();
                    tFilteredWheel wheel(test::WheelDef(6, 8, 2));
                    OpenModal(act, [&] { TPickNumbers::Execute(wheel); });
                  }});
  rows.push_back({"viewer", [](const tAct& act) {
                    test::tWorkflowEnv env;
                    tFilteredWheel wheel(test::WheelDef(6, 8, 0, {3, 5, 8, 11, 14, 17, 20, 23}));
                    OpenModal(act, [&] { TViewPrint::Execute(wheel); });
                  }});
  rows.push_back({"win check", [](const tAct& act) {
                    test::tCvhGame game = test::SmallGame();
                    test::tCheckEnv env(&game);
                    auto wheel = test::FullWheel(6, test::Range(8));
                    OpenModal(act, [&] { TWinCheck::Execute(*wheel, 0); });
                  }});
  rows.push_back({"win check number pad", [](const tAct& act) {
                    test::tCvhGame game = test::SmallGame();
                    test::tCheckEnv env(&game);
                    auto wheel = test::FullWheel(6, test::Range(8));
                    tNumberSet main{}, bonus{};
                    OpenModal(act, [&] { tWCNumPad::Execute(*wheel, main, bonus); });
                  }});
  rows.push_back({"prize settings", [](const tAct& act) {
                    test::tCheckEnv env;
                    tWinSet set;
                    WinSetFromText(set, "1 (6) (5)");
                    OpenModal(act, [&] { TWinSettingsForm::Execute(true, set); });
                  }});
  rows.push_back({"test drive", [](const tAct& act) {
                    test::tCvhGame game = test::SmallGame();
                    test::tCheckEnv env(&game);
                    auto wheel = test::FullWheel(6, test::Range(8));
                    // The run's progress window is the next row's.
                    test::tFakeProgress::tLog log;
                    windows::RunProgress() = [&log] { return std::make_unique<test::tFakeProgress>(log); };
                    // Its run starts once it is active; its buttons are on once the run has ended.
                    const tAct afterRun = [&](QWidget* window) {
                      auto* form = static_cast<TTestDriveForm*>(window);
                      EXPECT_TRUE(QTest::qWaitForWindowActive(form));
                      test::WaitFor([form] { return form->Model().ResultsReady() || form->Model().CloseRequested(); });
                      act(window);
                    };
                    OpenModal(afterRun, [&] { TTestDriveForm::Execute(*wheel); });
                    windows::RestoreDefaults();
                  }});
  rows.push_back({"test drive progress", [](const tAct& act) {
                    TTestDriveProgressForm form;
                    form.Start(1, 1000);
                    OpenShown(&form, act);
                  }});
  rows.push_back({"draw range", [](const tAct& act) {
                    test::tCvhGame game = test::SmallGame();
                    test::tCheckEnv env(&game);
                    std::int32_t start = 1, end = 5;
                    bool hide = false;
                    OpenModal(act, [&] { windows::DrawRange()(env.History(), start, end, hide); });
                  }});
  rows.push_back({"message notice", [](const tAct& act) {
                    bool dontShow = false;
                    OpenModal(act, [&] { Tmessageform::Execute("NEW MESSAGE FROM CORVANTA", "News", dontShow, 0); });
                  }});
  rows.push_back({"message viewer", [](const tAct& act) {
                    test::tSettingsEnv env;
                    const auto folder = env.dir.Path() / "docs" / "corvanta" / "alerts";
                    std::filesystem::create_directories(folder);
                    for (const char* name : {"first.rtf", "second.rtf"})
                      test::WriteFileBytes(folder / name, "{\\rtf1 News}");
                    std::string newest;
                    OpenModal(act, [&] { TViewAlertForm::Execute("", "", env.dir.File("data"), newest); });
                  }});

  // The windows the rows opened, by the classes of kEnterKeyWindows.
  std::set<std::string> opened;
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<std::string> names;
    row.open([&](QWidget* window) {
      for (const char* name : test::kEnterKeyWindows)
        if (window->inherits(name) || test::WindowClassName(window) == name) opened.insert(name);
      EnterOn(window, {}, &names);
    });
    EXPECT_FALSE(names.empty()) << row.what << ": no button";
    for (const std::string& name : names) {
      std::vector<std::string> clicked;
      row.open([&](QWidget* window) { clicked = EnterOn(window, name, nullptr); });
      EXPECT_EQ(clicked, std::vector<std::string>{name}) << row.what << ": Enter on " << name;
    }
  }
  for (const char* name : test::kEnterKeyWindows)
    EXPECT_TRUE(opened.count(name)) << name << " is listed as a window with buttons, but no row opens it";
}

}  // namespace
}  // namespace tavo
