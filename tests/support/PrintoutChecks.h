#pragma once
// What lies wrong on a recorded printout: a text, line, fill or image outside the
// printable rectangle, and a text that a vertical line crosses (a cell's text out of
// its cell).
#include <algorithm>
#include <string>
#include <vector>

#include "FakePrinter.h"

namespace tavo::test {

struct tPaperRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

inline std::string DescribeOp(const tDrawOp& op) {
  const char* kinds[] = {"text", "line", "fill", "image"};
  std::string s = std::string(kinds[op.Kind]) + " (" + std::to_string(op.X1) + "," + std::to_string(op.Y1) + ")-(" +
                  std::to_string(op.X2) + "," + std::to_string(op.Y2) + ")";
  if (op.Kind == tDrawOp::kText) s += " \"" + op.Text + "\"";
  return s;
}

// pageStarts: the index of the first op of each page after the first (lines cross only
// texts of their own page).
inline std::vector<std::string> LayoutFaults(const tRecordingCanvas& paper, const tPaperRect& area,
                                             const std::vector<std::size_t>& pageStarts = {}) {
  std::vector<std::string> faults;
  struct tBox {
    const tDrawOp* Op;
    int L, T, R, B;
    std::size_t Page;
  };
  std::vector<tBox> texts, downs;
  for (std::size_t i = 0; i < paper.Ops.size(); ++i) {
    const tDrawOp& op = paper.Ops[i];
    const auto page = static_cast<std::size_t>(
        std::upper_bound(pageStarts.begin(), pageStarts.end(), i) - pageStarts.begin());
    tBox b{&op, std::min(op.X1, op.X2), std::min(op.Y1, op.Y2), std::max(op.X1, op.X2), std::max(op.Y1, op.Y2), page};
    if (op.Kind == tDrawOp::kText) {
      b.R = op.X1 + paper.WidthIn(op.Font, op.Text);
      b.B = op.Y1 + paper.HeightIn(op.Font);
      if (op.Text.find_first_not_of(' ') == std::string::npos) continue;
      texts.push_back(b);
    }
    if (op.Kind == tDrawOp::kLine && op.X1 == op.X2) downs.push_back(b);
    if (b.L < area.Left || b.R > area.Right || b.T < area.Top || b.B > area.Bottom)
      faults.push_back("outside the printable area: " + DescribeOp(op));
  }
  for (const tBox& t : texts) {
    // Trailing blanks print nothing.
    const std::string& text = t.Op->Text;
    const int inked = t.Op->X1 + paper.WidthIn(t.Op->Font, text.substr(0, text.find_last_not_of(' ') + 1));
    for (const tBox& d : downs)
      if (d.Page == t.Page && d.L > t.L && d.L < inked && d.T < t.B && d.B > t.T) {
        faults.push_back("crossed by the line " + DescribeOp(*d.Op) + ": " + DescribeOp(*t.Op));
        break;
      }
  }
  return faults;
}

}  // namespace tavo::test
