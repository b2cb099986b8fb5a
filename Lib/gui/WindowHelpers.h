#pragma once
// Small window helpers: centring a control in its parent and the window placement
// that the settings store saves and restores.
#include "files/cnfigini.h"

class QWidget;

namespace tavo {

// Sets the control's left edge to (parent width - control width) div 2.
void CenterInParent(QWidget* control);

// A window as the settings store's placement routines see it.
class tWidgetPlacement final : public tFormPlacementTarget {
 public:
  explicit tWidgetPlacement(QWidget* widget) : widget_(widget) {}
  int Left() const override;
  int Top() const override;
  int Width() const override;
  int Height() const override;
  bool IsMaximized() const override;
  void SetBounds(int left, int top, int width, int height) override;
  void Maximize() override;

 private:
  QWidget* widget_;
};

}  // namespace tavo
