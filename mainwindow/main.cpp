// Veskgen: the character generator.
#include <QApplication>

#include "mainwindow/startup/Startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return RunVeskgen(app);
}
