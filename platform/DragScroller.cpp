/*
 * Starts, follows and ends a hand-scroll from the left-button events of watched widgets, passing
 * each to the TDragState it keeps. Other buttons and events go on to their widgets.
 */
#include "platform/DragScroller.h"

#include <QMouseEvent>
#include <QScrollArea>

DragScroller::DragScroller(QScrollArea* area, QCursor dragging, std::function<int()> speed)
    : QObject(area), area_(area), dragging_(std::move(dragging)), speed_(std::move(speed)) {}

void DragScroller::Watch(QWidget* widget) { widget->installEventFilter(this); }

bool DragScroller::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton) break;
      // The speed is read once per press and kept, so every move of the drag uses the speed its
      // anchor was made with; without a function the speed is 1.
      pressSpeed_ = speed_ ? speed_() : 1;
      state_.Press(*e, *area_, pressSpeed_, dragging_);
      return true;
    }
    case QEvent::MouseMove:
      if (!state_.Dragging) break;
      state_.Move(*static_cast<QMouseEvent*>(event), *area_, pressSpeed_);
      return true;
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton || !state_.Dragging) break;
      state_.Release(*e);
      return true;
    }
    default: break;
  }
  return QObject::eventFilter(watched, event);
}
