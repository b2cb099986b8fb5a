#include "gui/WindowHelpers.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <algorithm>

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

// A window that is minimised and restored with the program's others: a titled window of
// the program's (not a pop-up, hint or splash).
bool MinimisedWithTheProgram(const QWidget* window) {
  const Qt::WindowType type = window->windowType();
  return window->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
}

class tMinimiseGuard final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType() || following_) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!MinimisedWithTheProgram(window)) return false;
    const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    const bool minimised = window->isMinimized();
    if (was == minimised) return false;
    // Once the window system's change has been handled.
    QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(window), minimised] { Follow(window, minimised); });
    return false;
  }

 private:
  // The program's other shown windows follow the window down or back up.
  void Follow(QWidget* window, bool minimised) {
    if (!window || !window->isVisible() || window->isMinimized() != minimised) return;
    following_ = true;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top == window || !top->isVisible() || !MinimisedWithTheProgram(top) || top->isMinimized() == minimised)
        continue;
      top->setWindowState(minimised ? top->windowState() | Qt::WindowMinimized
                                    : top->windowState() & ~Qt::WindowMinimized);
    }
    following_ = false;
    if (minimised) return;
    // The window that takes the input (a modal dialog) comes back on top.
    QWidget* front = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : window;
    front->raise();
    front->activateWindow();
  }

  bool following_ = false;
};

QPointer<tMinimiseGuard> gMinimiseGuard;

}  // namespace

void InstallMinimiseGuard() {
  if (gMinimiseGuard || !qApp) return;
  gMinimiseGuard = new tMinimiseGuard(qApp);
  qApp->installEventFilter(gMinimiseGuard);
}

void RemoveMinimiseGuard() { delete gMinimiseGuard.data(); }

namespace {

// The frame a window manager puts around the window: its own once known, else that of
// another framed window of the program (a frame is known only once the window shows).
QMargins FrameMargins(const QWidget* window) {
  const auto margins = [](const QWidget* w) {
    const QRect f = w->frameGeometry(), c = w->geometry();
    return QMargins(c.left() - f.left(), c.top() - f.top(), f.right() - c.right(), f.bottom() - c.bottom());
  };
  const QMargins own = margins(window);
  if (!own.isNull()) return own;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != window && w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
      if (const QMargins m = margins(w); !m.isNull()) return m;
  return own;
}

class tScreenFit final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Sent before the window is shown on the screen: it shows where and as large as it fits.
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    const Qt::WindowType type = window->windowType();
    if (!window->isWindow() || (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)) return false;
    if (window->isMaximized() || window->isFullScreen() || window->isMinimized()) return false;
    Fit(window);
    return false;
  }

 private:
  static void Fit(QWidget* window) {
    const QScreen* s = QGuiApplication::screenAt(window->geometry().center());
    if (!s) s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    const QMargins m = FrameMargins(window);
    const int roomW = area.width() - m.left() - m.right();
    const int roomH = area.height() - m.top() - m.bottom();
    if (roomW <= 0 || roomH <= 0) return;
    // A minimum of the window's own (a fixed size, or a window without a layout) gives
    // way to the screen: what it holds is laid out on its size. One that a layout takes
    // from what it holds follows the layout (set here, it would stay).
    const bool ownMinimum = !window->layout() || window->minimumSize() == window->maximumSize();
    if (ownMinimum && (window->minimumWidth() > roomW || window->minimumHeight() > roomH))
      window->setMinimumSize(std::min(window->minimumWidth(), roomW), std::min(window->minimumHeight(), roomH));
    const int width = std::min(window->width(), roomW);
    const int height = std::min(window->height(), roomH);
    // A dialog that nothing placed is placed once it shows, over its owner and on the
    // screen (QDialog::adjustPosition): it only takes its size here.
    if (!window->testAttribute(Qt::WA_Moved) && qobject_cast<QDialog*>(window)) {
      if (QSize(width, height) != window->size()) window->resize(width, height);
      return;
    }
    // The client's corner, its frame within the area; the left and top edges (the title
    // bar) win.
    int x = std::min(window->geometry().x(), area.left() + area.width() - m.right() - width);
    int y = std::min(window->geometry().y(), area.top() + area.height() - m.bottom() - height);
    x = std::max(x, area.left() + m.left());
    y = std::max(y, area.top() + m.top());
    if (QRect(x, y, width, height) != window->geometry()) window->setGeometry(x, y, width, height);
  }
};

QPointer<tScreenFit> gScreenFit;

}  // namespace

void InstallScreenFit() {
  if (gScreenFit || !qApp) return;
  gScreenFit = new tScreenFit(qApp);
  qApp->installEventFilter(gScreenFit);
}

void RemoveScreenFit() { delete gScreenFit.data(); }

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
  // The frame is centred (a window's position is its frame's), its corner on the area.
  const tWorkArea a = WorkArea();
  const QSize frame = window_->frameGeometry().size();
  window_->move(std::max(a.Left, a.Left + (a.Width - frame.width()) / 2),
                std::max(a.Top, a.Top + (a.Height - frame.height()) / 2));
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
