#include "platform/FocusScrollArea.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <algorithm>

#include "platform/TabRowDelegate.h"

int ShownFrom(int first, int view, TSpan control, TSpan mark) {
  if (control.Length <= view) return std::clamp(first, control.End() - view, control.Start);
  first = std::clamp(first, control.Start, control.End() - view);
  if (mark.Length >= view) return mark.Start;
  return std::clamp(first, mark.End() - view, mark.Start);
}

QRect FocusMark(const QWidget* focus) {
  if (auto* view = qobject_cast<const QAbstractItemView*>(focus)) {
    const QWidget* port = view->viewport();
    const QModelIndex current = view->currentIndex();
    QRect row = current.isValid() ? view->visualRect(current) & port->rect() : QRect();
    if (row.isEmpty()) row = EmptyListFocusRect(*view);
    return row.translated(port->mapTo(view, QPoint(0, 0)));
  }
  // A control that reports a cursor of its own (an edit) shows the focus
  // there; QWidget's answer is a line down the middle.
  const QRect cursor = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  if (cursor != focus->QWidget::inputMethodQuery(Qt::ImCursorRectangle).toRect())
    return QRect(cursor.topLeft(), cursor.size().expandedTo(QSize(1, 1))) & focus->rect();
  return focus->rect();
}

namespace {
// Scrolls a bar so that what it shows of the content, from first for view
// pixels, shows control and mark as ShownFrom says.
void ScrollBar(QScrollBar* bar, int first, int view, TSpan control, TSpan mark) {
  const int shown = ShownFrom(first, view, control, mark);
  if (shown != first) bar->setValue(bar->value() + shown - first);
}
}  // namespace

void ScrollFocusIntoView(QWidget* focus, const QWidget* outermost) {
  // The control and its mark in the focus control's coordinates, cut at
  // each view they are scrolled in.
  QRect control = focus->rect();
  QRect mark = FocusMark(focus);
  if (mark.isEmpty()) mark = control;
  for (QWidget* w = focus->parentWidget(); w; w = w->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(w);
    if (area && area->widget() && area->widget()->isAncestorOf(focus)) {
      const QWidget* content = area->widget();
      const QWidget* port = area->viewport();
      const QPoint at = focus->mapTo(content, QPoint(0, 0));
      const QRect c = control.translated(at);
      const QRect m = mark.translated(at);
      // What the view shows of the content.
      const QRect shown(-content->pos(), port->size());
      ScrollBar(area->horizontalScrollBar(), shown.left(), shown.width(), {c.left(), c.width()},
                {m.left(), m.width()});
      ScrollBar(area->verticalScrollBar(), shown.top(), shown.height(), {c.top(), c.height()},
                {m.top(), m.height()});
      const QRect view(focus->mapFrom(port, QPoint(0, 0)), port->size());
      control &= view;
      mark &= view;
      if (mark.isEmpty()) mark = control;
    }
    if (w == outermost) break;
  }
}

FocusScrollArea::FocusScrollArea(QWidget* parent) : QScrollArea(parent) {
  setFocusPolicy(Qt::NoFocus);
}

bool FocusScrollArea::focusNextPrevChild(bool next) {
  // QScrollArea's own would centre a control larger than the view.
  if (!QWidget::focusNextPrevChild(next)) return false;
  if (QWidget* focus = QApplication::focusWidget();
      focus && widget() && widget()->isAncestorOf(focus))
    ScrollFocusIntoView(focus, this);
  return true;
}

ViewScrollArea::ViewScrollArea(QWidget* parent) : QScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setViewportMargins(kBand, kBand, kBand, kBand);
}

bool ViewScrollArea::event(QEvent* e) {
  // The area's own painting (its frame) leaves the band between the frame
  // and the view, where no child paints.
  const bool done = QScrollArea::event(e);
  if (e->type() == QEvent::Paint && hasFocus()) {
    QPainter painter(this);
    const QRect view = viewport()->geometry();
    painter.setClipRegion(QRegion(view.adjusted(-kBand, -kBand, kBand, kBand)).subtracted(view));
    painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Highlight));
  }
  return done;
}
