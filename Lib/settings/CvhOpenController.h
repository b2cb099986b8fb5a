#pragma once
// The rules of the "Select History File" dialog, without widgets: where it looks for
// history files, the tree of region, state or country and file built from the
// catalogue, the cell texts, what choosing returns, the type-ahead search, the
// favourites, deleting files, refreshing, changing folders and running the updater.
// The window (gui/fmOpencvh) shows the tree and forwards the user's actions.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "history/ucvhlist2.h"
#include "settings/FavMenuModel.h"
#include "settings/HistoryUpdater.h"

namespace tavo {

class tCvcommon;
class tStateAbbrev;

inline constexpr int kCvhOpenHelpContext = 10900;
inline constexpr char kCvhNodeHint[] = "Double-click to open a file, right-click for more options.";
inline constexpr char kCvhMissingFile[] =
    "The history file for this favorite is missing.\nPlease select a different favorite or run\nthe updater to get the file back.";

// What choosing returns, "path;state", split at its last ";" (a folder may hold one): the
// path (its case kept) and the state.
struct tHistoryChoice {
  std::string Path;
  std::string State;
};
tHistoryChoice SplitHistoryChoice(const std::string& result);

enum class tCvhNodeKind : std::uint8_t { Region = 0, State = 1, File = 2 };

struct tCvhNode {
  tCvhNodeKind Kind = tCvhNodeKind::Region;
  int Record = 0;     // catalogue record, from 1
  std::string State;  // file nodes: the code under which the file is listed
  int Parent = -1;
  std::vector<int> Children;
};

// The tree's columns.
inline constexpr int kColLottery = 0;
inline constexpr int kColFilename = 1;
inline constexpr int kColDrawings = 2;
inline constexpr int kColLastDraw = 3;
inline constexpr int kCvhColumns = 4;

class tCvhOpenController {
 public:
  tCvhOpenController();
  // Hands the favourites to the updater, then frees the favourite menu (which saves
  // changed favourites) and the catalogue (which writes its cache when changed).
  ~tCvhOpenController();
  tCvhOpenController(const tCvhOpenController&) = delete;
  tCvhOpenController& operator=(const tCvhOpenController&) = delete;

  // ---- Setting up, once. DataDir is kept but not used.
  void Setup(const std::string& currentFile, const std::string& lastState, const std::string& dataDir,
             const std::string& updaterExe, tFavMenu::tTextWidth textWidth = {});
  // The folder holds fewer than two history files: the updater runs as the dialog opens.
  bool UpdaterDueAtOnce() const { return updaterDue_; }
  const std::string& Folder() const { return folder_; }
  const std::string& Extension() const { return extension_; }
  // A suite installation: the folder cannot be changed (unless Ctrl+U shows it).
  bool FolderChangeHidden() const { return folderHidden_; }
  bool ShowOneNrFiles() const { return switches_.ShowOneNrFiles; }
  bool ShowDeadFiles() const { return switches_.ShowDeadFiles; }
  const std::string& UpdaterExe() const { return updaterExe_; }
  const std::string& CommandLine() const { return commandLine_; }

  // ---- The tree
  // Builds the tree from the catalogue (made when there is none), selecting a file under
  // a state. Sets the cancelled flag and clears the search.
  void Fill(const std::string& selectFile, const std::string& selectState);
  int FillCount() const { return fills_; }
  const std::vector<int>& Roots() const { return roots_; }
  const tCvhNode& Node(int n) const { return nodes_.at(static_cast<std::size_t>(n)); }
  int NodeCount() const { return static_cast<int>(nodes_.size()); }
  bool IsFileNode(int n) const;
  // The node selected by the last Fill, -1 when none.
  int SelectedNode() const { return selected_; }
  // Takes a node out of the tree (its record stays in the catalogue until the next build).
  void DetachNode(int n);
  // The sibling after a node, else the one before, else -1.
  int NextSibling(int n) const;
  int PreviousSibling(int n) const;
  // File nodes in tree order.
  std::vector<int> FileNodesInOrder() const;
  // The file node of a base name under a state ("" any state); -1 when none.
  int FindFileNode(const std::string& baseName, const std::string& state = {}) const;
  // Longest display name, counted from 40.
  int LongestDisplayName() const { return longest_; }

