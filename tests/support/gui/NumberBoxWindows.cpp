#include "NumberBoxWindows.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace tavo::test {

namespace {

// A window's own class, by its dynamic type (a class without Q_OBJECT has its base's meta
// object): Qt's windows (popups, calendars, message boxes) are not the program's.
std::string ClassName(const QWidget* window) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(*window).name(), nullptr, nullptr, &status);
  std::string text = status == 0 && name ? name : typeid(*window).name();
  std::free(name);
  return text;
}

bool ProgramWindow(const QWidget* window) { return ClassName(window).rfind("tavo::", 0) == 0; }

class tNumberBoxWatch final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    const auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !ProgramWindow(window)) return false;
    const QByteArray name = QByteArray::fromStdString(ClassName(window));
    if (reported_.contains(name) || ListedNumberBoxWindow(window) || !HasNumberBoxes(window)) return false;
    reported_.insert(name);
    ADD_FAILURE() << "the window " << name.toStdString()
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

bool HoldsANumber(const QLineEdit* edit) {
  static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d+([.,]\\d*)?\\s*$"));
  return number.match(edit->text()).hasMatch();
}

QList<QLineEdit*> NumberEditsOf(const QWidget* window) {
  QList<QLineEdit*> edits;
  for (QLineEdit* edit : window->findChildren<QLineEdit*>())
    if ((edit->validator() || HoldsANumber(edit)) && !edit->isReadOnly() && edit->window() == window &&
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
