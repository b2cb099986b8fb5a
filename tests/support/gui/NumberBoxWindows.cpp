#include "NumberBoxWindows.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QSet>

namespace tavo::test {

namespace {

// A window's own class: Qt's windows (popups, calendars, message boxes) are not the program's.
bool ProgramWindow(const QWidget* window) {
  return QString::fromLatin1(window->metaObject()->className()).startsWith(QLatin1String("tavo::"));
}

class tNumberBoxWatch final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    const auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !ProgramWindow(window)) return false;
    const char* name = window->metaObject()->className();
    if (reported_.contains(name) || ListedNumberBoxWindow(window) || !HasNumberBoxes(window)) return false;
    reported_.insert(name);
    ADD_FAILURE() << "the window " << name
                  << " has number boxes but is not in kNumberBoxWindows (tests/support/gui/NumberBoxWindows.h), "
                     "so test_NumberBoxes does not type beyond their limits";
    return false;
  }

 private:
  QSet<QByteArray> reported_;
};

}  // namespace

QList<QAbstractSpinBox*> SpinBoxesOf(const QWidget* window) {
  QList<QAbstractSpinBox*> boxes;
  for (QAbstractSpinBox* box : window->findChildren<QAbstractSpinBox*>())
    if (!box->isReadOnly() && box->window() == window && !qobject_cast<QDateTimeEdit*>(box)) boxes.append(box);
  return boxes;
}

QList<QLineEdit*> NumberEditsOf(const QWidget* window) {
  QList<QLineEdit*> edits;
  for (QLineEdit* edit : window->findChildren<QLineEdit*>())
    if (edit->validator() && !edit->isReadOnly() && edit->window() == window &&
        !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
      edits.append(edit);
  return edits;
}

bool HasNumberBoxes(const QWidget* window) { return !SpinBoxesOf(window).isEmpty() || !NumberEditsOf(window).isEmpty(); }

bool ListedNumberBoxWindow(const QWidget* window) {
  for (const char* name : kNumberBoxWindows)
    if (window->inherits(name)) return true;
  return false;
}

void WatchNumberBoxWindows() { qApp->installEventFilter(new tNumberBoxWatch(qApp)); }

}  // namespace tavo::test
