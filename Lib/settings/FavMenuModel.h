#pragma once
// The row of favourite buttons of the history dialog, without widgets: which favourite
// each button stands for, its caption, hint, place and width, what a click selects, and
// the buttons' pop-up menu. The window (gui/uFavMenu) shows the buttons and forwards
// clicks; the model tells it when to lay them out again and reports selections and
// changes through its callbacks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/ufavorites.h"

namespace tavo {

struct tFavButton {
  int Favorite = -1;  // the line of the favourites it stands for
  std::string Caption;
  std::string Hint;
  int Left = 0;
  int Width = 0;
};

class tFavMenu {
 public:
  // The width in pixels of a caption in the row's font.
  using tTextWidth = std::function<int(const std::string& text)>;
  static constexpr int kFirstLeft = 10;
  static constexpr int kExtraWidth = 18;

  // Folder and extension of the history files shown. Takes the favourites over.
  tFavMenu(const std::string& folder, std::unique_ptr<tFavorites> favorites, const std::string& extension,
           tTextWidth textWidth = {});
  // Frees the favourites, which save when changed.
  ~tFavMenu();
  tFavMenu(const tFavMenu&) = delete;
  tFavMenu& operator=(const tFavMenu&) = delete;

  tFavorites& Favorites() { return *favorites_; }
  const tFavorites& Favorites() const { return *favorites_; }
  const std::string& Folder() const { return folder_; }
  const std::string& Extension() const { return extension_; }
  // Another folder or kind of files is shown: the buttons follow.
  void SetFolder(const std::string& folder, const std::string& extension);
  void SetTextWidth(tTextWidth textWidth) { textWidth_ = std::move(textWidth); }

  // One button per favourite whose file lies in the folder shown. The others keep their
  // place in the list: they belong to other folders.
  void Rebuild();
  // The file of a favourite's name in the menu's folder: the name as it lies there when
  // one matches ignoring case, else the lower-case name with the menu's extension.
  std::string PathOf(const std::string& name) const;
  // Clicks button i when it exists: the selection becomes its file and state.
  bool ClickButton(int i);
  void AddFavorite(const std::string& fileName, const std::string& title, const std::string& state,
                   const std::string& caption);
  void RemoveFavorite(const std::string& fileName);
  void ClearAll();
  // The path of the last button clicked, ";" and its state.
  const std::string& Selected() const { return selected_; }

  // The pop-up menu of button i: "Remove Favorite" and "Change Name on Button".
  void RemoveButtonFavorite(int i);
  void ChangeButtonCaption(int i);

  const std::vector<tFavButton>& Buttons() const { return buttons_; }
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  static std::string ButtonHint(const std::string& title, int button);

  // Suppresses the menu's information boxes.
  bool Quiet = false;
  // A button was clicked (its index).
  std::function<void(int button)> OnSelect;
  // Favourites were added, changed or removed through a button or AddFavorite (the
  // index of a removed button, else 0).
  std::function<void(int button)> OnChanged;
  // The buttons changed: the window lays them out again.
  std::function<void()> OnRebuilt;

 private:
  void Message(const std::string& format, const std::string& name) const;

  std::string folder_;
  std::string extension_;
  std::unique_ptr<tFavorites> favorites_;
  tTextWidth textWidth_;
  std::vector<tFavButton> buttons_;
  std::string selected_;
};

}  // namespace tavo
