#pragma once
// The user's favourite history files, shared by the maker's programs through the shared
// settings file, and the notice that tells the program's windows when they changed.
// A favourite is one line "name [caption]<title>{state}": the file's lower-case base
// name, the caption of its button, the game's display name and the state under which the
// file is listed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

class tCvcommon;

// ---- "CorvantaFavoritesChanged"
inline constexpr char FavoritesChangedMsgName[] = "CorvantaFavoritesChanged";
// Its number, registered once per process.
unsigned FavoritesChangedMsg();

// Who sent a favourites notice. The maker's programs send their application's identity,
// so a program can tell its own notices from those of others.
using tFavoritesSender = const void*;
// This program's identity: what its favourites and its history dialog send.
tFavoritesSender ThisProgramSender();

// The notice within the process: every listener hears every broadcast, with its sender,
// at once and in the order of connection. Other processes are not reached.
class tFavoritesNotifier {
 public:
  using tListener = std::function<void(tFavoritesSender sender)>;
  // A connection id, for Disconnect.
  int Connect(tListener listener);
  void Disconnect(int id);
  void Broadcast(tFavoritesSender sender);
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

 private:
  struct tEntry {
    int Id;
    std::shared_ptr<tListener> Listener;
  };
  std::vector<tEntry> listeners_;
  int nextId_ = 1;
};
tFavoritesNotifier& FavoritesNotifier();

// A connection that ends with its owner.
class tFavoritesConnection {
 public:
  tFavoritesConnection() = default;
  explicit tFavoritesConnection(tFavoritesNotifier::tListener listener)
      : id_(FavoritesNotifier().Connect(std::move(listener))) {}
  ~tFavoritesConnection() { Reset(); }
  tFavoritesConnection(const tFavoritesConnection&) = delete;
  tFavoritesConnection& operator=(const tFavoritesConnection&) = delete;
  void Reset() {
    if (id_) FavoritesNotifier().Disconnect(id_);
    id_ = 0;
  }

 private:
  int id_ = 0;
};

// ---- Stored form
// The lines as comma text: a line holding a blank, a control character, a comma or a
// double quote is quoted, inner quotes doubled.
std::string CommaText(const std::vector<std::string>& lines);
std::vector<std::string> SplitCommaText(std::string_view text);
// The value of [cvcommon] favorites: the comma text with every double quote as "|".
std::string FavoritesToText(const std::vector<std::string>& lines);
std::vector<std::string> FavoritesFromText(const std::string& text);
// A caption or title as a favourite keeps it: "|", double quotes and control characters
// become blanks, the brackets of the line's fields ("[", "]", "<", ">", "{", "}") are
// removed.
std::string CleanFavoriteText(const std::string& text);
// A state as a favourite keeps it: cleaned as above; empty when it holds ";".
std::string FavoriteState(const std::string& text);

// The old store of the favourites, read while the shared settings never held any: a
// small ini file of the maker's shared folder that nothing writes.
inline constexpr char FavoritesRegistryFile[] = "registry.ini";
inline constexpr char FavoritesRegistrySection[] = "software\\corvanta\\favorites";
inline constexpr char FavoritesRegistryKey[] = "favorites";
// Its path for a common documents folder (empty: the one in force).
std::string FavoritesRegistryPath(const std::string& docsDir = {});

class tFavorites {
 public:
  // Opens the shared settings (without counting a use) and loads. ProgramPath and
  // DocsDir as for tCvcommon.
  explicit tFavorites(const std::string& programPath = {}, const std::string& docsDir = {});
  // Saves when changed.
  ~tFavorites();
  tFavorites(const tFavorites&) = delete;
  tFavorites& operator=(const tFavorites&) = delete;

  tCvcommon& Cvcommon() { return *cvcommon_; }

  // Reads the favourites when the list is empty.
  void Load();
  // Reads the list afresh; the changed flag goes off.
  void Reload();
  // Stores the list, reads it back and tells the program's windows. False, logged, when
  // it could not be stored: the list and its changed flag stay.
  bool Save();
  std::string Text() const { return FavoritesToText(lines_); }
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Changed() const { return changed_; }

  int Count() const { return static_cast<int>(lines_.size()); }
  int IndexOf(const std::string& name) const;
  // Appends a line unless Name is a favourite already.
  void Add(const std::string& name, const std::string& title, const std::string& state, const std::string& caption);
  // Removes the favourite of a file (its base name); false when it is none.
  bool Remove(const std::string& fileName);
  bool Delete(int i);
  void Clear();

  // Lines count from 0; outside the list the getters give "" and the setters do nothing.
  // A state holding ";" reads as "".
  std::string Name(int i) const;
  std::string Names() const;
  std::string Caption(int i) const;
  std::string Title(int i) const;
  std::string State(int i) const;
  void SetCaption(int i, const std::string& text);
  void SetTitle(int i, const std::string& text);
  void SetState(int i, const std::string& text);

  // The identity its notices carry (ThisProgramSender unless set).
  void SetSender(tFavoritesSender sender) { sender_ = sender; }
  tFavoritesSender Sender() const { return sender_; }

 private:
  std::string Field(int i, char open, char close) const;
  void SetField(int i, char open, char close, const std::string& text);

  std::unique_ptr<tCvcommon> cvcommon_;
  std::string docsDir_;
  std::vector<std::string> lines_;
  bool changed_ = false;
  tFavoritesSender sender_;
  std::string toldUnsaved_;  // the list whose failed save was last said
};

}  // namespace tavo
