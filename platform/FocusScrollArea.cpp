#include "platform/FocusScrollArea.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "platform/ApplicationFilter.h"
#include "platform/KeyFilter.h"
#include "platform/TabRowDelegate.h"

int ShownFrom(int first, int view, TSpan control, TSpan mark) {
  if (control.Length <= view) return std::clamp(first, control.End() - view, control.Start);
  first = std::clamp(first, control.Start, control.End() - view);
  if (mark.Length >= view) return mark.Start;
  return std::clamp(first, mark.End() - view, mark.Start);
}

bool OwnFocusMark(const QWidget* focus, QRect* mark) {
  if (auto* view = qobject_cast<const QAbstractItemView*>(focus)) {
    const QWidget* port = view->viewport();
    const QModelIndex current = view->currentIndex();
    QRect row = current.isValid() ? view->visualRect(current) & port->rect() : QRect();
    if (row.isEmpty()) row = EmptyListFocusRect(*view);
    *mark = row.translated(port->mapTo(view, QPoint(0, 0)));
    return true;
  }
  // A control that reports a cursor of its own (an edit) shows the focus
  // there; QWidget's answer is a line down the middle.
  QRect cursor = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  if (cursor == focus->QWidget::inputMethodQuery(Qt::ImCursorRectangle).toRect()) return false;
  // A text of several lines tells where its cursor is in its view, inside
  // its frame.
  if (auto* text = qobject_cast<const QAbstractScrollArea*>(focus))
    cursor.translate(text->viewport()->pos());
  *mark = QRect(cursor.topLeft(), cursor.size().expandedTo(QSize(1, 1))) & focus->rect();
  return true;
}

QRect FocusMark(const QWidget* focus) {
  QRect mark;
  return OwnFocusMark(focus, &mark) ? mark : focus->rect();
}

namespace {
// Scrolls a bar so that what it shows of the content, from first for view
// pixels, shows control and mark as ShownFrom says.
void ScrollBar(QScrollBar* bar, int first, int view, TSpan control, TSpan mark) {
  const int shown = ShownFrom(first, view, control, mark);
  if (shown != first) bar->setValue(bar->value() + shown - first);
}

// Scrolls every scroll area from focus out to outermost (included; null:
// up to the window) so that it shows control and mark (both in focus's
// coordinates) as ShownFrom says, innermost first.
void ScrollIntoView(QWidget* focus, QRect control, QRect mark, const QWidget* outermost) {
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
    if (w == outermost || w->isWindow()) break;
  }
}
}  // namespace

void ScrollFocusIntoView(QWidget* focus, const QWidget* outermost) {
  // The control and its mark, cut at each view they are scrolled in.
  ScrollIntoView(focus, focus->rect(), FocusMark(focus), outermost);
}

void ScrollMarkIntoView(QWidget* focus) {
  QRect mark;
  if (!OwnFocusMark(focus, &mark) || mark.isEmpty()) return;
  ScrollIntoView(focus, mark, mark, nullptr);
}

namespace {
// What a key can change that the scroll areas around a control follow: its
// caret (a list's current row; a text's cursor, its selection's other end
// and the text around it: a field's whole text, a paragraph of a longer
// one) and how far those scroll areas are scrolled (a key the control
// leaves alone, PgDn at a list's end, scrolls the page around it). Not the
// control's own view: a text scrolling itself moves no caret.
struct TCaret {
  QPersistentModelIndex Current;
  QVariant Position, Anchor, Text;
  std::vector<int> Scrolled;
  bool operator==(const TCaret&) const = default;
};

TCaret CaretOf(const QWidget* focus) {
  TCaret caret;
  if (auto* view = qobject_cast<const QAbstractItemView*>(focus)) {
    caret.Current = view->currentIndex();
  } else {
    caret.Position = focus->inputMethodQuery(Qt::ImAbsolutePosition);
    caret.Anchor = focus->inputMethodQuery(Qt::ImAnchorPosition);
    caret.Text = focus->inputMethodQuery(Qt::ImSurroundingText);
  }
  for (const QWidget* w = focus->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
    if (auto* area = qobject_cast<const QScrollArea*>(w))
      caret.Scrolled.insert(caret.Scrolled.end(), {area->horizontalScrollBar()->value(),
                                                  area->verticalScrollBar()->value()});
  return caret;
}

// The scroll areas around the control with the focus follow its mark after
// a key (or an input method's text, or a menu's item chosen: a paste, an
// insert) that moved its caret, changed its text or scrolled them, and
// after a key that moved the focus (after the scroll areas' own rule).
// Nothing else moves them: not a key that changes none of these (a copy, a
// function key), the text's own scrolling, a click, nor the program's change
// of the text, so a page the user scrolled away stays there. Looked at once
// the events of the key are handled, when the control has scrolled its own
// view.
class MarkFollowing : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    const bool key = type == QEvent::KeyPress &&
                     !IsModifierKey(static_cast<QKeyEvent*>(event)->key());
    if (((key || type == QEvent::InputMethod) && watched == focus) ||
        ((key || type == QEvent::MouseButtonRelease) && qobject_cast<QMenu*>(watched)))
      Schedule(focus);
    return false;
  }

 private:
  void Schedule(QWidget* focus) {
    // Keys that come faster than they are handled count from the first.
    if (pending_) return;
    pending_ = true;
    focus_ = focus;
    before_ = CaretOf(focus);
    QTimer::singleShot(0, this, [this] {
      pending_ = false;
      QWidget* focus = QApplication::focusWidget();
      if (focus && (focus != focus_ || CaretOf(focus) != before_)) ScrollMarkIntoView(focus);
      before_ = {};
    });
  }
  bool pending_ = false;
  QPointer<QWidget> focus_;
  TCaret before_;
};
}  // namespace

void InstallMarkFollowing(QApplication& app) {
  InstallApplicationFilter<MarkFollowing>(app, "MarkFollowing");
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
