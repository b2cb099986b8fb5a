#include "gui/app/WebWait.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <vector>

#include "core/Format.h"
#include "gui/app/fmAbout.h"
#include "gui/fmDlProgress.h"
#include "platform/MessagePump.h"
#include "platform/QtText.h"
#include "web/DownloadProgress.h"
#include "web/uWWW.h"

namespace tavo {

namespace {

// Holds alive now.
int gHolds = 0;

// The window that the web requests hold while they wait.
std::function<QMainWindow*()> gHeldWindow;

class tHeldDownloadWindow;
// The download window of the running download, made by the factory below.
tHeldDownloadWindow* gDownloadWindow = nullptr;

// The events by which a user acts on a window.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Enter:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// Closes the window once nothing of a run is left on the stack.
void CloseWhenUnwound(QPointer<QWidget> window, int delayMs) {
  QTimer::singleShot(delayMs, [window] {
    if (!window) return;
    if (gHolds > 0 || QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        QThread::currentThread()->loopLevel() > 1) {
      CloseWhenUnwound(window, 50);
      return;
    }
    window->close();
  });
}

class tMainWindowHold final : public QObject, public tRunProgress {
 public:
  tMainWindowHold(std::unique_ptr<tRunProgress> window, QMainWindow* main, tHoldOptions options)
      : window_(std::move(window)), main_(main), options_(std::move(options)) {
    ++gHolds;
    if (!main) return;
    for (QWidget* w : {main->centralWidget(), static_cast<QWidget*>(main->menuBar())}) {
      if (w && w->isEnabled()) {
        w->setEnabled(false);
        disabled_.push_back(w);
      }
    }
    if (!options_.Text.empty()) {
      banner_ = new QLabel(ToQString(options_.Text), main);
      banner_->setObjectName(QStringLiteral("lbWebWait"));
      banner_->setStyleSheet(
          QStringLiteral("QLabel { background: #FFF6C8; color: black; border: 1px solid #806000; padding: 8px; }"));
      QFont font = banner_->font();
      font.setBold(true);
      banner_->setFont(font);
      PlaceBanner();
      banner_->show();
      banner_->raise();
    }
    // Seen before the main window's own application-wide filter.
    qApp->installEventFilter(this);
  }
  ~tMainWindowHold() override {
    --gHolds;
    if (qApp) qApp->removeEventFilter(this);
    delete banner_;
    for (QWidget* w : disabled_)
      if (w) w->setEnabled(true);
    if (closeWanted_ && main_) CloseWhenUnwound(main_.data(), 0);
  }

  // What the banner says from now on.
  void SetBannerText(const std::string& text) {
    if (!banner_) return;
    banner_->setText(ToQString(text));
    PlaceBanner();
  }

  // Centred in the main window, above a window of its own that shows over it (a
  // download's window), so that neither hides the other.
  void PlaceBanner() {
    if (!banner_ || !main_) return;
    const int room = std::max(80, main_->width() - 40);
    banner_->setWordWrap(false);
    banner_->adjustSize();
    if (banner_->width() > room) {
      banner_->setWordWrap(true);
      banner_->setFixedWidth(room);
      banner_->adjustSize();
    }
    banner_->move((main_->width() - banner_->width()) / 2, (main_->height() - banner_->height()) / 2);
    constexpr int kTitleBar = 30;
    for (QWidget* w : main_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!w->isWindow() || !w->isVisible()) continue;
      const QRect over(main_->mapFromGlobal(w->geometry().topLeft()) - QPoint(0, kTitleBar),
                       w->size() + QSize(0, kTitleBar));
      if (over.intersects(banner_->geometry()))
        banner_->move(banner_->x(), std::max(0, over.top() - banner_->height() - 8));
    }
  }

  void SetTexts(const std::string& caption, const std::string& positionLabel,
                const std::string& rangeFormat) override {
    window_->SetTexts(caption, positionLabel, rangeFormat);
  }
  void Start(std::int32_t first, std::int32_t last) override { window_->Start(first, last); }
  void SetLotto(const std::string& name) override { window_->SetLotto(name); }
  bool Progress(std::int32_t position) override { return window_->Progress(position) || cancelled_; }
  bool Pump() override { return window_->Pump() || cancelled_; }
  bool Cancelled() const override { return cancelled_ || window_->Cancelled(); }
  void Cancel() override { cancelled_ = true; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!main_) return false;
    const QEvent::Type type = event->type();
    if (watched == main_) {
      if (type == QEvent::Close) {
        event->ignore();
        closeWanted_ = options_.CloseAfter;
        CancelFromWindow();
        return true;
      }
      if (type == QEvent::Resize && banner_) PlaceBanner();
    }
    // A shortcut or an action of the window, whatever window has the keyboard.
    if (type == QEvent::Shortcut) return OwnedByMain(watched);
    if (!IsUserInput(type)) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != main_) return false;
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      // The start-up splash leaves the keyboard with this window: Esc is meant for it.
      if (TAboutForm* splash = AboutForm(); splash && splash->IsSplash())
        splash->close();
      else
        CancelFromWindow();
      return true;
    }
    // Overridden here, so that no shortcut of the window is looked for.
    if (type == QEvent::ShortcutOverride) event->accept();
    return true;
  }

 private:
  void CancelFromWindow() {
    cancelled_ = true;
    if (options_.OnCancel) options_.OnCancel();
  }

  // Of the main window itself, not of a window it owns (a download's window).
  bool OwnedByMain(QObject* object) const {
    for (QObject* o = object; o; o = o->parent()) {
      if (o == main_) return true;
      if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) return false;
    }
    return false;
  }

  std::unique_ptr<tRunProgress> window_;
  QPointer<QMainWindow> main_;
  tHoldOptions options_;
  std::vector<QPointer<QWidget>> disabled_;
  QPointer<QLabel> banner_;
  bool cancelled_ = false;
  bool closeWanted_ = false;
};

