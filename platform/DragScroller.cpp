#include "platform/DragScroller.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

void TDragState::Press(QPoint screen, int horizontal, int vertical, int speed) {
  Dragging = true;
  AnchorY = screen.y() * speed + vertical;
  AnchorX = screen.x() * speed + horizontal;
}

DragScroller::DragScroller(QAbstractScrollArea* area, QCursor dragging,
                           std::function<int()> speed)
    : QObject(area), area_(area), dragging_(std::move(dragging)), speed_(std::move(speed)) {}

void DragScroller::Watch(QWidget* widget) { widget->installEventFilter(this); }

bool DragScroller::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton) break;
      pressSpeed_ = speed_ ? speed_() : 1;
      state_.Press(e->globalPosition().toPoint(), area_->horizontalScrollBar()->value(),
                   area_->verticalScrollBar()->value(), pressSpeed_);
      QApplication::setOverrideCursor(dragging_);
      return true;
    }
    case QEvent::MouseMove: {
      if (!state_.Dragging) break;
      const QPoint p = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
      area_->verticalScrollBar()->setValue(state_.Vertical(p, pressSpeed_));
      area_->horizontalScrollBar()->setValue(state_.Horizontal(p, pressSpeed_));
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton || !state_.Dragging) break;
      state_.Dragging = false;
      QApplication::restoreOverrideCursor();
      return true;
    }
    default: break;
  }
  return QObject::eventFilter(watched, event);
}
