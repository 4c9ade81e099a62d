// Hand-scrolling of a scroll area: pressing the left button over the area
// (or over a label inside it) and moving the mouse moves the view against
// the mouse, speed pixels per pixel, with the dragging cursor shown while
// the button is held. The arithmetic is TDragState, shared by every view
// that can be dragged.
#pragma once
#include <QCursor>
#include <QObject>
#include <QPoint>
#include <functional>

class QAbstractScrollArea;
class QWidget;

// The anchor of one drag: where the view would be with the mouse at 0,0.
struct TDragState {
  bool Dragging = false;
  int AnchorX = 0;
  int AnchorY = 0;
  // Starts a drag at the mouse's screen position with the view's scroll
  // positions.
  void Press(QPoint screen, int horizontal, int vertical, int speed);
  // The scroll positions for the mouse at a screen position.
  int Horizontal(QPoint screen, int speed) const { return AnchorX - screen.x() * speed; }
  int Vertical(QPoint screen, int speed) const { return AnchorY - screen.y() * speed; }
};

class DragScroller : public QObject {
 public:
  // speed() is read at each press (the option may change in between).
  DragScroller(QAbstractScrollArea* area, QCursor dragging, std::function<int()> speed);
  // Lets a widget inside the area start drags too (labels, the container).
  void Watch(QWidget* widget);
  bool Dragging() const { return state_.Dragging; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAbstractScrollArea* area_;
  QCursor dragging_;
  std::function<int()> speed_;
  int pressSpeed_ = 1;
  TDragState state_;
};
