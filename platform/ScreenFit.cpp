#include "platform/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

TScreenFit::TScreenFit(QWidget* window, QSize clientSize, QSize leastWindowSize)
    : QObject(window),
      window_(window),
      clientSize_(clientSize),
      leastWindowSize_(leastWindowSize),
      designedFrame_(leastWindowSize - clientSize),
      measuredFrame_(designedFrame_),
      settledState_(window->windowState()) {
  Fit(designedFrame_);
  const QSize room = FreeArea().size() - designedFrame_;
  window_->resize(clientSize.boundedTo(room).expandedTo(window_->minimumSize()));
  given_ = window_->size();
  window_->installEventFilter(this);
}

// The frame is asked of the window itself (QWindow), which learns it from
// the window manager, and only once the window is on the screen: before,
// and through the widget (whose frame may be kept from before the window
// manager framed it), it may be none.
QMargins TScreenFit::FrameMargins() const {
  const QWindow* handle = window_->windowHandle();
  return exposed_ && handle ? handle->frameMargins() : QMargins();
}

QSize TScreenFit::FrameOf(const QMargins& margins) const {
  const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
  return frame.isNull() ? designedFrame_ : frame;
}

QSize TScreenFit::Frame() const { return FrameOf(FrameMargins()); }

QSize TScreenFit::DesignedClientSize() const {
  return clientSize_.boundedTo(leastWindowSize_ - measuredFrame_);
}

QPoint TScreenFit::FramePosition() const {
  const QMargins m = FrameMargins();
  return window_->geometry().topLeft() - QPoint(m.left(), m.top());
}

void TScreenFit::MoveFrameTo(QPoint position) {
  // The client area is placed, by the frame the window knows: a frame
  // position would be taken for the client's by a window that has not
  // learnt its frame yet.
  asked_ = position;
  const QMargins m = FrameMargins();
  if (!exposed_) {
    window_->move(position);
    return;
  }
  window_->setGeometry(QRect(position + QPoint(m.left(), m.top()), window_->size()));
}

QRect TScreenFit::FreeArea() const {
  const QScreen* screen = window_->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), leastWindowSize_);
}

QRect TScreenFit::Within(QRect framed, const QRect& free) {
  framed.setSize(framed.size().boundedTo(free.size()));
  if (framed.right() > free.right()) framed.moveRight(free.right());
  if (framed.bottom() > free.bottom()) framed.moveBottom(free.bottom());
  if (framed.left() < free.left()) framed.moveLeft(free.left());
  if (framed.top() < free.top()) framed.moveTop(free.top());
  return framed;
}

void TScreenFit::Fit(QSize frame) {
  SetLeastSize(frame);
  Place(frame);
}

void TScreenFit::Refit() {
  SetLeastSize(measuredFrame_);
  DoPlace(measuredFrame_, true);
}

void TScreenFit::SetLeastSize(QSize frame) {
  const QRect free = FreeArea();
  const QSize least = (leastWindowSize_.boundedTo(free.size()) - frame).expandedTo(QSize(1, 1));
  const bool given = window_->size() == given_;
  if (least != window_->minimumSize()) window_->setMinimumSize(least);
  if (given) given_ = window_->size();
}

void TScreenFit::Place(QSize frame) { DoPlace(frame, false); }

void TScreenFit::DoPlace(QSize frame, bool evenWhereTheUserPlacedIt) {
  // Only a window of the size given here is placed: one the user moved or
  // resized, or one sized otherwise by the program, keeps its size and
  // place (unless the screen or its free area changed). Before the window
  // is on the screen it is only being sized; a maximised window has the
  // size the window manager gives it.
  if (!exposed_ || !InNormalState()) return;
  if (!evenWhereTheUserPlacedIt && (placedByUser_ || window_->size() != given_)) return;
  const QRect framed(FramePosition(), window_->size() + frame);
  const QRect fitted = Within(framed, FreeArea());
  if (fitted.size() != framed.size()) {
    window_->resize(fitted.size() - frame);
    given_ = window_->size();
  }
  if (fitted.topLeft() != framed.topLeft()) MoveFrameTo(fitted.topLeft());
}

