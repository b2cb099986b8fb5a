#pragma once
// The "Saved Wheels" tab of the main window: the pick-size labels, the list of saved
// wheels, the buttons and the grid's menu, over the list model and the controller.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "app/SavedWheelListModel.h"
#include "app/SavedWheelsController.h"

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QPushButton;
class QTableView;

namespace tavo {

class tPrintGrid;
class tRunProgress;
class tSavedWheelsTableModel;
class tSavedWheelsPrintGrid;

// What the tab asks of the main window it sits in, which fills it in when it makes the
// tab. An empty entry does nothing.
struct tSavedWheelsHost {
  // The main window follows the tab's pick size (and shows its history).
  std::function<void(int pick)> SetPickSize;
  // The main window's print action.
  std::function<void()> Print;
};

class TSavedWheelList final : public QWidget, private tSavedWheelsView {
 public:
  explicit TSavedWheelList(QWidget* parent = nullptr);
  ~TSavedWheelList() override;

  // Takes the store of the settings object and lists the wheels of the pick size.
  void Init(int pick);
  // Rebuilds the list for a pick size (11: all) and makes the main window follow.
  void ShowPickSize(int pick);

  // The windows the actions open (the wheel workflow, Win Check, the export dialog and
  // its progress window); the defaults reach them through the window entries (the main
  // window gives its own wheel workflow).
  tSavedWheelsWindows& Windows() { return windows_; }
  tSavedWheelsHost& Host() { return host_; }
  tSavedWheelListModel& List() { return list_; }
  tSavedWheelsController* Controller() { return controller_.get(); }
  // The list as the saved-wheels printout reads it.
  const tPrintGrid& PrintGrid() const;
  QMenu* PopupMenu() const { return pmSavedWheels; }
  int HelpContext() const { return 10400; }

  QLabel* lbPickSize = nullptr;
  std::array<QLabel*, 9> lbNr{};  // 3 .. 10 and All
  QLabel* lbTitle = nullptr;
  QTableView* grid = nullptr;
  QPushButton* btnOpen = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnWinCheck = nullptr;
  QAction* acOpen = nullptr;
  QAction* acWinCheck = nullptr;
  QAction* acRetrievable = nullptr;
  QAction* acEditDescription = nullptr;
  QAction* acChangeHistory = nullptr;
  QAction* acExport = nullptr;
  QAction* acExportBinary = nullptr;
  QAction* acViewBinary = nullptr;
  QAction* acDelete = nullptr;
  QAction* acBackup = nullptr;
  QAction* acRestore = nullptr;
  QAction* acPrint = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // tSavedWheelsView
  int SelectedRow() const override;
  void SelectRow(int row) override;
  void Refresh() override;
  void SetMainPickSize(int pick) override;
  void SetBusy(bool busy) override;
  void PrintList() override;

  void BuildMenu();
  void Run(void (tSavedWheelsController::*action)());
  void PaintPickLabel(QLabel* label, bool pointed);
  void SizeColumns();
  void LayoutHeader();

  tSavedWheelListModel list_;
  tSavedWheelsWindows windows_;
  tSavedWheelsHost host_;
  std::unique_ptr<tSavedWheelsController> controller_;
  tSavedWheelsTableModel* model_ = nullptr;
  std::unique_ptr<tSavedWheelsPrintGrid> printGrid_;
  QWidget* pnlTop = nullptr;
  QWidget* pnlBottom = nullptr;
  QMenu* pmSavedWheels = nullptr;
  int busy_ = 0;
};

}  // namespace tavo
