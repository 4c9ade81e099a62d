#include "ruleforge/RuleforgeApp.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "platform/ProgramStyle.h"

int RunRuleforge(QApplication& app) {
  ApplyProgramStyle(app);
  QMainWindow window;
  window.setObjectName("ruleforge");
  window.setWindowTitle("Ruleforge");
  window.setCentralWidget(new QLabel("Ruleforge", &window));
  window.resize(640, 480);
  window.show();
  return app.exec();
}
