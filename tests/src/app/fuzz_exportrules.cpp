// libFuzzer target for the export rules kept as text in the settings file: any text reads
// as rules the writer can use (line width 1 to 10,000, margin 0 to 10,000, lines per page
// not below 0, a known separator), those rules written and read again are the same, and
// the text of a wheel written with them ends, with every line ended by CR LF and, without
// headings or several per line, one line per combination.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/ExportRules.h"
#include "app/WheelTextWriter.h"
#include "engine/uWheel.h"

namespace {

using namespace tavo;

// Pick 3 of 7 numbers up to 99 (35 combinations), or every third of them kept.
std::unique_ptr<tFilteredWheel> SmallWheel(bool filtered) {
  tWheelDef def;
  def.PickSize = 3;
  def.NumberCount = 7;
  def.PowerCount = 0;
  def.MaxNumber = 99;
  def.Numbers.fill(127);
  def.Numbers[0] = 7;
  const std::uint8_t numbers[] = {1, 9, 10, 42, 77, 98, 99};
  for (int i = 0; i < 7; ++i) def.Numbers[i + 1] = numbers[i];
  auto w = std::make_unique<tFilteredWheel>(def);
  tCardinalArray kept;
  if (filtered)
    for (std::uint32_t o = 1; o <= 35; o += 3) kept.push_back(o);
  w->AssignLoaded(def, {}, kept);
  w->SetName("{fz} fuzz");
  return w;
}

}  // namespace

std::vector<std::string> tavo::fuzz::Seeds() {
  return {"[notepad,Clipboard],Comma,80,0,60", "[sums, Clipboard],Tab,0,5,40",
          "[PageHeadings,YourNrs,PageFooters,MultiColumn,LineNumbers,Sums,ColHeadings],Space,40,2,12",
          "[MultiColumn],Dash,1,10000,0", "[]"};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavo::fuzz::BeginInput();
  const std::string text(reinterpret_cast<const char*>(data), size);
  tExportRules rules;
  ExportRulesFromText(rules, text);
  FUZZ_CHECK(rules.LineWidth >= 1 && rules.LineWidth <= kMaxExportLineWidth);
  FUZZ_CHECK(rules.Margin >= 0 && rules.Margin <= kMaxExportMargin);
  FUZZ_CHECK(rules.LinesPerPage >= 0);
  FUZZ_CHECK(rules.Separator <= esNothing);
  FUZZ_CHECK(rules.Flags <= 511);
  tExportRules again;
  ExportRulesFromText(again, ExportRulesToText(rules));
  FUZZ_CHECK(again == rules);

  // Keep the output small: the margin and line width only make lines longer.
  rules.Margin %= 50;
  rules.LineWidth = 1 + rules.LineWidth % 200;
  rules.LinesPerPage %= 100;
  for (bool filtered : {false, true}) {
    auto wheel = SmallWheel(filtered);
    tStringTextOutput out;
    FUZZ_CHECK(WriteWheelTextTo(*wheel, rules, out) == tExportResult::Written);
    std::size_t lines = 0;
    for (std::size_t i = 0; i < out.Text.size(); ++i) {
      if (out.Text[i] == '\n') {
        FUZZ_CHECK(i > 0 && out.Text[i - 1] == '\r');
        ++lines;
      } else if (out.Text[i] == '\r') {
        FUZZ_CHECK(i + 1 < out.Text.size() && out.Text[i + 1] == '\n');
      }
    }
    FUZZ_CHECK(!out.Text.empty() && out.Text.back() == (rules.Has(erPageFooters) && rules.LinesPerPage > 0 ? '\f' : '\n'));
    const std::uint16_t extra = erPageHeadings | erMultiColumn | erYourNrs | erColHeadings;
    if ((rules.Flags & extra) == 0) FUZZ_CHECK(lines == static_cast<std::size_t>(wheel->CombinationCount()));
  }
  return 0;
}
