/*
 * Starts the program: records the executable's folder, seeds the random generator, routes messages
 * to a Qt sink and reads the configuration. It then shows a simple window and runs the event loop
 * until the application quits.
 */
#include "mainwindow/Startup.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "files/Config.h"
#include "model/Files.h"
#include "model/Random.h"
#include "model/Version.h"
#include "platform/QtMessageSink.h"

int RunVeskgen(QApplication& app) {
  SetProgramDir(QCoreApplication::applicationDirPath().toStdString());
  SeedRandomFromClock();
  // The sink is on the stack, so its registered pointer stays valid only while this function, and
  // so the event loop, runs.
  QtMessageSink sink;
  SetMessageSink(&sink);
  StartupConfig(ConfigFileName());
  QMainWindow window;
  window.setObjectName("veskgen");
  window.setWindowTitle(QString("Veskgen %1").arg(QString::fromStdString(VersionText)));
  auto* label = new QLabel("Veskgen", &window);
  window.setCentralWidget(label);
  window.resize(800, 600);
  window.show();
  return app.exec();
}