void TScreenFit::Centre() {
  const QRect free = FreeArea();
  QRect framed(QPoint(0, 0), window_->size() + Frame());
  framed.moveCenter(free.center());
  if (framed.left() < free.left()) framed.moveLeft(free.left());
  if (framed.top() < free.top()) framed.moveTop(free.top());
  MoveFrameTo(framed.topLeft());
}

void TScreenFit::WatchScreen() {
  QWindow* handle = window_->windowHandle();
  if (!handle) return;
  const auto refit = [this] { Refit(); };
  const auto watchFreeArea = [this, refit](QScreen* screen) {
    if (screen) connect(screen, &QScreen::availableGeometryChanged, this, refit);
  };
  connect(handle, &QWindow::screenChanged, this, [refit, watchFreeArea](QScreen* screen) {
    watchFreeArea(screen);
    refit();
  });
  watchFreeArea(handle->screen());
}

bool TScreenFit::InNormalState() const {
  return !(window_->windowState() &
           (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

bool TScreenFit::Settling() const { return settling_ || window_->windowState() != settledState_; }

void TScreenFit::MeasureFrame() {
  if (!exposed_ || Settling() || !InNormalState()) return;
  const QMargins margins = FrameMargins();
  // Before the window manager has told a frame, none is measured.
  if (framed_ ? margins == measuredMargins_ : margins.isNull()) return;
  measuredFrame_ = FrameOf(margins);
  measuredMargins_ = margins;
  const bool first = !framed_;
  framed_ = true;
  Fit(measuredFrame_);
  // Placed before the frame was known: centred again for the real one.
  if (first && window_->size() == given_) Centre();
}

void TScreenFit::CheckWhileSettling(std::initializer_list<int> delays) {
  // A check left from before the last change of state does not end its
  // settling.
  for (int ms : delays)
    QTimer::singleShot(ms, this, [this, change = stateChanges_] {
      if (change == stateChanges_) settling_ = false;
      MeasureFrame();
      Place(measuredFrame_);
    });
}

bool TScreenFit::MovedByUser() const {
  if (!asked_) return false;
  // The window manager may place the client where the frame was asked
  // for, or the frame where the client was, or nudge the window by a
  // frame's width; the margins read may still be those of another state.
  const QMargins m = FrameMargins();
  const QSize reach = measuredFrame_.expandedTo(FrameOf(m));
  const QPoint off = window_->geometry().topLeft() - (*asked_ + QPoint(m.left(), m.top()));
  return std::abs(off.x()) > reach.width() || std::abs(off.y()) > reach.height();
}

bool TScreenFit::eventFilter(QObject* watched, QEvent* event) {
  QWindow* handle = window_->windowHandle();
  if (watched == handle && handle && event->type() == QEvent::Expose && handle->isExposed() &&
      !exposed_) {
    // The window manager may frame the window without moving it, and take
    // the place asked for before the frame was known as the client's:
    // until it has settled, the window is checked again.
    exposed_ = true;
    CheckWhileSettling({0, 100, 400, 1000, 2500});
  }
  if (watched != window_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Show:
      if (!shown_) {
        shown_ = true;
        Centre();
        WatchScreen();
        if (handle) handle->installEventFilter(this);
      }
      break;
    // Moved or resized from outside the program (by the window system)
    // once the window is on the screen, in its normal state: the user's
    // doing, unless it is where the window was asked to go (as the window
    // manager may take that) or of the size given.
    case QEvent::Move:
    case QEvent::Resize:
      if (event->spontaneous() && exposed_ && !Settling() && InNormalState() &&
          (event->type() == QEvent::Move ? MovedByUser() : window_->size() != given_))
        placedByUser_ = true;
      MeasureFrame();
      break;
    // Maximised, restored, made full screen: until the window manager has
    // settled the window in its new state, the frame read may still be
    // that of the state before (the normal state's may be told only after
    // the window has its place again), and the window's moves and sizes
    // are the window manager's.
    case QEvent::WindowStateChange:
      settledState_ = window_->windowState();
      settling_ = true;
      ++stateChanges_;
      CheckWhileSettling({100, 400, 1000});
      break;
    // The window manager framed the window (or changed its frame): seen
    // when the window is drawn or activated.
    case QEvent::Paint:
    case QEvent::WindowActivate: MeasureFrame(); break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}
