/*
 * tPageRangePrint stands in as both device and document for a printout. Device queries pass to the
 * real device, while its canvas measures on the device's canvas but draws only on pages in range.
 * Document calls reach the real document only for those pages. CountPrintoutPages runs the
 * printout with no document to count its pages. PrintPrintoutPages counts first, clamps the
 * settings' range to that count, then runs the printout again through a range.
 */
#include "gui/common/PageRange.h"

#include <algorithm>

#include "gui/fmPrintDlg.h"

namespace tavo {

tPageRangePrint::tPageRangePrint(tPrintDevice& device, tPrintDocument& document, std::int64_t first,
                                 std::int64_t last)
    : device_(device), document_(&document), first_(std::max<std::int64_t>(1, first)), last_(last) {}

tPageRangePrint::tPageRangePrint(tPrintDevice& device) : device_(device) {}

// Counting mode starts no real document and reports success, so the printout draws every page
// through.
bool tPageRangePrint::BeginDoc() {
  page_ = 1;
  if (!document_) return true;
  started_ = document_->BeginDoc();
  return started_;
}

// The page count rises before the test. For example, with first 3 and last 5, pages 1 and 2 send
// nothing, page 3 uses the page the started document already has, pages 4 and 5 call NewPage, and
// page 6 is outside the range.
void tPageRangePrint::NewPage() {
  ++page_;
  // The real document's first page is the range's first.
  if (Drawing() && page_ > first_) document_->NewPage();
}

// Ends or aborts the real document only if it was started; clearing started_ makes a second call
// do nothing.
void tPageRangePrint::EndDoc() {
  if (started_) document_->EndDoc();
  started_ = false;
}

void tPageRangePrint::Abort() {
  if (started_) document_->Abort();
  started_ = false;
}

// The device canvas takes this canvas' font and colours before each use, so text measured on
// skipped pages matches what printed pages draw.
tPrintCanvas& tPageRangePrint::tRangeCanvas::Target() {
  tPrintCanvas& target = owner_.device_.Canvas();
  target.SetFont(Font());
  target.SetBrushColor(BrushColor());
  target.SetPenColor(PenColor());
  return target;
}

int tPageRangePrint::tRangeCanvas::TextWidth(const std::string& text) { return Target().TextWidth(text); }
int tPageRangePrint::tRangeCanvas::TextHeight(const std::string& text) { return Target().TextHeight(text); }

void tPageRangePrint::tRangeCanvas::DrawText(int x, int y, const std::string& text) {
  if (owner_.Drawing()) Target().TextOut(x, y, text);
}

void tPageRangePrint::tRangeCanvas::DrawLine(int x1, int y1, int x2, int y2) {
  if (!owner_.Drawing()) return;
  tPrintCanvas& target = Target();
  target.MoveTo(x1, y1);
  target.LineTo(x2, y2);
}

void tPageRangePrint::tRangeCanvas::DrawFill(int left, int top, int right, int bottom) {
  if (owner_.Drawing()) Target().FillRect(left, top, right, bottom);
}

void tPageRangePrint::tRangeCanvas::DrawImage(int x, int y, int width, int height, const QImage& image) {
  if (owner_.Drawing()) Target().StretchDraw(x, y, width, height, image);
}

std::int64_t CountPrintoutPages(tPrintDevice& counting, const tWholePrintout& print) {
  tPageRangePrint pages(counting);
  print(pages, pages);
  // At least 1, even when the printout begins no page.
  return std::max<std::int64_t>(1, pages.Pages());
}

bool PrintPrintoutPages(tPrintDevice& device, tPrintDocument& document, const tPrintSettings& settings,
                        const tWholePrintout& print) {
  const std::int64_t pages = CountPrintoutPages(device, print);
  // A first page below 1 counts as 1. A last page of 0 or less means the end, and one past the end
  // is cut to the page count.
  const std::int64_t first = std::max(1, settings.FirstPage);
  const std::int64_t last = settings.LastPage > 0 ? std::min<std::int64_t>(settings.LastPage, pages) : pages;
  // For example, a first page of 12 in a 10-page printout is reported to the user; it returns true
  // because the document did not fail to start.
  if (first > pages || first > last) {
    ShowPageRangeHoldsNoPage(first, settings.LastPage > 0 ? settings.LastPage : first, pages);
    return true;
  }
  tPageRangePrint range(device, document, first, last);
  return print(range, range);
}

}  // namespace tavo
