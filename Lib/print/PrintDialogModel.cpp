#include "print/PrintDialogModel.h"

#include <cmath>

#include "core/Format.h"
#include "core/QorUtilsText.h"

namespace tavo {

std::string PageRangeHoldsNoPageText(std::int64_t first, std::int64_t last, std::int64_t pages) {
  const std::string range = last > first ? Format("Pages %d to %d hold", {first, last}) : Format("Page %d holds", {first});
  const std::string count = pages == 1 ? std::string("1 page") : Format("%.0n pages", {pages});
  return Format("%s no page of this printout, which has %s. Nothing was printed.", {range, count});
}

std::array<std::string, 4> tPrintDialogModel::ShowMargins(bool inches) {
  Settings.Inches = inches;
  const tPrintMargins& m = Settings.Margins;
  for (double v : {m.Left, m.Right, m.Top, m.Bottom}) {
    if (std::isfinite(v)) continue;
    Settings.Inches = true;
    Settings.Margins = {0.5, 0.5, 0.5, 0.5};
    return {"0.500", "0.500", "0.500", "0.500"};
  }
  return {Format("%.3f", {m.Left}), Format("%.3f", {m.Right}), Format("%.3f", {m.Top}), Format("%.3f", {m.Bottom})};
}

void tPrintDialogModel::StoreLeft(const std::string& text, bool allEqual) {
  tPrintMargins& m = Settings.Margins;
  m.Left = ParseFloat(text);
  if (allEqual) m.Right = m.Top = m.Bottom = m.Left;
}

void tPrintDialogModel::ChooseUnit(bool inches) {
  if (inches == Settings.Inches) return;
  Settings.Margins = inches ? CmToInches(Settings.Margins) : InchesToCm(Settings.Margins);
  Settings.Inches = inches;
}

void tPrintDialogModel::ChooseColor(bool color) {
  Settings.ColHdgBack = color ? DefaultPrintSettings.ColHdgBack : 0x000000;
}

void tPrintDialogModel::Collect(const tPrintChoices& c) {
  tPrintMargins& m = Settings.Margins;
  m.Left = ParseFloat(c.Margins[0]);
  if (c.AllEqual) {
    // The left edit stands for all four, also when it was not left before "Print".
    m.Right = m.Top = m.Bottom = m.Left;
  } else {
    m.Right = ParseFloat(c.Margins[1]);
    m.Top = ParseFloat(c.Margins[2]);
    m.Bottom = ParseFloat(c.Margins[3]);
  }
  Settings.Inches = c.Inches;
  Settings.ForceBW = c.BlackAndWhite;
  Settings.Portrait = c.Portrait;
  Settings.FirstPage = 1;
  Settings.LastPage = PageCount;
  if (c.Pages) {
    Settings.FirstPage = ParseInt(c.FirstPage);
    Settings.LastPage = ParseInt(c.LastPage);
  }
  CapHeadingFont(Settings);
  Settings.HdgLines = c.HdgLines;
  Settings.VertLines = c.VertLines;
  Settings.LinesAround = c.LinesAround;
  Settings.HorzLines = c.HorzLines ? 1 : 0;
}

}  // namespace tavo
