#include "gui/WindowHelpers.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "platform/QtText.h"

namespace tavo {

QWidget* DialogOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return ProgramMainWindow();
}

bool PressFocusedButton(QWidget* window, const QKeyEvent* event) {
  if (!window || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)) return false;
  if (event->modifiers() & ~Qt::KeypadModifier) return false;
  // A push or tool button; a check box or radio button keeps its own keys.
  auto* button = qobject_cast<QAbstractButton*>(window->focusWidget());
  if (!button || qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) return false;
  if (!button->isEnabled() || !button->isVisible() || button->window() != window) return false;
  button->click();
  return true;
}

QWidget* ProgramMainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && qobject_cast<QMainWindow*>(w)) return w;
  return nullptr;
}

void CenterOnMainWindow(QWidget* window) {
  const QWidget* main = ProgramMainWindow();
  if (!window || !main || main == window) return;
  window->move(main->frameGeometry().center() - QPoint(window->width() / 2, window->height() / 2));
}

void KeepFrameOnWorkArea(QWidget* window) {
  if (!window || !window->isVisible() || window->isMaximized() || window->isFullScreen()) return;
  const QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QRect area = s->availableGeometry();
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  const QSize chrome = frame.size() - client.size();
  int left = frame.left(), top = frame.top(), width = frame.width(), height = frame.height();
  FitFrameToWorkArea(left, top, width, height, window->minimumWidth() + chrome.width(),
                     window->minimumHeight() + chrome.height(), {area.left(), area.top(), area.width(), area.height()});
  if (QRect(left, top, width, height) == frame) return;
  // The client's rectangle, which is what the window is placed (and stored) by.
  window->setGeometry(left + client.left() - frame.left(), top + client.top() - frame.top(), width - chrome.width(),
                      height - chrome.height());
}

namespace {

class tMinimiseGuard final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || qobject_cast<QMainWindow*>(window) || !window->isMinimized()) return false;
    // Once the window system's change has been handled.
    QTimer::singleShot(0, this, [window = QPointer<QWidget>(window)] {
      if (!window || !window->isVisible() || !window->isMinimized()) return;
      for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top) && top->isVisible() && top->isMinimized())
          top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
      window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
      window->raise();
      window->activateWindow();
    });
    return false;
  }
};

QPointer<tMinimiseGuard> gMinimiseGuard;

}  // namespace

void InstallMinimiseGuard() {
  if (gMinimiseGuard || !qApp) return;
  gMinimiseGuard = new tMinimiseGuard(qApp);
  qApp->installEventFilter(gMinimiseGuard);
}

void RemoveMinimiseGuard() { delete gMinimiseGuard.data(); }

QValidator::State tStorableTextValidator::validate(QString& input, int& pos) const {
  const QString before = input.left(pos);
  const QString keptBefore = StorableText(before);
  QString kept = keptBefore + StorableText(input.mid(pos));
  int cursor = static_cast<int>(keptBefore.size());
  if (max_ >= 0 && kept.size() > max_) {
    const int excess = static_cast<int>(kept.size()) - max_;
    const int cut = std::min(excess, cursor);
    kept.remove(cursor - cut, cut);
    cursor -= cut;
    kept.truncate(max_);
  }
  input = kept;
  pos = cursor;
  return Acceptable;
}

tWaitCursor::tWaitCursor(bool handleEvents) {
  if (!qApp) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (handleEvents) QCoreApplication::processEvents();
}

tWaitCursor::~tWaitCursor() {
  if (qApp) QApplication::restoreOverrideCursor();
}

QLabel* AddPlacedLabel(QWidget* panel, const char* name, const QString& text, int x, int y, int pixelSize, bool bold,
                       const QColor& color) {
  auto* label = new QLabel(text, panel);
  label->setObjectName(QString::fromLatin1(name));
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  label->adjustSize();
  label->move(x, y);
  return label;
}

void CenterInParent(QWidget* control) {
  if (!control || !control->parentWidget()) return;
  control->move((control->parentWidget()->width() - control->width()) / 2, control->y());
}

// The client's corner: a window manager's frame is not known until the window is shown,
// and a window placed before (the frame's corner taken as the client's) would creep by
// the frame's size at every start.
int tWidgetPlacement::Left() const { return widget_->geometry().x(); }
int tWidgetPlacement::Top() const { return widget_->geometry().y(); }
int tWidgetPlacement::Width() const { return widget_->width(); }
int tWidgetPlacement::Height() const { return widget_->height(); }
bool tWidgetPlacement::IsMaximized() const { return widget_->isMaximized(); }

void tWidgetPlacement::SetBounds(int left, int top, int width, int height) {
  widget_->setGeometry(left, top, width, height);
}

void tWidgetPlacement::Maximize() { widget_->setWindowState(widget_->windowState() | Qt::WindowMaximized); }

void tMainWindowAdapter::CenterOnScreen() {
  const tWorkArea a = WorkArea();
  window_->move(a.Left + (a.Width - window_->width()) / 2, a.Top + (a.Height - window_->height()) / 2);
}

bool tMainWindowAdapter::IsSizeable() const { return window_->minimumSize() != window_->maximumSize(); }
int tMainWindowAdapter::MinWidth() const { return window_->minimumWidth(); }
int tMainWindowAdapter::MinHeight() const { return window_->minimumHeight(); }
void tMainWindowAdapter::SetWidth(int width) { window_->resize(width, window_->height()); }

tWorkArea tMainWindowAdapter::WorkArea() const {
  QScreen* s = window_->screen();
  if (!s) s = QGuiApplication::primaryScreen();
  if (!s) return {0, 0, window_->width(), window_->height()};
  const QRect r = s->availableGeometry();
  return {r.left(), r.top(), r.width(), r.height()};
}

}  // namespace tavo
