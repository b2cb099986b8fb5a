#pragma once
// The rules of the "Print" dialog over its copy of the settings, without widgets.
#include <array>
#include <cstdint>
#include <string>

#include "print/PrintSettings.h"

namespace tavo {

// What the dialog's controls hold when "Print" is pressed.
struct tPrintChoices {
  std::array<std::string, 4> Margins;  // left, right, top, bottom edit texts
  bool AllEqual = false;
  bool Inches = true;
  bool BlackAndWhite = false;
  bool Portrait = true;
  bool Pages = false;  // "Pages:" rather than "Entire Document"
  std::string FirstPage, LastPage;
  bool HdgLines = true, VertLines = true, HorzLines = true, LinesAround = true;
};

// What a printout says when the pages chosen lie beyond its last page.
std::string PageRangeHoldsNoPageText(std::int64_t first, std::int64_t last, std::int64_t pages);

class tPrintDialogModel {
 public:
  tPrintDialogModel(const tPrintSettings& settings, int pageCount) : Settings(settings), PageCount(pageCount) {}

  // Stores the unit and gives the margins as "%.3f" texts; when they cannot be shown
  // the margins fall back to 0.5 inch.
  std::array<std::string, 4> ShowMargins(bool inches);
  // The left edit was left: its value becomes the left margin, and all four with
  // "All Margins Equal".
  void StoreLeft(const std::string& text, bool allEqual);
  // A unit was chosen: the held margins are converted when it differs.
  void ChooseUnit(bool inches);
  // "Color" gives the default heading background, "Black & White" black.
  void ChooseColor(bool color);
  void LoadDefaults() { Settings = DefaultPrintSettings; }
  // Takes the controls' values into Settings ("Print").
  void Collect(const tPrintChoices& choices);

  tPrintSettings Settings;
  int PageCount;
};

}  // namespace tavo
