// A main window that fits the room its screen leaves. Its first client size
// and its least window size, frame included, are the designed ones, but
// never more than the screen's free area (less a taskbar or panel): the
// whole window, frame and all, stays on a small screen, and maximising it
// fills the free area. The frame the window manager puts round the window is
// known only once it has framed it; until then the designed one is assumed
// (the least window size less the client size). When the frame turns out
// to be another, and when the window goes to another screen or the free
// area changes, the least size is worked out again and a window reaching
// beyond the free area is made smaller and moved onto it; in the first
// seconds on the screen, while the window manager settles its place, that
// is checked again. Only the frame of a window in its normal state counts:
// a maximised or full-screen one has another (often none), and the least
// size worked out from it would keep the window from getting back its size
// when restored.
//
// The window is placed and sized here only until the user moves or resizes
// it: from then on it stays where the user put it, partly off the screen
// too, unless it goes to another screen or the free area changes. A window
// the program resized itself keeps its size and place the same way.
#pragma once
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <initializer_list>
#include <optional>

class QWidget;

class TScreenFit : public QObject {
 public:
  // Gives the window its least size and its first size, and watches it.
  TScreenFit(QWidget* window, QSize clientSize, QSize leastWindowSize);
  // The frame round the window: the window manager's once it has framed
  // the window, the designed one before.
  QSize Frame() const;
  // The client size the window's content is designed for: the first one,
  // or less where the least window size, for the frame last measured in
  // the normal state, leaves less (whatever room the screen leaves).
  QSize DesignedClientSize() const;
  // Fits the window to its screen's free area for a frame of that size
  // (the size of the frame rectangle less the client size): its least size,
  // then its size and place (Place).
  void Fit(QSize frame);
  // Makes a window of the size given here that reaches beyond the free area
  // smaller, and moves it onto it; a window the user moved or resized is
  // left as it is.
  void Place(QSize frame);
  // The frame rectangle moved, and made smaller where it is larger, so that
  // it lies within the free area.
  static QRect Within(QRect framed, const QRect& free);
  // The user moved or resized the window.
  bool PlacedByUser() const { return placedByUser_; }

 protected:
  // The margins of the frame round the window as the window system tells
  // them (none before the window is on the screen).
  virtual QMargins FrameMargins() const;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The frame for its margins: the designed one while there is none.
  QSize FrameOf(const QMargins& margins) const;
  // The least size for a frame, within the free area.
  void SetLeastSize(QSize frame);
  // Fits the window (Fit) and places it even where the user placed it:
  // the window went to another screen or the free area changed.
  void Refit();
  void DoPlace(QSize frame, bool evenWhereTheUserPlacedIt);
  // The free area of the window's screen.
  QRect FreeArea() const;
  // Centres the framed window on the free area (when it is first shown).
  void Centre();
  // Where the frame's top left corner is, and moving it there.
  QPoint FramePosition() const;
  void MoveFrameTo(QPoint position);
  void WatchScreen();
  // The window's state is changing, or has just changed.
  bool Settling() const;
  // The window is neither maximised, full-screen nor minimised.
  bool InNormalState() const;
  // Fits the window again when the frame round it in its normal state is
  // another than the one last measured.
  void MeasureFrame();
  // Checks the frame and place again while the window manager settles
  // them (after the window is first shown, or restored).
  void CheckWhileSettling(std::initializer_list<int> delays);
  // The window moved, by the window system: not to a place asked here
  // (or beside it by a frame's width, as the window manager may put it),
  // so by the user.
  bool MovedByUser() const;

  QWidget* window_;
  QSize clientSize_;
  QSize leastWindowSize_;
  QSize designedFrame_;
  QSize measuredFrame_;          // the frame last measured (the designed one at first)
  QMargins measuredMargins_;     // its margins (none at first)
  QSize given_;                  // the size last given to the window here
  std::optional<QPoint> asked_;  // the frame position last asked for here
  bool shown_ = false;
  bool framed_ = false;  // the window manager's frame has been measured
  bool exposed_ = false;  // the window has been on the screen
  // The window's state has just changed (settling_), or is changing: the
  // state the window is in is not yet the one last told (settledState_).
  bool settling_ = false;
  Qt::WindowStates settledState_;
  int stateChanges_ = 0;
  bool placedByUser_ = false;
};
