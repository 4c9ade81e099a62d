// Hand-scrolling of a whole scroll area: a left-button drag that starts on
// the area's page or on a label inside it (labels pass their presses on)
// moves the view with the shared drag arithmetic (TDragState), the speed
// read from the caller at each press.
#pragma once
#include <QCursor>
#include <QObject>
#include <functional>

#include "platform/DragState.h"

class QScrollArea;
class QWidget;

class DragScroller : public QObject {
 public:
  DragScroller(QScrollArea* area, QCursor dragging, std::function<int()> speed);
  // Lets presses on a widget inside the area (and its labels) start drags.
  void Watch(QWidget* widget);
  bool Dragging() const { return state_.Dragging; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QScrollArea* area_;
  QCursor dragging_;
  std::function<int()> speed_;
  int pressSpeed_ = 1;
  TDragState state_;
};
