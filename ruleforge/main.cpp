// Ruleforge: the add-on rule editor.
#include <QApplication>

#include "ruleforge/RuleforgeApp.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return RunRuleforge(app);
}
