// The main program.
#include <QLabel>
#include <QMainWindow>

#include "gui/ProgramSeams.h"
#include "gui/TavoApplication.h"
#include "platform/QtText.h"
#include "platform/UserDialogs.h"

int main(int argc, char** argv) {
  tavo::TavoApplication app(argc, argv);
  app.setApplicationName("Tavo");
  tavo::tProgramSeams seams(argc, argv);
  QMainWindow window;
  window.setWindowTitle(tavo::ToQString(tavo::AppTitle()));
  window.setCentralWidget(new QLabel(QStringLiteral("Tavo")));
  window.resize(640, 480);
  window.show();
  return app.exec();
}
