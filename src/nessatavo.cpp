// The main program: one instance per user; the main window is the only window made here.
#include "gui/app/TavoApplication.h"

int main(int argc, char** argv) {
  tavo::TavoApplication app(argc, argv);
  app.setApplicationName("Tavo");
  return tavo::RunProgram(argc, argv);
}
