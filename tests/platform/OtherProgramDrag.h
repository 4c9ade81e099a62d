// A text another program drags onto the screen, for the window tests that
// need an X server (tests/xserver/run): the program is drag_source
// (tests/processes/DragSource.cpp), the mouse moved by xdotool.
#pragma once
#include <gtest/gtest.h>

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QtTest/QTest>

#include "TestPaths.h"

// True under an X server; a test of what only one shows skips elsewhere
// (CTest runs the window tests offscreen; tests/xserver/run runs them
// under one).
inline bool UnderX() { return QGuiApplication::platformName() == "xcb"; }

// Another program moves the text (dragging it, as an editor drags its
// selection: a copy or a move offered, the move proposed) onto the point
// `at` of the widget that takes the drop, and lets go there once the
// widget has answered the text coming over it (however slowly the machine
// moves the mouse). The point is followed on the screen until then: a
// window manager may still place the window after it is first shown. The
// action the drag ended in for that program, once the widget is done with
// the drop: "move" (an editor deletes its text), "copy" or "ignore".
inline QString DraggedByAnotherProgram(QWidget* target, QPoint at, const QString& text) {
  struct TDropSeen : QObject {
    bool over = false;
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) over = true;
      if (event->type() == QEvent::Drop) seen = true;
      return false;
    }
  } drop;
  target->installEventFilter(&drop);
  EXPECT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool is missing";
  QPoint sent = target->mapToGlobal(at);
  QProcess source;
  source.start(VeskDragSource(), {text, QString::number(sent.x()), QString::number(sent.y())});
  // Told where the point has gone when the window moved, and to let go once
  // the widget has answered the text over it (its answer goes out as the
  // event is handled, before the wait looks again).
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        if (drop.over || source.canReadLine()) return true;
        if (const QPoint now = target->mapToGlobal(at); now != sent) {
          sent = now;
          source.write(QString("to %1 %2\n").arg(now.x()).arg(now.y()).toUtf8());
        }
        return false;
      },
      20000))
      << "the text never came over the widget";
  if (drop.over) source.write("drop\n");
  // The program answers when the drag ends; a target that took the drag
  // gets the drop then.
  const bool answered = QTest::qWaitFor([&] { return source.canReadLine(); }, 30000);
  const QString acted = QString::fromUtf8(source.readLine()).trimmed();
  if (acted == "move" || acted == "copy") {
    EXPECT_TRUE(QTest::qWaitFor([&] { return drop.seen; }, 10000)) << "no drop came";
  }
  target->removeEventFilter(&drop);
  source.closeWriteChannel();
  if (!source.waitForFinished(5000)) source.kill();
  EXPECT_TRUE(answered) << source.readAllStandardError().toStdString();
  return acted;
}
