#pragma once
// The about box and the splash screen: their texts, the maker's two web pages, and the
// fade of the about box shown as a splash (opaque for 5 s, then 51 steps down to
// transparent, then closed).
#include <cstdint>
#include <functional>
#include <string>

namespace tavo {

inline constexpr int kReleaseYear = 2024;
inline constexpr int kReleaseDay = 45379;  // 28 March 2024
inline constexpr const char* kSplashReleaseLine = "Released: 03/28/2024";
// The copyright line; "0000" stands for the release year.
inline constexpr const char* kCopyrightTemplate = "Copyright \xA9 0000 Corvanta, Inc.";

// kCopyrightTemplate with the release year.
std::string CopyrightText();
std::string VersionLine(const std::string& build);
// "Released: " and the release date in the short date format in force.
std::string ReleaseLine();

// The maker's pages, on the maker's site (a setting of the web access).
std::string MakerHomePage();
std::string ProductPage();

// The folder labels' hints: the folders lower-cased, without trailing separators.
std::string ProgramFolderHint(const std::string& folder);
std::string HistoryFolderHint(const std::string& folder);
std::string DataFolderHint(const std::string& folder);
// After a click: the folder as it went to the clipboard.
std::string DataFolderClickedHint(const std::string& folder);
// The folder without trailing separators, as it goes to the clipboard.
std::string ClipboardFolder(const std::string& folder);

// The timer behind the fade; the window side uses a Qt timer, tests step one by hand.
class tFadeTimer {
 public:
  virtual ~tFadeTimer() = default;
  virtual void Start(int intervalMs) = 0;
  virtual void Stop() = 0;
  virtual bool Active() const = 0;
  // Called on every tick.
  std::function<void()> OnTick;
};

// The fade of the about box as a splash.
class tAboutFade {
 public:
  enum class tTick { Continue, Close };
  // Opaque; the first tick comes after 5000 ms.
  void Start();
  // The next tick: the first starts the fade (85 ms), the others lower the opacity by 5
  // and the interval by 2 ms down to 9 ms; below an opacity of 5 the box closes.
  tTick Tick();
  // A mouse press: the box stays as it is.
  void Stop() { active_ = false; }

  bool Active() const { return active_; }
  bool Fading() const { return fading_; }
  int Opacity() const { return opacity_; }  // 0..255
  int Interval() const { return interval_; }

 private:
  bool active_ = false;
  bool fading_ = false;
  int opacity_ = 255;
  int interval_ = 5000;
};

}  // namespace tavo
