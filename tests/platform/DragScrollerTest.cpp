// Hand-scrolling a whole scroll area: a drag that starts on a label moves
// the view against the mouse with the dragging cursor shown; and the
// up-down buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/DragScroller.h"
#include "platform/UpDown.h"

namespace {
// button: the button pressed or released; held: the buttons down after it.
void Send(QWidget* w, QEvent::Type type, QPoint global, Qt::MouseButton button,
          Qt::MouseButtons held = Qt::NoButton) {
  const QPointF local = w->mapFromGlobal(global);
  QMouseEvent e(type, local, local, global, button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
}  // namespace

TEST(DragScroller, ALeftDragOverALabelScrollsTheArea) {
  QScrollArea area;
  auto* page = new QWidget;
  page->setFixedSize(2000, 2000);
  auto* label = new QLabel("drag me", page);
  label->setGeometry(10, 10, 100, 20);
  area.setWidget(page);
  area.resize(300, 300);
  area.show();
  int speed = 3;
  QCursor cursor(Qt::ClosedHandCursor);
  DragScroller drag(&area, cursor, [&] { return speed; });
  drag.Watch(page);
  area.verticalScrollBar()->setValue(100);
  const QPoint start = label->mapToGlobal(QPoint(5, 5));
  // Another button does nothing.
  Send(label, QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
  EXPECT_FALSE(drag.Dragging());
  Send(label, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(drag.Dragging());
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
  Send(page, QEvent::MouseMove, start - QPoint(4, 10), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(area.verticalScrollBar()->value(), 130);
  EXPECT_EQ(area.horizontalScrollBar()->value(), 12);
  Send(page, QEvent::MouseButtonRelease, start, Qt::LeftButton);
  EXPECT_FALSE(drag.Dragging());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Moving without the button held scrolls nothing.
  Send(page, QEvent::MouseMove, start - QPoint(0, 50), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(area.verticalScrollBar()->value(), 130);
}

TEST(UpDown, StepsWithinItsRange) {
  UpDown u;
  u.setRange(0, 100);
  u.setSingleStep(10);
  u.setValue(35);
  int clicks = 0;
  QObject::connect(&u, &UpDown::clicked, [&] { ++clicks; });
  u.Click(true);
  EXPECT_EQ(u.value(), 45);
  u.setValue(95);
  u.Click(true);
  EXPECT_EQ(u.value(), 100);
  u.setSingleStep(0);
  u.Click(false);
  EXPECT_EQ(u.value(), 100);
  EXPECT_EQ(clicks, 3);
  u.setValue(500);
  EXPECT_EQ(u.value(), 100);
}
