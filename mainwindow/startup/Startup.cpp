#include "mainwindow/startup/Startup.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <future>
#include <string>
#include <exception>
#include <system_error>

#include "mainwindow/startup/StartForms.h"
#include "mainwindow/Tveskgen.h"
#include "platform/FocusLog.h"
#include "platform/PageControl.h"
#include "files/ProgramFolder.h"
#include "files/TextLines.h"
#include "model/CharacterRecord.h"
#include "model/Random.h"
#include "platform/ProgramStyle.h"
#include "platform/QtMessageSink.h"
#include "platform/RegionalSettings.h"

int RunVeskgen(QApplication& app, const char* commandLineFile) {
  // The splash picture is decoded while the main window is put together.
  std::future<QImage> splashPicture =
      std::async(std::launch::async, [] { return SplashPicture(); });
  SeedRandomFromClock();
  ApplyProgramStyle(app);
  SetProgramDir(QCoreApplication::applicationDirPath().toStdString());
  RegionalSettings = RegionalSettingsOf(QLocale::system());
  // The file on the command line is taken as the system's bytes (the
  // application's arguments are text, which loses bytes that are not
  // UTF-8); a relative one is made absolute before anything can change the
  // current folder.
  std::string commandLinePath;
  if (commandLineFile && *commandLineFile) {
    std::error_code ec;
    commandLinePath = std::filesystem::absolute(commandLineFile, ec).string();
    if (ec) commandLinePath = commandLineFile;
  }

  // Grabbing and start-up measurements run unattended: message boxes and
  // the welcome window that a fresh program folder shows are closed as they
  // come.
  const QString grabDir = qEnvironmentVariable("VESKGEN_GRAB_DIR");
  const bool quitAfterShow = qEnvironmentVariableIsSet("VESKGEN_QUIT_AFTER_SHOW");
  QTimer dismiss;
  if (!grabDir.isEmpty() || quitAfterShow) {
    QObject::connect(&dismiss, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    dismiss.start(200);
  }

  QtUserInterface ui;
  SetMessageSink(&ui);
  Tveskgen window(ui);
  ui.SetParent(&window);
  if (window.StartupFailed()) return 1;

  TSplashForm splash(splashPicture.get());
  splash.statusLabel->setText("Starting program...");
  splash.progressBar->setValue(10);
  splash.show();
  QCoreApplication::processEvents();
  // Nothing is left to wait for between these steps: the bar takes them
  // without repainting the splash once for each.
  splash.setUpdatesEnabled(false);
  for (int value = 20; value <= 100; value += 10) splash.progressBar->setValue(value);
  if (!commandLinePath.empty()) window.SetCommandLineFile(commandLinePath);
  splash.close();

  // For looking at the window without a desktop: each tab named in
  // VESKGEN_GRAB_TABS (comma separated, "*" for all) is grabbed into the
  // folder VESKGEN_GRAB_DIR as <tab>.png, then the program quits.
  if (!grabDir.isEmpty()) {
    QTimer::singleShot(500, &window, [&window, grabDir] {
      const QString wanted = qEnvironmentVariable("VESKGEN_GRAB_TABS", "*");
      // VESKGEN_GRAB_SIZE (for example 1600x1200) grabs at another size.
      const QStringList size = qEnvironmentVariable("VESKGEN_GRAB_SIZE").split('x');
      if (size.size() == 2) window.resize(size[0].toInt(), size[1].toInt());
      if (qEnvironmentVariableIsSet("VESKGEN_GRAB_GENERATE")) window.GenerateClick();
      for (int i = 0; i < window.Pages()->count(); ++i) {
        if (!window.Pages()->isTabVisible(i)) continue;
        QWidget* page = window.Pages()->widget(i);
        if (wanted != "*" && !wanted.split(',').contains(page->objectName())) continue;
        window.Pages()->setCurrentIndex(i);
        QCoreApplication::processEvents();
        window.grab().save(grabDir + "/" + page->objectName() + ".png");
      }
      QCoreApplication::quit();
    });
  }
  // For tests that drive the program by its keys alone: each press of
  // Generate adds the name of the character it left to the text file named
  // in VESKGEN_ROLL_LOG, so a test can count the presses.
  std::string rolls;
  if (const QString log = qEnvironmentVariable("VESKGEN_ROLL_LOG"); !log.isEmpty())
    if (auto* generate = window.findChild<QPushButton*>("Generate"))
      QObject::connect(generate, &QPushButton::clicked, &window, [&rolls, path = CorePath(log)] {
        rolls += CurrentCharacter.Name.str() + "\n";
        // A log that cannot be written is missing for the test that reads it.
        try {
          WriteTextLines(path, rolls);
        } catch (const std::exception&) {
        }
      });
  // For tests that walk the window by its keys and look at the screen:
  // where the focus is after each key, in the text file named in
  // VESKGEN_FOCUS_LOG (installed after the window, whose page keys it would
  // not see otherwise).
  if (const QString log = qEnvironmentVariable("VESKGEN_FOCUS_LOG"); !log.isEmpty())
    InstallFocusLog(app, log);
  CentreOnScreen(&window);
  window.show();
  // For start-up measurements: quit as soon as the window has been shown
  // (after the welcome window of a fresh program folder, which showing
  // runs and the timer above closes).
  if (quitAfterShow) QTimer::singleShot(0, &app, &QCoreApplication::quit);
  int rc = app.exec();
  SetMessageSink(nullptr);
  return rc;
}
