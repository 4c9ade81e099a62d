// Bringing the focus into view in scroll areas: where a control with the
// focus draws its mark, and how far each scroll area around it scrolls so
// that the mark is in view. A control that fits the view is shown whole; one
// larger than the view fills it, with its mark in view (not its middle, as
// QScrollArea::ensureWidgetVisible shows it).
#pragma once
#include <QRect>
#include <QScrollArea>

class QApplication;

// A stretch of one axis: [Start, Start + Length).
struct TSpan {
  int Start = 0;
  int Length = 0;
  int End() const { return Start + Length; }
};

// Along one axis, the first coordinate a view `view` pixels long shows
// after scrolling from first, moved as little as it can be: the whole
// control in view when it fits; else the view filled with the control and
// its mark in view (the mark's start when the mark itself does not fit).
int ShownFrom(int first, int view, TSpan control, TSpan mark);

// Where a control with the focus draws its mark, in its own coordinates: a
// list's current row as far as the list shows it, else (an empty list, no
// current row, or one scrolled out of the list's view) where the first row
// the list shows lies, as an empty list draws its frame; an edit's cursor;
// any other control's whole self.
QRect FocusMark(const QWidget* focus);
// The mark of a control that shows the focus at a place of its own (a list,
// an edit), as FocusMark gives it; false for any other control.
bool OwnFocusMark(const QWidget* focus, QRect* mark);

// Scrolls every scroll area from focus out to outermost (included) so that
// focus's mark is in view in each, innermost first.
void ScrollFocusIntoView(QWidget* focus, const QWidget* outermost);

// Scrolls every scroll area around focus in its window as little as brings
// the mark of a control that shows the focus at a place of its own (a
// text's cursor, a list's current row) into view; other controls stay
// where they are.
void ScrollMarkIntoView(QWidget* focus);

// In every window of both programs (installed once by ApplyProgramStyle):
// the scroll areas around the control with the focus follow its mark after
// each key that moves it, changes the text or scrolls them (typing,
// Backspace, the arrow and page keys, Ctrl+Home and Ctrl+End, a paste by
// the keys, PgDn at a list's end), as after an input method's text or an
// item of a menu (a paste) (ScrollMarkIntoView). Nothing else moves them:
// not a key that does none of this (a copy, a function key), the text
// scrolling its own view (the wheel), a click, nor the program setting the
// text; a page the user scrolled away stays there. The focus coming by a
// click moves nothing; by a key it is the scroll areas' own rule first.
void InstallMarkFollowing(QApplication& app);

// A scroll area of controls (a page, a column of sections) that brings a
// control reached with Tab into view as ScrollFocusIntoView does, instead of
// centring one larger than the view. The controls take the focus, the area
// itself does not: it would be a stop of the Tab key that shows nothing.
class FocusScrollArea : public QScrollArea {
 public:
  explicit FocusScrollArea(QWidget* parent = nullptr);

 protected:
  bool focusNextPrevChild(bool next) override;
};

// A scroll area over one picture (a page of a sheet, a picture at its full
// size) that the keys scroll: a stop of the Tab key, which shows that it has
// the focus by a band in the highlight colour round its view (the band is
// there, in the window's colour, without the focus too, so the view keeps
// its size).
class ViewScrollArea : public QScrollArea {
 public:
  static constexpr int kBand = 2;
  explicit ViewScrollArea(QWidget* parent = nullptr);

 protected:
  bool event(QEvent* e) override;
};
