/*
 * Adapts the main window to the controller's view interface and wires the window's actions, its
 * menus and the F1 key to controller calls. Each action makes a fresh tMainController through
 * WithMainController, built from the current settings object, a view over the form, the window
 * entry points and this program's id, so no controller outlives one call and nothing runs without
 * settings. MainActions keeps the defaults in a function-local static, and RestoreMainActions
 * overwrites it. FillMenus inserts its items before the existing Exit and About actions and
 * attaches a favourites listener that lives as long as the form.
 */
#include "gui/app/MainWorkflow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <climits>

#include "app/AboutBox.h"
#include "gui/app/IndexPrint.h"
#include "gui/app/MainWindows.h"
#include "gui/QtPrinter.h"
#include "gui/app/fmMain.h"
#include "gui/fmViewAlert.h"
#include "gui/app/frSavedWheels.h"
#include "gui/uPrintSupport.h"
#include "settings/ufavorites.h"
#include "settings/uData.h"

namespace tavo {

int tMainFormView::PickSize() const { return form_.PickSize(); }
int tMainFormView::CellNumbers() const { return form_.CellNumbers(); }
int tMainFormView::CellPowerNumbers() const { return form_.CellPowerNumbers(); }
void tMainFormView::SetPickSize(int pickSize) { form_.SetPickSize(pickSize); }
// The box shows the game of a loaded history or "No Lotto Selected", as the text says,
// and the index greys anew for the history now in force.
void tMainFormView::SetHistoryText(const std::string&) { form_.ShowHistoryName(); }
void tMainFormView::ShowHistoryHint() { form_.ShowHistoryHint(); }
void tMainFormView::FocusIndex() { form_.Grid()->setFocus(); }
bool tMainFormView::SavedTabActive() const { return form_.Pages()->currentIndex() == 1; }
// The main window keeps its help context as its tabs change.
void tMainFormView::SetHelpContext(int) {}
void tMainFormView::InitSavedWheelList(int pickSize) { form_.InitSavedWheelList(pickSize); }

int tMainFormView::IndexPageCount(bool savedList, const tPrintSettings& settings) {
  tConfigdata* config = Configdata();
  // Without a settings object the count is 1.
  if (!config) return 1;
  tPrintSupport job;
  // Counted on the counting printer: the dialog's choices leave the program's printer as it was.
  job.BeginPrint(CountingPrinter(), settings, config->ProductCodeUpper(), nullptr, config->PrnHdgFont(),
                 config->PrnTitleFont());
  // Built even when the saved list is printed, so the conditional reference below can bind to a
  // local that lasts until the count is taken.
  const tIndexPrintGrid index(form_.Index());
  const tPrintGrid& grid = savedList ? form_.SavedWheelList()->PrintGrid() : static_cast<const tPrintGrid&>(index);
  // The 64-bit count is clamped into an int: 0, meaning the grid has no room on the page, stays 0,
  // and counts above INT_MAX are capped.
  return static_cast<int>(std::clamp<std::int64_t>(IndexPrintPages(job, grid, savedList ? tIndexGridKind::SavedList : tIndexGridKind::FullIndex), 0, INT_MAX));
}

void tMainFormView::PrintIndex(bool savedList, const tPrintSettings& settings, const std::string& title) {
  if (savedList)
    form_.PrintSavedIndex(form_.SavedWheelList()->PrintGrid(), settings, title);
  else
    form_.PrintFullIndex(settings, title);
}

void tMainFormView::ProcessEvents() { QApplication::processEvents(); }

// The sender handle's address serves as the id, the same cast the listener applies to incoming
// senders, so the two values can be compared.
std::uintptr_t OwnProgramId() { return reinterpret_cast<std::uintptr_t>(ThisProgramSender()); }

void WithMainController(TTavMainForm& form, const std::function<void(tMainController&)>& call) {
  tConfigdata* config = Configdata();
  if (!config) return;
  tMainFormView view(form);
  // The controller lives only for this one call; any state it keeps is gone when call returns.
  tMainController controller(*config, view, MainWindowsFromSeams(), OwnProgramId());
  call(controller);
}

void MainFavoritesChanged(std::uintptr_t sender) {
  // Without a main window the notice is dropped.
  if (TTavMainForm* form = TavMainForm())
    WithMainController(*form, [sender](tMainController& c) { c.FavoritesChanged(sender); });
}

namespace {

// The main window's ear for favourites notices, for as long as the window lives.
class tFavoritesListener final : public QObject {
 public:
  explicit tFavoritesListener(QObject* parent)
      : QObject(parent),
        connection_([](tFavoritesSender sender) { MainFavoritesChanged(reinterpret_cast<std::uintptr_t>(sender)); }) {}

