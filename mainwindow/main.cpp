// Veskgen: the character generator.
#include <QApplication>

#include "mainwindow/startup/Startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // takes its own options out of argv
  return RunVeskgen(app, argc > 1 ? argv[1] : nullptr);
}
