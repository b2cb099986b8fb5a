#include "gui/filterui/FilterListPrint.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "engine/uWheel.h"

namespace tavo {

namespace {

constexpr int kColumns = 5;
constexpr tColorRef kWhite = 0xFFFFFF;

// A page position as the canvas takes it; page arithmetic is done in 64 bits.
int At(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// The widest percentage an effect column shows.
constexpr const char* kPercentTemplate = "100.00%";

class tListPrinter {
 public:
  tListPrinter(tPrintSupport& job, const tPrintGrid& grid) : job_(job), grid_(grid), canvas_(job.Canvas()) {}

  void Measure() {
    const tPrintSettings& s = job_.Settings;
    margin_ = job_.DpiX / 16;
    main_ = s.MainFont;
    heading_ = s.ColHdgFont;
    canvas_.SetFont(main_);
    numbersHeight_ = std::max(1, canvas_.TextHeight(kTextHeightSample));
    // A table wider than the page (long parameters) is set smaller until it fits.
    const std::int64_t printable = std::int64_t{job_.mRight} - job_.mleft;
    for (;;) {
      std::fill(std::begin(widths_), std::end(widths_), 0);
      canvas_.SetFont(main_);
      percentWidth_ = canvas_.TextWidth(kPercentTemplate);
      for (int row = 0; row < grid_.RowCount(); ++row) {
        canvas_.SetFont(row == 0 ? heading_ : main_);
        for (int col = 0; col < kColumns; ++col) {
          const std::string text = grid_.Cell(col, row);
          // The effect columns' texts take the room their alignment on "%" moves them by.
          const std::int64_t shift = row > 0 && col >= 3 ? PercentShift(text) : 0;
          widths_[col] = std::max<std::int64_t>(widths_[col], shift + canvas_.TextWidth(text));
        }
      }
      tableWidth_ = 0;
      for (std::int64_t w : widths_) tableWidth_ += w + 2 * margin_ + 2;
      const tFontRec smaller = OnePointSmaller(main_);
      if (tableWidth_ <= printable || smaller.Size == main_.Size) break;
      main_ = smaller;
      CapHeadingSize(heading_, main_);
    }
    canvas_.SetFont(main_);
    rowHeight_ = std::max(1, canvas_.TextHeight(kTextHeightSample));
    left_ = job_.mleft + std::max<std::int64_t>(0, (printable - tableWidth_) / 2);
    percentWidth_ = canvas_.TextWidth(kPercentTemplate);
  }

  std::int64_t RowHeight() const { return rowHeight_; }

  // "Your %d Numbers" with the numbers below it in a box; returns where the rows start.
  std::int64_t NumbersBlock(std::int64_t y, const tWheelDef& def) {
    const tPrintSettings& s = job_.Settings;
    canvas_.SetFont(s.MainFont);
    canvas_.SetPenColor(s.MainFont.Color);
    const int n = std::clamp(def.NumberCount, 0, 99);
    const int p = std::clamp(def.PowerCount, 0, n);
    job_.HeadingRule(At(y), Format("Your %d Numbers", {n}));
    const std::int64_t start = std::int64_t{job_.mleft} + job_.DpiX / 4;
    const std::int64_t limit = std::int64_t{job_.mRight} - job_.DpiX / 4;
    std::int64_t lineTop = y + numbersHeight_;
    std::int64_t x = start;
    for (int i = 1; i <= n; ++i) {
      const std::string text = TwoDigits(def.Numbers[static_cast<std::size_t>(i)]) + (i < n ? "-" : "");
      const tFontStyles style = i <= p ? tFontRec::fsBold : 0;
      canvas_.SetFontStyle(style);
      const int width = canvas_.TextWidth(text);
      canvas_.SetFontStyle(s.MainFont.Style);
      // At least one number on every line.
      if (x > start && x + width > limit) {
        x = start;
        lineTop += numbersHeight_;
      }
      job_.TextAtStyle(At(x), At(lineTop), text, style);
      x += width;
    }
    const std::int64_t boxBottom = lineTop + 2 * numbersHeight_;
    job_.DrawBox(At(y), At(boxBottom));
    return boxBottom + job_.DpiY / 4;
  }

  void HeadingBand(std::int64_t y) {
    const tPrintSettings& s = job_.Settings;
    const std::int64_t h = rowHeight_;
    canvas_.SetBrushColor(s.ColHdgBack);
    canvas_.FillRect(At(left_), At(y), At(left_ + tableWidth_), At(y + h));
    canvas_.SetBrushColor(kWhite);
    canvas_.SetFont(heading_);
    const std::int64_t textY = y + (h - canvas_.TextHeight(kTextHeightSample)) / 2;
    std::int64_t cellLeft = left_;
    for (int col = 0; col < kColumns; ++col) {
      const std::int64_t cellRight = cellLeft + widths_[col] + 2 * margin_ + 2;
      const std::string text = grid_.Cell(col, 0);
      const std::int64_t x = col == 0 ? cellRight - margin_ - canvas_.TextWidth(text) : cellLeft + margin_;
      canvas_.TextOut(At(x), At(textY), text);
      if (s.HdgLines || (s.VertLines && col != kColumns - 1)) {
        canvas_.SetPenColor(kWhite);
        Line(cellRight, y, cellRight, y + h);
      }
      cellLeft = cellRight;
    }
    canvas_.SetPenColor(s.MainFont.Color);
    if (s.LinesAround || s.VertLines) Sides(y, h);
    if (s.LinesAround) Line(left_, y, left_ + tableWidth_, y);
    canvas_.SetFont(main_);
  }

  void Row(int row, std::int64_t y, bool lastOfPage) {
    const tPrintSettings& s = job_.Settings;
    const std::int64_t h = rowHeight_;
    canvas_.SetFont(main_);
    canvas_.SetPenColor(s.MainFont.Color);
    const std::int64_t textY = y + (h - canvas_.TextHeight(kTextHeightSample)) / 2;
    std::int64_t cellLeft = left_;
    for (int col = 0; col < kColumns; ++col) {
      const std::int64_t cellRight = cellLeft + widths_[col] + 2 * margin_ + 2;
      const std::string text = grid_.Cell(col, row);
      std::int64_t x = cellLeft + margin_;
      if (col == 0) {
        x = cellRight - margin_ - canvas_.TextWidth(text);
      } else if (col >= 3) {
        // Aligned on the percent sign: its part up to "%" ends where "100.00%" would end.
        x += PercentShift(text);
      }
      canvas_.TextOut(At(x), At(textY), text);
      if (s.VertLines && col != kColumns - 1) Line(cellRight, y, cellRight, y + h);
      cellLeft = cellRight;
    }
    if (s.LinesAround || s.VertLines) Sides(y, h);
    if (s.HorzLines > 0) {
      Line(left_, y, left_ + tableWidth_, y);
      Line(left_, y + h, left_ + tableWidth_, y + h);
    }
    if (s.LinesAround && (row == grid_.RowCount() - 1 || lastOfPage)) Line(left_, y + h, left_ + tableWidth_, y + h);
  }

 private:
  // How far right a text moves so that its "%" ends where the template's does (in the
  // canvas' font); 0 for a text without "%" or a wider part before it.
  std::int64_t PercentShift(const std::string& text) {
    const std::size_t percent = text.find('%');
    if (percent == std::string::npos) return 0;
    return std::max<std::int64_t>(0, percentWidth_ - canvas_.TextWidth(text.substr(0, percent + 1)));
  }

  void Line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    canvas_.MoveTo(At(x1), At(y1));
    canvas_.LineTo(At(x2), At(y2));
  }
  void Sides(std::int64_t y, std::int64_t h) {
    Line(left_, y, left_, y + h);
    Line(left_ + tableWidth_, y, left_ + tableWidth_, y + h);
  }

  tPrintSupport& job_;
  const tPrintGrid& grid_;
  tPrintCanvas& canvas_;
  std::int64_t widths_[kColumns] = {};
  std::int64_t margin_ = 0;
  std::int64_t rowHeight_ = 1;
  std::int64_t numbersHeight_ = 1;  // the lines of the numbers block, in the main font
  std::int64_t tableWidth_ = 0;
  std::int64_t left_ = 0;
  std::int64_t percentWidth_ = 0;
  // The table's fonts: the settings' fonts, smaller when the table would not fit the page.
  tFontRec main_, heading_;
};

}  // namespace

bool PrintFilterListPages(tPrintSupport& job, tPrintDocument& document, const tPrintGrid& grid,
                          const tWheelDef& wheel, const tFilterListPrintTexts& texts) {
  if (!document.BeginDoc()) return false;
  try {
    tListPrinter printer(job, grid);
    printer.Measure();
    const std::int64_t h = printer.RowHeight();
    const std::int64_t rowsTop = std::int64_t{job.mtop} + job.DpiY * 3 / 4;
    job.PageNumber = 1;
    job.pageHdg(texts.JobTitle, texts.VersionLine, texts.Heading, texts.SubHeading);
    std::int64_t y = printer.NumbersBlock(rowsTop, wheel);
    printer.HeadingBand(y);
    y += h;
    int rowsOnPage = 0;
    const int lastRow = grid.RowCount() - 1;
    for (int row = 1; row <= lastRow; ++row) {
      // A new page before a row that would reach the bottom margin; every page takes at
      // least one row, so a short page still makes progress.
      if (rowsOnPage > 0 && y + h >= job.mbottom) {
        document.NewPage();
        job.pageHdg(texts.JobTitle, texts.VersionLine, texts.Heading, texts.SubHeading);
        y = rowsTop;
        printer.HeadingBand(y);
        y += h;
        rowsOnPage = 0;
      }
      const bool lastOfPage = y + 2 * h >= job.mbottom;
      printer.Row(row, y, lastOfPage);
      y += h;
      ++rowsOnPage;
    }
    document.EndDoc();
  } catch (...) {
    document.Abort();
    throw;
  }
  return true;
}

}  // namespace tavo
