// Scrolling a view by dragging its picture with the left mouse button: the
// mouse movement on the screen, times a speed factor, moves the scroll
// bars. While dragging the program shows the "dragging" cursor.
#pragma once
#include <QCursor>
#include <QPoint>

class QMouseEvent;
class QScrollArea;

struct TDragState {
  bool Dragging = false;
  int AnchorX = 0;
  int AnchorY = 0;

  // A left-button press at a global position: anchors the scroll positions.
  void Press(const QMouseEvent& e, QScrollArea& view, int speed, const QCursor& dragging);
  // While dragging: the scroll positions follow the mouse.
  void Move(const QMouseEvent& e, QScrollArea& view, int speed) const;
  // The left button's release ends the drag and puts the cursor back.
  void Release(const QMouseEvent& e);
};
