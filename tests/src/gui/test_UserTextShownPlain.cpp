// A user's or a file's text shown in a window is shown as it is: every label of every
// window the rows open (and every box they raise), fed with a wheel description, a
// lottery name, file and folder names that hold markup, shows that markup as text. A
// label that shows the program's own markup escapes the user's part.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CheckTestWheels.h"
#include "GuiTest.h"
#include "MainFormTestSupport.h"
#include "ProgramWindowWatch.h"
#include "ScopedEngineSettings.h"
#include "TestSupport.h"
#include "WinCheckTestEnv.h"
#include "WindowTableTest.h"
#include "app/PickTestSupport.h"
#include "app/WorkflowTestSupport.h"
#include "engine/uWheel.h"
#include "app/ExportRules.h"
#include "gui/FolderPicker.h"
#include "gui/app/fmAbout.h"
#include "gui/app/fmExport.h"
#include "gui/app/fmMain.h"
#include "gui/app/fmNumTest.h"
#include "gui/app/fmOptions.h"
#include "gui/app/fmSave.h"
#include "gui/app/fmWinInfo.h"
#include "gui/check/fmChkPad.h"
#include "gui/filterui/fmProgress.h"
#include "gui/fmViewAlert.h"
#include "settings/uBaseData.h"
#include "EnterKeyWindows.h"
#include "gui/app/fmPickNumbers.h"
#include "gui/app/fmViewPrint.h"
#include "gui/app/fmtdProgress.h"
#include "gui/check/fmTestDrive.h"
#include "gui/check/fmWinCheck.h"
#include "gui/check/fmWinSets.h"
#include "gui/common/WindowSeams.h"
#include "gui/filterui/fmFilter.h"
#include "gui/fmDlProgress.h"
#include "gui/fmMessage.h"
#include "gui/QtUserDialogs.h"
#include "gui/fmOpencvh.h"
#include "gui/fmPrintDlg.h"
#include "platform/QtText.h"
#include "store/uwinsets.h"

