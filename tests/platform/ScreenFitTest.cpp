// A window fitted to the free area of its screen: its least size and first
// size are the designed ones frame included, but never more than the free
// area; once its real frame is known a window reaching beyond the free area
// is made smaller and moved onto it. The designed window here is larger
// than the test screen, as an 800 x 600 window is for a smaller screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>

#include "platform/ScreenFit.h"

namespace {
QRect FreeArea(const QWidget& w) { return w.screen()->availableGeometry(); }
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
