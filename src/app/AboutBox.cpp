/*
 * Builds the about box's texts and links from the release constants and the maker's host, and
 * steps the splash fade. tAboutFade holds the fade's state: Start resets it, each Tick advances
 * it, and Interval() gives the delay before the next tick. A Close result means the box should go.
 */
#include "app/AboutBox.h"

#include "core/DateUtils.h"
#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "web/uWWW.h"

namespace tavo {

std::string CopyrightText() {
  std::string text = kCopyrightTemplate;
  const std::size_t at = text.find("0000");
  // Only the first "0000" is replaced; a template without it is returned unchanged.
  if (at != std::string::npos) text.replace(at, 4, Format("%d", {kReleaseYear}));
  return text;
}

std::string VersionLine(const std::string& build) { return "Version: " + build; }

std::string ReleaseLine() { return "Released: " + DateToStr(kReleaseDay); }

std::string MakerHomePage() { return "https://" + MakerSiteHost() + "/"; }

std::string ProductPage() { return "https://" + MakerSiteHost() + "/tavo.htm"; }

std::string ClipboardFolder(const std::string& folder) {
  std::string f = StripTrailingBackslashes(folder);
  // A folder made only of separators strips to empty, so "/" is returned for it; an empty folder
  // stays empty.
  return f.empty() && !folder.empty() ? std::string("/") : f;
}

std::string ProgramFolderHint(const std::string& folder) {
  return "Program: " + LowerCase(ClipboardFolder(folder)) + "\r" + "Click to explore folder.";
}

std::string HistoryFolderHint(const std::string& folder) {
  return Format("Location of Corvanta History Files currently selected: %s. \rClick to Explore.",
                {LowerCase(ClipboardFolder(folder))});
}

std::string DataFolderHint(const std::string& folder) {
  return "Data: " + LowerCase(ClipboardFolder(folder)) + "\r" +
         "Click to put this folder location on the clipboard and explore folder.";
}

std::string DataFolderClickedHint(const std::string& folder) { return "Data: " + ClipboardFolder(folder); }

void tAboutFade::Start() {
  fading_ = false;
  opacity_ = 255;
  interval_ = 5000;
  active_ = true;
}

tAboutFade::tTick tAboutFade::Tick() {
  // A stopped fade ignores ticks and never asks to close.
  if (!active_) return tTick::Continue;
  if (!fading_) {
    interval_ = 85;
    opacity_ = 255;
    fading_ = true;
    return tTick::Continue;
  }
  // Opacity goes 255, 250, ..., 0 in 51 decrements, and the tick after it reaches 0 closes the
  // box.
  if (opacity_ < 5) {
    active_ = false;
    return tTick::Close;
  }
  opacity_ -= 5;
  // The interval shrinks 85, 83, ..., 11, 9 and then stays at 9, so the fade speeds up as it goes.
  if (interval_ >= 11) interval_ -= 2;
  return tTick::Continue;
}

}  // namespace tavo
