#pragma once
// Printing a wheel: its combinations in blocks of Line / Combination / Sum across the
// page, the numbers block on page 1, a page range, with the long-run progress window
// counting pages.
#include <functional>
#include <string>

#include "app/WheelPrintPlan.h"
#include "gui/common/PrintDocument.h"
#include "gui/uPrintSupport.h"
#include "print/PrintSettings.h"

class QImage;

namespace tavo {

class tConfigdata;
class tFilteredWheel;
class tPrintDevice;
class tRunProgress;

// The layout of the wheel on a job set up with BeginPrint.
tWheelPrintPlan LayoutWheelPrint(tPrintSupport& job, const tFilteredWheel& wheel);

struct tWheelPrintTexts {
  std::string Title;    // the job's title, line 1 of the page heading
  std::string Version;  // line 2
  std::string Heading;
  std::string SubHeading;
};
tWheelPrintTexts WheelPrintTexts(const tConfigdata& config, const tFilteredWheel& wheel);

// Prints the plan's pages. The progress window, when given and more than one page is
// printed, counts pages and can cancel;
// Stop is asked between rows. False when cancelled (the job is aborted) or when the
// document cannot be started.
bool PrintWheelPages(tPrintSupport& job, tPrintDocument& document, const tFilteredWheel& wheel,
                     const tWheelPrintPlan& plan, const tWheelPrintTexts& texts, tRunProgress* progress = nullptr,
                     const std::function<bool()>& stop = {});

// The whole printout on a device: the hourglass, the job set up with the settings, the
// layout and the pages. False when cancelled or failed.
bool PrintWheel(tConfigdata& config, const tFilteredWheel& wheel, const tPrintSettings& settings,
                tPrintDevice& device, tPrintDocument& document, tRunProgress* progress = nullptr,
                const std::function<bool()>& stop = {});

}  // namespace tavo
