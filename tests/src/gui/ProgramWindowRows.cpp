/*
 * Builds the table of program windows that tProgramWindowTableTest walks through. Each row pairs a
 * name with a function that prepares what one window needs, opens it, hands it to the caller's
 * action and closes it. Windows with their own modal loop go through OpenModal, which registers a
 * one-shot hook before the blocking call so the action runs inside that loop. Windows without one
 * go through OpenShown. Objects a row declares before opening its window stay alive until the
 * window has closed. Some rows replace global state: the current base data, a form's quit hook, or
 * the progress window factory. Those rows put it back after the window closes.
 */
#include "ProgramWindowRows.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CheckTestWheels.h"
#include "GuiTest.h"
#include "MainFormTestSupport.h"
#include "TestSupport.h"
#include "WinCheckTestEnv.h"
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

namespace tavo::test {

namespace {

// Opens one window, runs the action on it once it shows and closes it.
void OpenModal(const tAct& act, const std::function<void()>& execute) {
  // The hook must be in place before execute() starts, because execute blocks until the window
  // closes. Ending the modal windows after the action is what lets execute() return. Capturing by
  // reference is sound because the hook fires during this call.
  OnNextModal([&](QWidget* window) {
    act(window);
    EndModalWindows();
  });
  execute();
}

// A window shown without a modal loop of its own.
void OpenShown(QWidget* window, const tAct& act) {
  // The QPointer turns null if the action or EndModalWindows destroyed the window, so close() is
  // only called on a window that still exists.
  QPointer<QWidget> guard = window;
  window->show();
  act(window);
  EndModalWindows();
  if (guard) guard->close();
}

}  // namespace

std::vector<tProgramWindowRow> tProgramWindowTableTest::ProgramWindowRows() {
  std::vector<tProgramWindowRow> rows;
  // Every filter kind's dialog, by the kinds' registry.
  for (int k = ftSums; k <= ftRandomPct; ++k) {
    const auto kind = static_cast<tFiltType>(k);
    // The row captures this for ExecuteFilterKind, and kind by value, because the row runs long
    // after the loop has ended.
    rows.push_back({"filter kind " + std::to_string(k), [this, kind](const tAct& act) {
                      OpenModal(act, [&] { ExecuteFilterKind(kind); });
                    }});
  }
  rows.push_back({"filter manager", [this](const tAct& act) {
                    tFilterManagerEnv env;
                    env.Dialog = filterEnv_;
                    // The history is put on the fixture's settings before the dialog environment
                    // is pointed at them.
                    settings_.SetHistory(&Canada649().Cvh());
                    env.Dialog.Settings = &settings_;
                    tFilteredWheel w(TwelveOf49());
                    OpenModal(act, [&] { TFilterForm::Execute(w, env); });
                  }});
  rows.push_back({"apply progress", [](const tAct& act) {
                    TProgressForm form;
                    // The form is set up for a run of 100 and switched to its running view before
                    // it is shown.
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
                    tWorkflowEnv env;
                    env.Config().SetSWNumber(11);
                    // The wheel lives in the row's frame and is passed to the modal Execute, which
                    // returns before the wheel is destroyed.
                    tFilteredWheel wheel{WheelDef(6, 12, 0, {})};
                    OpenModal(act, [&] { TSaveWheelForm::Execute(wheel); });
                  }});
  rows.push_back({"win info", [](const tAct& act) {
                    tWorkflowEnv env;
                    OpenModal(act, [] { TWinInfoForm::Execute(WheelDef(3, 10, 0, {})); });
                  }});
  rows.push_back({"number test", [](const tAct& act) {
                    tGlobalConfig app;
                    app.LoadCanada();
                    tFilteredWheel wheel(WheelDef(6, 8, 2, {5, 30, 3, 12, 17, 22, 40, 41}));
                    TNumberTestForm form(wheel, app.Config());
                    form.SetUp();
                    OpenShown(&form, act);
                  }});
  rows.push_back({"history selection", [](const tAct& act) {
                    tSettingsEnv env;
                    // The history file is written into the temporary directory's hist folder
                    // before the open form is shown.
                    const std::string file = env.dir.File("hist") + "/can0649.cvh";
                    WriteFileBytes(file, Canada649Bytes());
                    std::string updater, result;
                    // A no-op quit hook stands in while the form is open, and the hook is cleared
                    // afterwards so no later test gets it.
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
                    tMainFormEnv env;
                    OpenShown(&env.Start(), act);
                  }});
  rows.push_back({"preferences", [](const tAct& act) {
                    tSettingsEnv env;
                    // The cvh folder is created before the base data points at it. The current
                    // base data is cleared after the window closes, because data is destroyed when
                    // the row returns.
                    std::filesystem::create_directories(env.dir.Path() / "cvh");
                    TBaseData data(env.Ini(), nullptr, "tavo");
                    data.SetCvhDir(env.dir.File("cvh"));
                    SetCurrentBaseData(&data);
                    OpenModal(act, [&] { TOptionsForm::Execute(data); });
                    SetCurrentBaseData(nullptr);
                  }});
  rows.push_back({"folder picker", [](const tAct& act) {
                    TempDir dir;
                    TFolderPickerDialog picker(nullptr, "Pick", ToQString(dir.Path().string()),
                                               [](const std::string&) { return true; });
                    // Its OK button follows the folder shown once the dialog has read it.
                    OpenShown(&picker, [&](QWidget* window) {
                      WaitFor([&] { return picker.CanAccept(); });
                      act(window);
                    });
                  }});
  rows.push_back({"about box", [](const tAct& act) {
                    tWorkflowEnv env;
                    // ShowAbout returns the window it shows, which is then handled like any other
                    // window without a modal loop.
                    OpenShown(TAboutForm::ShowAbout("1.0.0.1", false), act);
                  }});
  rows.push_back({"pick numbers", [](const tAct& act) {
                    tGlobalConfig app;
                    app.LoadCanada();
                    tFilteredWheel wheel(WheelDef(6, 8, 2));
                    OpenModal(act, [&] { TPickNumbers::Execute(wheel); });
                  }});
  rows.push_back({"viewer", [](const tAct& act) {
                    tWorkflowEnv env;
                    tFilteredWheel wheel(WheelDef(6, 8, 0, {3, 5, 8, 11, 14, 17, 20, 23}));
                    OpenModal(act, [&] { TViewPrint::Execute(wheel); });
                  }});
  rows.push_back({"win check", [](const tAct& act) {
                    tCvhGame game = SmallGame();
                    tCheckEnv env(&game);
                    auto wheel = FullWheel(6, Range(8));
                    // FullWheel gives a pointer-like object, so the dialog receives the wheel
                    // itself.
                    OpenModal(act, [&] { TWinCheck::Execute(*wheel, 0); });
                  }});
  rows.push_back({"win check number pad", [](const tAct& act) {
                    tCvhGame game = SmallGame();
                    tCheckEnv env(&game);
                    auto wheel = FullWheel(6, Range(8));
                    tNumberSet main{}, bonus{};
                    OpenModal(act, [&] { tWCNumPad::Execute(*wheel, main, bonus); });
                  }});
  rows.push_back({"prize settings", [](const tAct& act) {
                    tCheckEnv env;
                    tWinSet set;
                    WinSetFromText(set, "1 (6) (5)");
                    OpenModal(act, [&] { TWinSettingsForm::Execute(true, set); });
                  }});
  rows.push_back({"test drive", [](const tAct& act) {
                    tCvhGame game = SmallGame();
                    tCheckEnv env(&game);
                    auto wheel = FullWheel(6, Range(8));
                    // The run's progress window is the next row's.
                    tFakeProgress::tLog log;
                    // Until RestoreDefaults runs below, every progress window the run asks for is
                    // a fake that writes to log. log is declared first, so it outlives the
                    // factory's use.
                    windows::RunProgress() = [&log] { return std::make_unique<tFakeProgress>(log); };
                    // Its run starts once it is active; its buttons are on once the run has ended.
                    const tAct afterRun = [&](QWidget* window) {
                      // The modal window the hook receives here is the test-drive form, which is
                      // the only thing that makes this cast valid.
                      auto* form = static_cast<TTestDriveForm*>(window);
                      EXPECT_TRUE(QTest::qWaitForWindowActive(form));
                      // The wait ends either when results are ready or when the form asks to
                      // close, so the action never meets a run that is still going.
                      WaitFor([form] { return form->Model().ResultsReady() || form->Model().CloseRequested(); });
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
                    tCvhGame game = SmallGame();
                    tCheckEnv env(&game);
                    std::int32_t start = 1, end = 5;
                    bool hide = false;
                    // start, end and hide are passed by reference, so the dialog can write its
                    // choices back into them.
                    OpenModal(act, [&] { windows::DrawRange()(env.History(), start, end, hide); });
                  }});
  rows.push_back({"message notice", [](const tAct& act) {
                    bool dontShow = false;
                    OpenModal(act, [&] { Tmessageform::Execute("NEW MESSAGE FROM CORVANTA", "News", dontShow, 0); });
                  }});
  rows.push_back({"message viewer", [](const tAct& act) {
                    tSettingsEnv env;
                    const auto folder = env.dir.Path() / "docs" / "corvanta" / "alerts";
                    std::filesystem::create_directories(folder);
                    // Two RTF files give the viewer more than one message to list; newest receives
                    // what the viewer reports back.
                    for (const char* name : {"first.rtf", "second.rtf"})
                      WriteFileBytes(folder / name, "{\\rtf1 News}");
                    std::string newest;
                    OpenModal(act, [&] { TViewAlertForm::Execute("", "", env.dir.File("data"), newest); });
                  }});

  // The rows keep no references to this function's locals: each one captures only this or values
  // it copies.
  return rows;
}

}  // namespace tavo::test
