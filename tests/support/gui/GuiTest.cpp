#include "GuiTest.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>

namespace tavo::test {

namespace detail {

void OnNextModalMatching(std::function<QWidget*(QWidget*)> match, std::function<void(QWidget*)> act, int timeoutMs) {
  QPointer<QWidget> before = QApplication::activeModalWidget();
  auto timer = new QTimer(qApp);
  auto waited = std::make_shared<int>(0);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, qApp, [=]() {
    *waited += 10;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != before.data() && modal->isVisible() && match(modal)) {
      timer->stop();
      timer->deleteLater();
      act(modal);
      return;
    }
    if (*waited >= timeoutMs) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no modal window appeared within " << timeoutMs << " ms";
    }
  });
  timer->start();
}

void ReportMissingChild(const char* name) { ADD_FAILURE() << "no child named " << name; }

}  // namespace detail

void OnNextModal(std::function<void(QWidget*)> act, int timeoutMs) {
  detail::OnNextModalMatching([](QWidget* w) { return w; }, std::move(act), timeoutMs);
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) { return QTest::qWaitFor(condition, timeoutMs); }

void CheckModel(QAbstractItemModel* model) {
  new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal, model);
}

void Screenshot(QWidget* widget, const std::string& name) {
  const char* folder = std::getenv("TAVO_SCREENSHOTS");
  if (!folder || !*folder || !widget) return;
  QDir().mkpath(QString::fromLocal8Bit(folder));
  const QString path = QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromStdString(name) + ".png");
  if (!widget->isVisible()) widget->show();
  QApplication::processEvents();
  EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
}

}  // namespace tavo::test
