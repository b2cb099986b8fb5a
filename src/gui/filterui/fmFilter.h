#pragma once
// The filter manager: the window in which the user builds, orders and applies the filter
// list of one wheel (step 3 of the wheel workflow). A thin view over tFilterManagerModel
// (filterui/FilterManagerModel.h): the header with the wheel's numbers, the "Add Filter "
// menu and Apply; the grid of the filters (rows dragged by the fixed column move
// filters); the popup menu; Clear All, OK and Cancel. Apply runs the engine with the
// apply progress window; while it runs every action is disabled, and the close box and
// Escape cancel the run instead of closing the window.
#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "filterui/FilterManagerModel.h"
#include "print/PrintSettings.h"

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace tavo {

class TFilterGridModel;
class TProgressForm;
class tFilteredWheel;
class tPrintDevice;
class tPrintDocument;

class TFilterForm final : public QDialog {
  Q_OBJECT

 public:
  TFilterForm(tFilteredWheel& wheel, tFilterManagerEnv env, QWidget* parent = nullptr);
  ~TFilterForm() override;

  // Creates the window for the wheel, opens it, shows it modally and frees it: 2 (back
  // to the viewer) after OK, 0 otherwise.
  static int Execute(tFilteredWheel& wheel);
  static int Execute(tFilteredWheel& wheel, tFilterManagerEnv env);

  // The opening: texts, grid, column widths and the "From Saved Wheel" items.
  void Init();

  tFilterManagerModel& Model() { return model_; }
  TFilterGridModel* GridModel() const { return gridModel_; }
  // The progress window of the run in progress, else null.
  TProgressForm* RunWindow() const;

  // Prints the list with the settings (the program's printer, or the given ones).
  // Prints the settings' pages of the list.
  void PrintList(const tPrintSettings& settings, tPrintDevice* device = nullptr, tPrintDocument* document = nullptr);

  QWidget* pnheader = nullptr;
  QLabel* lbTitle = nullptr;
  QLabel* lbYourNumbers = nullptr;
  QLabel* lbLotto = nullptr;
  QLabel* lbNetCaption = nullptr;
  QLabel* lbCombinations = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnApply = nullptr;
  QTableView* grid = nullptr;
  QPushButton* BtnClear = nullptr;
  QPushButton* BtnOK = nullptr;
  QPushButton* BtnCancel = nullptr;

  QMenu* popAdd = nullptr;
  QMenu* mnSpecific = nullptr;
  QMenu* mnSaved = nullptr;
  // The last row of "From Saved Wheel" when the screen holds fewer rows than there are
  // saved wheels to offer: it opens the list of all of them. Null when all fit.
  QAction* acSavedList = nullptr;
  QMenu* PopGrid = nullptr;
  QAction* acApply = nullptr;
  QAction* acRunAll = nullptr;
  std::array<QAction*, 20> acRunFilter{};  // by kind, 1 to 19
  QAction* acOK = nullptr;
  QAction* acCancel = nullptr;
  QAction* acClear = nullptr;
  QAction* acDelete = nullptr;
  QAction* acEdit = nullptr;
  QAction* acCopyNew = nullptr;
  QAction* acMoveUp = nullptr;
  QAction* acMoveDown = nullptr;
  QAction* acPrint = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void SizeColumns();
  // Widens the name and parameter columns to their texts as far as the grid's width
  // allows, the effect columns giving up their spare room first.
  void FitColumns();
  int GridClientWidth(int col0) const;
  // Widens the window by up to by pixels within the screen; the pixels it grew.
  int GrowWindow(int by);
  // Fills "From Saved Wheel" for the screen the menu opens on.
  void FillSavedMenu();
  // The rows a menu shows in one column on that screen.
  int SavedMenuRows() const;
  // The list of every saved wheel offered; the one picked is imported.
  void PickSavedFromList();
  // A typed key of an item in "From Saved Wheel" chooses that item.
  bool SavedMenuKey(const QKeyEvent* key);
  // Shows what the model holds: the grid, the current row and the net label.
  void Refresh();
  void SetActionsEnabled(bool on);
  void CellHint(QWidget* host, int row, int col);
  void CancelRun();

  void acApplyExecute();
  void acRunFilterExecute(int kind);
  void acRunAllExecute();
  void acOKExecute();
  void acCancelExecute();
  void acClearExecute();
  void acDeleteExecute();
  void acEditExecute();
  void acCopyNewExecute();
  void acMoveUpExecute();
  void acMoveDownExecute();
  void acImportSavedExecute(int tag);
  void gridDblClickCell(int row);
  void gridRowMoved(int from, int to);
  void PrintFilterList1Click();
  // The whole list on the device and document given, with the settings.
  std::function<bool(tPrintDevice&, tPrintDocument&)> WholeList(const tPrintSettings& settings);

  tFilterManagerModel model_;
  int savedShown_ = 0;  // the saved-wheel items in the submenu itself
  TFilterGridModel* gridModel_ = nullptr;
  QPointer<TProgressForm> run_;
  int hintPause_ = kHintPause;
  // The application's hint delay when the manager opened; it gets it back on closing.
  int foundPause_ = 0;
  bool pauseTaken_ = false;
  void RestoreHintPause();
  std::array<int, 2> nameWidths_{};
  int effectWidth_ = 0;
  int openingGrowth_ = 0;  // what the opening widths widened the window by
  int hoveredRow_ = -1;
  int hoveredCol_ = -1;
  bool sized_ = false;
};

}  // namespace tavo
