/*
 * Keeps an anchor per axis from the press, so each later move sets the scroll bars directly from
 * the mouse's screen position rather than adding up steps.
 */
#include "platform/DragState.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

namespace {
QPoint ScreenPoint(const QMouseEvent& e) {
  const QPointF p = e.globalPosition();
  // Flooring rather than truncating sends -0.5 to -1, not 0, on screens left of or above the main
  // one.
  return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}
}  // namespace

void TDragState::Press(const QMouseEvent& e, QScrollArea& view, int speed,
                       const QCursor& dragging) {
  if (e.button() != Qt::LeftButton) return;
  // The cursor is set only when no drag is running, because Release restores it once.
  if (!Dragging) QGuiApplication::setOverrideCursor(dragging);
  Dragging = true;
  const QPoint p = ScreenPoint(e);
  AnchorY = p.y() * speed + view.verticalScrollBar()->value();
  AnchorX = p.x() * speed + view.horizontalScrollBar()->value();
}

void TDragState::Move(const QMouseEvent& e, QScrollArea& view, int speed) const {
  if (!Dragging) return;
  const QPoint p = ScreenPoint(e);
  // For example, speed 2, a press at y 100 with the bar at 50 gives AnchorY 250; moving to y 90
  // puts the bar at 70.
  view.verticalScrollBar()->setValue(AnchorY - p.y() * speed);
  view.horizontalScrollBar()->setValue(AnchorX - p.x() * speed);
}

void TDragState::Release(const QMouseEvent& e) {
  if (e.button() != Qt::LeftButton || !Dragging) return;
  Dragging = false;
  QGuiApplication::restoreOverrideCursor();
}
