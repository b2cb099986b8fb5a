#pragma once
// The main program's settings object: the base settings object with the wheel
// generator's own settings (pick size, highest numbers, the limit of kept combinations,
// saved-wheel naming, export and backup folders, print settings, prize-tier sets) and the
// objects it owns (saved-wheels store, sum table, two logo pictures).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/uEngineSettings.h"
#include "print/PrintSettings.h"
#include "settings/uBaseData.h"
#include "store/uwinsets.h"

namespace tavo {

class tSavedWheels;
class tSumsDb;

// A picture made by the window side; the settings object only keeps it.
class tLogoPicture {
 public:
  virtual ~tLogoPicture() = default;
};
// Loads a picture by its resource name ("CV_Logo", "CV_LogoBW"); null when there is none.
using tLogoLoader = std::function<std::unique_ptr<tLogoPicture>(const std::string& name)>;
void SetLogoLoader(tLogoLoader loader);
// The name of the printer the platform has selected (empty: none); set by the window side.
void SetCurrentPrinterNameSource(std::function<std::string()> source);

inline constexpr const char* kDefaultHighRanges = "99,99,39,49,49,49,49,80";
inline constexpr const char* kPrinterSection = "Printer";
inline constexpr const char* kWinCheckSection = "WinCheck";
extern const tFontRec DefaultPrnTitleFont;
extern const tFontRec DefaultPrnHdgFont;

class tConfigdata final : public TBaseData, public tEngineSettings {
 public:
  tConfigdata(const std::string& iniPath, tBaseMainWindow* mainWindow);
  ~tConfigdata() override;

  int PickSize() const;
  void SetPickSize(int value);
  std::int32_t LowRange() const { return lowRange_; }
  void SetLowRange(std::int32_t value) { lowRange_ = value; }
  std::int32_t HighRange(int pick) const;
  void SetHighRange(int pick, std::int32_t value);
  std::int32_t HighestNumber() const;
  bool HistoryLoaded() const override;
  bool BonusInPick() const;
  void SetHistory(const std::string& fileName);
  std::string OpenPickHistory();
  void InitLastCvh();
  bool PickHistoryOpened() const { return pickHistoryOpened_; }
  const std::string& LastCvhEntry(int pick) const;
  // The state a history file was last chosen with, from the pick sizes' entries that
  // name it (ignoring case); empty when none does.
  std::string StateChosenWith(const std::string& history) const;

  // tEngineSettings: MaxWheel as stored, clamped to 1 .. 2,147,483,647.
  std::int64_t MaxWheel() const override;
  const tCvh* History() const override { return history_.get(); }

  tSavedWheels* SavedWheels() const { return savedWheels_.get(); }
  void OpenSavedWheels();
  const std::string& SavedWheelsPath() const { return savedWheelsPath_; }
  tSumsDb* SumsDb() const { return sumsDb_.get(); }
  // The colour logo or the black-and-white one, loaded on first use; may be null.
  const tLogoPicture* Logo(bool colour);

  std::string SWPattern();
  void SetSWPattern(const std::string& text);
  std::int32_t SWNumber() const;
  void SetSWNumber(std::int32_t value);
  // The number of the last automatic name: SWNumber, or the count of saved wheels while
  // SWNumber is 0. The suggestion, the check of a changed number and the count after a
  // save all go from it.
  std::int32_t LastAutoNumber() const;
  void IncSWNumber();
  // Takes back the count of a save the store then refused, so that its automatic name
  // is offered again (when automatic names are on, SWNumber - 1 written).
  void UncountSWNumber();
  bool SWAutoName() const { return autoNames_; }
  void SetSWAutoName(bool value);
  std::string NextAutoName();
  void CheckAutoNumber(const std::string& name);

  std::string ExportDir();
  void SetExportDir(const std::string& folder);
  const std::string& ExportDirDefault() const { return exportDirDefault_; }
  std::string ExportRules();
  void SetExportRules(const std::string& text);
  std::int32_t RandomBalance();
  void SetRandomBalance(std::int32_t value);
  std::string BackupDir();
  void SetBackupDir(const std::string& folder);
  std::string BackupFile();
  void SetBackupFile(const std::string& path);
  // The folder a file dialog for Folder (the export or backup folder) starts in, with one
  // trailing separator: Folder, made when missing; when it cannot be one (a file of that
  // name, no right to make it), the export folder default, made too; else the data folder.
  std::string DialogFolder(const std::string& folder);

  void DefaultWinSet(tWinSet& set) const;
  void LoadWinSet(tWinSet& set);
  void SaveWinSet(const tWinSet& set, int pick);
  void LoadPrintSettings(tPrintSettings& settings);
  void SavePrintSettings(const tPrintSettings& settings);
  bool ReportIfFailed(bool condition, const std::string& text);

  const std::string& ProductCodeUpper() const { return productUpper_; }
  const tFontRec& PrnTitleFont() const { return titleFont_; }
  const tFontRec& PrnHdgFont() const { return hdgFont_; }

 private:
  std::array<std::int32_t, 8> highRanges_{};
  std::int32_t lowRange_ = 1;
  int pickSize_ = 6;
  bool pickHistoryOpened_ = false;
  std::array<std::string, 8> lastCvhList_;
  std::int64_t maxWheel_ = 1000000;
  std::string savedWheelsPath_;
  std::unique_ptr<tSavedWheels> savedWheels_;
  std::unique_ptr<tLogoPicture> logo_, logoBW_;
  std::string productUpper_;
  tFontRec titleFont_, hdgFont_;
  std::string exportDirDefault_;
  bool autoNames_ = true;
  std::unique_ptr<tSumsDb> sumsDb_;
};

// The one settings object of the program; null before InitConfig and after FreeConfigData.
tConfigdata* Configdata();
void InitConfig(const std::string& iniPath, tBaseMainWindow* mainWindow);
void FreeConfigData();

}  // namespace tavo
