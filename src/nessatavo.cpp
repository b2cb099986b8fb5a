// The main program.
#include <QLabel>
#include <QMainWindow>

#include "gui/QtUserDialogs.h"
#include "gui/TavoApplication.h"
#include "platform/UserDialogs.h"

int main(int argc, char** argv) {
  tavo::TavoApplication app(argc, argv);
  app.setApplicationName("Tavo");
  tavo::tQtUserDialogs dialogs;
  tavo::SetUserDialogs(&dialogs);
  QMainWindow window;
  window.setWindowTitle(QString::fromLatin1(tavo::AppTitle().c_str()));
  window.setCentralWidget(new QLabel(QStringLiteral("Tavo")));
  window.resize(640, 480);
  window.show();
  return app.exec();
}
