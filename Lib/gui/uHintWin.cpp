/*
 * Replaces Qt's tooltips with a hint window styled from the hint settings. One application-wide
 * event filter, created by InstallHintWindow and kept in gHandler, takes each tooltip event and
 * stores its text and position. It shows the window after what is left of the settings' pause. The
 * hint hides after the settings' duration, or on the next leave, click, key, wheel or
 * deactivation. The window is created on first use and reused for every later hint.
 */
#include "gui/uHintWin.h"

#include <QApplication>
#include <algorithm>
#include <QEvent>
#include <QHelpEvent>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <QWidget>

#include "platform/QtText.h"
#include "gui/QtPrinter.h"

namespace tavo {

namespace {

QFont HintFont() {
  const tHintSettings& s = HintSettings();
  QFont f(ToQString(s.FontName));
  // A size of 0 or less falls back to 13 points.
  f.setPointSize(s.FontSize > 0 ? s.FontSize : 13);
  // FontStyle is a bit set: 1 is bold, 2 italic, 4 underline and 8 strike-out, so 5 gives bold
  // underlined text.
  f.setBold(s.FontStyle & 1);
  f.setItalic(s.FontStyle & 2);
  f.setUnderline(s.FontStyle & 4);
  f.setStrikeOut(s.FontStyle & 8);
  return f;
}

// Application-wide event filter that replaces the standard tooltip.
class tHintHandler final : public QObject {
 public:
  explicit tHintHandler(QObject* parent) : QObject(parent) {
    showTimer_.setSingleShot(true);
    hideTimer_.setSingleShot(true);
    connect(&showTimer_, &QTimer::timeout, this, [this] { ShowPending(); });
    connect(&hideTimer_, &QTimer::timeout, this, [this] { Hide(); });
  }
  // The window is created without a parent, so the handler deletes it itself.
  ~tHintHandler() override { delete window_; }

  bool enabled = true;

  // Null both before the first hint and while the window is hidden.
  tCusHintWindow* Window() const { return window_ && window_->isVisible() ? window_.data() : nullptr; }

  void Hide() {
    showTimer_.stop();
    hideTimer_.stop();
    if (window_) window_->hide();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ToolTip: {
        if (!enabled) {
          Hide();
          // With hints off, the tooltip event is consumed, so no hint of any kind appears.
          return true;
        }
        // A widget without a hint of its own lets the event go on to its parent (or to an
        // item view's own tips, which the tooltip palette styles).
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->toolTip().isEmpty()) return false;
        auto* help = static_cast<QHelpEvent*>(event);
        pendingText_ = widget->toolTip();
        pendingPos_ = help->globalPos();
        // The platform has already waited its wake-up delay; the rest of the pause follows.
        const int waited = QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
        const int rest = HintSettings().Pause - waited;
        // With a pause of 1000 ms and a wake-up delay of 700 ms, the hint appears 300 ms later;
        // with a pause of 500 ms it shows at once.
        if (rest > 0)
          showTimer_.start(rest);
        else
          ShowPending();
        // Consuming the event keeps Qt from also showing its own tooltip.
        return true;
      }
      case QEvent::Leave:
      case QEvent::MouseButtonPress:
      case QEvent::KeyPress:
      case QEvent::Wheel:
      case QEvent::WindowDeactivate:
        // Events on the hint window itself leave it up, and none of these events is consumed.
        if (watched != window_) Hide();
        return false;
      default:
        return false;
    }
  }

 private:
  void ShowPending() {
    if (!window_) window_ = new tCusHintWindow();
    window_->ShowHint(pendingPos_, pendingText_);
    const int duration = HintSettings().HidePause;
    // A duration of 0 or less keeps the hint up until one of the hiding events.
    if (duration > 0) hideTimer_.start(duration);
  }

  QPointer<tCusHintWindow> window_;
  QTimer showTimer_;
  QTimer hideTimer_;
  QString pendingText_;
  QPoint pendingPos_;
};

QPointer<tHintHandler> gHandler;

}  // namespace

tCusHintWindow::tCusHintWindow(QWidget* owner)
    : QLabel(owner, Qt::ToolTip | Qt::BypassGraphicsProxyWidget) {
  setWordWrap(true);
  setMargin(2);
  setTextFormat(Qt::PlainText);
  setAutoFillBackground(true);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setAttribute(Qt::WA_ShowWithoutActivating);
}

int tCusHintWindow::MaxHintWidth(const QPoint& globalPos) {
  QScreen* screen = QGuiApplication::screenAt(globalPos);
  if (!screen) screen = QGuiApplication::primaryScreen();
  // A screen 1920 pixels wide gives 384; with no screen at all, the limit is 200.
  return screen ? screen->geometry().width() / 5 : 200;
}

void tCusHintWindow::ShowHint(const QPoint& globalPos, const QString& text) {
  const tHintSettings& s = HintSettings();
  setFont(HintFont());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ColorRefToQColor(s.Color));
  pal.setColor(QPalette::WindowText, ColorRefToQColor(s.FontColor));
  setPalette(pal);
  setText(text);
  const int maxWidth = MaxHintWidth(globalPos);
  setMaximumWidth(maxWidth);
  // The width of the text on one line, at most the limit; the height follows the wrap.
  const int textWidth = fontMetrics().horizontalAdvance(text) + 2 * margin() + 2 * frameWidth() + 2;
  const int width = std::min(maxWidth, textWidth);
  const int height = heightForWidth(width);
  resize(width, height > 0 ? height : sizeHint().height());
  // The hint opens 2 pixels right of and 16 pixels below the pointer, then is pulled back inside
  // the screen's available area. The max keeps clamp's lower bound from exceeding its upper bound
  // when the hint is larger than the area.
  QPoint at = globalPos + QPoint(2, 16);
  if (QScreen* screen = QGuiApplication::screenAt(globalPos)) {
    const QRect area = screen->availableGeometry();
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width)));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - this->height())));
  }
  move(at);
  show();
}

void InstallHintWindow() {
  // Without an application object there is nothing to install on.
  if (!qApp) return;
  // Tips that other widgets show themselves take the same font and colours.
  QPalette pal = QToolTip::palette();
  pal.setColor(QPalette::ToolTipBase, ColorRefToQColor(HintSettings().Color));
  pal.setColor(QPalette::ToolTipText, ColorRefToQColor(HintSettings().FontColor));
  QToolTip::setPalette(pal);
  QToolTip::setFont(HintFont());
  // The filter is installed once; later calls only re-apply the palette and font and hide any hint
  // on screen.
  if (!gHandler) {
    gHandler = new tHintHandler(qApp);
    qApp->installEventFilter(gHandler);
  }
  gHandler->Hide();
}

void SetHintsEnabled(bool on) {
  if (!qApp) return;
  // Switching hints before they are installed installs them first, so the flag has a handler to
  // live on.
  if (!gHandler) InstallHintWindow();
  gHandler->enabled = on;
  if (!on) gHandler->Hide();
}

// True before any handler exists.
bool HintsEnabled() { return !gHandler || gHandler->enabled; }

tCusHintWindow* ActiveHintWindow() { return gHandler ? gHandler->Window() : nullptr; }

}  // namespace tavo
