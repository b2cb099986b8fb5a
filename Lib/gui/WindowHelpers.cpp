#include "gui/WindowHelpers.h"

#include <QWidget>

namespace tavo {

void CenterInParent(QWidget* control) {
  if (!control || !control->parentWidget()) return;
  control->move((control->parentWidget()->width() - control->width()) / 2, control->y());
}

int tWidgetPlacement::Left() const { return widget_->x(); }
int tWidgetPlacement::Top() const { return widget_->y(); }
int tWidgetPlacement::Width() const { return widget_->width(); }
int tWidgetPlacement::Height() const { return widget_->height(); }
bool tWidgetPlacement::IsMaximized() const { return widget_->isMaximized(); }

void tWidgetPlacement::SetBounds(int left, int top, int width, int height) {
  widget_->move(left, top);
  widget_->resize(width, height);
}

void tWidgetPlacement::Maximize() { widget_->setWindowState(widget_->windowState() | Qt::WindowMaximized); }

}  // namespace tavo
