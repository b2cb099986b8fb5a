#pragma once
// What the printed reports of Win Check and Test Drive share: the print job on the
// program's printer or on a given device and document, begun with the settings' logo and
// the program's print fonts; a document ended also when printing fails; the canvas state
// a drawing step restores, and outlined cells.
#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "gui/common/PrintDocument.h"
#include "gui/uPrintSupport.h"
#include "print/PrintSettings.h"

namespace tavo {

class tReportPrint {
 public:
  tReportPrint(const tReportPrint&) = delete;
  tReportPrint& operator=(const tReportPrint&) = delete;

  const tPrintSupport& Job() const { return job_; }

 protected:
  // On the program's printer when document is null, else on that document.
  explicit tReportPrint(tPrintDocument* document);
  ~tReportPrint();
  // Begins the job titled title on device (the program's printer when null).
  void BeginJob(const tPrintSettings& settings, tPrintDevice* device, const std::string& title);
  // Runs body between the start and the end of the document, under the hourglass (with
  // handleEvents, waiting events are handled first). False, and what is logged with
  // ": the document could not be started", when the document does not start.
  bool PrintDocument(const std::string& what, bool handleEvents, const std::function<void()>& body);

  tPrintSupport job_;
  tPrintDocument* document_ = nullptr;

 private:
  std::unique_ptr<tPrintDocument> ownDocument_;
  QImage logo_;
};

// Restores the canvas' font and colours when a drawing step ends.
class tCanvasState {
 public:
  explicit tCanvasState(tPrintCanvas& canvas)
      : canvas_(canvas), font_(canvas.Font()), brush_(canvas.BrushColor()), pen_(canvas.PenColor()) {}
  ~tCanvasState() {
    canvas_.SetFont(font_);
    canvas_.SetBrushColor(brush_);
    canvas_.SetPenColor(pen_);
  }
  tCanvasState(const tCanvasState&) = delete;
  tCanvasState& operator=(const tCanvasState&) = delete;

 private:
  tPrintCanvas& canvas_;
  tFontRec font_;
  tColorRef brush_, pen_;
};

// The edges of a rectangle in the canvas' pen.
void OutlineRect(tPrintCanvas& canvas, int left, int top, int right, int bottom);

}  // namespace tavo
