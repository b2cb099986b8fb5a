// The main of every widget test executable: one application object, a fixed style and
// font, recording dialogs for questions no test scripted, and the watches for windows that
// the number-box and Enter tests do not open and for dialogs that ask for a minimise or
// maximise button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include "EnterKeyWindows.h"
#include "NumberBoxWindows.h"
#include "RecordingDialogs.h"
#include "TitleBarButtons.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: windows held in static objects (the hint window) outlive main.
  auto* app = new QApplication(argc, argv);
  (void)app;
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  QApplication::setFont(font);
  static tavo::tRecordingDialogs dialogs;
  tavo::SetUserDialogs(&dialogs);
  tavo::test::WatchNumberBoxWindows();
  tavo::test::WatchEnterKeyWindows();
  tavo::test::WatchTitleBarButtons();
  return RUN_ALL_TESTS();
}
