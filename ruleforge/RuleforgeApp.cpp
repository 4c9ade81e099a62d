#include "ruleforge/RuleforgeApp.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

#include "platform/FocusLog.h"
#include "platform/ProgramStyle.h"
#include "platform/UserInterface.h"
#include "ruleforge/RuleforgeWindow.h"

namespace {

// RULEFORGE_GRAB_DIR: every page is written there as a PNG picture and the
// program ends (to look at the window without a desktop).
int GrabPages(TForm1& window, const QString& folder) {
  QDir().mkpath(folder);
  QTabWidget* pages = window.PageControl();
  for (int i = 0; i < pages->count(); ++i) {
    pages->setCurrentIndex(i);
    QApplication::processEvents();
    QString name = pages->tabText(i).replace(' ', '_');
    window.grab().save(QString("%1/%2_%3.png").arg(folder).arg(i + 1, 2, 10, QChar('0')).arg(name));
  }
  return 0;
}

}  // namespace

int RunRuleforge(QApplication& app) {
  ApplyProgramStyle(app);
  QtUserInterface ui;
  ui.SetTitle("Ruleforge");
  MessageSink* previous = SetMessageSink(&ui);
  int result = 0;
  {
    TForm1 window(ui);
    // RULEFORGE_FOCUS_LOG: where the focus is after each key, for tests that
    // drive the window by its keys (platform/FocusLog.h; after the window,
    // whose page keys it would not see otherwise).
    if (const QString log = qEnvironmentVariable("RULEFORGE_FOCUS_LOG"); !log.isEmpty())
      InstallFocusLog(app, log);
    ui.SetParent(&window);
    window.show();
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    window.FormShow(arguments);
    QString grab = qEnvironmentVariable("RULEFORGE_GRAB_DIR");
    result = grab.isEmpty() ? app.exec() : GrabPages(window, grab);
  }
  SetMessageSink(previous);
  return result;
}
