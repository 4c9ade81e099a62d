/*
 * Gives the whole application the Fusion style and an 11-pixel DejaVu Sans font, then installs the
 * wheel, empty-list focus, key and mark-following filters.
 */
#include "platform/ProgramStyle.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include "platform/FocusScrollArea.h"
#include "platform/KeyFilter.h"
#include "platform/TabRowDelegate.h"
#include "platform/WheelGuard.h"

void ApplyProgramStyle(QApplication& app) {
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QFont font("DejaVu Sans");
  font.setPixelSize(11);
  app.setFont(font);
  InstallWheelGuard(app);
  InstallEmptyListFocus(app);
  InstallKeyPresses(app);
  InstallMarkFollowing(app);
}
