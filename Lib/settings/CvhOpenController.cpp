/*
 * Drives the history-file dialog without widgets. Setup picks the folder and extension, builds the
 * favourites menu and the catalogue, and must run first: menu_ and catalogue_ are made there, and
 * Favorites() dereferences menu_. Fill turns catalogue records into nodes_, a flat vector linked
 * by Parent and Children indices, with top-level indices in roots_. Every later call (cell texts,
 * choosing, search, favourites, deleting) takes a node index and checks it with IsFileNode or
 * HasRecord. Refresh, ChangeFolder and RunUpdater free and rebuild the catalogue, then refill,
 * using KeepName to keep the focused file selected.
 */
#include "settings/CvhOpenController.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/DateUtils.h"
#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "history/uStates.h"
#include "platform/UserDialogs.h"
#include "settings/uBaseData.h"
#include "settings/uCvcommon.h"

namespace tavo {

namespace {

// ASCII-only lowering: 'N' (78) becomes 'n' (110); every other byte, including non-ASCII ones,
// passes through unchanged.
char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// By default a deleted file goes to the recycle bin; DeleteFile calls whatever Trash holds at that
// moment.
tCvhOpenController::tCvhOpenController() : Trash([](const std::string& path) { return DeleteToRecycleBin(path); }) {}

tCvhOpenController::~tCvhOpenController() {
  // The favourites go to the updater before menu_ is reset, because the reset frees them; menu_ is
  // null when Setup never ran. The catalogue, built from *abbrev_, is freed before abbrev_.
  if (menu_) HandFavoritesToUpdater(folder_, menu_->Favorites());
  menu_.reset();
  catalogue_.reset();
  abbrev_.reset();
}

// ---- Setting up

void tCvhOpenController::Setup(const std::string& currentFile, const std::string& lastState, const std::string& dataDir,
                               const std::string& updaterExe, tFavMenu::tTextWidth textWidth) {
  currentFile_ = currentFile;
  lastState_ = lastState;
  dataDir_ = dataDir;
  updaterExe_ = updaterExe;
  // The updater's path, a space, then the updater's own folder.
  commandLine_ = updaterExe + " " + ExtractFilePath(updaterExe);

  // The favourites are made first so that their shared settings object is at hand for the switches
  // and the folder choice before they pass to the menu.
  auto favorites = std::make_unique<tFavorites>();
  tCvcommon& common = favorites->Cvcommon();
  // The caller offers its history folder when it has no file.
  const bool currentFolder = DirectoryExists(currentFile);
  // A folder or an existing file fixes the folder and extension; any other text falls through to
  // SetupFolderOfKind.
  if (currentFolder || FileExists(currentFile)) {
    folder_ = currentFolder ? AddBackslash(currentFile) : ExtractFilePath(currentFile);
    const std::string name = currentFolder ? std::string() : ExtractFileName(currentFile);
    const TBaseData* data = CurrentBaseData();
    // The extension comes from the name, lowered: "NY06.CVH" gives ".cvh". For a folder the name
    // is empty, so this branch never applies to it.
    if (const auto dot = name.rfind('.'); dot != std::string::npos) {
      extension_ = LowerCase(name.substr(dot));
    } else if (currentFolder && data) {
      // The program's own history folder: of the kind in use, also while it holds none.
      extension_ = data->UseAnzFiles() ? ".anz" : ".cvh";
    } else {
      // A file without an extension: ".anz" when the folder matches *.anz, else ".cvh".
      extension_ = MultipleFilesMatch(folder_ + "*.anz") ? ".anz" : ".cvh";
    }
  } else {
    SetupFolderOfKind(common);
  }
  // Every branch ends with a trailing separator, which the file masks below rely on.
  folder_ = AddBackslash(folder_);

  switches_.ShowOneNrFiles = common.ShowOneNrFiles();
  switches_.ShowDeadFiles = common.ShowDeadFiles();
  // The values just read are written straight back to the shared settings.
  common.SetShowOneNrFiles(switches_.ShowOneNrFiles);
  common.SetShowDeadFiles(switches_.ShowDeadFiles);

  folderHidden_ = IsSuiteInstall(folder_);
  abbrev_ = std::make_unique<tStateAbbrev>();
  menu_ = std::make_unique<tFavMenu>(folder_, std::move(favorites), extension_, std::move(textWidth));

  // Counts visible files, skipping one-number names unless they are shown, and stops at two, the
  // only count that matters. For example, a folder holding one visible file sets updaterDue_.
  int files = 0;
  for (const std::string& name : FindFiles(folder_ + "*" + extension_)) {
    if (!switches_.ShowOneNrFiles && IsOneNumberName(BaseNameLower(name))) continue;
    if (++files >= 2) break;
  }
  updaterDue_ = files < 2;
  MakeCatalogue();
}

// No file to start from: the folder of the kind in use, which is the program's own when
// it has settings (the shared file's choice is another program's), else the shared file's.
// The shared settings may name a folder that is gone, or one of the other kind, while the
// program's own settings hold the histories in use; the first folder that holds history
// files of the kind wins, else the first that exists, else the kind's folder under the
// documents folder, made when missing (the dialog never opens on a folder that is not
// there).
void tCvhOpenController::SetupFolderOfKind(tCvcommon& common) {
  TBaseData* data = CurrentBaseData();
  const bool anz = data ? data->UseAnzFiles() : common.UseAnzFiles();
  extension_ = anz ? ".anz" : ".cvh";
  // The shared file's folder is tried before the program's own history folder, so it wins when
  // both qualify.
  std::vector<std::string> candidates{anz ? common.GetAnzDir() : common.GetCvhDir()};
  if (data) candidates.push_back(data->HistoryDir());
  for (std::string& c : candidates) c = AddBackslash(c);
  folder_.clear();
  for (const std::string& c : candidates) {
    // First pass: a folder that already holds files of the kind.
    if (MultipleFilesMatch(c + "*" + extension_)) {
      folder_ = c;
      return;
    }
  }
  // Second pass: any candidate that exists.
  for (const std::string& c : candidates) {
    if (DirectoryExists(c)) {
      folder_ = c;
      return;
    }
  }
  // The ".anz" default comes from the shared settings and is not created here; the ".cvh" default
  // is made when missing.
  if (anz) {
    folder_ = common.DefaultAnzDir();
  } else {
    folder_ = AddBackslash(CommonDocsDir()) + "corvanta/cvh/";
    std::string made = folder_;
    if (!DirectoryExists(made)) EnsureDirExists(made);
  }
}

// The catalogue depends on folder_, extension_ and switches_, so changing any of them needs a new
// one.
void tCvhOpenController::MakeCatalogue() {
  catalogue_ = std::make_unique<TCvhList2>(folder_, *abbrev_, extension_, switches_);
}

void tCvhOpenController::FreeCatalogue() { catalogue_.reset(); }

// ---- The tree

void tCvhOpenController::Fill(const std::string& selectFile, const std::string& selectState) {
  // BeforeFill runs before the nodes are cleared, so the window can drop its references to them
  // first.
  if (BeforeFill) BeforeFill();
  if (!catalogue_) MakeCatalogue();
  // Until Choose runs, a closed dialog counts as cancelled.
  cancelled_ = true;
  selectName_ = HistoryKey(selectFile);
  selectState_ = selectState;
  nodes_.clear();
  roots_.clear();
  selected_ = -1;
  // The width floor of 40 is restored on every fill.
  longest_ = 40;
  const TCvhList2& list = *catalogue_;
  std::string region, state;
  int regionNode = -1, stateNode = -1;
  // Appends a node and records its index in roots_ or in its parent's Children. Nodes are referred
  // to by index because push_back may move the vector.
  const auto add = [this](tCvhNodeKind kind, int record, int parent) {
    tCvhNode node;
    node.Kind = kind;
    node.Record = record;
    node.Parent = parent;
    nodes_.push_back(std::move(node));
    const int n = static_cast<int>(nodes_.size()) - 1;
    if (parent < 0) {
      roots_.push_back(n);
    } else {
      nodes_[static_cast<std::size_t>(parent)].Children.push_back(n);
    }
    return n;
  };
  // Catalogue records run from 1 to Count.
  for (int i = 1; i <= list.Count(); ++i) {
    // A new region node starts whenever the region differs from the previous record's, so grouping
    // relies on adjacent records. Regions A, A, B, A give three roots: A, B and A again. Each new
    // region also restarts its state nodes.
    if (regionNode < 0 || list.RegionName(i) != region) {
      region = list.RegionName(i);
      regionNode = add(tCvhNodeKind::Region, i, -1);
      stateNode = -1;
    }
    if (stateNode < 0 || list.StateCode(i) != state) {
      state = list.StateCode(i);
      stateNode = add(tCvhNodeKind::State, i, regionNode);
    }
    const int file = add(tCvhNodeKind::File, i, stateNode);
    // A file node keeps the state code it is listed under; choosing, favourites and search all use
    // it.
    nodes_[static_cast<std::size_t>(file)].State = list.StateCode(i);
    longest_ = std::max(longest_, static_cast<int>(list.DisplayName(i).size()));
  }
  // The file is looked for under the requested state first, then under any state.
  if (!selectName_.empty()) {
    selected_ = FindFileNode(selectName_, selectState_);
    if (selected_ < 0) selected_ = FindFileNode(selectName_);
  }
  search_.clear();
  ++fills_;
  if (AfterFill) AfterFill();
}

// Also rejects every node after FreeCatalogue, when catalogue_ is null, and any record outside
// 1..Count.
bool tCvhOpenController::HasRecord(int n) const {
  return n >= 0 && n < NodeCount() && catalogue_ && nodes_[static_cast<std::size_t>(n)].Record >= 1 &&
         nodes_[static_cast<std::size_t>(n)].Record <= catalogue_->Count();
}

bool tCvhOpenController::IsFileNode(int n) const {
  return HasRecord(n) && nodes_[static_cast<std::size_t>(n)].Kind == tCvhNodeKind::File;
}

// Depth-first, parents before children, starting from roots_. Detached nodes are never reached
// because they are no longer listed under any parent.
std::vector<int> tCvhOpenController::FileNodesInOrder() const {
  std::vector<int> order;
  std::function<void(int)> walk = [&](int n) {
    const tCvhNode& node = nodes_[static_cast<std::size_t>(n)];
    if (node.Kind == tCvhNodeKind::File) order.push_back(n);
    for (int c : node.Children) walk(c);
  };
  for (int r : roots_) walk(r);
  return order;
}

// The base name must match exactly, while the state ignores case; the last match in tree order
// wins.
int tCvhOpenController::FindFileNode(const std::string& baseName, const std::string& state) const {
  // The last one that fits, as the tree is walked.
  int found = -1;
  for (int n : FileNodesInOrder()) {
    const tCvhNode& node = nodes_[static_cast<std::size_t>(n)];
    if (catalogue_->BaseName(node.Record) != baseName) continue;
    if (!state.empty() && !SameText(node.State, state)) continue;
    found = n;
  }
  return found;
}

// The node stays in nodes_ so other indices keep their meaning; Parent -2 marks it as out of the
// tree, and its children become unreachable with it.
void tCvhOpenController::DetachNode(int n) {
  if (n < 0 || n >= NodeCount()) return;
  tCvhNode& node = nodes_[static_cast<std::size_t>(n)];
  std::vector<int>& list = node.Parent < 0 ? roots_ : nodes_[static_cast<std::size_t>(node.Parent)].Children;
  list.erase(std::remove(list.begin(), list.end(), n), list.end());
  node.Parent = -2;  // out of the tree
  if (selected_ == n) selected_ = -1;
}

// With siblings [4, 7, 9]: 7 gives 9, 9 gives 7, and a lone child or a detached node gives -1.
int tCvhOpenController::NextSibling(int n) const {
  if (n < 0 || n >= NodeCount()) return -1;
  const tCvhNode& node = nodes_[static_cast<std::size_t>(n)];
  if (node.Parent < -1) return -1;
  const std::vector<int>& list = node.Parent < 0 ? roots_ : nodes_[static_cast<std::size_t>(node.Parent)].Children;
  const auto it = std::find(list.begin(), list.end(), n);
  if (it == list.end()) return -1;
  if (it + 1 != list.end()) return *(it + 1);
  return it != list.begin() ? *(it - 1) : -1;
}

int tCvhOpenController::PreviousSibling(int n) const {
  if (n < 0 || n >= NodeCount()) return -1;
  const tCvhNode& node = nodes_[static_cast<std::size_t>(n)];
  if (node.Parent < -1) return -1;
  const std::vector<int>& list = node.Parent < 0 ? roots_ : nodes_[static_cast<std::size_t>(node.Parent)].Children;
  const auto it = std::find(list.begin(), list.end(), n);
  return it == list.end() || it == list.begin() ? -1 : *(it - 1);
}

// The lottery column has text for every kind of node; the other columns only for file nodes.
std::string tCvhOpenController::CellText(int n, int column) const {
  if (!HasRecord(n)) return {};
  const tCvhNode& node = nodes_[static_cast<std::size_t>(n)];
  const TCvhList2& list = *catalogue_;
  if (column == kColLottery) {
    switch (node.Kind) {
      case tCvhNodeKind::Region: return list.RegionName(node.Record);
      case tCvhNodeKind::State: return list.StateName(node.Record);
      case tCvhNodeKind::File: return list.DisplayName(node.Record);
    }
  }
  if (node.Kind != tCvhNodeKind::File) return {};
  switch (column) {
    case kColFilename: return list.BaseName(node.Record);
    case kColDrawings: return Format("%.0n", {static_cast<double>(list.DrawCount(node.Record))});
    case kColLastDraw: return DateToStr(list.LastDrawDate(node.Record));
    default: return {};
  }
}

// The base name must be a favourite and its stored state must equal the node's state, ignoring
// case, so the same file listed under another state is not marked.
bool tCvhOpenController::IsFavoriteNode(int n) const {
  if (!IsFileNode(n) || !menu_) return false;
  const tCvhNode& node = nodes_[static_cast<std::size_t>(n)];
  const tFavorites& fav = menu_->Favorites();
  const int f = fav.IndexOf(catalogue_->BaseName(node.Record));
  return f >= 0 && SameText(fav.State(f), node.State);
}

std::string tCvhOpenController::Caption() const {
  // The folder in its own case: names differing in case are different folders here.
  return "Select History File - " + StripTrailingBackslashes(folder_);
}

std::string tCvhOpenController::OpenCaption(int focused) const { return IsFileNode(focused) ? "Select" : "No File"; }

std::string tCvhOpenController::OpenHint(int focused) const {
  return IsFileNode(focused) ? "Click to Select this file" : "Click to choose \"No History Selected\"";
}

// ---- Choosing

void tCvhOpenController::Choose(int focused) {
  // The result is cleared and cancelled is reset first, so a focus on a region or state node ends
  // with an empty, uncancelled result: "No History Selected".
  result_.clear();
  cancelled_ = false;
  if (!IsFileNode(focused)) return;
  const tCvhNode& node = nodes_[static_cast<std::size_t>(focused)];
  const std::string path = catalogue_->FilePath(node.Record);
  // Joined with ";" so that SplitHistoryChoice, which cuts at the last ";", gets the state back.
  result_ = path + ";" + node.State;
  if (!FileExists(path)) {
    InfoBox(kCvhMissingFile);
    // The caller keeps its file and state.
    cancelled_ = true;
  }
}

// Takes the menu's last selection as it stands; it is empty when no button was clicked, and the
// file is not checked here.
void tCvhOpenController::ChooseFavorite() {
  result_ = menu_->Selected();
  cancelled_ = false;
}

// ---- Search

bool tCvhOpenController::Matches(int n, const std::string& text) const {
  // Matches a prefix of the state code followed by the base name, or of the base name alone,
  // comparing case exactly.
  const tCvhNode& node = nodes_[static_cast<std::size_t>(n)];
  const std::string base = catalogue_->BaseName(node.Record);
  return StartsWith(node.State + base, text) || StartsWith(base, text);
}

// The first file node in tree order that matches.
int tCvhOpenController::Search(const std::string& text) const {
  for (int n : FileNodesInOrder())
    if (Matches(n, text)) return n;
  return -1;
}

// With search_ "ny", typing '6' tries "ny06"; if nothing matches it tries "6" alone; if that fails
// too, the search is cleared and -1 is returned. The digits 0 and 1 are never padded.
int tCvhOpenController::SearchKey(char c) {
  c = LowerChar(c);
  if (!IsAlpha(c) && !IsDigit(c)) return -1;
  std::string text = search_;
  // "ny6" searches "ny06".
  if (c >= '2' && c <= '9' && !text.empty() && IsAlpha(text.back())) text += '0';
  text += c;
  int n = Search(text);
  if (n < 0) {
    text.assign(1, c);
    n = Search(text);
  }
  if (n < 0) {
    search_.clear();
    return -1;
  }
  search_ = text;
  return n;
}

void tCvhOpenController::SearchBackspace() {
  if (!search_.empty()) search_.pop_back();
}

std::string tCvhOpenController::SearchLabel() const { return search_.empty() ? "Type Filename Letters" : search_; }

// ---- Favourites

void tCvhOpenController::AddFavorite(int n) {
  // The menu receives the base name, the display name as title, the node's state and the
  // catalogue's caption; it checks the file exists and handles duplicates.
  if (!IsFileNode(n)) return;
  const tCvhNode& node = nodes_[static_cast<std::size_t>(n)];
  const std::string base = catalogue_->BaseName(node.Record);
  menu_->AddFavorite(base, catalogue_->DisplayName(node.Record), node.State, catalogue_->CaptionOf(base));
}

// Removed by base name, whatever state the favourite holds.
void tCvhOpenController::RemoveFavorite(int n) {
  if (!IsFileNode(n)) return;
  menu_->RemoveFavorite(catalogue_->BaseName(nodes_[static_cast<std::size_t>(n)].Record));
}

void tCvhOpenController::ClearFavorites() { menu_->ClearAll(); }

void tCvhOpenController::FavoritesChanged() {
  // Other windows are told only when the save succeeded.
  if (!Favorites().Save()) return;
  FavoritesNotifier().Broadcast(Favorites().Sender());
}

void tCvhOpenController::OtherProgramChangedFavorites() {
  Favorites().Reload();
  menu_->Rebuild();
}

// ---- Files and folder

bool tCvhOpenController::DeleteFile(int n) {
  if (!IsFileNode(n)) return false;
  const tCvhNode& node = nodes_[static_cast<std::size_t>(n)];
  const std::string path = catalogue_->FilePath(node.Record);
  const std::string base = catalogue_->BaseName(node.Record);
  // A stray Delete while typing search letters must not cost a file: ask first.
  tMessageRequest question;
  question.Caption = "Delete File";
  question.Text = Format("Move the history file %s (%s) to the trash?",
                         {ExtractFileName(path), catalogue_->DisplayName(node.Record)});
  question.Detail = Format("The file goes from %s to the trash.", {ExtractFilePath(path)});
  question.Icon = tDialogIcon::Warning;
  question.Buttons = tDialogButtons::YesNo;
  question.Default = tDialogResult::No;
  if (UserDialogs().ShowMessage(question) != tDialogResult::Yes) return false;
  // A missing Trash function counts as a failure, just like a failed move.
  if (!Trash || !Trash(path)) {
    LogFmt("fmOpenCvh: %s could not be moved to the trash", {DisplayPath(path)});
    InfoBox(Format("The file %s could not be moved to the trash, so it was not deleted.", {path}));
    return false;
  }
  LogFmt("fmOpenCvh: %s moved to the trash", {DisplayPath(path)});
  // The favourite is removed only when the file is one, so the menu shows no "not a favorite" box.
  // The tree and the catalogue are left unchanged; DetachNode takes the node out.
  if (Favorites().IndexOf(base) >= 0) menu_->RemoveFavorite(base);
  return true;
}

// Falls back to the file and state given to Setup when the focus is not on a file node or the
// catalogue is gone.
void tCvhOpenController::KeepName(int focused, std::string& file, std::string& state) const {
  if (IsFileNode(focused) && catalogue_) {
    const tCvhNode& node = nodes_[static_cast<std::size_t>(focused)];
    file = catalogue_->FileName(node.Record);
    state = node.State;
  } else {
    file = currentFile_;
    state = lastState_;
  }
}

void tCvhOpenController::Refresh(int focused) {
  std::string file, state;
  // The name is kept before the catalogue is freed, because KeepName needs the catalogue.
  KeepName(focused, file, state);
  FreeCatalogue();
  std::error_code ec;
  // The catalogue's cache file is deleted so the next build reads the folder afresh; a missing
  // file or any other error is ignored.
  std::filesystem::remove(folder_ + CvhListFileName, ec);
  Fill(file, state);
}

void tCvhOpenController::ToggleOneNrFiles(int focused) {
  // The catalogue is built with these switches, so the tree is refreshed after the change is
  // saved.
  switches_.ShowOneNrFiles = !switches_.ShowOneNrFiles;
  Favorites().Cvcommon().SetShowOneNrFiles(switches_.ShowOneNrFiles);
  Refresh(focused);
}

void tCvhOpenController::ToggleDeadFiles() {
  switches_.ShowDeadFiles = !switches_.ShowDeadFiles;
  // Saved only; the tree is not rebuilt here.
  Favorites().Cvcommon().SetShowDeadFiles(switches_.ShowDeadFiles);
}

bool tCvhOpenController::IsAnzFolder(const std::string& folder) {
  const std::string f = AddBackslash(folder);
  // A lowered path containing "/anz/", or a folder holding any ".anz" file.
  return LowerCase(f).find("/anz/") != std::string::npos || !FindFiles(f + "*.anz").empty();
}

bool tCvhOpenController::IsHistoryFolder(const std::string& folder) {
  if (folder.empty()) return false;
  const std::string f = AddBackslash(folder);
  // Empty text fails; otherwise an ".anz" folder, the updater's folder, or at least two ".cvh"
  // files.
  return IsAnzFolder(f) || !FindFiles(f + "cvhhttp.exe").empty() || FindFiles(f + "*.cvh").size() >= 2;
}

bool tCvhOpenController::ChangeFolder() {
  std::string folder = folder_;
  if (!UserDialogs().BrowseFolder("Change History File folder", folder, &tCvhOpenController::IsHistoryFolder))
    return false;
  folder = AddBackslash(folder);
  // Cancelling, an empty choice or the same folder changes nothing; the comparison keeps case.
  if (folder.empty() || folder == folder_) return false;
  LogFmt("fmOpenCvh: folder changed to %s", {DisplayPath(folder)});
  // The old catalogue is freed before folder_ changes, and the favourites menu follows to the new
  // folder and extension.
  FreeCatalogue();
  folder_ = folder;
  extension_ = IsAnzFolder(folder_) ? ".anz" : ".cvh";
  menu_->SetFolder(folder_, extension_);
  // Tries to select again whatever the previous fill selected.
  Fill(selectName_, selectState_);
  return true;
}

// ---- The updater

tUpdaterRun tCvhOpenController::RunUpdater(int focused, const std::function<void()>& letPaint) {
  std::string file, state;
  // The focused name is kept before the updater may change the files.
  KeepName(focused, file, state);
  HandFavoritesToUpdater(folder_, Favorites());
  const tUpdaterRun run = RunHistoryUpdater(updaterExe_, letPaint);
  // Any result other than Done returns without rebuilding anything.
  if (run != tUpdaterRun::Done) return run;
  FreeCatalogue();
  MakeCatalogue();
  // The favourites are taken back against the new catalogue, after the rebuild; the buttons are
  // rebuilt last because files may have appeared or vanished.
  TakeFavoritesFromUpdater(folder_, *catalogue_, Favorites());
  Fill(file, state);
  menu_->Rebuild();
  return run;
}

tHistoryChoice SplitHistoryChoice(const std::string& result) {
  // Cut at the last ";": "C:/a;b/ny06.cvh;NY" gives the path "C:/a;b/ny06.cvh" and the state "NY";
  // text without ";" is all path, with an empty state.
  const std::size_t semi = result.rfind(';');
  if (semi == std::string::npos) return {result, std::string()};
  return {result.substr(0, semi), result.substr(semi + 1)};
}

}  // namespace tavo
