/*
 * Implements the widget tests' waits by polling: modal waits poll the active modal window every 10
 * ms from a timer owned by the application, while WaitFor and Activate use QTest::qWaitFor, each
 * bounded by a scaled deadline. Every timeout goes through FailAndEndModals, which reports at the
 * caller's tWhere and then ends popups and modal windows so their nested event loops return.
 */
#include "GuiTest.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

namespace tavo::test {

namespace {

// An unset, non-numeric, zero or negative scale leaves the timeout as it is; a scale of 2.5 turns
// 5000 ms into 12500 ms.
int Scaled(int timeoutMs) {
  bool ok = false;
  const double scale = qEnvironmentVariable("TAVO_GUI_TIMEOUT_SCALE").toDouble(&ok);
  return ok && scale > 0 ? static_cast<int>(timeoutMs * scale) : timeoutMs;
}

// Records the failure at the caller's line, then ends the windows the test is stuck in.
void FailAndEndModals(const tWhere& where, const std::string& what) {
  ADD_FAILURE_AT(where.file, where.line) << what;
  EndModalWindows();
}

}  // namespace

namespace detail {

void OnNextModalMatching(std::function<QWidget*(QWidget*)> match, std::function<void(QWidget*)> act, int timeoutMs,
                         tWhere where) {
  // The modal active when the wait is set up is remembered so it is not taken as the new one; if
  // it is destroyed the QPointer turns null and any modal counts as new.
  QPointer<QWidget> before = QApplication::activeModalWidget();
  auto timer = new QTimer(qApp);
  const QDeadlineTimer deadline(Scaled(timeoutMs));
  timer->setInterval(10);
  // The lambda holds copies of timer, deadline, match, act and where; the timer deletes itself
  // after a match or after the deadline, whichever comes first.
  QObject::connect(timer, &QTimer::timeout, qApp, [=]() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != before.data() && modal->isVisible() && match(modal)) {
      timer->stop();
      timer->deleteLater();
      // Timer events are delivered in whatever event loop runs, so act runs inside the modal
      // window's own loop.
      act(modal);
      return;
    }
    // A match is tested before the deadline, so a window found on the last tick still counts.
    if (deadline.hasExpired()) {
      timer->stop();
      timer->deleteLater();
      FailAndEndModals(where, "no modal window appeared within " + std::to_string(Scaled(timeoutMs)) + " ms" +
                                  (modal ? ", the active one is " + modal->objectName().toStdString() : ""));
    }
  });
  timer->start();
}

void ReportMissingChild(const char* name) { ADD_FAILURE() << "no child named " << name; }

}  // namespace detail

void OnNextModal(std::function<void(QWidget*)> act, int timeoutMs, tWhere where) {
  // Every candidate here is a non-null pointer, so any new visible modal matches.
  detail::OnNextModalMatching([](QWidget* w) { return w; }, std::move(act), timeoutMs, where);
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs, tWhere where) {
  if (QTest::qWaitFor(condition, Scaled(timeoutMs))) return true;
  FailAndEndModals(where, "the condition did not hold within " + std::to_string(Scaled(timeoutMs)) + " ms");
  return false;
}

bool Activate(QWidget* widget, int timeoutMs, tWhere where) {
  if (!widget) {
    ADD_FAILURE_AT(where.file, where.line) << "no widget to activate";
    return false;
  }
  QPointer<QWidget> target = widget;
  QWidget* window = widget->window();
  if (!window->isVisible()) window->show();
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) window->raise();
  window->activateWindow();
  const QDeadlineTimer deadline(Scaled(timeoutMs));
  // Both waits draw on the one deadline, so together they take at most timeoutMs; the remaining
  // time is clamped at zero.
  const auto left = [&] { return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)); };
  // A null target means the widget was destroyed; the waits then end at once and the message says
  // so.
  const bool active = QTest::qWaitFor([&] { return !target || target->window()->isActiveWindow(); }, left());
  if (target && active) target->setFocus(Qt::OtherFocusReason);
  if (active && QTest::qWaitFor([&] { return !target || target->hasFocus(); }, left()) && target) return true;
  FailAndEndModals(where, target ? (active ? "the widget " : "the window of ") + target->objectName().toStdString() +
                                       (active ? " did not take the focus" : " did not become active") + " within " +
                                       std::to_string(Scaled(timeoutMs)) + " ms"
                                 : std::string("the widget to activate was destroyed"));
  return false;
}

void EndModalWindows() {
  // A window that refuses to close is hidden; the guard stops a window that reopens itself.
  for (int guard = 0; guard < 100; ++guard) {
    QWidget* top = QApplication::activePopupWidget();
    // A popup is taken before a modal window, since it sits above the window that opened it.
    if (!top) top = QApplication::activeModalWidget();
    if (!top) return;
    if (auto* dialog = qobject_cast<QDialog*>(top)) {
      dialog->reject();
    } else {
      top->close();
    }
    if (top == QApplication::activePopupWidget() || top == QApplication::activeModalWidget()) top->hide();
  }
}

void CheckModel(QAbstractItemModel* model) {
  // Parented to the model, the tester is deleted with it; Fatal mode aborts on the first broken
  // rule.
  new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal, model);
}

void Screenshot(QWidget* widget, const std::string& name) {
  const char* folder = std::getenv("TAVO_SCREENSHOTS");
  // Without the variable or a widget nothing happens, so tests may call it unconditionally.
  if (!folder || !*folder || !widget) return;
  QDir().mkpath(QString::fromLocal8Bit(folder));
  const QString path = QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromStdString(name) + ".png");
  if (!widget->isVisible()) widget->show();
  // Lets the newly shown widget lay itself out and paint before it is grabbed.
  QApplication::processEvents();
  EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
}

}  // namespace tavo::test
