#pragma once
// The printed win report: a summary page (the wheel's numbers, the numbers tested, how
// many of them the wheel holds and the winners per prize category), then the winning
// tickets in side-by-side blocks of the grid's columns over as many pages as needed.
#include <array>
#include <cstdint>
#include <string>

#include "check/WinReport.h"
#include "gui/common/PrintDocument.h"
#include "gui/common/ReportPrint.h"
#include "gui/uPrintSupport.h"
#include "print/PrintSettings.h"

namespace tavo {

class tPrintWinCheck final : public tReportPrint {
 public:
  // On the program's printer.
  tPrintWinCheck(tWinReportData data, const tPrintSettings& settings);
  // On a given device and document (tests).
  tPrintWinCheck(tWinReportData data, const tPrintSettings& settings, tPrintDevice& device, tPrintDocument& document);
  ~tPrintWinCheck();

  // Prints the whole report; false when the document could not be started.
  bool Print();

  int Pages() const { return pages_; }

 private:
  void Setup(const tPrintSettings& settings, tPrintDevice* device);
  void PageHeading();
  void PrintBody();
  void Summary();
  void NumbersTested();
  void MatchedAndTable();
  void WinningCombinationsTitle();
  void MeasureGrid();
  void HeadingBand(int x, int y);
  void GridRow(std::int64_t row, int x, int y);
  std::string Cell(int col, std::int64_t row) const;

  tWinReportData data_;
  std::string title1_, title2_, caption_, heading_;
  // The fonts of the winners' blocks: the settings' fonts, smaller when a block would
  // not fit the page.
  tFontRec gridMain_, gridHeading_;
  int lineHeight_ = 0;
  int y_ = 0;
  int summaryTop_ = 0;
  int padding_ = 0;
  std::array<int, 4> colWidths_{};
  int blockWidth_ = 0;
  int hdgTextHeight_ = 0;
  int printableWidth_ = 0;
  int rightLimit_ = 0;
  int pages_ = 0;
};

// The pages of the report with the settings, counted on the counting printer.
std::int64_t WinReportPages(const tWinReportData& data, const tPrintSettings& settings);
// Prints the settings' pages of the report on the program's printer, or on the device and
// document given; false when the document could not be started.
bool PrintWinReport(const tWinReportData& data, const tPrintSettings& settings, tPrintDevice* device = nullptr,
                    tPrintDocument* document = nullptr);

}  // namespace tavo
