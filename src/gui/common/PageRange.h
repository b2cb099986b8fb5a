#pragma once
// A printout that draws all of its pages, printed from a first to a last page or only
// counted: it draws on this device and document as it would on paper, and the pages
// outside the range reach neither the real document nor its canvas. The page headings
// count every page, so a range keeps the numbers its pages have in the whole printout.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/common/PrintDocument.h"
#include "print/PrintCanvas.h"
#include "print/PrintSettings.h"

namespace tavo {

class tPageRangePrint final : public tPrintDevice, public tPrintDocument {
 public:
  // Prints pages first to last of the printout on the device and document.
  tPageRangePrint(tPrintDevice& device, tPrintDocument& document, std::int64_t first, std::int64_t last);
  // Counts the pages on the device (the counting printer): nothing is drawn or started.
  explicit tPageRangePrint(tPrintDevice& device);

  // The pages begun so far.
  std::int64_t Pages() const { return page_; }

  std::vector<std::string> PrinterNames() override { return device_.PrinterNames(); }
  std::string CurrentPrinter() override { return device_.CurrentPrinter(); }
  void SelectPrinter(const std::string& name) override { device_.SelectPrinter(name); }
  void SetColorMode(bool color) override { device_.SetColorMode(color); }
  void SetPortrait(bool portrait) override { device_.SetPortrait(portrait); }
  void SetTitle(const std::string& title) override { device_.SetTitle(title); }
  int DpiX() override { return device_.DpiX(); }
  int DpiY() override { return device_.DpiY(); }
  int OffsetX() override { return device_.OffsetX(); }
  int OffsetY() override { return device_.OffsetY(); }
  int PageWidth() override { return device_.PageWidth(); }
  int PageHeight() override { return device_.PageHeight(); }
  tPrintCanvas& Canvas() override { return canvas_; }

  bool BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;

 private:
  // Measures on the device's canvas; draws there only on the pages printed.
  class tRangeCanvas final : public tPrintCanvas {
   public:
    explicit tRangeCanvas(tPageRangePrint& owner) : owner_(owner) {}
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;

   protected:
    void DrawText(int x, int y, const std::string& text) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawFill(int left, int top, int right, int bottom) override;
    void DrawImage(int x, int y, int width, int height, const QImage& image) override;

   private:
    // The device's canvas in this one's font and colours.
    tPrintCanvas& Target();
    tPageRangePrint& owner_;
  };

  bool Drawing() const { return document_ && started_ && page_ >= first_ && page_ <= last_; }

  tPrintDevice& device_;
  tPrintDocument* document_ = nullptr;  // null: counting
  std::int64_t first_ = 1, last_ = 0;
  std::int64_t page_ = 0;
  bool started_ = false;
  tRangeCanvas canvas_{*this};
};

// A printout drawn whole by print on the device and document it is given.
using tWholePrintout = std::function<bool(tPrintDevice& device, tPrintDocument& document)>;

// The pages of the printout, drawn on the counting device.
std::int64_t CountPrintoutPages(tPrintDevice& counting, const tWholePrintout& print);

// Prints the settings' pages of the printout on the device and document (a last page of
// 0 prints to the end): its pages are counted first on the device, and a range that
// holds none of them is said and prints nothing. False when the document could not be
// started.
bool PrintPrintoutPages(tPrintDevice& device, tPrintDocument& document, const tPrintSettings& settings,
                        const tWholePrintout& print);

}  // namespace tavo
