// The mouse wheel and value controls, for every window of both programs: a
// closed drop-down list or a number box (spin boxes, date edits) changes
// its value by the wheel only while it has the focus, that is after the
// user clicked into it (or reached it with the Tab key); otherwise the
// wheel scrolls the page the control stands on, so scrolling a long page
// never changes a value on the way. The wheel no longer gives these
// controls the focus.
#pragma once
class QApplication;
class QObject;
class QWheelEvent;
class QWidget;

// Installs the guard as an application-wide event filter (once).
void InstallWheelGuard(QApplication& app);

// True for the controls the guard keeps from the wheel.
bool IsWheelGuarded(const QObject* object);
