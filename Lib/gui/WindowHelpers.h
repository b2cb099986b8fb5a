#pragma once
// Small window helpers: centring a control in its parent, and the one placement rule by
// which the settings store saves and restores windows: the client's rectangle
// (QWidget::geometry), restored by setGeometry, with or without a window manager's frame.
#include "files/cnfigini.h"
#include "settings/uBaseData.h"

#include <QString>
#include <QValidator>

class QColor;
class QKeyEvent;
class QLabel;
class QWidget;

namespace tavo {

// A label at (x, y) on panel, sized to its text in the given pixel size, weight and colour.
QLabel* AddPlacedLabel(QWidget* panel, const char* name, const QString& text, int x, int y, int pixelSize, bool bold,
                       const QColor& color);

// Sets the control's left edge to (parent width - control width) div 2.
void CenterInParent(QWidget* control);

// The window that a window opened now belongs to: the modal window on top, else the active
// window, else the program's main window (nullptr when there is none). While a modal
// window is up it is the only one that takes input, so a window outside it would be
// blocked; and right after a dialog closes the window system may not have activated
// another window yet (an X display activates windows asynchronously, or not at all without
// a window manager).
QWidget* DialogOwner();

// The program's main window while it shows (the visible top-level QMainWindow), else
// nullptr.
QWidget* ProgramMainWindow();

// Moves a window so that its centre is over the main window's centre: for a dialog that
// belongs with the main window though another window opens and owns it. Nothing without a
// main window.
void CenterOnMainWindow(QWidget* window);

// Keeps a shown window's frame, title bar included, on its screen's work area
// (FitFrameToWorkArea). The frame is known only once a window manager has framed the
// window: a client placed at the work area's top would otherwise leave its title bar above
// the screen. A maximized or hidden window is left as it is.
void KeepFrameOnWorkArea(QWidget* window);

// While installed (the program's seams install it), every window of the program fits the
// screen it opens on: as it shows, a window larger than the screen's work area (its frame
// counted, as far as it is known) is made smaller, down to its minimum size, and it is
// moved onto the work area.
void InstallScreenFit();
void RemoveScreenFit();

// Enter or Return on a window whose focused control is an enabled push or tool button
// presses that button, as on every desktop (a button that is not a dialog's default
// ignores them); true when it did.
bool PressFocusedButton(QWidget* window, const QKeyEvent* event);

// While installed (the program's seams install it), the program's windows are minimised
// and restored together: a window that the window manager minimises takes the program's
// other shown windows down with it, and one restored (from the task bar or the window
// list) brings them back, the modal window on top. Some window managers (openbox) give
// every dialog a minimise button whatever the window asks for: a dialog minimised alone
// would leave the program waiting for an answer nobody sees, its other windows blocked.
void InstallMinimiseGuard();
void RemoveMinimiseGuard();

// The hourglass for as long as the object lives, also when the work raises. With
// handleEvents, waiting events are handled first, so the pointer changes at once.
// An edit's text as an 8-bit file keeps it: characters that Windows-1252 cannot hold are
// not taken, and with a MaxLength (>= 0) no more characters than that; what was just typed
// or pasted (before the cursor) gives way first, so the edit shows what will be stored.
class tStorableTextValidator final : public QValidator {
 public:
  explicit tStorableTextValidator(int maxLength, QObject* parent = nullptr) : QValidator(parent), max_(maxLength) {}
  State validate(QString& input, int& pos) const override;

 private:
  int max_;
};

class tWaitCursor {
 public:
  explicit tWaitCursor(bool handleEvents = false);
  ~tWaitCursor();
  tWaitCursor(const tWaitCursor&) = delete;
  tWaitCursor& operator=(const tWaitCursor&) = delete;
};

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

// The main window as the settings objects see it: the placement above, the screen's work
// area and the size limits.
class tMainWindowAdapter final : public tBaseMainWindow {
 public:
  explicit tMainWindowAdapter(QWidget* window) : window_(window), placement_(window) {}
  int Left() const override { return placement_.Left(); }
  int Top() const override { return placement_.Top(); }
  int Width() const override { return placement_.Width(); }
  int Height() const override { return placement_.Height(); }
  bool IsMaximized() const override { return placement_.IsMaximized(); }
  void SetBounds(int left, int top, int width, int height) override { placement_.SetBounds(left, top, width, height); }
  void Maximize() override { placement_.Maximize(); }
  void CenterOnScreen() override;
  bool IsSizeable() const override;
  int MinWidth() const override;
  int MinHeight() const override;
  void SetWidth(int width) override;
  tWorkArea WorkArea() const override;

 private:
  QWidget* window_;
  tWidgetPlacement placement_;
};

}  // namespace tavo
