/*
 * Keeps the favourites as lines in memory and stores them as a single value of the shared settings
 * file through tCvcommon. Load fills the lines only when they are empty, and takes them from the
 * old registry.ini store only while the shared key was never stored. Edits change the lines and
 * set changed_. Save writes the escaped text, reads it back, and broadcasts the change with the
 * sender through the in-process notifier. The stored text is comma text with every double quote
 * turned to "|", so captions, titles and states are cleaned of both characters.
 */
#include "settings/ufavorites.h"

#include <algorithm>
#include <functional>

#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "files/cnfigini.h"
#include "files/uLogging.h"
#include "settings/uCvcommon.h"

namespace tavo {

namespace {

// Every byte up to the space counts as blank, so control characters and NUL do too; bytes from
// 0x80 up do not.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool NeedsQuotes(const std::string& line) {
  // "a b" or "x,y" need quotes and "game.cvh" does not; an empty line needs none, so it is written
  // as nothing between two commas.
  return std::any_of(line.begin(), line.end(), [](char c) { return IsBlank(c) || c == '"' || c == ','; });
}

// Only its address is used, as this program's identity; its value is never read.
const char gThisProgram = 0;

}  // namespace

unsigned FavoritesChangedMsg() {
  // Worked out once, on the first call: 0xC000 plus the name's hash modulo 0x3FFF, so the number
  // lies between 0xC000 and 0xFFFE.
  static const unsigned msg = 0xC000u + static_cast<unsigned>(std::hash<std::string>{}(FavoritesChangedMsgName) % 0x3FFFu);
  return msg;
}

tFavoritesSender ThisProgramSender() { return &gThisProgram; }

// ---- Notifier

int tFavoritesNotifier::Connect(tListener listener) {
  // Ids start at 1 and only grow, so 0 stays free to mean "not connected" in tFavoritesConnection.
  const int id = nextId_++;
  // Held by shared_ptr so the copy in Broadcast keeps a listener alive while it runs, even when it
  // is disconnected meanwhile.
  listeners_.push_back({id, std::make_shared<tListener>(std::move(listener))});
  return id;
}

void tFavoritesNotifier::Disconnect(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const tEntry& e) { return e.Id == id; }),
                   listeners_.end());
}

void tFavoritesNotifier::Broadcast(tFavoritesSender sender) {
  // A listener may connect or disconnect others: those connected now hear it, unless
  // they went in between.
  const std::vector<tEntry> now = listeners_;
  for (const tEntry& e : now) {
    const bool still = std::any_of(listeners_.begin(), listeners_.end(), [&](const tEntry& l) { return l.Id == e.Id; });
    if (still && *e.Listener) (*e.Listener)(sender);
  }
}

tFavoritesNotifier& FavoritesNotifier() {
  static tFavoritesNotifier notifier;
  return notifier;
}

// ---- Stored form

