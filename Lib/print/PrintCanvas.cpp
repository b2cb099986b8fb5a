/*
 * Turns the canvas's public drawing calls into its protected Draw hooks and keeps the pen: TextOut
 * and LineTo leave it where their drawing ended.
 */
#include "print/PrintCanvas.h"

namespace tavo {

void tPrintCanvas::TextOut(int x, int y, const std::string& text) {
  DrawText(x, y, text);
  // Text at x 100 measuring 40 leaves the pen at (140, y).
  penX_ = x + TextWidth(text);
  penY_ = y;
}

void tPrintCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void tPrintCanvas::LineTo(int x, int y) {
  DrawLine(penX_, penY_, x, y);
  penX_ = x;
  penY_ = y;
}

void tPrintCanvas::FillRect(int left, int top, int right, int bottom) { DrawFill(left, top, right, bottom); }

void tPrintCanvas::StretchDraw(int x, int y, int width, int height, const QImage& image) {
  DrawImage(x, y, width, height, image);
}

}  // namespace tavo
