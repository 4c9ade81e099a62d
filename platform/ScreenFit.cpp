#include "platform/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

TScreenFit::TScreenFit(QWidget* window, QSize clientSize, QSize leastWindowSize)
    : QObject(window),
      window_(window),
      leastWindowSize_(leastWindowSize),
      designedFrame_(leastWindowSize - clientSize),
      measuredFrame_(designedFrame_) {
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
QSize TScreenFit::Frame() const {
  const QWindow* handle = window_->windowHandle();
  if (!exposed_ || !handle) return designedFrame_;
  const QMargins m = handle->frameMargins();
  const QSize frame(m.left() + m.right(), m.top() + m.bottom());
  return frame.isNull() ? designedFrame_ : frame;
}

QPoint TScreenFit::FramePosition() const {
  const QWindow* handle = window_->windowHandle();
  return exposed_ && handle ? handle->framePosition() : window_->pos();
}

void TScreenFit::MoveFrameTo(QPoint position) {
  // The client area is placed, by the frame the window knows: a frame
  // position would be taken for the client's by a window that has not
  // learnt its frame yet.
  const QWindow* handle = window_->windowHandle();
  if (!exposed_ || !handle) {
    window_->move(position);
    return;
  }
  const QMargins m = handle->frameMargins();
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
  const QRect free = FreeArea();
  const QSize least = (leastWindowSize_.boundedTo(free.size()) - frame).expandedTo(QSize(1, 1));
  const bool given = window_->size() == given_;
  if (least != window_->minimumSize()) window_->setMinimumSize(least);
  if (given) given_ = window_->size();
  Place(frame);
}

void TScreenFit::Place(QSize frame) {
  // Only a window of the size given here is placed: one sized otherwise
  // (by the program, before it was shown) keeps its size and place. Before
  // the window is on the screen it is only being sized; a maximised window
  // has the size the window manager gives it.
  if (!exposed_ || window_->size() != given_ ||
      (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
    return;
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
  const auto refit = [this] { Fit(Frame()); };
  const auto watchFreeArea = [this, refit](QScreen* screen) {
    if (screen) connect(screen, &QScreen::availableGeometryChanged, this, refit);
  };
  connect(handle, &QWindow::screenChanged, this, [refit, watchFreeArea](QScreen* screen) {
    watchFreeArea(screen);
    refit();
  });
  watchFreeArea(handle->screen());
}

void TScreenFit::MeasureFrame() {
  if (!exposed_ || Frame() == measuredFrame_) return;
  measuredFrame_ = Frame();
  const bool first = !framed_;
  framed_ = true;
  Fit(measuredFrame_);
  // Placed before the frame was known: centred again for the real one.
  if (first && window_->size() == given_) Centre();
}

bool TScreenFit::eventFilter(QObject* watched, QEvent* event) {
  QWindow* handle = window_->windowHandle();
  if (watched == handle && handle && event->type() == QEvent::Expose && handle->isExposed() &&
      !exposed_) {
    // The window manager may frame the window without moving it, and take
    // the place asked for before the frame was known as the client's:
    // until it has settled, the window is checked again.
    exposed_ = true;
    for (int ms : {0, 100, 400, 1000, 2500})
      QTimer::singleShot(ms, this, [this] {
        MeasureFrame();
        Place(measuredFrame_);
      });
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
    // The window manager framed the window (or changed its frame): seen
    // when it moves or resizes it, or when the window is drawn or
    // activated.
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Paint:
    case QEvent::WindowActivate: MeasureFrame(); break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}
