#pragma once
// The printed Test Drive results: page 1's summary (the wheel's numbers, the totals
// line), then the drawings with their results in blocks side by side over as many
// pages as they need, as the print layout plans them.
#include <string>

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
  void Block(const tDrivePrintPage& page, int block);
  void HeadingBand(int x, int y);
  void Row(const tDrivePrintRow& row, int x, int y);

  tDrivePrintData data_;
  std::string versionLine_;
  int rh_ = 0;
  tDrivePrintPlan plan_;
};

}  // namespace tavo
