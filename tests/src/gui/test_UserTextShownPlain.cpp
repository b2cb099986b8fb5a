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
#include "gui/app/fmNumTest.h"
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
  const Qt::TextFormat format = label->textFormat();
  return format == Qt::RichText || format == Qt::MarkdownText ||
         (format == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// Every label of every window open now that shows the user's markup as markup.
std::set<std::string> LabelsShowingMarkup() {
  std::set<std::string> found;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    for (const QLabel* label : top->findChildren<QLabel*>()) {
      if (!label->text().contains(QLatin1String(kMarkup)) || !RendersMarkup(label)) continue;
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
  tLabelWatch() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(10);
  }
  void Look() {
    const std::set<std::string> now = LabelsShowingMarkup();
    found_.insert(now.begin(), now.end());
  }
  const std::set<std::string>& Found() {
    Look();
    return found_;
  }

 private:
  QTimer timer_;
  std::set<std::string> found_;
};

void OpenModal(const std::function<void()>& execute, const std::function<void(QWidget*)>& act = {}) {
  test::OnNextModal([&](QWidget* window) {
    if (act) act(window);
    QTest::qWait(40);  // the watch looks meanwhile
    test::EndModalWindows();
  });
  execute();
}

void OpenShown(QWidget* window) {
  QPointer<QWidget> guard = window;
  window->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
  QTest::qWait(40);  // the watch looks meanwhile
  test::EndModalWindows();
  if (guard) guard->close();
}

// A game whose name holds markup, as a history file may.
test::tCvhGame MarkupGame() {
  test::tCvhGame g = test::SmallGame();
  g.Name = std::string("Lotto ") + kMarkup;
  return g;
}

// A saved wheel described with markup.
std::unique_ptr<tFilteredWheel> DescribedWheel() {
  auto wheel = test::FullWheel(6, test::Range(8));
  wheel->SetName(std::string("{tl} SW-2 ") + kMarkup);
  wheel->SetSavedDate(45000);
  wheel->SetSavedIndex(1);
  return wheel;
}

class UserTextShownPlain : public test::tWindowTableTest {
 protected:
  UserTextShownPlain() { filterEnv_ = EnvWith(markupHistory_, 49); }
  tSimpleEngineSettings settings_;
  test::tScopedEngineSettings engineGuard_{&settings_};
  test::tTestHistory markupHistory_{MarkupGame()};
};

TEST_F(UserTextShownPlain, EveryLabelShowsTheUsersMarkupAsText) {
  struct tRow {
    std::string what;
    std::function<void()> open;
  };
  std::vector<tRow> rows;
  for (int k = ftSums; k <= ftRandomPct; ++k) {
    const auto kind = static_cast<tFiltType>(k);
    rows.push_back({"filter kind " + std::to_string(k), [this, kind] { OpenModal([&] { ExecuteFilterKind(kind); }); }});
  }
  rows.push_back({"filter manager", [this] {
                    tFilterManagerEnv env;
                    env.Dialog = filterEnv_;
                    settings_.SetHistory(&markupHistory_.Cvh());
                    env.Dialog.Settings = &settings_;
                    tFilteredWheel w(test::TwelveOf49());
                    OpenModal([&] { TFilterForm::Execute(w, env); });
                  }});
  rows.push_back({"win check", [] {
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
                    windows::RunProgress() = [&log] { return std::make_unique<test::tFakeProgress>(log); };
                    OpenModal([&] { TTestDriveForm::Execute(*wheel); },
                              [](QWidget* window) {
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
                    TCvhOpenForm::SetQuitHook([] {});
                    OpenModal([&] { TCvhOpenForm::Execute(file, "tl", env.dir.File("data"), updater, result); });
                    TCvhOpenForm::SetQuitHook(nullptr);
                  }});
  rows.push_back({"download progress", [] {
                    TdlProgressForm form;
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
                    OpenModal([&] { TPrintDialogForm::ShowPrintDialog(5, 0, "Numbers", settings); });
                  }});
  rows.push_back({"message box", [] {
                    tQtUserDialogs boxes;
                    tMessageRequest request;
                    request.Text = std::string("The folder /tmp/") + kMarkup + " does not exist.";
                    request.Detail = std::string("Choose another folder than ") + kMarkup + ".";
                    OpenModal([&] { boxes.ShowMessage(request); });
                  }});

  for (const tRow& row : rows) {
    SCOPED_TRACE(row.what);
    tLabelWatch watch;
    row.open();
    for (const std::string& label : watch.Found()) ADD_FAILURE() << row.what << ": " << label << " renders markup";
  }
}

}  // namespace
}  // namespace tavo
