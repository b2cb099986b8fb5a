#pragma once
// The windows that open other windows reach them through these entry points, so a window
// can be built and tested before the window it opens exists, and tests can script the
// window a step opens. The entries' defaults are the real windows, which the program's top
// layer gives (SetDefaults, by InstallProgramWindows); an empty entry means "not available"
// and the caller acts as if the user had cancelled.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tavo {

class tCvh;
class tFilteredWheel;
class tRunProgress;
struct tWheelDef;
struct tWinSet;

namespace windows {

// The "Select History File" dialog: true when chosen; result is "path;state", "" for
// "No File".
using tSelectHistory = std::function<bool(const std::string& currentFile, const std::string& lastState,
                                          const std::string& dataDir, const std::string& updaterExe,
                                          std::string& result)>;
// The number-range dialog: true on OK with low and high replaced.
using tNumberRange = std::function<bool(std::int32_t& low, std::int32_t& high, std::int32_t maxNumber,
                                        std::int32_t minCount)>;
// A step of the wheel workflow: the next step (0 ends it).
using tWheelStep = std::function<int(tFilteredWheel& wheel)>;
using tWinCheck = std::function<void(tFilteredWheel& wheel, std::int32_t drawNumber)>;
using tWheelWindow = std::function<void(tFilteredWheel& wheel)>;
// The draw-range dialog: true on OK with start, end and hideBonus replaced.
using tDrawRange = std::function<bool(tCvh& history, std::int32_t& start, std::int32_t& end, bool& hideBonus)>;
// The prize settings dialog: true on OK with the set replaced.
using tPrizeSettings = std::function<bool(bool historyMode, tWinSet& set)>;
using tWinInfo = std::function<void(const tWheelDef& definition)>;
using tSaveWheel = std::function<bool(tFilteredWheel& wheel)>;
using tPreferences = std::function<bool()>;
// A new progress window of a long run over drawings, shown by its Start and freed by
// the caller after the run.
using tNewRunProgress = std::function<std::unique_ptr<tRunProgress>()>;

tSelectHistory& SelectHistory();
tNumberRange& NumberRange();
tWheelStep& PickNumbers();
tWheelStep& ViewWheel();
tWheelStep& FilterManager();
tWinCheck& WinCheck();
tWheelWindow& TestDrive();
tWheelWindow& NumberTest();
tDrawRange& DrawRange();
tPrizeSettings& PrizeSettings();
tWinInfo& WinInfo();
tSaveWheel& SaveWheel();
tPreferences& Preferences();
tNewRunProgress& RunProgress();

// Fills every entry with its default (the layer that knows the real windows); null leaves
// them empty. Also puts them back now.
using tFillDefaults = void (*)();
void SetDefaults(tFillDefaults fill);
// Puts back every entry's default (tests).
void RestoreDefaults();

}  // namespace windows
}  // namespace tavo
