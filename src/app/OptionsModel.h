#pragma once
// The rules of the preferences dialog: four switches (splash, update checks, message
// checks, hints), the two history folders and the kind of history file in use; which of
// them the user changed, when "Save" is offered, how a folder is browsed for, and the
// order in which a save stores them.
#include <array>
#include <cstdint>
#include <string>

namespace tavo {

class TBaseData;

// The settings the dialog reads and stores.
class tOptionsSettings {
 public:
  virtual ~tOptionsSettings() = default;
  virtual bool ShowSplash() = 0;  // false when the program was started with "/ns"
  virtual bool CheckVersion() = 0;
  virtual bool CheckNews() = 0;
  virtual bool ShowHints() = 0;
  virtual std::string CvhDir() = 0;
  virtual std::string AnzDir() = 0;
  virtual std::string DefaultAnzDir() = 0;
  virtual bool UseAnzFiles() = 0;
  virtual bool IsSuite() = 0;
  virtual std::string ExePath() = 0;

  virtual void SetCheckVersion(bool value) = 0;
  virtual void SetCheckNews(bool value) = 0;
  virtual void SetShowSplash(bool value) = 0;
  virtual void SetShowHints(bool value) = 0;
  virtual void SetCvhDir(const std::string& folder) = 0;
  virtual void SetAnzDir(const std::string& folder) = 0;
  virtual void SetUseAnzFiles(bool value) = 0;
};

// The base settings object behind the interface. A folder that equals the stored one is
// left as it is, so that saving the other items never stumbles over it.
class tBaseDataOptions final : public tOptionsSettings {
 public:
  explicit tBaseDataOptions(TBaseData& data) : data_(data) {}
  bool ShowSplash() override;
  bool CheckVersion() override;
  bool CheckNews() override;
  bool ShowHints() override;
  std::string CvhDir() override;
  std::string AnzDir() override;
  std::string DefaultAnzDir() override;
  bool UseAnzFiles() override;
  bool IsSuite() override;
  std::string ExePath() override;
  void SetCheckVersion(bool value) override;
  void SetCheckNews(bool value) override;
  void SetShowSplash(bool value) override;
  void SetShowHints(bool value) override;
  void SetCvhDir(const std::string& folder) override;
  void SetAnzDir(const std::string& folder) override;
  void SetUseAnzFiles(bool value) override;

 private:
  TBaseData& data_;
};

// The items, by the number of their change flag.
enum tOptionItem : int { oiSplash, oiUpgrades, oiMessages, oiHints, oiCvhDir, oiAnzDir, oiUseAnz, kOptionItems };

// Captions (the emphasised words in <b>) and hints of the controls.
struct tOptionText {
  const char* Before;
  const char* Emphasised;
  const char* After;
  const char* Hint;
};
const tOptionText& OptionText(tOptionItem item);  // for the four switches
inline constexpr int kOptionsHelpContext = 10990;

// A folder browse as the dialog starts it.
struct tFolderBrowse {
  std::string Mask;     // "*.cvh" or "*.anz"
  std::string Kind;     // "CVH" or "ANZ"
  std::string Caption;  // "Change history folder for %s files"
  std::string Start;
};

class tOptionsModel {
 public:
  explicit tOptionsModel(tOptionsSettings& settings) : settings_(settings) {}

  // Reads every item from the settings, clears the changes and starts tracking.
  void Fill();

  bool Splash() const { return splash_; }
  bool Upgrades() const { return upgrades_; }
  bool Messages() const { return messages_; }
  bool Hints() const { return hints_; }
  bool UseAnz() const { return useAnz_; }
  // The folders as the edits show them (lower case), and as they are stored (as found).
  const std::string& CvhText() const { return cvhText_; }
  const std::string& AnzText() const { return anzText_; }
  const std::string& CvhFolder() const { return cvhFolder_; }
  const std::string& AnzFolder() const { return anzFolder_; }

  void SetSplash(bool on);
  void SetUpgrades(bool on);
  void SetMessages(bool on);
  void SetHints(bool on);
  void SetUseAnz(bool on);

  bool Changed(tOptionItem item) const { return changes_[static_cast<std::size_t>(item)]; }
  // "Save" is offered exactly when something changed.
  bool SaveEnabled() const;

  tFolderBrowse BrowseFor(bool anz);
  // Browses for the folder of a kind (UserDialogs' folder picker, OK only for a folder
  // with at least two files of the kind); true when the edit took a new folder.
  bool Browse(bool anz);

  enum class tSaveOutcome { Saved, NothingChanged, FolderMissing };
  // With a change: checks that a changed folder exists (else a message names it and
  // nothing is stored), then stores all seven items in the dialog's order.
  tSaveOutcome Save();

 private:
  void Track(tOptionItem item, bool differs);
  void TrackFolders();

  tOptionsSettings& settings_;
  bool loading_ = true;
  std::array<bool, kOptionItems> changes_{};
  bool splash_ = false, upgrades_ = false, messages_ = false, hints_ = false, useAnz_ = false;
  bool storedSplash_ = false, storedUpgrades_ = false, storedMessages_ = false, storedHints_ = false,
       storedUseAnz_ = false;
  std::string storedCvh_, storedAnz_;
  std::string cvhText_, anzText_, cvhFolder_, anzFolder_;
};

}  // namespace tavo
