#pragma once
// One print job: the printable rectangle in printer pixels, the standard page heading,
// grid measuring, the column-heading band and text placing. Callers start the
// document, start new pages and end it on the printer themselves.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "print/PrintCanvas.h"
#include "print/PrintSettings.h"

class QImage;

namespace tavo {

// The cells of a grid to print; merged cells give an empty text.
class tPrintGrid {
 public:
  virtual ~tPrintGrid() = default;
  virtual int ColCount() const = 0;
  virtual int RowCount() const = 0;
  virtual std::string Cell(int col, int row) const = 0;
};

// A grid held as rows of texts (row 0: the column headings).
class tTextGrid final : public tPrintGrid {
 public:
  tTextGrid() = default;
  explicit tTextGrid(std::vector<std::vector<std::string>> rows) : rows_(std::move(rows)) {}
  int ColCount() const override;
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  std::string Cell(int col, int row) const override;
  std::vector<std::vector<std::string>>& Rows() { return rows_; }

 private:
  std::vector<std::vector<std::string>> rows_;
};

// The sample whose height is a font's text height (an ascender and a descender).
inline constexpr const char* kTextHeightSample = "Hy";

struct tPrintSupport {
  static constexpr int kMaxColumns = 256;

  tPrintSettings Settings;
  tDateTime StartTime = 0;
  std::int32_t PageNumber = 0;
  const QImage* Logo = nullptr;  // not owned
  std::int32_t mleft = 0, mtop = 0, mRight = 0, mbottom = 0;
  std::int32_t DpiX = 0, DpiY = 0;
  tFontRec HeadingFont;
  tFontRec TitleFont;
  std::int32_t LastTextHeight = 0, LastTextWidth = 0;
  std::int32_t CellPad = 0;
  std::int32_t ColumnGap = 0;
  std::int32_t TotalWidth = 0;
  std::array<std::int32_t, kMaxColumns> ColWidths{};
  std::int32_t RowHeight = 0;
  tPrintDevice* Device = nullptr;  // not owned

  // Sets up the job on the program's printer (or on the given device); does not start
  // the document.
  void BeginPrint(const tPrintSettings& settings, const std::string& title, const QImage* logo,
                  const tFontRec& headingFont, const tFontRec& titleFont);
  void BeginPrint(tPrintDevice& device, const tPrintSettings& settings, const std::string& title,
                  const QImage* logo, const tFontRec& headingFont, const tFontRec& titleFont);

  tPrintCanvas& Canvas() const;

  // Logo, two title lines, page number, print date, heading and sub-heading; adds 1 to
  // PageNumber.
  void pageHdg(const std::string& line1, const std::string& line2, const std::string& heading,
               const std::string& subHeading);
  // ColWidths, RowHeight and TotalWidth from the grid's cells. More columns than
  // ColWidths holds raise ERangeError.
  void MeasureGrid(const tPrintGrid& grid);
  // The heading band of a grid block at (x, y) of TotalWidth and the given height.
  void PrintColumnHeadings(const tPrintGrid& grid, int row, int lastRow, int x, int y, int height);
  // Width and height of a text with "<B>" ... "</B>" markup.
  void MeasureMarkup(const std::string& text, int& width, int& height);
  // A rule across the page with a bold text centred in a gap.
  void HeadingRule(int y, const std::string& text);
  // The left, bottom and right sides of a box between the margins.
  void DrawBox(int y1, int y2);

  void TextAtFont(int x, int y, const tFontRec& font, const std::string& text);
  void TextAtStyle(int x, int y, const std::string& text, tFontStyles style);
  void TextAtPen(const std::string& text, tFontStyles style);
  // A text wider than the margins leave is cut with "…".
  void CenterTextAt(int y, const tFontRec& font, const std::string& text);
  void RightTextAt(int x, int y, const tFontRec& font, const std::string& text);
  void MarkupTextOut(int x, int y, const std::string& text);

 private:
  int FontTextHeight() const;
};

// "…" in the program's 8-bit texts (Windows-1252).
inline constexpr const char* kEllipsis = "\x85";

// The text as it fits the width in the canvas' font: whole, without its trailing blanks,
// or cut with "…" at its end.
std::string FitTextToWidth(tPrintCanvas& canvas, const std::string& text, int width);

// Draws the image stretched into the rectangle; position and size must fit 16 bits.
void PrintBitmap(tPrintCanvas& canvas, int x, int y, int width, int height, const QImage& bitmap);

}  // namespace tavo
