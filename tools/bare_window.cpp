// A bare Qt window started and quit like Veskgen's start-up measurement, as
// the baseline of bench/startup.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow w;
  w.resize(792, 573);
  QTimer::singleShot(0, &app, &QCoreApplication::quit);
  w.show();
  return app.exec();
}
