/*
 * A printer of fixed geometry (8.5 by 11 inches at 600 dpi by default) whose settings calls are
 * simply stored, and whose canvas keeps a list of draw calls. Each draw hook appends a tDrawOp
 * holding the coordinates, the text and the font, pen and brush current at that moment. Tests then
 * filter the list with Texts, Lines or FindText, or measure a recorded text again with WidthIn and
 * HeightIn.
 */
#pragma once
// A printer of fixed geometry whose canvas records every drawing call, with text
// sizes computed from the font: width = characters x |size| (x 1.5 in bold), height
// = 2 x |size|, each times Scale (5 at 600 pixels per inch is near a real font's size).
#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

#include "print/PrintCanvas.h"

namespace tavo::test {

// Text ops store their start point twice, fills store left, top, right and bottom, and images
// store the top-left corner and that corner plus the size.
struct tDrawOp {
  enum tKind { kText, kLine, kFill, kImage } Kind;
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  std::string Text;
  tFontRec Font;
  tColorRef Pen = 0, Brush = 0;
};

class tRecordingCanvas final : public tPrintCanvas {
 public:
  int TextWidth(const std::string& text) override { return WidthIn(Font(), text); }
  int TextHeight(const std::string&) override { return HeightIn(Font()); }

  int WidthIn(const tFontRec& font, const std::string& text) const {
    // For example, "Total" at size 10 and Scale 1 is 5 × 10 = 50 wide; a negative size measures
    // the same as a positive one.
    const int w = static_cast<int>(text.size()) * std::abs(font.Size) * Scale;
    // Integer arithmetic, so a bold width of 5 becomes 7.
    return (font.Style & tFontRec::fsBold) ? w * 3 / 2 : w;
  }
  int HeightIn(const tFontRec& font) const { return 2 * std::abs(font.Size) * Scale; }

  // Multiplies every width and height; tests raise it so that measured text sizes match the
  // device's resolution.
  int Scale = 1;
  std::vector<tDrawOp> Ops;

  std::vector<tDrawOp> Texts() const {
    std::vector<tDrawOp> out;
    for (const tDrawOp& op : Ops)
      if (op.Kind == tDrawOp::kText) out.push_back(op);
    return out;
  }
  std::vector<tDrawOp> Lines() const {
    std::vector<tDrawOp> out;
    for (const tDrawOp& op : Ops)
      if (op.Kind == tDrawOp::kLine) out.push_back(op);
    return out;
  }
  // rfind at position 0 is a starts-with test; the first match in recording order wins. The
  // pointer becomes invalid once Ops grows.
  const tDrawOp* FindText(const std::string& prefix) const {
    for (const tDrawOp& op : Ops)
      if (op.Kind == tDrawOp::kText && op.Text.rfind(prefix, 0) == 0) return &op;
    return nullptr;
  }

 protected:
  void DrawText(int x, int y, const std::string& text) override {
    // Font, pen and brush are copied at the moment of drawing, so later changes to the canvas do
    // not alter earlier ops.
    Ops.push_back({tDrawOp::kText, x, y, x, y, text, Font(), PenColor(), BrushColor()});
  }
  void DrawLine(int x1, int y1, int x2, int y2) override {
    Ops.push_back({tDrawOp::kLine, x1, y1, x2, y2, {}, Font(), PenColor(), BrushColor()});
  }
  void DrawFill(int l, int t, int r, int b) override {
    Ops.push_back({tDrawOp::kFill, l, t, r, b, {}, Font(), PenColor(), BrushColor()});
  }
  void DrawImage(int x, int y, int w, int h, const QImage&) override {
    // Only the image's rectangle is kept, never its pixels.
    Ops.push_back({tDrawOp::kImage, x, y, x + w, y + h, {}, Font(), PenColor(), BrushColor()});
  }
};

class tFakePrintDevice final : public tPrintDevice {
 public:
  std::vector<std::string> Names{"Office", "Label"};
  std::string Current = "Office";
  std::vector<std::string> Selected;
  bool Color = true;
  bool IsPortrait = true;
  std::string Title;
  int Dpi = 600, DpiVert = 600, OffX = 0, OffY = 0, Width = 5100, Height = 6600;
  tRecordingCanvas Paper;

  std::vector<std::string> PrinterNames() override { return Names; }
  std::string CurrentPrinter() override { return Current; }
  // Any name is accepted, even one that is not in Names; every call is logged in Selected.
  void SelectPrinter(const std::string& name) override {
    Selected.push_back(name);
    Current = name;
  }
  void SetColorMode(bool color) override { Color = color; }
  void SetPortrait(bool portrait) override { IsPortrait = portrait; }
  void SetTitle(const std::string& title) override { Title = title; }
  int DpiX() override { return Dpi; }
  int DpiY() override { return DpiVert; }
  int OffsetX() override { return OffX; }
  int OffsetY() override { return OffY; }
  int PageWidth() override { return Width; }
  int PageHeight() override { return Height; }
  tPrintCanvas& Canvas() override { return Paper; }
};

}  // namespace tavo::test
