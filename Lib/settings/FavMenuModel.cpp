/*
 * Owns the favourites list and builds a button for each favourite whose file lies in the folder
 * shown, each button keeping the index of its favourite. Every change to the list ends in Rebuild,
 * which recomputes captions, hints and positions and fires OnRebuilt. PathOf maps a favourite's
 * name into the current folder and is used both to decide which buttons appear and to form a
 * click's "path;state" selection. OnSelect and OnChanged tell the window about clicks and edits.
 */
#include "settings/FavMenuModel.h"

#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "platform/UserDialogs.h"

namespace tavo {

tFavMenu::tFavMenu(const std::string& folder, std::unique_ptr<tFavorites> favorites, const std::string& extension,
                   tTextWidth textWidth)
    : folder_(AddBackslash(folder)),
      extension_(extension),
      favorites_(std::move(favorites)),
      textWidth_(std::move(textWidth)) {
  Log("tFavorites.create");
  // With no favourites given, an empty list is used; Rebuild runs at once so the buttons exist
  // from the start.
  if (!favorites_) favorites_ = std::make_unique<tFavorites>();
  Rebuild();
}

tFavMenu::~tFavMenu() {
  Log("tFavorites.Destroy");
  buttons_.clear();
  favorites_.reset();
}

void tFavMenu::SetFolder(const std::string& folder, const std::string& extension) {
  folder_ = AddBackslash(folder);
  extension_ = extension;
  Rebuild();
}

std::string tFavMenu::PathOf(const std::string& name) const {
  if (name.empty()) return {};
  // The extension is replaced, any folder dropped and the name lowered; NameOnDisk supplies the
  // casing actually on disk. "NY06" with ".cvh" gives the folder plus "ny06.cvh" unless, say,
  // "NY06.cvh" lies there.
  const std::string file = LowerCase(ExtractFileName(ChangeFileExt(name, extension_)));
  if (file.empty()) return {};
  const std::string onDisk = NameOnDisk(folder_, file);
  return folder_ + (onDisk.empty() ? file : onDisk);
}

std::string tFavMenu::ButtonHint(const std::string& title, int button) {
  // The first ten buttons get keys: buttons 0 to 8 get Ctrl+1 to Ctrl+9, and button 9 gets
  // (9+1)%10 = 0, so Ctrl+0.
  const std::string key = button < 10 ? Format(" (Ctrl+%d)", {(button + 1) % 10}) : std::string();
  return Format("Click to select %s%s. Right click to remove this favorite or change the label.", {title, key});
}

void tFavMenu::Rebuild() {
  buttons_.clear();
  int left = kFirstLeft;
  for (int f = 0; f < favorites_->Count(); ++f) {
    // A favourite whose file is missing gets no button but keeps its index in the list.
    if (!FileExists(PathOf(favorites_->Name(f)))) continue;
    tFavButton b;
    b.Favorite = f;
    b.Caption = favorites_->Caption(f);
    b.Hint = ButtonHint(favorites_->Title(f), static_cast<int>(buttons_.size()));
    // Without a measuring function, a caption takes 7 pixels per character: "Ohio" gives 28 + 18 =
    // 46, so the next button starts at 10 + 46 = 56.
    const int text = textWidth_ ? textWidth_(b.Caption) : 7 * static_cast<int>(b.Caption.size());
    b.Width = text + kExtraWidth;
    b.Left = left;
    left += b.Width;
    buttons_.push_back(std::move(b));
  }
  if (OnRebuilt) OnRebuilt();
}

bool tFavMenu::ClickButton(int i) {
  if (i < 0 || i >= ButtonCount()) return false;
  const int f = buttons_[static_cast<std::size_t>(i)].Favorite;
  selected_ = PathOf(favorites_->Name(f)) + ";" + favorites_->State(f);
  if (OnSelect) OnSelect(i);
  return true;
}

void tFavMenu::Message(const std::string& format, const std::string& name) const {
  if (!Quiet) InfoBox(Format(format, {name}));
}

void tFavMenu::AddFavorite(const std::string& fileName, const std::string& title, const std::string& state,
                           const std::string& caption) {
  // With no folder yet, the folder is taken from the added file's path.
  if (folder_.empty()) folder_ = AddBackslash(ExtractFilePath(fileName));
  const std::string name = BaseNameLower(fileName);
  if (!FileExists(PathOf(name))) {
    Message("File %s does not exist and therefore cannot be added.", name);
    return;
  }
  // A new name is added; a known name under another state gets its new state and title; a known
  // name under the same state only shows a message and changes nothing.
  const int f = favorites_->IndexOf(name);
  if (f < 0) {
    LogFmt("tFavMenu.favorites.add(%s,%s,%s,%s)", {name, caption, title, state});
    favorites_->Add(name, title, state, caption);
  } else if (!SameText(favorites_->State(f), state)) {
    LogFmt("tFavMenu.favorites(%s,%s,%s,%s) changed state from %s.", {name, caption, title, state, favorites_->State(f)});
    favorites_->SetState(f, state);
    favorites_->SetTitle(f, title);
  } else {
    Message("File %s is already a Favorite.", name);
    return;
  }
  Rebuild();
  if (OnChanged) OnChanged(0);
}

void tFavMenu::RemoveFavorite(const std::string& fileName) {
  // Remove fails when the name is not in the list; the buttons are then left unchanged.
  if (!favorites_->Remove(fileName)) {
    Message("File %s is not a favorite so can't be removed.", fileName);
    return;
  }
  Rebuild();
}

void tFavMenu::ClearAll() {
  favorites_->Clear();
  Rebuild();
}

void tFavMenu::RemoveButtonFavorite(int i) {
  if (i < 0 || i >= ButtonCount()) return;
  // The favourite is deleted by the button's stored index, and OnChanged then receives the
  // button's index.
  favorites_->Delete(buttons_[static_cast<std::size_t>(i)].Favorite);
  Rebuild();
  if (OnChanged) OnChanged(i);
}

void tFavMenu::ChangeButtonCaption(int i) {
  if (i < 0 || i >= ButtonCount()) return;
  const int f = buttons_[static_cast<std::size_t>(i)].Favorite;
  std::string caption = favorites_->Caption(f);
  if (!UserDialogs().InputText("Change Favorite Caption", "New Favorite Caption", caption)) return;
  // A caption that is blank after cleaning and trimming is refused, leaving the old caption in
  // place.
  if (TrimBlanks(CleanFavoriteText(caption)).empty()) return;
  favorites_->SetCaption(f, caption);
  Rebuild();
}

}  // namespace tavo
