/*
 * Holds the print dialog's rules apart from its widgets: free functions word the messages for a
 * bad page range or for margins that leave too little room, and tPrintDialogModel edits its own
 * copy of the settings as controls change. ShowMargins, StoreLeft, ChooseUnit and ChooseColor
 * change Settings one control at a time; Chosen builds a whole settings value from all controls
 * without touching Settings, and Collect stores it. Margins are kept within 0 and MarginLimit of
 * their unit, pages within 1 and the page count.
 */
#include "print/PrintDialogModel.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "core/QorUtilsText.h"

namespace tavo {

namespace {

// In inches; the centimetre limit is this times 2.54, 254.
constexpr double kMaxMarginInches = 100;

// A margin the fields can take: a number within 0 and the unit's limit (not a number: 0).
double KeptMargin(double value, bool inches) {
  // Written as !(value > 0) so that NaN, which fails every comparison, gives 0 like negatives do;
  // 150 inches becomes 100.
  if (!(value > 0)) return 0;
  return std::min(value, MarginLimit(inches));
}

std::string Length(double inches, bool inInches) {
  // Lengths arrive in inches: 2.0 inches shows as 5.080 in centimetres, three decimals either way.
  return FormatFixed(inInches ? inches : inches * 2.54, 3, false);
}

}  // namespace

double MarginLimit(bool inches) { return inches ? kMaxMarginInches : kMaxMarginInches * 2.54; }

std::string PageRangeFaultText(std::int64_t first, std::int64_t last, std::int64_t pages) {
  // Tested before the lower bound, so 0 to -1 is reported as backwards.
  if (first > last) return Format("Pages %d to %d run backwards: the first page comes after the last.", {first, last});
  if (first < 1) return Format("Pages %d to %d: the pages are counted from 1.", {first, last});
  // Only the first page is held against the count: 3 to 9 of 5 pages is no fault, since Chosen
  // clamps the last page to 5.
  if (first <= pages) return {};
  // A one-page range reads in the singular: 7 to 7 of 5 gives "Page 7 holds no page of this
  // printout, which has 5 pages."
  const std::string range = last > first ? Format("Pages %d to %d hold", {first, last}) : Format("Page %d holds", {first});
  const std::string count = pages == 1 ? std::string("1 page") : Format("%.0n pages", {pages});
  return Format("%s no page of this printout, which has %s.", {range, count});
}

std::string PageRangeHoldsNoPageText(std::int64_t first, std::int64_t last, std::int64_t pages) {
  std::string fault = PageRangeFaultText(first, last, pages);
  // A range with no fault of its own still gets a sentence naming it.
  if (fault.empty()) fault = Format("Pages %d to %d hold no page of this printout.", {first, last});
  return fault + " Nothing was printed.";
}

bool LeastRoomLeft(const tPaperRoom& room) {
  return room.Width >= kLeastRoomInches && room.Height >= kLeastRoomInches;
}

tPrintRefusal NoRoomRefusal(bool inches, const tPaperRoom& room) {
  const std::string unit = inches ? "inches" : "centimeters";
  tPrintRefusal r;
  r.Text = "The margins leave no room for the printout.";
  r.Detail = Format("Of this paper's %s by %s %s the margins leave %s by %s %s, ",
                    {Length(room.PaperWidth, inches), Length(room.PaperHeight, inches), unit,
                     Length(std::max(0.0, room.Width), inches), Length(std::max(0.0, room.Height), inches), unit});
  // Below the least room the minimum is named; above it, the room was too small only for this
  // printout's columns and rows.
  if (!LeastRoomLeft(room))
    r.Detail += Format("and a printout needs at least %s by %s %s.",
                       {Length(kLeastRoomInches, inches), Length(kLeastRoomInches, inches), unit});
  else
    r.Detail += "too little for the columns and rows of this printout.";
  r.Detail += " Make the margins smaller.";
  return r;
}

std::array<std::string, 4> tPrintDialogModel::ShowMargins(bool inches) {
  Settings.Inches = inches;
  const tPrintMargins& m = Settings.Margins;
  for (double v : {m.Left, m.Right, m.Top, m.Bottom}) {
    // The limit is judged in the unit just stored, without converting: 200 passes in centimetres
    // but not in inches; negatives and NaN fail too.
    if (v >= 0 && v <= MarginLimit(inches)) continue;
    // The fallback values are inches, so the unit is reset to inches whatever was asked for.
    Settings.Inches = true;
    Settings.Margins = {0.5, 0.5, 0.5, 0.5};
    return {"0.500", "0.500", "0.500", "0.500"};
  }
  return {Format("%.3f", {m.Left}), Format("%.3f", {m.Right}), Format("%.3f", {m.Top}), Format("%.3f", {m.Bottom})};
}

void tPrintDialogModel::StoreLeft(const std::string& text, bool allEqual) {
  tPrintMargins& m = Settings.Margins;
  m.Left = KeptMargin(ParseFloat(text), Settings.Inches);
  if (allEqual) m.Right = m.Top = m.Bottom = m.Left;
}

void tPrintDialogModel::ChooseUnit(bool inches) {
  if (inches == Settings.Inches) return;
  // Converted before the unit is stored, since the direction depends on the old unit.
  Settings.Margins = inches ? CmToInches(Settings.Margins) : InchesToCm(Settings.Margins);
  Settings.Inches = inches;
}

void tPrintDialogModel::ChooseColor(bool color) {
  Settings.ColHdgBack = color ? DefaultPrintSettings.ColHdgBack : 0x000000;
}

tPrintSettings tPrintDialogModel::Chosen(const tPrintChoices& c) const {
  tPrintSettings s = Settings;
  tPrintMargins& m = s.Margins;
  m.Left = KeptMargin(ParseFloat(c.Margins[0]), c.Inches);
  if (c.AllEqual) {
    // The left edit stands for all four, also when it was not left before "Print".
    m.Right = m.Top = m.Bottom = m.Left;
  } else {
    m.Right = KeptMargin(ParseFloat(c.Margins[1]), c.Inches);
    m.Top = KeptMargin(ParseFloat(c.Margins[2]), c.Inches);
    m.Bottom = KeptMargin(ParseFloat(c.Margins[3]), c.Inches);
  }
  s.Inches = c.Inches;
  s.ForceBW = c.BlackAndWhite;
  s.Portrait = c.Portrait;
  // A page count of 0 or less still gives the range 1 to 1, and keeps clamp's lower bound at or
  // below its upper.
  const std::int32_t last = std::max(1, PageCount);
  s.FirstPage = 1;
  s.LastPage = last;
  if (c.Pages) {
    // Pages "0" to "99" of a 5-page printout become 1 to 5.
    s.FirstPage = std::clamp(ParseInt(c.FirstPage), 1, last);
    s.LastPage = std::clamp(ParseInt(c.LastPage), 1, last);
  }
  // The heading font copied from Settings is reduced here when it is larger than the main font.
  CapHeadingFont(s);
  s.HdgLines = c.HdgLines;
  s.VertLines = c.VertLines;
  s.LinesAround = c.LinesAround;
  // HorzLines is a count-like switch: 1 for lines, 0 for none.
  s.HorzLines = c.HorzLines ? 1 : 0;
  return s;
}

std::string tPrintDialogModel::PageRangeFault(const tPrintChoices& c) const {
  if (!c.Pages) return {};
  // The range as typed: one the count leaves empty is not taken for its last page.
  const std::int32_t first = std::max(1, ParseInt(c.FirstPage));
  const std::int32_t last = std::max(1, ParseInt(c.LastPage));
  return PageRangeFaultText(first, last, std::max(1, PageCount));
}

}  // namespace tavo
