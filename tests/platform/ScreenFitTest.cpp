// A window fitted to the free area of its screen: its least size and first
// size are the designed ones frame included, but never more than the free
// area; once its real frame is known a window reaching beyond the free area
// is made smaller and moved onto it. The designed window here is larger
// than the test screen, as an 800 x 600 window is for a smaller screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include "platform/ScreenFit.h"

namespace {
QRect FreeArea(const QWidget& w) { return w.screen()->availableGeometry(); }

// A window manager's frame, as the window system tells it: one in the
// normal state, a thinner one while maximised. Like a real one it may tell
// it late: a window restored is told the maximised frame until it has
// moved back to its place.
class FramedFit : public TScreenFit {
 public:
  using TScreenFit::TScreenFit;
  static constexpr QMargins kNormal{1, 20, 1, 5};
  static constexpr QMargins kMaximised{0, 19, 0, 0};
  bool toldLate = false;
  QMargins FrameMargins() const override {
    return toldLate || static_cast<const QWidget*>(parent())->isMaximized() ? kMaximised : kNormal;
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Move && event->spontaneous())
      toldLate = false;
    return TScreenFit::eventFilter(watched, event);
  }
};

// The largest least size a window is given while it is watched.
class LeastSizes : public QObject {
 public:
  explicit LeastSizes(QWidget* w) : w_(w) { w->installEventFilter(this); }
  QSize largest;
  bool eventFilter(QObject*, QEvent*) override {
    largest = largest.expandedTo(w_->minimumSize());
    return false;
  }

 private:
  QWidget* w_;
};

bool Exposed(QWidget& w) {
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) return false;
  QCoreApplication::processEvents();
  return true;
}

// Moves the window from outside the program, as the user dragging it
// (through the window system), and waits until it is there.
bool MovedFromOutside(QWidget& w, QPoint client) {
  w.windowHandle()->setPosition(client);
  return QTest::qWaitFor([&] { return w.geometry().topLeft() == client; }, 2000);
}

QRect Framed(const QWidget& w, const TScreenFit& fit) {
  const QMargins m = FramedFit::kNormal;
  return QRect(w.geometry().topLeft() - QPoint(m.left(), m.top()), w.size() + fit.Frame());
}
}  // namespace

TEST(ScreenFit, AWindowLargerThanTheFreeAreaIsFittedFrameIncluded) {
  QWidget w;
  const QRect free = FreeArea(w);
  const QSize least = free.size() + QSize(200, 200);
  const QSize designedFrame(8, 27);
  auto* fit = new TScreenFit(&w, least - designedFrame, least);
  // Before it is framed, the designed frame is assumed.
  EXPECT_EQ(w.minimumSize(), free.size() - designedFrame);
  EXPECT_EQ(w.size(), free.size() - designedFrame);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Framed: the whole window lies on the free area.
  const QSize frame = fit->Frame();
  EXPECT_EQ(w.minimumSize(), free.size() - frame);
  EXPECT_TRUE(free.contains(w.frameGeometry())) << w.frameGeometry().x() << ","
                                                << w.frameGeometry().y();
  // A taller frame (a window manager's title bar): smaller still, and still
  // on the free area; a thinner one lets it be larger.
  for (const QSize other : {QSize(4, 60), QSize(0, 20), frame}) {
    fit->Fit(other);
    EXPECT_EQ(w.minimumSize(), free.size() - other) << other.height();
    const QRect framed(w.frameGeometry().topLeft(), w.size() + other);
    EXPECT_TRUE(free.contains(framed)) << other.height();
  }
}

// A window that fits is left at its size; the designed least size holds
// where the screen has room for it.
TEST(ScreenFit, AWindowThatFitsKeepsItsDesignedSizes) {
  QWidget w;
  const QRect free = FreeArea(w);
  const QSize least = free.size() / 2;
  const QSize client = least - QSize(8, 27);
  auto* fit = new TScreenFit(&w, client, least);
  EXPECT_EQ(w.size(), client);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.minimumSize(), least - fit->Frame());
  EXPECT_EQ(w.size().expandedTo(w.minimumSize()), w.size());
  EXPECT_TRUE(free.contains(w.frameGeometry()));
  // Centred on the free area.
  EXPECT_NEAR(w.frameGeometry().center().x(), free.center().x(), 2);
  EXPECT_NEAR(w.frameGeometry().center().y(), free.center().y(), 2);
}

