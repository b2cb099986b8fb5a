#pragma once
// The "Select History File" dialog: the catalogue of a history folder as a tree of
// region, state or country and game, the favourite buttons above it, a type-ahead
// search, and the actions on files, folders and the history updater. The rules live in
// settings/CvhOpenController.h; this window lays out, paints and forwards.
#include <QDialog>
#include <functional>
#include <string>

#include "settings/CvhOpenController.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeView;

namespace tavo {

class TCvhTreeModel;
class TFavButtonRow;

class TCvhOpenForm final : public QDialog {
  Q_OBJECT
 public:
  // Shows the dialog. Result starts as "CurrentFile;LastState" and keeps that unless the
  // user chose: then it is "path;state", or "" for "No File". True when the user chose.
  static bool Execute(const std::string& currentFile, const std::string& lastState, const std::string& dataDir,
                      const std::string& updaterExe, std::string& result);
  // The dialog on screen, else null: the main window passes the favourites notices of
  // other programs to it.
  static TCvhOpenForm* Active();
  // What ends the program after the user stopped waiting for a hung updater (quits the
  // application unless a test sets another); nullptr restores it.
  static void SetQuitHook(std::function<void()> quit);

  explicit TCvhOpenForm(QWidget* parent = nullptr);
  ~TCvhOpenForm() override;

  // Another program changed the favourites: read them again and rebuild the buttons.
  void OtherProgramChangedFavorites();

  tCvhOpenController& Controller() { return controller_; }
  int HelpContext() const { return kCvhOpenHelpContext; }
  // The node that has the tree's focus, -1 for none.
  int FocusedNode() const;
  // Closes as cancelled (Cancel, Escape, "Exit", the close box).
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Setup(const std::string& currentFile, const std::string& lastState, const std::string& dataDir,
             const std::string& updaterExe);
  void BuildControls();
  void BuildActions();
  void LayoutPanel();
  void AfterFill();
  void SizeColumns();
  void Focus(int node, bool scrollDown = false);
  void UpdateOpenButton();
  void UpdateSearch();
  bool HandleKey(QKeyEvent* key);

  void ChooseFocused();
  void FavoriteSelected();
  void FavoritesChangedHere();
  void DeleteFocused(bool byDeleteKey);
  void RefreshTree();
  void ChangeFolder();
  void RunUpdater();
  void ShowFolderControls(bool on);

  tCvhOpenController controller_;
  TCvhTreeModel* model_ = nullptr;
  bool sized_ = false;

  TFavButtonRow* tbFavorites = nullptr;
  QTreeView* vst1 = nullptr;
  QWidget* Panel1 = nullptr;
  QPushButton* BtnOpen = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* btnCancel = nullptr;
  QLabel* lbSearch = nullptr;
  QLabel* lbSrhProgress = nullptr;
  QToolButton* BtnUpdater = nullptr;
  QLabel* lbChange = nullptr;
  QLabel* lbFolder = nullptr;
  QToolButton* BtnNewDir = nullptr;
  QMenu* PopupMenu1 = nullptr;

  QAction* acOpen = nullptr;
  QAction* acAddtoFavorites = nullptr;
  QAction* acRemoveFavorite = nullptr;
  QAction* acClearAll = nullptr;
  QAction* acShowOneNrFiles = nullptr;
  QAction* acShowDeadFiles = nullptr;
  QAction* acRefresh = nullptr;
  QAction* acDeleteFile = nullptr;
  QAction* acNewDir = nullptr;
  QAction* acRunUpdater = nullptr;
  QAction* acShowHints = nullptr;
  QAction* acExit = nullptr;
};

}  // namespace tavo