std::string CommaText(const std::vector<std::string>& lines) {
  // A single empty line is written as "" so it reads back as one line; written bare, it would read
  // back as an empty list.
  if (lines.size() == 1 && lines[0].empty()) return "\"\"";
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += ',';
    const std::string& line = lines[i];
    if (!NeedsQuotes(line)) {
      out += line;
      continue;
    }
    out += '"';
    for (char c : line) {
      // Inner quotes are doubled: a"b is written as "a""b".
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

std::vector<std::string> SplitCommaText(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t p = 0;
  const std::size_t n = text.size();
  const auto skipBlanks = [&] {
    while (p < n && text[p] != '\0' && IsBlank(text[p])) ++p;
  };
  skipBlanks();
  // A NUL ends the text just as its end does.
  while (p < n && text[p] != '\0') {
    std::string item;
    if (text[p] == '"') {
      ++p;
      while (p < n) {
        if (text[p] == '"') {
          // A doubled quote inside quotes gives one quote; an unclosed quote takes the rest of the
          // text.
          if (p + 1 < n && text[p + 1] == '"') {
            item += '"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      // An unquoted item ends at a blank or a comma, so "a b" gives the two lines "a" and "b".
      const std::size_t start = p;
      while (p < n && !IsBlank(text[p]) && text[p] != ',') ++p;
      item.assign(text.substr(start, p - start));
    }
    lines.push_back(std::move(item));
    skipBlanks();
    if (p < n && text[p] == ',') {
      // A comma at the very end adds an empty last line: "a," gives "a" and "". With a blank after
      // the comma ("a, ") no empty line is added.
      if (p + 1 >= n || text[p + 1] == '\0') lines.emplace_back();
      ++p;
      skipBlanks();
    }
  }
  return lines;
}

std::string FavoritesToText(const std::vector<std::string>& lines) {
  std::string text = CommaText(lines);
  // Example: the line x y becomes "x y" as comma text and is stored as |x y|.
  std::replace(text.begin(), text.end(), '"', '|');
  return text;
}

std::vector<std::string> FavoritesFromText(const std::string& text) {
  std::string comma = text;
  std::replace(comma.begin(), comma.end(), '|', '"');
  return SplitCommaText(comma);
}

std::string CleanFavoriteText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // A line break would split the stored line.
    if (c == '|' || c == '"' || static_cast<unsigned char>(c) < ' ' || c == '\x7F') {
      out += ' ';
    } else if (c != '[' && c != ']' && c != '<' && c != '>' && c != '{' && c != '}') {
      out += c;
    }
  }
  return out;
}

std::string FavoriteState(const std::string& text) {
  const std::string state = CleanFavoriteText(text);
  // Example: "open" is kept, while "a;b" gives "".
  return state.find(';') == std::string::npos ? state : std::string();
}

std::string FavoritesRegistryPath(const std::string& docsDir) {
  return AddBackslash(docsDir.empty() ? CommonDocsDir() : docsDir) + "corvanta/" + FavoritesRegistryFile;
}

// ---- tFavorites

tFavorites::tFavorites(const std::string& programPath, const std::string& docsDir)
    : cvcommon_(std::make_unique<tCvcommon>(false, programPath, docsDir)),
      docsDir_(docsDir),
      sender_(ThisProgramSender()) {
  // Loading at once means the list is ready before any edit.
  Load();
}

tFavorites::~tFavorites() {
  // Unsaved edits are stored when the object goes; a failed save is reported from here too.
  if (changed_) Save();
}

void tFavorites::Load() {
  // A list already held is not read again; Reload clears it first.
  if (!lines_.empty()) return;
  std::string text = cvcommon_->GetFavorites();
  // The old store only while the shared settings never held a list: a list the user
  // emptied stays empty.
  if (text.empty() && !cvcommon_->HasFavorites()) {
    tMemIniFile registry(FavoritesRegistryPath(docsDir_));
    const bool read = registry.LoadFromFile();
    if (!read) LogFmt("Favorites: %s cannot be read", {DisplayPath(FavoritesRegistryPath(docsDir_))});
    if (read) {
      const std::string old = registry.ReadString(FavoritesRegistrySection, FavoritesRegistryKey, "");
      if (!old.empty()) {
        // Copied into the shared settings, so later loads find the key and do not read the old
        // store again.
        cvcommon_->SetFavorites(old);
        Log("Favorites retrieved from registry");
        text = old;
      }
    }
  }
  lines_ = FavoritesFromText(text);
  // Only logged: State hides such a state, but the line is kept as it is.
  for (int i = 0; i < Count(); ++i)
    if (Field(i, '{', '}').find(';') != std::string::npos)
      LogFmt("Favorites: the state of %s holds \";\" and is not used", {Name(i)});
}

void tFavorites::Reload() {
  lines_.clear();
  changed_ = false;
  Load();
}

bool tFavorites::Save() {
  if (!cvcommon_->SetFavorites(Text())) {
    LogFmt("Favorites.Save failed: %s not written; the favourites stay unsaved", {DisplayPath(cvcommon_->IniPath())});
    // Said once for the same list (the list is saved again when its window closes).
    if (Text() != toldUnsaved_) {
      toldUnsaved_ = Text();
      tMessageRequest request;
      request.Text = "The favorites could not be saved in " + cvcommon_->IniPath() + ": " + cvcommon_->LastFailure() + ".";
      request.Detail = "The favorites as they are now last only until the Select History File window is closed.";
      request.Icon = tDialogIcon::Error;
      UserDialogs().ShowMessage(request);
    }
    return false;
  }
  toldUnsaved_.clear();
  // Reads back what was stored, which also clears changed_.
  Reload();
  FavoritesNotifier().Broadcast(sender_);
  LogFmt("Favorites.Save - FavoritesChanged message broadcast (#%d)", {FavoritesChangedMsg()});
  changed_ = false;
  return true;
}

int tFavorites::IndexOf(const std::string& name) const {
  // The lower-case name must be followed by " [", so "abc" does not match the line "abcd [..]".
  const std::string head = LowerCase(name) + " [";
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].compare(0, head.size(), head) == 0) return static_cast<int>(i);
  return -1;
}

void tFavorites::Add(const std::string& name, const std::string& title, const std::string& state,
                     const std::string& caption) {
  if (IndexOf(name) >= 0) return;
  // Example: "Game.cvh", title " Chess ", state "Open" and caption "Go" give game.cvh
  // [Go]<Chess>{open}.
  lines_.push_back(Format("%s [%s]<%s>{%s}", {LowerCase(name), CleanFavoriteText(caption),
                                               TrimBlanks(CleanFavoriteText(title)), LowerCase(FavoriteState(state))}));
  changed_ = true;
}

// The base name is lower-cased to match the lines that Add writes.
bool tFavorites::Remove(const std::string& fileName) { return Delete(IndexOf(BaseNameLower(fileName))); }

bool tFavorites::Delete(int i) {
  if (i < 0 || i >= Count()) return false;
  lines_.erase(lines_.begin() + i);
  changed_ = true;
  return true;
}

void tFavorites::Clear() {
  lines_.clear();
  changed_ = true;
}

std::string tFavorites::Name(int i) const {
  if (i < 0 || i >= Count()) return {};
  return TrimBlanks(TextBefore(lines_[static_cast<std::size_t>(i)], '['));
}

std::string tFavorites::Names() const {
  std::string out;
  for (int i = 0; i < Count(); ++i) out += (i ? "," : "") + Name(i);
  return out;
}

std::string tFavorites::Field(int i, char open, char close) const {
  if (i < 0 || i >= Count()) return {};
  const std::string& line = lines_[static_cast<std::size_t>(i)];
  const auto a = line.find(open);
  if (a == std::string::npos) return {};
  // The first open character is used, with the first close character after it: "a [b]<c>{d}" with
  // '<' and '>' gives "c".
  const auto b = line.find(close, a + 1);
  if (b == std::string::npos) return {};
  return line.substr(a + 1, b - a - 1);
}

void tFavorites::SetField(int i, char open, char close, const std::string& text) {
  if (i < 0 || i >= Count()) return;
  std::string& line = lines_[static_cast<std::size_t>(i)];
  const auto a = line.find(open);
  if (a == std::string::npos) return;
  const auto b = line.find(close, a + 1);
  if (b == std::string::npos) return;
  // The brackets stay; only the text between them is replaced, and a line without both brackets is
  // left as it is.
  line = line.substr(0, a + 1) + text + line.substr(b);
  changed_ = true;
}

std::string tFavorites::Caption(int i) const { return Field(i, '[', ']'); }
std::string tFavorites::Title(int i) const { return Field(i, '<', '>'); }
std::string tFavorites::State(int i) const {
  // A state goes after the ";" of the "path;state" answer.
  std::string state = Field(i, '{', '}');
  // Such a state reads as "", as Load's log says.
  if (state.find(';') != std::string::npos) state.clear();
  return state;
}
void tFavorites::SetCaption(int i, const std::string& text) { SetField(i, '[', ']', CleanFavoriteText(text)); }
void tFavorites::SetTitle(int i, const std::string& text) { SetField(i, '<', '>', TrimBlanks(CleanFavoriteText(text))); }
void tFavorites::SetState(int i, const std::string& text) { SetField(i, '{', '}', FavoriteState(text)); }

}  // namespace tavo
