// Input as the system gives it to the program: put in the queue of the
// window system's events, which the program's event loop takes the next time
// it looks. QTest hands its events to the window at once instead, past any
// loop, so it cannot show what a loop that keeps the user's input for later
// does with it. Qt's platform interface (the one its platform plugins use)
// queues events so.
#pragma once
#include <QEvent>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace system_queue {
using Queued = QWindowSystemInterface::AsynchronousDelivery;

// A click of the left button at at, in the window's coordinates.
inline void Click(QWindow* window, QPoint at) {
  const QPointF global = window->mapToGlobal(at);
  QWindowSystemInterface::handleMouseEvent<Queued>(window, at, global, Qt::LeftButton,
                                                   Qt::LeftButton, QEvent::MouseButtonPress,
                                                   Qt::NoModifier, Qt::MouseEventNotSynthesized);
  QWindowSystemInterface::handleMouseEvent<Queued>(window, at, global, Qt::NoButton,
                                                   Qt::LeftButton, QEvent::MouseButtonRelease,
                                                   Qt::NoModifier, Qt::MouseEventNotSynthesized);
}

// The mouse coming into the window at at, in the window's coordinates.
inline void Enter(QWindow* window, QPoint at) {
  QWindowSystemInterface::handleEnterEvent<Queued>(window, at, window->mapToGlobal(at));
}

// The mouse moved to at, no button held.
inline void Move(QWindow* window, QPoint at) {
  QWindowSystemInterface::handleMouseEvent<Queued>(window, at, window->mapToGlobal(at),
                                                   Qt::NoButton, Qt::NoButton, QEvent::MouseMove,
                                                   Qt::NoModifier, Qt::MouseEventNotSynthesized);
}

// The mouse going out of the window.
inline void Leave(QWindow* window) { QWindowSystemInterface::handleLeaveEvent<Queued>(window); }

// A key pressed and let go.
inline void Key(QWindow* window, int key, Qt::KeyboardModifiers mods, const QString& text) {
  QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyPress, key, mods, text, false,
                                                 1);
  QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyRelease, key, mods, text,
                                                 false, 1);
}

// The window's close button (the window manager's request to close it).
inline void Close(QWindow* window) {
  QWindowSystemInterface::handleCloseEvent<Queued>(window);
}

// The events queued and not yet taken by the program.
inline int Waiting() { return QWindowSystemInterface::windowSystemEventsQueued(); }
}  // namespace system_queue
