#pragma once
// The drawing surface and the printer of a print job, as small interfaces: the Qt
// printer implements them for real printouts, tests use fakes.
#include <string>
#include <vector>

#include "print/PrintSettings.h"

class QImage;

namespace tavo {

// A canvas in printer pixels: a current font, a brush and a pen colour and a pen
// position, as the printouts use them.
class tPrintCanvas {
 public:
  virtual ~tPrintCanvas() = default;

  void SetFont(const tFontRec& font) { font_ = font; }
  const tFontRec& Font() const { return font_; }
  void SetFontStyle(tFontStyles style) { font_.Style = style; }
  void SetFontSize(int size) { font_.Size = size; }
  void SetBrushColor(tColorRef color) { brush_ = color; }
  tColorRef BrushColor() const { return brush_; }
  void SetPenColor(tColorRef color) { pen_ = color; }
  tColorRef PenColor() const { return pen_; }
  int PenX() const { return penX_; }
  int PenY() const { return penY_; }

  // Size of a text in the current font.
  virtual int TextWidth(const std::string& text) = 0;
  virtual int TextHeight(const std::string& text) = 0;

  // The text with its top-left corner at (x, y) in the font's colour; the pen moves
  // to the end of the text.
  void TextOut(int x, int y, const std::string& text);
  void MoveTo(int x, int y);
  // A line in the pen colour from the pen position; the pen moves to (x, y).
  void LineTo(int x, int y);
  // The rectangle filled with the brush colour.
  void FillRect(int left, int top, int right, int bottom);
  // The image stretched into the rectangle.
  void StretchDraw(int x, int y, int width, int height, const QImage& image);

 protected:
  virtual void DrawText(int x, int y, const std::string& text) = 0;
  virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
  virtual void DrawFill(int left, int top, int right, int bottom) = 0;
  virtual void DrawImage(int x, int y, int width, int height, const QImage& image) = 0;

 private:
  tFontRec font_{"Tahoma", 9, 0, 0x000000};
  tColorRef brush_ = 0xFFFFFF;
  tColorRef pen_ = 0x000000;
  int penX_ = 0;
  int penY_ = 0;
};

// The printer a job prints on: the printer list, the current printer, its set-up and
// its geometry in device pixels.
class tPrintDevice {
 public:
  virtual ~tPrintDevice() = default;

  virtual std::vector<std::string> PrinterNames() = 0;
  virtual std::string CurrentPrinter() = 0;
  virtual void SelectPrinter(const std::string& name) = 0;
  virtual void SetColorMode(bool color) = 0;
  virtual void SetPortrait(bool portrait) = 0;
  virtual void SetTitle(const std::string& title) = 0;

  // Logical pixels per inch.
  virtual int DpiX() = 0;
  virtual int DpiY() = 0;
  // Offsets of the printable area from the paper's edge, and the paper's size.
  virtual int OffsetX() = 0;
  virtual int OffsetY() = 0;
  virtual int PageWidth() = 0;
  virtual int PageHeight() = 0;

  virtual tPrintCanvas& Canvas() = 0;
};

}  // namespace tavo
