#pragma once
// The save-wheel dialog without widgets: the description under the history prefix, the
// automatic names and their pattern, the retrievable flag, and what Save does.
#include <string>

namespace tavo {

class tConfigdata;
class tFilteredWheel;

class tSaveWheelModel {
 public:
  // Prepares for the wheel, whose name the viewer has prefilled.
  tSaveWheelModel(tFilteredWheel& wheel, tConfigdata& config);

  // The retrievable box: shown only for a wheel with filters.
  bool RetrievableVisible() const { return retrievableVisible_; }
  bool Retrievable() const { return retrievable_; }
  void SetRetrievable(bool on) { retrievable_ = on; }

  bool AutoName() const { return autoName_; }
  // The check box: stored at once; the description becomes the next automatic name, or
  // empty.
  void SetAutoName(bool on);
  const std::string& Pattern() const { return pattern_; }
  // "Autoname Saved Wheels "SW-"".
  std::string AutoNameCaption() const;
  // Asks for a new pattern; an empty text keeps the old one. True when it changed.
  bool ChangePattern();

  // The part of the incoming name up to its first "}".
  const std::string& Prefix() const { return prefix_; }
  const std::string& Description() const { return description_; }
  void SetDescription(const std::string& text);
  // The longest description the store keeps after the prefix and its blank.
  int MaxDescription() const;

  // Save: asks about the counter, names the wheel, sets its flag and counts the name.
  void Save();

 private:
  tFilteredWheel& wheel_;
  tConfigdata& config_;
  bool retrievableVisible_ = false;
  bool retrievable_ = false;
  bool autoName_ = false;
  std::string pattern_;
  std::string prefix_;
  std::string description_;
};

// Every occurrence of Old, in any letter case, replaced by New (an empty Old changes
// nothing).
std::string ReplaceIgnoringCase(const std::string& text, const std::string& oldText, const std::string& newText);

}  // namespace tavo