 private:
  tFavoritesConnection connection_;
};

QAction* AddAction(QMenu* menu, QAction* before, const char* name, const char* caption, std::function<void()> act) {
  // Parented to the menu, which owns it and deletes it.
  auto* action = new QAction(QString::fromLatin1(caption), menu);
  action->setObjectName(QString::fromLatin1(name));
  // The menu is the context object, so the connection ends when the menu is destroyed.
  QObject::connect(action, &QAction::triggered, menu, [act = std::move(act)] { act(); });
  // When findChild found no anchor, before is null and the action is appended at the end of the
  // menu.
  menu->insertAction(before, action);
  return action;
}

void FillMenus(TTavMainForm& form) {
  TTavMainForm* f = &form;
  // Each item holds a pointer to a member function and makes a new controller every time it is
  // triggered.
  auto controller = [f](void (tMainController::*call)()) {
    return [f, call] { WithMainController(*f, [call](tMainController& c) { (c.*call)(); }); };
  };
  auto help = [f](int context, const char* topic) {
    return [f, context, topic] {
      WithMainController(*f, [context, topic](tMainController& c) { c.ShowHelp(context, topic); });
    };
  };
  // These items bypass the controller and need only the settings object; they do nothing while
  // Configdata returns null.
  auto config = [](void (*call)(tConfigdata&, TTavMainForm&), TTavMainForm* form) {
    return [call, form] {
      if (tConfigdata* c = Configdata()) call(*c, *form);
    };
  };

  // File: "&Print Index", a separator, "Select History File", "Preferences", a separator,
  // "E&xit".
  QMenu* file = form.FileMenu();
  // The new items and the separator go above "E&xit", in the order they are inserted.
  QAction* exit = file->findChild<QAction*>("acClose");
  AddAction(file, exit, "acOpenCvh", "Select History File", controller(&tMainController::SelectHistory));
  AddAction(file, exit, "acOptions", "Preferences", controller(&tMainController::Preferences));
  file->insertSeparator(exit);

  // Help: the topics, the maker's checks and messages, the web site and remote support,
  // "About Tavo".
  QMenu* menu = form.HelpMenu();
  QAction* about = menu->findChild<QAction*>("acAbout");
  AddAction(menu, about, "miHelpContents", "&Help Contents", help(kHelpContents, "Help Contents"));
  AddAction(menu, about, "acQuickSteps", "Quick Steps to Make a Wheel",
            help(kHelpQuickSteps, "Quick Steps to Make a Wheel"));
  AddAction(menu, about, "acReadme", "&See What's New", help(kHelpWhatsNew, "See What's New"));
  menu->insertSeparator(about);
  AddAction(menu, about, "acUpgradeCheck", "Check for Software Update",
            config([](tConfigdata& c, TTavMainForm& w) { c.UpgradeCheck(&w.MainWindowAdapter()); }, f));
  AddAction(menu, about, "acAlertMessage", "Check for Message from Corvanta",
            config([](tConfigdata& c, TTavMainForm& w) { c.AlertMessageCheck(&w.MainWindowAdapter()); }, f));
  AddAction(menu, about, "acAlertBrowse", "Browse Past Messages", config(
                                                                        [](tConfigdata& c, TTavMainForm&) {
                                                                          // The newest-message result is not used here.
                                                                          std::string newest;
                                                                          TViewAlertForm::Execute("", "", c.DataDir(),
                                                                                                  newest);
                                                                        },
                                                                        f));
  menu->insertSeparator(about);
  AddAction(menu, about, "acCorvanta", "Go to Corvanta Web site", [f] {
    WithMainController(*f, [](tMainController& c) { c.OpenWebSite(MakerHomePage()); });
  });
  AddAction(menu, about, "acRemote", "Get Teamviewer Help",
            config([](tConfigdata& c, TTavMainForm&) { c.RunTeamviewer(); }, f));

  // Parented to the form, so the listener and its connection are deleted with the window.
  new tFavoritesListener(&form);

  // F1: the topic of the tab in front.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &form);
  f1->setObjectName("scHelp");
  QObject::connect(f1, &QShortcut::activated, &form, [f] {
    // The help context is read from the form when the key is pressed, so it follows the tab in
    // front at that moment.
    WithMainController(*f, [f](tMainController& c) { c.ShowHelp(f->HelpContext()); });
  });
}

}  // namespace

tMainActions WorkflowMainActions() {
  auto call = [](void (tMainController::*action)()) {
    return [action](TTavMainForm& form) { WithMainController(form, [action](tMainController& c) { (c.*action)(); }); };
  };
  tMainActions a;
  a.MakeWheel = [](TTavMainForm& form) { WithMainController(form, [](tMainController& c) { c.MakeWheel(); }); };
  a.WinInfo = call(&tMainController::WinInfo);
  a.SelectHistory = call(&tMainController::SelectHistory);
  a.ChangeRange = call(&tMainController::ChangeRange);
  a.Print = call(&tMainController::Print);
  a.TabChanged = [](TTavMainForm& form, int tab) {
    WithMainController(form, [tab](tMainController& c) { c.TabChanged(tab); });
  };
  a.RunWorkflow = [](TTavMainForm& form, tFilteredWheel& wheel, int step) {
    // The wheel is captured by reference and used before WithMainController returns.
    WithMainController(form, [&](tMainController& c) { c.RunWheelWorkflow(wheel, step); });
  };
  a.Menus = FillMenus;
  return a;
}

tMainActions& MainActions() {
  // Built on first use; any entry replaced after that stays replaced until RestoreMainActions
  // runs.
  static tMainActions actions = WorkflowMainActions();
  return actions;
}

// Replaces the whole table, dropping every entry that was swapped in.
void RestoreMainActions() { MainActions() = WorkflowMainActions(); }

}  // namespace tavo
