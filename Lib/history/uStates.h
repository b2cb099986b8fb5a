#pragma once
// State and country abbreviations: the codes at the start of history file names ("ny",
// "can") and the names shown for them, read from the text file "abbrev.dat" (lines
// code=name, optionally ";" and the codes of the other states of a multi-state game).
#include <map>
#include <string>

#include "platform/PosixFiles.h"

namespace tavo {

inline constexpr char AbbrevFileName[] = "abbrev.dat";
// A line for every state and country there is takes some kilobytes.
inline constexpr tReadLimit kAbbrevFileLimit{"abbreviations", 1u << 20};
// The message by which the maker's programs announce a changed abbreviations file.
inline constexpr char AbbrevChangedMsgName[] = "CorvantaAbbrevChanged";
// Its number, registered once per process.
unsigned AbbrevChangedMsg();

// Where the copies of the file may lie.
struct tAbbrevLocations {
  std::string ProgramPath;  // the running program's file
  std::string DocsDir;      // the common documents folder
};
// The running program and the common documents folder in force.
tAbbrevLocations DefaultAbbrevLocations();

// Chooses the file to read and refreshes the shared (and, in a suite installation, the
// suite) copy from a larger one. Logs its choice.
std::string LocateAbbrevFile(const tAbbrevLocations& where);
std::string LocateAbbrevFile();

class tStateAbbrev {
 public:
  // Locates the file and loads its lines.
  tStateAbbrev();
  explicit tStateAbbrev(const tAbbrevLocations& where);
  ~tStateAbbrev();
  tStateAbbrev(const tStateAbbrev&) = delete;
  tStateAbbrev& operator=(const tStateAbbrev&) = delete;

  const std::string& FileName() const { return fileName_; }
  int Count() const { return static_cast<int>(lines_.size()); }

  // The name part of the code's line; ".No country for X" (3 characters) or
  // ".No state for X" (other lengths) for a code without a line.
  std::string NameOf(const std::string& code) const;
  // The codes of the other states of the code's line, separated by ","; empty when the
  // line lists none or the code is unknown.
  std::string OtherStates(const std::string& code) const;

  // Replaces the lines by those of a text (lines without "=" are skipped). A code holding
  // ";" is refused (logged): a line of such a code, and such a code among the others.
  void LoadText(const std::string& text);

 private:
  void Load(const std::string& fileName);
  const std::string* Find(const std::string& code) const;

  std::string fileName_;
  std::map<std::string, std::string> lines_;  // lower-cased code -> the text after "="
};

}  // namespace tavo
