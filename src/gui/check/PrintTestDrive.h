#pragma once
// The printed Test Drive results: page 1's summary (the wheel's numbers, the totals
// line), then the drawings with their results in blocks side by side over as many
// pages as they need, as the print layout plans them.
#include <string>
#include <vector>

#include "check/TestDriveModel.h"
#include "check/TestDrivePrintPlan.h"
#include "gui/common/PrintDocument.h"
#include "gui/common/ReportPrint.h"
#include "gui/uPrintSupport.h"
#include "print/PrintSettings.h"

namespace tavo {

class tPrintTestDrive final : public tReportPrint {
 public:
  // On the program's printer.
  tPrintTestDrive(tDrivePrintData data, const tPrintSettings& settings);
  // On a given device and document (tests).
  tPrintTestDrive(tDrivePrintData data, const tPrintSettings& settings, tPrintDevice& device, tPrintDocument& document);
  ~tPrintTestDrive();

  // Pages of the whole print (for the print dialog).
  std::int64_t Pages() const { return plan_.Pages; }
  const tDrivePrintPlan& Plan() const { return plan_; }
  // Prints the settings' page range; false when the document could not be started.
  bool Print();

 private:
  void Setup(const tPrintSettings& settings, tPrintDevice* device);
  void PageHeading(std::int64_t number);
  void Summary();
  void Block(const tDrivePrintPage& page, size_t block);
  void HeadingBand(int x, int y);
  // Prints row index at (x, y); the y below it.
  int Row(size_t index, int x, int y);

  tDrivePrintData data_;
  std::string versionLine_;
  int rh_ = 0;
  tDrivePrintPlan plan_;
  // Each row's result and the totals line in the lines they are printed in.
  std::vector<std::vector<std::string>> results_;
  std::vector<std::string> totals_;
};

}  // namespace tavo