// A download's window with the main window held for as long as it lives: the window is
// not modal, so that the main window's close box reaches the hold (a window manager's
// close of a window that a modal window blocks never reaches the program); nothing else of
// the main window acts meanwhile. The window belongs to the main window, so that it stays
// above it when the main window is clicked. The close box and Esc of the main window
// cancel the download as the window's Cancel does (a pause ends), and the close box then
// closes the program.
class tHeldDownloadWindow final : public tDownloadProgress {
 public:
  tHeldDownloadWindow() {
    QMainWindow* main = gHeldWindow ? gHeldWindow() : nullptr;
    form_ = new TdlProgressForm(main);
    form_->Modality = Qt::NonModal;
    tHoldOptions options;
    options.Text = WebWaitText(MakerSiteHost());
    options.CloseAfter = true;
    options.OnCancel = [form = form_] {
      if (form) form->SetCancelled(true);
    };
    auto hold = std::make_unique<tMainWindowHold>(NewMessagePump(), main, options);
    mainHold_ = hold.get();
    hold_ = std::move(hold);
    gDownloadWindow = this;
  }
  ~tHeldDownloadWindow() override {
    if (gDownloadWindow == this) gDownloadWindow = nullptr;
    delete form_.data();
  }

  void Prepare(const std::string& title, const std::string& fileName, std::int32_t total) override {
    mainHold_->SetBannerText(WebDownloadText(fileName, MakerSiteHost()));
    if (form_) form_->Prepare(title, fileName, total);
  }
  void ApplyColours() override {
    if (form_) form_->ApplyColours();
  }
  void ShowProgress() override {
    if (form_) form_->ShowProgress();
    mainHold_->PlaceBanner();
  }
  void ProcessMessages() override { QCoreApplication::processEvents(); }
  void SetPosition(std::int32_t bytes) override {
    if (form_) form_->SetPosition(bytes);
  }
  // A window gone with its owner counts as cancelled.
  bool IsCancelled() const override { return !form_ || form_->Cancelled; }

 private:
  QPointer<TdlProgressForm> form_;
  tMainWindowHold* mainHold_ = nullptr;
  std::unique_ptr<tRunProgress> hold_;
};

std::unique_ptr<tDownloadProgress> NewDownloadWindow() { return std::make_unique<tHeldDownloadWindow>(); }

bool DownloadCancelled() { return gDownloadWindow && gDownloadWindow->IsCancelled(); }

// The wait of one web request: nothing for a moment, then the main window's hold (which a
// download's window already keeps).
class tMainWindowWebWait final : public tRunProgress {
 public:
  void SetTexts(const std::string&, const std::string&, const std::string&) override {}
  void Start(std::int32_t, std::int32_t) override {}
  void SetLotto(const std::string&) override {}
  bool Progress(std::int32_t) override { return Pump(); }
  bool Pump() override {
    if (!hold_) {
      const auto waited = std::chrono::steady_clock::now() - start_;
      if (waited < std::chrono::milliseconds(kWebWaitGuardMs)) return false;
      if (gDownloadWindow) {
        hold_ = NewMessagePump(DownloadCancelled);
      } else {
        tHoldOptions options;
        options.Text = WebWaitText(MakerSiteHost());
        options.CloseAfter = true;
        hold_ = GuardedRunProgress(NewMessagePump(), gHeldWindow ? gHeldWindow() : nullptr, options);
      }
    }
    return hold_->Pump();
  }
  bool Cancelled() const override { return hold_ && hold_->Cancelled(); }

 private:
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::unique_ptr<tRunProgress> hold_;
};

}  // namespace

std::string WebWaitText(const std::string& host) {
  return Format("Waiting for the Corvanta web site (%s) ... Press Esc to cancel.", {host});
}

std::string WebDownloadText(const std::string& fileName, const std::string& host) {
  return Format("Downloading %s from the Corvanta web site (%s) ... Press Esc to cancel.", {fileName, host});
}

std::unique_ptr<tRunProgress> GuardedRunProgress(std::unique_ptr<tRunProgress> window, QMainWindow* main,
                                                 tHoldOptions options) {
  if (!window) return nullptr;
  return std::make_unique<tMainWindowHold>(std::move(window), main, std::move(options));
}

void InstallWebWait(std::function<QMainWindow*()> heldWindow) {
  gHeldWindow = std::move(heldWindow);
  SetDownloadProgressFactory(NewDownloadWindow);
  SetWebWaitFactory([]() -> std::unique_ptr<tRunProgress> { return std::make_unique<tMainWindowWebWait>(); });
}

void RemoveWebWait() {
  SetWebWaitFactory(nullptr);
  gHeldWindow = nullptr;
  SetDownloadProgressFactory(nullptr);
}

}  // namespace tavo
