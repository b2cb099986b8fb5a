/*
 * tReportPrint keeps the document a report prints on, owning a system-printer document when none
 * is given. It begins the print job with the settings' logo and the configuration's print fonts,
 * or the defaults without a configuration. PrintDocument brackets a drawing body between the start
 * and end of the document. OutlineRect draws a rectangle's edges.
 */
#include "gui/common/ReportPrint.h"

#include "files/uLogging.h"
#include "gui/WindowHelpers.h"
#include "gui/common/uDataGui.h"
#include "settings/uData.h"

namespace tavo {

// After this, document_ is never null; ownDocument_ keeps the fallback alive as long as the
// object.
tReportPrint::tReportPrint(tPrintDocument* document) : document_(document) {
  if (!document_) {
    ownDocument_ = std::make_unique<tSystemPrintDocument>();
    document_ = ownDocument_.get();
  }
}

tReportPrint::~tReportPrint() = default;

void tReportPrint::BeginJob(const tPrintSettings& settings, tPrintDevice* device, const std::string& title) {
  tConfigdata* config = Configdata();
  // logo_ is a member, so the address given to BeginPrint points to an image that outlives this
  // call.
  logo_ = PrintLogo(config, settings);
  const tFontRec hdg = config ? config->PrnHdgFont() : DefaultPrnHdgFont;
  const tFontRec titleFont = config ? config->PrnTitleFont() : DefaultPrnTitleFont;
  const QImage* logo = logo_.isNull() ? nullptr : &logo_;
  if (device)
    job_.BeginPrint(*device, settings, title, logo, hdg, titleFont);
  else
    job_.BeginPrint(settings, title, logo, hdg, titleFont);
}

bool tReportPrint::PrintDocument(const std::string& what, bool handleEvents, const std::function<void()>& body) {
  const tWaitCursor wait(handleEvents);
  if (!document_->BeginDoc()) {
    Log(what + ": the document could not be started");
    return false;
  }
  try {
    body();
  } catch (...) {
    document_->EndDoc();
    throw;
  }
  document_->EndDoc();
  return true;
}

// Draws four lines from the top-left corner back to it, so the pen ends at (left, top).
void OutlineRect(tPrintCanvas& canvas, int left, int top, int right, int bottom) {
  canvas.MoveTo(left, top);
  canvas.LineTo(right, top);
  canvas.LineTo(right, bottom);
  canvas.LineTo(left, bottom);
  canvas.LineTo(left, top);
}

}  // namespace tavo
