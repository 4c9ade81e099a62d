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
// is checked again. A window the user placed partly off the screen later is
// left where it is, and one the program resized itself keeps its size and
// place.
#pragma once
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

class TScreenFit : public QObject {
 public:
  // Gives the window its least size and its first size, and watches it.
  TScreenFit(QWidget* window, QSize clientSize, QSize leastWindowSize);
  // The frame round the window: the window manager's once it has framed
  // the window, the designed one before.
  QSize Frame() const;
  // Fits the window to its screen's free area for a frame of that size
  // (the size of the frame rectangle less the client size): its least size,
  // then its size and place (Place).
  void Fit(QSize frame);
  // Makes a window of the size given here that reaches beyond the free area
  // smaller, and moves it onto it.
  void Place(QSize frame);
  // The frame rectangle moved, and made smaller where it is larger, so that
  // it lies within the free area.
  static QRect Within(QRect framed, const QRect& free);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The free area of the window's screen.
  QRect FreeArea() const;
  // Centres the framed window on the free area (when it is first shown).
  void Centre();
  // Where the frame's top left corner is, and moving it there.
  QPoint FramePosition() const;
  void MoveFrameTo(QPoint position);
  void WatchScreen();
  // Fits the window again when the frame round it is another than the one
  // last measured.
  void MeasureFrame();

  QWidget* window_;
  QSize leastWindowSize_;
  QSize designedFrame_;
  QSize measuredFrame_;  // the frame last measured (the designed one at first)
  QSize given_;          // the size last given to the window here
  bool shown_ = false;
  bool framed_ = false;  // the window manager's frame has been measured
  bool exposed_ = false;  // the window has been on the screen
};
