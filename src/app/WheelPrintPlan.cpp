/*
 * Works out a printed wheel's layout from printer metrics and supplies the texts the printout
 * measures and prints. WheelPrintColumnTexts names the texts whose widths come back as the
 * metrics' column widths; PlanWheelPrint turns those metrics into blocks per row, rows per page,
 * the page count and the combination range the settings' pages cover. The headings and
 * JoinTwoDigits give the printed lines themselves.
 */
#include "app/WheelPrintPlan.h"

#include <algorithm>

#include "core/DateUtils.h"
#include "core/Format.h"
#include "core/Lottery.h"
#include "core/QorUtilsText.h"
#include "engine/uWheel.h"

namespace tavo {

namespace {

// Rounds up; a divisor of 0 or less gives 0 instead of dividing.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return b <= 0 ? 0 : (a + b - 1) / b; }

}  // namespace

tWheelPrintPlan PlanWheelPrint(const tWheelPrintMetrics& m) {
  tWheelPrintPlan plan;
  const int h = std::max(1, m.TextHeight);
  const int width = m.Right - m.Left;
  const int height = m.Bottom - m.Top;

  // Each of the three cells adds its padding on both sides and 2 more pixels for its borders.
  plan.BlockWidth = (m.LineWidth + 2 * m.Pad + 2) + (m.CombinationWidth + 2 * m.Pad + 2) + (m.SumWidth + 2 * m.Pad + 2);
  const int step = plan.BlockWidth + m.Gap;
  plan.Blocks = step > 0 ? std::max(1, width / step) : 1;
  // Leftover width is spread over Blocks + 1 gaps: a width of 1000 with two 400-pixel blocks gives
  // gaps of 66.
  plan.Gap = std::max(0, (width - plan.Blocks * plan.BlockWidth) / (plan.Blocks + 1));

  // The heading takes three quarters of an inch plus one text line.
  plan.HeadingHeight = m.DpiY * 3 / 4 + h;
  plan.NumbersPerLine = m.NumberWidth > 0 ? std::max(1, (width - 4 * m.Pad) / m.NumberWidth) : 1;
  plan.NumberLines = std::max<int>(1, static_cast<int>(CeilDiv(m.NumberCount, plan.NumbersPerLine)));
  // The numbers block takes its lines, two more text lines and a sixth of an inch.
  plan.NumbersBlock = (plan.NumberLines + 2) * h + m.DpiY / 6;

  plan.RowsFirst = std::max(0, (height - plan.HeadingHeight - plan.NumbersBlock) / h);
  plan.RowsLater = std::max(1, (height - plan.HeadingHeight) / h);
  plan.Fits = plan.BlockWidth <= width && (height - plan.HeadingHeight) / h >= 1;

  const std::int64_t count = std::max<std::int64_t>(0, m.Count);
  const std::int64_t first = std::int64_t{plan.RowsFirst} * plan.Blocks;
  const std::int64_t later = std::int64_t{plan.RowsLater} * plan.Blocks;
  // For 924 combinations, 3 blocks, 50 rows on page 1 and 60 later: first is 150, later 180, and
  // pages are 1 + ceil(774 / 180) = 6.
  plan.Pages = count <= first ? 1 : 1 + CeilDiv(count - first, later);
  plan.DialogPages = plan.Pages;
  // The dialog gets the range's page count only when the range starts after page 1 and names a
  // last page.
  if (m.FirstPage > 1 && m.LastPage > 0) plan.DialogPages = std::max<std::int64_t>(0, m.LastPage - m.FirstPage + 1);

  // Pages beyond the end are cut before they are multiplied, so nothing overflows.
  const std::int64_t f = std::clamp<std::int64_t>(m.FirstPage, 1, plan.Pages + 1);
  const std::int64_t l = m.LastPage <= 0 ? plan.Pages : std::min(m.LastPage, plan.Pages);
  plan.FirstPageNumber = f;
  plan.LastPageNumber = l;
  plan.NumbersPage = f == 1 && l >= 1;
  if (f > l) {
    plan.FirstCombination = 1;
    plan.LastCombination = 0;
    return plan;
  }
  // Page f follows page 1 and f - 2 later pages: with the numbers above, page 3 starts at 180 +
  // 150 + 1 = 331.
  plan.FirstCombination = f == 1 ? 1 : later * (f - 2) + first + 1;
  plan.LastCombination = std::min(count, later * (l - 1) + first);
  return plan;
}

tWheelPrintColumnTexts WheelPrintColumnTexts(int pickSize, std::int64_t count, int highestNumber) {
  tWheelPrintColumnTexts t;
  t.Line = IntToText(count);
  for (int i = 1; i <= pickSize; ++i) t.Combination += (i > 1 ? "-" : "") + TwoDigits(i);
  // The highest number is raised to at least the pick size before the highest sum is taken.
  const std::string sum = IntToText(HighestSum(pickSize, std::max(highestNumber, pickSize)));
  // A highest sum of fewer than three digits is replaced by "Sum".
  t.Sum = sum.size() < 3 ? "Sum" : sum;
  return t;
}

std::string WheelPrintTitle(const std::string& productUpper) { return productUpper + " Print Wheeled Combinations"; }

std::string WheelPrintDialogTitle() { return "Wheeled Combinations"; }

std::string WheelPrintVersionLine(const std::string& build) { return "TAVO Version: " + build; }

std::string WheelPrintHeading(const tFilteredWheel& wheel) {
  if (!wheel.IsSaved()) return "(Not Saved)";
  std::string text = Format("(Saved: %s)", {DateToStr(wheel.SavedDate())});
  if (!wheel.Name().empty()) text += " Ref: " + wheel.Name();
  return text;
}

std::string WheelPrintSubHeading(const tFilteredWheel& wheel) {
  const tWheelDef& d = wheel.Definition();
  if (!wheel.HasFilters()) return Format("Pick-%d %s.", {d.PickSize, FullWheelTitle(d)});
  // The power count is appended after a dash only when there are power numbers.
  const std::string power = d.PowerCount > 0 ? "-" + IntToText(d.PowerCount) : std::string();
  return Format("Pick-%d Filtered Wheel %d%d0%.2d%s in %.0n combinations.",
                {d.PickSize, d.PickSize, d.PickSize, d.NumberCount, power, std::int64_t{wheel.CombinationCount()}});
}

std::string JoinTwoDigits(const std::uint8_t* numbers, int count) {
  std::string text;
  text.reserve(static_cast<std::size_t>(std::max(0, count)) * 3);
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += '-';
    text += TwoDigits(numbers[i]);
  }
  return text;
}

}  // namespace tavo