TEST(ScreenFit, WithinMovesAndShrinksOntoTheFreeArea) {
  const QRect free(0, 30, 800, 570);  // a panel at the top
  struct Case {
    QRect framed, fitted;
  } cases[] = {
      {{0, 30, 800, 600}, {0, 30, 800, 570}},     // too tall
      {{-10, 0, 300, 200}, {0, 30, 300, 200}},    // beyond the top left
      {{600, 500, 300, 200}, {500, 400, 300, 200}},  // beyond the bottom right
      {{100, 100, 300, 200}, {100, 100, 300, 200}},  // on it
  };
  for (const Case& c : cases) EXPECT_EQ(TScreenFit::Within(c.framed, free), c.fitted) << c.framed.x();
}

// The window manager may put a window beside the place asked for: the
// client where its frame was asked, or its frame where the client was.
// That is still the program's placing, and the window is fitted on; a
// window the user dragged elsewhere, partly off the screen, stays there,
// until the free area changes.
TEST(ScreenFit, AWindowTheUserMovedStaysWhereTheUserPutIt) {
  const QPoint corner(FramedFit::kNormal.left(), FramedFit::kNormal.top());
  struct Case {
    const char* what;
    int corners;  // the client moved by the frame's corner this many times
    bool dragged;
  } cases[] = {
      {"client where its frame was asked", -1, false},
      {"frame where its client was asked", 1, false},
      {"dragged partly off the screen", 0, true},
  };
  for (const Case& c : cases) {
    QWidget w;
    const QRect free = FreeArea(w);
    const QSize least = free.size() / 2;
    FramedFit fit(&w, least - QSize(8, 27), least);
    ASSERT_TRUE(Exposed(w)) << c.what;
    ASSERT_FALSE(fit.PlacedByUser()) << c.what;
    const QPoint placed = w.geometry().topLeft();
    const QPoint to =
        c.dragged ? QPoint(free.right() - 100, placed.y()) : placed + c.corners * corner;
    ASSERT_TRUE(MovedFromOutside(w, to)) << c.what;
    EXPECT_EQ(fit.PlacedByUser(), c.dragged) << c.what;
    // What the late fit does while the window manager settles.
    fit.Place(fit.Frame());
    if (!c.dragged) continue;
    EXPECT_EQ(w.geometry().topLeft(), to);
    // Another free area (a panel added or taken away): fitted again.
    emit w.screen()->availableGeometryChanged(free);
    EXPECT_TRUE(free.contains(Framed(w, fit))) << Framed(w, fit).x();
  }
}

// On a screen the window fills, maximising it gives it a thinner frame (or
// none). Restored, it has its size from before again and lies within the
// free area, three times over: the least size stays the one for the frame
// of the normal state, also while the window system still tells the
// maximised frame of a window just restored.
TEST(ScreenFit, MaximisedAndRestoredTheWindowGetsBackItsSize) {
  QWidget w;
  const QRect free = FreeArea(w);
  FramedFit fit(&w, free.size() - QSize(8, 27), free.size());
  ASSERT_TRUE(Exposed(w));
  const QSize normalFrame(2, 25);
  const QSize least = free.size() - normalFrame;
  ASSERT_EQ(w.minimumSize(), least);
  ASSERT_EQ(w.size(), least);
  LeastSizes seen(&w);
  for (int cycle = 1; cycle <= 3; ++cycle) {
    w.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.size() != least; }, 2000)) << cycle;
    QTest::qWait(150);
    EXPECT_EQ(w.minimumSize(), least) << cycle;
    fit.toldLate = true;
    w.showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.size() == least; }, 2000)) << cycle;
    // The checks while the window manager settles the restored window.
    QTest::qWait(1100);
    EXPECT_EQ(w.size(), least) << cycle;
    EXPECT_EQ(w.minimumSize(), least) << cycle;
    EXPECT_TRUE(free.contains(Framed(w, fit))) << cycle;
  }
  EXPECT_EQ(seen.largest, least);
}
