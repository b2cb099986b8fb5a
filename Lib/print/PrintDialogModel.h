#pragma once
// The rules of the "Print" dialog over its copy of the settings, without widgets.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/NamedRegistry.h"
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

// One printout of the program, named once at namespace scope beside the code that prints
// it. The print dialog is shown for a printout, so All holds every printout the program
// makes.
class tPrintout : public tNamedRegistry<tPrintout> {
 public:
  using tNamedRegistry::tNamedRegistry;
};

// The pages a printout takes with the given settings (its printer, orientation, margins
// and fonts); 0 when they leave it no room for its columns and rows.
using tPageCounter = std::function<std::int64_t(const tPrintSettings&)>;

// The greatest page number the page fields take (a range need not lie within the pages
// the printout has when it is typed: the count follows later choices).
inline constexpr std::int32_t kPageFieldLimit = 2147483647;

// The greatest margin the dialog takes: 100 inches, or the same in centimetres.
double MarginLimit(bool inches);
// The least room inside the margins that a printout is given, in inches each way: its
// page heading and a few rows of its table.
inline constexpr double kLeastRoomInches = 2.0;

// The paper as it is oriented and the room inside the margins, in inches.
struct tPaperRoom {
  double PaperWidth = 0, PaperHeight = 0;
  double Width = 0, Height = 0;
};

// A message of the dialog that keeps it open.
struct tPrintRefusal {
  std::string Text, Detail;
};

// What is wrong with printing pages first to last of a printout of the given pages; empty
// when nothing is.
std::string PageRangeFaultText(std::int64_t first, std::int64_t last, std::int64_t pages);
// What a printout says when the pages chosen print none of it.
std::string PageRangeHoldsNoPageText(std::int64_t first, std::int64_t last, std::int64_t pages);
// Said when the margins leave too little room: less than the least room, or else too
// little for the printout's own columns and rows. In the dialog's unit.
tPrintRefusal NoRoomRefusal(bool inches, const tPaperRoom& room);
// Whether the room is at least the least room each way.
bool LeastRoomLeft(const tPaperRoom& room);

class tPrintDialogModel {
 public:
  tPrintDialogModel(const tPrintSettings& settings, int pageCount) : Settings(settings), PageCount(pageCount) {}

  // Stores the unit and gives the margins as "%.3f" texts; when they cannot be shown
  // (beyond the fields' limits) the margins fall back to 0.5 inch.
  std::array<std::string, 4> ShowMargins(bool inches);
  // The left edit was left: its value becomes the left margin, and all four with
  // "All Margins Equal".
  void StoreLeft(const std::string& text, bool allEqual);
  // A unit was chosen: the held margins are converted when it differs.
  void ChooseUnit(bool inches);
  // "Color" gives the default heading background, "Black & White" black.
  void ChooseColor(bool color);
  void LoadDefaults() { Settings = DefaultPrintSettings; }
  // The settings the controls' values make: margins kept within 0 and MarginLimit, pages
  // within 1 and PageCount ("Entire Document": 1 to PageCount).
  tPrintSettings Chosen(const tPrintChoices& choices) const;
  // What is wrong with the pages chosen, as typed, for a printout of PageCount pages:
  // backwards, or none of its pages; empty when nothing is.
  std::string PageRangeFault(const tPrintChoices& choices) const;
  // Takes the controls' values into Settings ("Print").
  void Collect(const tPrintChoices& choices) { Settings = Chosen(choices); }

  tPrintSettings Settings;
  int PageCount;
};

}  // namespace tavo