  std::string CellText(int n, int column) const;
  // The file is a favourite under the node's state.
  bool IsFavoriteNode(int n) const;
  std::string Caption() const;
  // "Select" on a file node, "No File" elsewhere, with their hints.
  std::string OpenCaption(int focused) const;
  std::string OpenHint(int focused) const;

  // ---- Choosing
  // The focused node is chosen: the result is its file and state, or empty without a
  // file node. A file that no longer exists gets an information box and the dialog ends
  // as cancelled, so the caller keeps its file. The dialog closes in every case.
  void Choose(int focused);
  // A favourite button was clicked.
  void ChooseFavorite();
  bool Cancelled() const { return cancelled_; }
  void SetCancelled() { cancelled_ = true; }
  const std::string& Result() const { return result_; }

  // ---- Type-ahead search
  // A letter or digit typed: the file node to select, or -1 (the search text is then
  // cleared).
  int SearchKey(char c);
  void SearchBackspace();
  void SearchClear() { search_.clear(); }
  const std::string& SearchText() const { return search_; }
  std::string SearchLabel() const;

  // ---- Favourites
  void AddFavorite(int n);
  void RemoveFavorite(int n);
  void ClearFavorites();
  // The favourites changed through the buttons: save and tell the program's windows.
  void FavoritesChanged();
  // Another program changed them: read them again and rebuild the buttons.
  void OtherProgramChangedFavorites();
  tFavMenu& Menu() { return *menu_; }
  tFavorites& Favorites() { return menu_->Favorites(); }

  // ---- Files and folder
  // Asks, then moves the file of a file node to the trash and removes its favourite.
  // False when the user said No, or, with a message, when it could not be moved: nothing
  // is deleted.
  bool DeleteFile(int n);
  // Builds the catalogue afresh (its cache deleted), keeping the focused file.
  void Refresh(int focused);
  void ToggleOneNrFiles(int focused);
  void ToggleDeadFiles();
  // Asks for another folder; true when the dialog shows another one.
  bool ChangeFolder();
  // The folder picker's test: a folder of ".anz" files, of the updater or of at least
  // two ".cvh" files.
  static bool IsHistoryFolder(const std::string& folder);
  static bool IsAnzFolder(const std::string& folder);

  // ---- The updater
  tUpdaterRun RunUpdater(int focused, const std::function<void()>& letPaint = {});

  TCvhList2* Catalogue() { return catalogue_.get(); }
  // Around every rebuild of the tree (the window resets its model).
  std::function<void()> BeforeFill;
  std::function<void()> AfterFill;
  // How a file goes to the trash (tests replace it).
  std::function<bool(const std::string& path)> Trash;

 private:
  void SetupFolderOfKind(tCvcommon& common);
  void MakeCatalogue();
  void FreeCatalogue();
  // A node whose record the catalogue in hand holds.
  bool HasRecord(int n) const;
  void KeepName(int focused, std::string& file, std::string& state) const;
  bool Matches(int n, const std::string& text) const;
  int Search(const std::string& text) const;

  std::string currentFile_, lastState_, dataDir_, updaterExe_, commandLine_;
  std::string folder_, extension_;
  tCvhListSwitches switches_;
  bool folderHidden_ = false;
  bool updaterDue_ = false;
  std::unique_ptr<tStateAbbrev> abbrev_;
  std::unique_ptr<tFavMenu> menu_;
  std::unique_ptr<TCvhList2> catalogue_;

  std::vector<tCvhNode> nodes_;
  std::vector<int> roots_;
  int selected_ = -1;
  int longest_ = 40;
  int fills_ = 0;
  std::string selectName_, selectState_;

  std::string result_;
  bool cancelled_ = true;
  std::string search_;
};

}  // namespace tavo
