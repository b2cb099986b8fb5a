// The download-and-run program.
#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("Runvale");
  return 0;
}
