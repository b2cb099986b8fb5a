#pragma once
// The window tests of picking and testing numbers: the program's settings object over
// temporary folders (as the windows reach it), the real Canada 6/49 draws, and a click on
// an item of a popup menu as a user makes it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <string>

#include "AppTestSupport.h"
#include "gui/common/WindowSeams.h"
#include "platform/QtText.h"
#include "settings/uData.h"

namespace tavo::test {

class tGlobalConfig {
 public:
  tGlobalConfig() {
    InitConfig(env.Ini(), nullptr);
    windows::RestoreDefaults();
  }
  ~tGlobalConfig() {
    windows::RestoreDefaults();
    FreeConfigData();
  }
  tConfigdata& Config() { return *Configdata(); }
  void LoadCanada() {
    const std::string path = env.Hist("ca649.cvh");
    WriteFileBytes(path, Canada649Bytes());
    Config().SetHistory(path);
    ASSERT_TRUE(Config().HistoryLoaded());
  }

  tSettingsEnv env;
};

// Clicks the menu item of that caption once the button's menu has popped up.
inline void ClickMenuItemWhenShown(const std::string& caption) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(10);
  auto waited = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, qApp, [=] {
    *waited += 10;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu && menu->isVisible()) {
      timer->stop();
      timer->deleteLater();
      for (QAction* action : menu->actions())
        if (action->text() == ToQString(caption)) {
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
          return;
        }
      ADD_FAILURE() << "no menu item " << caption;
      menu->close();
      return;
    }
    if (*waited >= 5000) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no menu appeared";
    }
  });
  timer->start();
}

}  // namespace tavo::test
