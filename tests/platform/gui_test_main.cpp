// Runs the window tests headless inside one QApplication.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ProgramStyle.h"

int main(int argc, char** argv) {
  // Keeps any platform the caller set, else runs offscreen so no display is needed.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  qputenv("QT_FONT_DPI", "96");
  QApplication app(argc, argv);
  // Installs the programs' style, including the wheel guard the wheel tests expect to find.
  ApplyProgramStyle(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
