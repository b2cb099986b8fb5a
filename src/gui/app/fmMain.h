#pragma once
// The main window: the full-wheel index by pick size with the history box above it, the
// "Saved Wheels  " tab, the menus; it owns the settings object from its creation to its
// destruction. The actions that start from it are reached through MainActions().
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/FullWheelIndex.h"
#include "gui/WindowHelpers.h"
#include "print/PrintSettings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace tavo {

class tCvh;
class tIndexTableModel;
class tPrintDevice;
class tPrintDocument;
class tPrintGrid;
class TSavedWheelList;

class TTavMainForm final : public QMainWindow {
 public:
  // The creation sequence: settings file, log, splash, settings object, pick size. When
  // the settings object cannot be made the user is told so and Terminating() holds; the
  // window must then not be shown.
  explicit TTavMainForm(QWidget* parent = nullptr);
  // Stores the pick size and frees the about box and the settings object.
  ~TTavMainForm() override;

  bool Terminating() const { return terminating_; }
  // How the settings object is made (tests); empty restores InitConfig.
  using tConfigFactory = std::function<void(const std::string& iniPath, tBaseMainWindow* mainWindow)>;
  static void SetConfigFactory(tConfigFactory factory);

  // The pick size shown, 3..10.
  int PickSize() const;
  // Selects pick size k (3..10 only).
  void SetPickSize(int k);
  // SetPickSize, then the history box; 11 (all pick sizes) refreshes the history box only.
  void SetPickSizeAndHistory(int k);
  void BuildIndex();
  // N and p of the selected cell.
  int CellNumbers() const;
  int CellPowerNumbers() const;
  // The value of a cell of the index (row 0 and column 0 hold headings: 0).
  std::int64_t CellCount(int row, int col) const;
  void ShowHistoryHint();
  // The history box's text: the game name of a loaded history, else "No Lotto Selected".
  void ShowHistoryName();
  std::string HistoryText() const;
  // The grids repaint: the history changed.
  void RefreshIndex();

  // Ctrl+P: the print action (it prints the active tab's grid).
  void PrintClick();
  // The printouts of the two grids, after the print dialog; on the program's printer
  // unless a device and document are given.
  void PrintFullIndex(const tPrintSettings& settings, const std::string& title, tPrintDevice* device = nullptr,
                      tPrintDocument* document = nullptr);
  void PrintSavedIndex(const tPrintGrid& grid, const tPrintSettings& settings, const std::string& title,
                       tPrintDevice* device = nullptr, tPrintDocument* document = nullptr);

  // The first idle moment (runs once, after the first show).
  void FirstIdle();
  bool FirstIdlePending() const { return firstIdlePending_; }
  // A second start asked: show normal, raise and activate.
  void BringToFront();

  const tFullWheelIndex& Index() const { return index_; }
  tBaseMainWindow& MainWindowAdapter() { return adapter_; }
  tCvh* History() const { return history_; }
  int HelpContext() const { return helpContext_; }
  int HistoryControlsWidth() const { return historyControlsWidth_; }
  QTabWidget* Pages() const { return AdvPageControl1; }
  // The second tab's page and the saved-wheels list on it.
  QWidget* SavedWheelsPage() const { return savedWheelsPage_; }
  TSavedWheelList* SavedWheelList() const { return savedWheelList_; }
  // Opens the saved-wheels store when there is none yet and lists its wheels of a pick
  // size (11: all); what showing the second tab does.
  void InitSavedWheelList(int pick);
  bool SavedTabActive() const;
  QMenu* FileMenu() const { return menuFile_; }
  QMenu* HelpMenu() const { return menuHelp_; }
  QTableView* Grid() const { return tavrid; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormDestroy();
  void BuildControls();
  void BuildMenus();
  void PreparePickLabels();
  void ShowVersion(int right, int bottom);
  void PaintPickLabel(QLabel* label, bool pointed);
  void LayoutTopPanel();
  void CenterWheelName();
  void SetGreatestSize();
  void FollowFrame();
  void FitIndex();
  void SizeIndex(int pixels);
  void FitIndexWidth();
  void cbxLockedClick();
  void AdvPageControl1Change(int tab);
  bool FormKeyPress(QKeyEvent* event);
  void RunAction(const std::function<void(TTavMainForm&)>& action);
  void ShowGridMenu(const QPoint& at);
  void ShowHistoryMenu(const QPoint& at);
  void PrintGrid(const tPrintGrid& grid, bool savedList, const tPrintSettings& settings, const std::string& title,
                 const std::string& heading, tPrintDevice* device, tPrintDocument* document);

  tFullWheelIndex index_;
  tMainWindowAdapter adapter_;
  tIndexTableModel* model_ = nullptr;
  tCvh* history_ = nullptr;
  bool terminating_ = false;
  bool firstResize_ = true;
  bool firstShow_ = true;
  bool firstIdlePending_ = false;
  int historyControlsWidth_ = 0;
  // The window's least width beyond the index grid's, measured while the index shows.
  int gridChrome_ = -1;
  // The index grid's width with its frame and scroll bar (-1 before the index is built).
  int indexOuter_ = -1;
  // The index was fitted while its page was hidden: fitted again when it shows.
  bool fitWhenShown_ = false;
  // The frame's size that the greatest size was taken with.
  QSize frameSize_;
  int helpContext_ = 0;

  QTabWidget* AdvPageControl1 = nullptr;
  QWidget* tabFull_ = nullptr;
  QWidget* savedWheelsPage_ = nullptr;
  TSavedWheelList* savedWheelList_ = nullptr;
  QWidget* pnlTop = nullptr;
  QLabel* lbPickSize = nullptr;
  QLabel* lbNr[8] = {};
  QLabel* lbWheelName = nullptr;
  QCheckBox* cbxLocked = nullptr;
  QLineEdit* edSelectedCvh = nullptr;
  QToolButton* tbCvhRange = nullptr;
  QToolButton* BtnSelectCvh = nullptr;
  QTableView* tavrid = nullptr;
  QWidget* pnlBottom = nullptr;
  QPushButton* BtnMakeWheel = nullptr;
  QPushButton* BtnWinInfo = nullptr;
  QLabel* lbVersion = nullptr;
  QMenu* menuFile_ = nullptr;
  QMenu* menuHelp_ = nullptr;
  QAction* acPrint = nullptr;
  QAction* acClose = nullptr;
  QAction* acAbout = nullptr;
};

// The main window while it exists, else null.
TTavMainForm* TavMainForm();

}  // namespace tavo
