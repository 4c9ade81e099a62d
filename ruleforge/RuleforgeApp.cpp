#include "ruleforge/RuleforgeApp.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int RunRuleforge(QApplication& app) {
  QMainWindow window;
  window.setObjectName("ruleforge");
  window.setWindowTitle("Ruleforge");
  window.setCentralWidget(new QLabel("Ruleforge", &window));
  window.resize(640, 480);
  window.show();
  return app.exec();
}
