/*
 * Finds, keeps up to date and reads the state and country abbreviation file. LocateAbbrevFile
 * weighs up to three copies: one beside the program, one in a folder under the common documents
 * folder and, for a suite install, one in the suite folder. It treats the larger file as the newer
 * one and copies it over the smaller through CopyOver. The tStateAbbrev constructors locate the
 * file and Load it, and LoadText turns its "code=name;others" lines into a table keyed by the
 * lower-cased code, which Find, NameOf and OtherStates read. A failed load leaves the table empty,
 * so every lookup then misses.
 */
#include "history/uStates.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "platform/PosixFiles.h"

namespace tavo {

namespace {

// The program's folder cut after its "/nz/" when it holds one (case ignored).
std::string SuiteFolder(const std::string& programFolder) {
  // The search runs on a lower-cased copy, and the cut keeps "/nz/" itself: "/opt/NZ/tool/" gives
  // "/opt/NZ/".
  const std::size_t at = LowerCase(programFolder).find("/nz/");
  return at == std::string::npos ? programFolder : programFolder.substr(0, at + 4);
}

// Copies through a temporary file and a rename. A copy that fails leaves the target as it
// was and is said once a run (each opening of the history window looks again).
bool CopyOver(const std::string& from, const std::string& to) {
  std::string text;
  // An unreadable source returns false with no log and no message.
  if (!ReadWholeFile(from, text, kAbbrevFileLimit)) return false;
  const tReplaceResult r = ReplaceFileAtomically(to, text);
  if (r.Ok) return true;
  const std::string why = ReplaceFailureText(r);
  LogFmt("Abbrev copy from %s to %s failed: %s", {DisplayPath(from), DisplayPath(to), why});
  // The set is keyed by target path, so each target gets one dialog a run, while every failure is
  // still logged.
  static std::set<std::string> told;
  if (told.insert(to).second) {
    tMessageRequest request;
    request.Text = "The state and country names could not be copied to " + to + ": " + why + ".";
    request.Detail = "The names are read from " + from + " instead.";
    request.Icon = tDialogIcon::Error;
    UserDialogs().ShowMessage(request);
  }
  return false;
}

}  // namespace

unsigned AbbrevChangedMsg() {
  // Worked out once; the remainder by 0x3FFF keeps the number within 0xC000..0xC000 + 0x3FFE.
  static const unsigned msg = 0xC000u + static_cast<unsigned>(std::hash<std::string>{}(AbbrevChangedMsgName) % 0x3FFFu);
  return msg;
}

tAbbrevLocations DefaultAbbrevLocations() { return {ExeFileName(), CommonDocsDir()}; }

std::string LocateAbbrevFile(const tAbbrevLocations& where) {
  const std::string programFolder = ExtractFilePath(where.ProgramPath);
  const std::string installed = programFolder + AbbrevFileName;
  std::string sharedFolder = AddBackslash(where.DocsDir) + "corvanta/";
  const std::string shared = sharedFolder + AbbrevFileName;
  std::string result;

  if (IsSuiteInstall(where.ProgramPath)) {
    const std::string suite = SuiteFolder(programFolder) + AbbrevFileName;
    const std::int64_t suiteSize = FileSize64(suite);
    const std::int64_t sharedSize = FileSize64(shared);
    bool copied = false;
    // The code's own tests take a size below 0 as a missing file. A larger shared copy counts as
    // newer, and when the suite copy is missing any shared copy is copied in.
    if (suiteSize >= 0) {
      if (sharedSize > suiteSize) copied = CopyOver(shared, suite);
    } else if (sharedSize >= 0) {
      copied = CopyOver(shared, suite);
    }
    if (copied) {
      LogFmt("Abbrev copied from %s to %s", {DisplayPath(shared), DisplayPath(suite)});
      result = suite;
    } else if (FileSize64(suite) > 100) {
      result = suite;
    }
  }

  if (result.empty()) {
    result = shared;
    const std::int64_t installedSize = FileSize64(installed);
    // A missing shared copy has a size below 0, so any installed copy replaces it. The folder is
    // created first because it may not exist yet.
    if (installedSize >= 0 && FileSize64(shared) < installedSize) {
      EnsureDirExists(sharedFolder);
      if (CopyOver(installed, shared))
        LogFmt("Abbrev copied from installed folder to %s.", {DisplayPath(shared)});
      else
        result = installed;  // the shared copy is missing or older
    }
  }
  LogFmt("Abbrev filename: %s", {DisplayPath(result)});
  return result;
}

std::string LocateAbbrevFile() { return LocateAbbrevFile(DefaultAbbrevLocations()); }

tStateAbbrev::tStateAbbrev() : tStateAbbrev(DefaultAbbrevLocations()) {}

tStateAbbrev::tStateAbbrev(const tAbbrevLocations& where) {
  Log("tStateAbbrev.create");
  Load(LocateAbbrevFile(where));
}

tStateAbbrev::~tStateAbbrev() { Log("tStateAbbrev.destroy"); }

void tStateAbbrev::Load(const std::string& fileName) {
  fileName_ = fileName;
  lines_.clear();
  std::string text;
  // An empty name, a missing file or a failed read each leave the table empty, and only the log
  // tells which case it was.
  if (!fileName.empty() && FileExists(fileName)) {
    if (ReadWholeFile(fileName, text, kAbbrevFileLimit)) {
      LoadText(text);
      LogFmt("Abbrev file successfully loaded from %s", {DisplayPath(fileName)});
    } else {
      LogFmt("Abbrev file cannot be read: %s.", {DisplayPath(fileName)});
    }
  } else {
    LogFmt("Abbrev file not found: %s.", {DisplayPath(fileName)});
  }
}

void tStateAbbrev::LoadText(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    // Splitting on CR and LF alike and skipping empty pieces drops blank lines and the empty piece
    // that a CRLF pair leaves.
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // Sorted as the list is: whole lines, case ignored; the first line of a code counts.
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) { return LowerCase(a) < LowerCase(b); });
  lines_.clear();
  for (const std::string& line : lines) {
    const std::size_t eq = line.find('=');
    // A line without "=" or with an empty code is skipped.
    if (eq == std::string::npos || eq == 0) continue;
    const std::string code = line.substr(0, eq);
    // A state goes after the ";" of the "path;state" answer: a code holding one is refused.
    if (code.find(';') != std::string::npos) {
      LogFmt("Abbrev: line of code %s refused, the code holds \";\"", {code});
      continue;
    }
    std::string value = line.substr(eq + 1);
    const std::size_t semi = value.find(';');
    // Only values with two or more ";" are filtered. For "Ohio;IN,K;Y,MI" the item "K;Y" is
    // refused and the value becomes "Ohio;IN,MI"; a value with one ";" is kept as it is.
    if (semi != std::string::npos && value.find(';', semi + 1) != std::string::npos) {
      std::string kept, rest = value.substr(semi + 1);
      bool first = true;
      while (true) {
        const std::size_t comma = rest.find(',');
        const std::string other = rest.substr(0, comma);
        if (other.find(';') != std::string::npos) {
          LogFmt("Abbrev: other state %s of %s refused, it holds \";\"", {other, code});
        } else {
          kept += (first ? "" : ",") + other;
          first = false;
        }
        if (comma == std::string::npos) break;
        rest.erase(0, comma + 1);
      }
      value = value.substr(0, semi + 1) + kept;
    }
    lines_.emplace(LowerCase(code), std::move(value));
  }
}

const std::string* tStateAbbrev::Find(const std::string& code) const {
  // The key is built as in LoadText, so case makes no difference. The returned pointer points into
  // the table and becomes stale at the next load.
  const auto it = lines_.find(LowerCase(CapitalizeWords(code)));
  return it == lines_.end() ? nullptr : &it->second;
}

std::string tStateAbbrev::NameOf(const std::string& code) const {
  const std::string* value = Find(code);
  if (!value || value->empty()) {
    // A three-letter code is taken as a country, so "OH" gives ".No state for OH".
    return Format(".No %s for %s", {code.size() == 3 ? "country" : "state", code});
  }
  return TextBefore(*value, ';');
}

std::string tStateAbbrev::OtherStates(const std::string& code) const {
  const std::string* value = Find(code);
  if (!value) return {};
  const std::size_t semi = value->find(';');
  // The other states are the text after the first ";", or empty when the value has none.
  return semi == std::string::npos ? std::string() : value->substr(semi + 1);
}

}  // namespace tavo