namespace tavo {
namespace {

// The markup every user's text of the rows carries.
const char* const kMarkup = "<b>bold</b>";

// The label draws its text as markup.
bool RendersMarkup(const QLabel* label) {
  // AutoText is drawn as markup only when Qt::mightBeRichText judges the text to be rich, so that
  // case is checked on the label's current text; PlainText never counts.
  const Qt::TextFormat format = label->textFormat();
  return format == Qt::RichText || format == Qt::MarkdownText ||
         (format == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// Every label of every window open now that shows the user's markup as markup; the
// windows of kEnterKeyWindows among them go to seen.
std::set<std::string> LabelsShowingMarkup(std::set<std::string>& seen) {
  // Keys are the window's class name plus the label's name, so a label seen on many timer ticks is
  // reported once.
  std::set<std::string> found;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    // Hidden windows, such as those already closed by an earlier row, are ignored, so neither
    // their labels nor their class names count for this row.
    if (!top->isVisible()) continue;
    // A window counts as seen when it inherits a listed class or its class name matches, so a
    // subclass also covers its listed base.
    for (const char* name : test::kEnterKeyWindows)
      if (top->inherits(name) || test::WindowClassName(top) == name) seen.insert(name);
    for (const QLabel* label : top->findChildren<QLabel*>()) {
      // Only the literal markup counts. A label that escapes the user's part shows text such as
      // "&lt;b&gt;bold&lt;/b&gt;", which does not contain "<b>bold</b>" and is skipped, even when
      // the label draws its own markup.
      if (!label->text().contains(QLatin1String(kMarkup)) || !RendersMarkup(label)) continue;
      // Labels without an object name are named by their text, so the failure message still tells
      // them apart.
      const QString name = label->objectName().isEmpty() ? label->text() : label->objectName();
      found.insert(test::WindowClassName(top) + " " + name.toStdString());
    }
  }
  return found;
}

// Looks at the labels while the row runs (every window it opens, also those it closes
// again) and once more at its end.
class tLabelWatch {
 public:
  // The 10 ms timer fires only while an event loop runs, which is while the row's modal windows or
  // waits are active. This is how windows that open and close within one row are still looked at.
  tLabelWatch() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(10);
  }
  void Look() {
    const std::set<std::string> now = LabelsShowingMarkup(seen_);
    found_.insert(now.begin(), now.end());
  }
  // Looks once more before answering, so labels still showing when the row returns are included
  // even if no tick fell after them.
  const std::set<std::string>& Found() {
    Look();
    return found_;
  }
  const std::set<std::string>& Seen() const { return seen_; }

 private:
  // The timer is stopped and destroyed with the watch, so each watch looks only during its own
  // row.
  QTimer timer_;
  std::set<std::string> found_;
  std::set<std::string> seen_;
};

// The handler is registered before execute because execute blocks in the window's modal loop. act
// runs first, then the wait gives the label watch several ticks before the modal windows are ended
// and execute returns. act is captured by reference, which holds because this frame outlives
// execute.
void OpenModal(const std::function<void()>& execute, const std::function<void(QWidget*)>& act = {}) {
  test::OnNextModal([&](QWidget* window) {
    if (act) act(window);
    QTest::qWait(40);  // the watch looks meanwhile
    test::EndModalWindows();
  });
  execute();
}

// For windows that are shown rather than run modally. The QPointer becomes null if ending the
// modal windows destroys this window, so close is only called on a window that still exists.
void OpenShown(QWidget* window) {
  QPointer<QWidget> guard = window;
  window->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
  // Same 40 ms pause as for modal windows: the watch's timer looks at the shown window during it.
  QTest::qWait(40);  // the watch looks meanwhile
  test::EndModalWindows();
  if (guard) guard->close();
}

// A game whose name holds markup, as a history file may.
test::tCvhGame MarkupGame() {
  // Only the name is changed; the rest comes from SmallGame.
  test::tCvhGame g = test::SmallGame();
  g.Name = std::string("Lotto ") + kMarkup;
  return g;
}

// A saved wheel described with markup.
std::unique_ptr<tFilteredWheel> DescribedWheel() {
  // A full wheel of 6 over the first 8 numbers, given a saved date and index so the windows treat
  // it as a stored wheel and show its name.
  auto wheel = test::FullWheel(6, test::Range(8));
  wheel->SetName(std::string("{tl} SW-2 ") + kMarkup);
  wheel->SetSavedDate(45000);
  wheel->SetSavedIndex(1);
  return wheel;
}

// settings_ is declared before engineGuard_, so the guard installs an object that already exists.
// The constructor body runs after every member is built, so markupHistory_ is ready when
// filterEnv_ is made from it.
class UserTextShownPlain : public test::tWindowTableTest {
 protected:
  UserTextShownPlain() { filterEnv_ = EnvWith(markupHistory_, 49); }
  tSimpleEngineSettings settings_;
  test::tScopedEngineSettings engineGuard_{&settings_};
  test::tTestHistory markupHistory_{MarkupGame()};
};

// Every row opens one or more windows with user text that carries kMarkup. A label drawing that
// markup as markup fails the row, and a listed program window that no row opens fails the test.
TEST_F(UserTextShownPlain, EveryLabelShowsTheUsersMarkupAsText) {
  struct tRow {
    std::string what;
    std::function<void()> open;
  };
  std::vector<tRow> rows;
  // Walks every filter kind from ftSums to ftRandomPct inclusive, relying on those enum values
  // being contiguous.
  for (int k = ftSums; k <= ftRandomPct; ++k) {
    const auto kind = static_cast<tFiltType>(k);
    // kind is captured by value because the row runs after this loop has ended.
    rows.push_back({"filter kind " + std::to_string(k), [this, kind] { OpenModal([&] { ExecuteFilterKind(kind); }); }});
  }
  rows.push_back({"filter manager", [this] {
                    tFilterManagerEnv env;
                    env.Dialog = filterEnv_;
                    // The manager reads its history through the settings, so they are pointed at
                    // the markup history for its game name to appear.
                    settings_.SetHistory(&markupHistory_.Cvh());
                    env.Dialog.Settings = &settings_;
                    tFilteredWheel w(test::TwelveOf49());
                    OpenModal([&] { TFilterForm::Execute(w, env); });
                  }});
  rows.push_back({"win check", [] {
                    // The game is declared before the check environment that points at it, so it
                    // outlives that environment.
                    const test::tCvhGame game = MarkupGame();
                    test::tCheckEnv env(&game);
                    auto wheel = DescribedWheel();
                    OpenModal([&] { TWinCheck::Execute(*wheel, 0); });
                  }});
  rows.push_back({"test drive", [] {
                    const test::tCvhGame game = MarkupGame();
                    test::tCheckEnv env(&game);
                    auto wheel = DescribedWheel();
                    // The run's progress window is a row of its own.
                    test::tFakeProgress::tLog log;
                    // The run's progress seam is replaced with a fake that logs into log. The
                    // defaults are restored after the window has closed.
                    windows::RunProgress() = [&log] { return std::make_unique<test::tFakeProgress>(log); };
                    OpenModal([&] { TTestDriveForm::Execute(*wheel); },
                              [](QWidget* window) {
                                // The window is ended only once results are ready or a close was
                                // asked for, so the watch also sees the labels filled in after the
                                // run.
                                auto* form = static_cast<TTestDriveForm*>(window);
                                test::WaitFor([form] {
                                  return form->Model().ResultsReady() || form->Model().CloseRequested();
                                });
                              });
                    windows::RestoreDefaults();
                  }});
  rows.push_back({"prize settings", [] {
                    const test::tCvhGame game = MarkupGame();
                    test::tCheckEnv env(&game);
                    tWinSet set;
                    // A prize set parsed from text, so the prize settings window has rows to show
                    // alongside the markup game name.
                    WinSetFromText(set, "1 (6) (5)");
                    OpenModal([&] { TWinSettingsForm::Execute(true, set); });
                  }});
  rows.push_back({"pick numbers", [] {
                    const test::tCvhGame game = MarkupGame();
                    test::tCheckEnv env(&game);
                    tFilteredWheel wheel(test::WheelDef(6, 8, 2));
                    OpenModal([&] { TPickNumbers::Execute(wheel); });
                  }});
  rows.push_back({"number test", [] {
                    const test::tCvhGame game = MarkupGame();
                    test::tCheckEnv env(&game);
                    tFilteredWheel wheel(test::WheelDef(6, 8, 0, {5, 30, 3, 12, 17, 22, 40, 41}));
                    // This form is not modal: it is built on the stack, set up, then shown through
                    // OpenShown.
                    TNumberTestForm form(wheel, env.Config());
                    form.SetUp();
                    OpenShown(&form);
                  }});
  rows.push_back({"viewer", [] {
                    const test::tCvhGame game = MarkupGame();
                    test::tCheckEnv env(&game);
                    auto wheel = DescribedWheel();
                    OpenModal([&] { TViewPrint::Execute(*wheel); });
                  }});
  rows.push_back({"test drive progress", [] {
                    const test::tCvhGame game = MarkupGame();
                    test::tCheckEnv env(&game);
                    TTestDriveProgressForm form;
                    form.SetLotto(std::string("Lotto ") + kMarkup);
                    // Started so the window shows its running state with the lotto name.
                    form.Start(1, 1000);
                    OpenShown(&form);
                  }});
  rows.push_back({"history selection", [] {
                    test::tSettingsEnv env;
                    const std::string folder = env.dir.File(std::string("hist ") + kMarkup);
                    std::filesystem::create_directories(folder);
                    const std::string file = folder + "/tl0649.cvh";
                    test::WriteGame(file, MarkupGame());
                    std::string updater, result;
                    // Replaces the selection window's quit hook with one that does nothing while
                    // the window runs, and clears it afterwards.
                    TCvhOpenForm::SetQuitHook([] {});
                    OpenModal([&] { TCvhOpenForm::Execute(file, "tl", env.dir.File("data"), updater, result); });
                    TCvhOpenForm::SetQuitHook(nullptr);
                  }});
  rows.push_back({"download progress", [] {
                    TdlProgressForm form;
                    // Both the title and the file name carry markup; colours are applied before
                    // showing, as the window would be when it appears.
                    form.Prepare(std::string("Tavo ") + kMarkup, std::string("setup") + kMarkup + ".exe", 100000);
                    form.ApplyColours();
                    OpenShown(&form);
                  }});
  rows.push_back({"message notice", [] {
                    bool dontShow = false;
                    OpenModal([&] {
                      Tmessageform::Execute("NEW MESSAGE FROM CORVANTA", std::string("News ") + kMarkup, dontShow, 0);
                    });
                  }});
  rows.push_back({"print dialog", [] {
                    tPrintSettings settings;
                    settings.MainFont.Name = std::string("Tahoma ") + kMarkup;
                    // Static, so the printout stays alive for any use after the dialog returns.
                    static const tPrintout printout("a printout with a font of markup");
                    OpenModal([&] { TPrintDialogForm::ShowPrintDialog(printout, 5, 0, "Numbers", settings); });
                  }});
  rows.push_back({"main window", [] {
                    test::tMainFormEnv env;
                    OpenShown(&env.Start());
                  }});
  rows.push_back({"save", [] {
                    test::tWorkflowEnv env;
                    tFilteredWheel wheel{test::WheelDef(6, 12, 0, {})};
                    wheel.SetName(std::string("{tl} SW-2 ") + kMarkup);
                    OpenModal([&] { TSaveWheelForm::Execute(wheel); });
                  }});
  rows.push_back({"win info", [] {
                    test::tWorkflowEnv env;
                    OpenModal([] { TWinInfoForm::Execute(test::WheelDef(3, 10, 0, {})); });
                  }});
  rows.push_back({"preferences", [] {
                    test::tSettingsEnv env;
                    const std::string folder = env.dir.File(std::string("cvh ") + kMarkup);
                    std::filesystem::create_directories(folder);
                    // The base data points its history folder at a folder whose name holds markup.
                    // It is made current only for the preferences window, then unset before data
                    // goes out of scope.
                    TBaseData data(env.Ini(), nullptr, "tavo");
                    data.SetCvhDir(folder);
                    SetCurrentBaseData(&data);
                    OpenModal([&] { TOptionsForm::Execute(data); });
                    SetCurrentBaseData(nullptr);
                  }});
  rows.push_back({"folder picker", [] {
                    test::TempDir dir;
                    const std::string folder = dir.File(std::string("hist ") + kMarkup);
                    std::filesystem::create_directories(folder);
                    // The predicate accepts every folder, so the markup-named folder can be shown
                    // and picked.
                    TFolderPickerDialog picker(nullptr, "Pick", ToQString(folder), [](const std::string&) { return true; });
                    OpenShown(&picker);
                  }});
  rows.push_back({"about box", [] {
                    test::tWorkflowEnv env;
                    OpenShown(TAboutForm::ShowAbout("1.0.0.1", false));
                  }});
  rows.push_back({"export", [] {
                    tExportRules rules;
                    ExportRulesFromText(rules, "[MultiColumn,PageHeadings,notepad],Comma,80,0,60");
                    OpenModal([&] { TExportForm::Execute(rules); });
                  }});
  rows.push_back({"number range", [] {
                    std::int32_t low = 1, high = 49;
                    // Runs whatever window the NumberRange seam holds now, so this row covers its
                    // current entry.
                    OpenModal([&] { windows::NumberRange()(low, high, 99, 12); });
                  }});
  rows.push_back({"draw range", [] {
                    const test::tCvhGame game = MarkupGame();
                    test::tCheckEnv env(&game);
                    std::int32_t start = 1, end = 5;
                    bool hide = false;
                    OpenModal([&] { windows::DrawRange()(env.History(), start, end, hide); });
                  }});
  rows.push_back({"apply progress", [] {
                    TProgressForm form;
                    form.Start(100);
                    form.ShowRun();
                    OpenShown(&form);
                  }});
  rows.push_back({"win check number pad", [] {
                    const test::tCvhGame game = MarkupGame();
                    test::tCheckEnv env(&game);
                    auto wheel = DescribedWheel();
                    tNumberSet main{}, bonus{};
                    OpenModal([&] { tWCNumPad::Execute(*wheel, main, bonus); });
                  }});
  rows.push_back({"message viewer", [] {
                    test::tSettingsEnv env;
                    const auto folder = env.dir.Path() / "docs" / "corvanta" / "alerts";
                    std::filesystem::create_directories(folder);
                    // An alert file whose rich text carries the markup, found by the viewer under
                    // the settings' folder.
                    test::WriteFileBytes(folder / "first.rtf", std::string("{\\rtf1 News ") + kMarkup + "}");
                    std::string newest;
                    OpenModal([&] { TViewAlertForm::Execute("", "", env.dir.File("data"), newest); });
                  }});
  rows.push_back({"message box", [] {
                    tQtUserDialogs boxes;
                    tMessageRequest request;
                    // Both the main text and the detail of the box carry markup, including a
                    // folder path.
                    request.Text = std::string("The folder /tmp/") + kMarkup + " does not exist.";
                    request.Detail = std::string("Choose another folder than ") + kMarkup + ".";
                    OpenModal([&] { boxes.ShowMessage(request); });
                  }});

  // The windows the rows opened: every window of the program (the watch of the window
  // tests' main keeps kEnterKeyWindows complete).
  std::set<std::string> opened;
  // Each row gets a fresh watch, so found labels are reported against that row. Seen windows from
  // all rows are gathered to check that every program window was covered.
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.what);
    tLabelWatch watch;
    row.open();
    for (const std::string& label : watch.Found()) ADD_FAILURE() << row.what << ": " << label << " renders markup";
    opened.insert(watch.Seen().begin(), watch.Seen().end());
  }
  // Completeness check: a listed window that no row opened means its labels were never examined.
  for (const char* name : test::kEnterKeyWindows)
    EXPECT_TRUE(opened.count(name)) << name << " is a window of the program, but no row opens it";
}

}  // namespace
}  // namespace tavo
