// The multi-row page control: every visible tab can be clicked at the
// window's smallest width, and a hidden page never becomes current.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest/QTest>

#include "platform/PageControl.h"

namespace {
const char* const kCaptions[] = {"Generation", "NPC - Character", "Skills",  "Spells",
                                 "Incantations", "Weapon",        "Armour",  "Background",
                                 "Pictures",   "Preview",         "Modify",  "Print Log",
                                 "Search",     "Options",         "About",   "Resource"};

struct Pages : ::testing::Test {
  PageControl pages;
  void SetUp() override {
    for (const char* caption : kCaptions) pages.addTab(new QLabel(caption), caption);
    pages.resize(796, 500);
    pages.show();
  }
  QPoint CentreOf(int index) {
    return pages.tabBar()->mapTo(&pages, pages.tabBar()->TabRect(index).center());
  }
};
}  // namespace

TEST_F(Pages, EveryVisibleTabIsInsideTheBarAndAClickMakesItCurrent) {
  ASSERT_GT(pages.tabBar()->RowCount(), 1);  // 16 captions do not fit one row
  for (int i = 0; i < pages.count(); ++i) {
    const QRect r = pages.tabBar()->TabRect(i);
    ASSERT_FALSE(r.isEmpty()) << kCaptions[i];
    EXPECT_TRUE(pages.tabBar()->rect().contains(r)) << kCaptions[i];
    // No two tabs overlap.
    for (int k = 0; k < i; ++k) EXPECT_FALSE(r.intersects(pages.tabBar()->TabRect(k)));
  }
  for (int i = pages.count() - 1; i >= 0; --i) {
    QTest::mouseClick(pages.tabBar(), Qt::LeftButton, {}, pages.tabBar()->TabRect(i).center());
    EXPECT_EQ(pages.currentIndex(), i) << kCaptions[i];
  }
}

// A click moves no tab, neither the one under the pointer nor any other: a
// second click at the same place lands on the same tab.
TEST_F(Pages, AClickMovesNoTab) {
  auto rects = [&] {
    std::vector<QRect> all;
    for (int i = 0; i < pages.count(); ++i) all.push_back(pages.tabBar()->TabRect(i));
    return all;
  };
  const std::vector<QRect> before = rects();
  for (int i : {0, 14, 5, 11, 2, 15}) {
    QTest::mouseClick(pages.tabBar(), Qt::LeftButton, {}, before[i].center());
    ASSERT_EQ(pages.currentIndex(), i) << kCaptions[i];
    EXPECT_EQ(rects(), before) << kCaptions[i];
  }
}

// The chosen tab of an upper row is drawn within its row: the tabs of the
// row below it look the same whichever tab is chosen.
TEST_F(Pages, AChosenTabCoversNoTabOfTheRowBelow) {
  MultiRowTabBar* bar = pages.tabBar();
  ASSERT_GT(bar->RowCount(), 1);
  const int top = bar->TabRect(0).top();
  for (int upper = 0; upper < pages.count(); ++upper) {
    if (bar->TabRect(upper).top() != top) continue;
    for (int lower = 0; lower < pages.count(); ++lower) {
      const QRect r = bar->TabRect(lower);
      if (r.top() == top || r.left() > bar->TabRect(upper).right() ||
          r.right() < bar->TabRect(upper).left())
        continue;
      // Chosen elsewhere: a tab of the first row far from both.
      int far = 0;
      while (far == upper || bar->TabRect(far).top() != top ||
             std::abs(bar->TabRect(far).center().x() - r.center().x()) < 150)
        ++far;
      pages.setCurrentIndex(far);
      const QImage alone = bar->grab(r).toImage();
      pages.setCurrentIndex(upper);
      EXPECT_EQ(bar->grab(r).toImage(), alone) << kCaptions[upper] << " over " << kCaptions[lower];
    }
  }
}

// A tab that appears or goes moves no other tab into another row, and the
// tabs of a row keep their order.
TEST_F(Pages, ShowingOrHidingATabKeepsEveryOtherTabInItsRow) {
  const int spells = 3, incantations = 4;
  auto tops = [&] {
    std::vector<int> all;
    for (int i = 0; i < pages.count(); ++i)
      all.push_back(pages.tabBar()->TabRect(i).isEmpty() ? -1 : pages.tabBar()->TabRect(i).top());
    return all;
  };
  const std::vector<int> shown = tops();
  pages.setCurrentIndex(11);
  pages.setTabVisible(spells, false);
  pages.setTabVisible(incantations, false);
  std::vector<int> hidden = tops();
  EXPECT_EQ(hidden[spells], -1);
  hidden[spells] = shown[spells];
  hidden[incantations] = shown[incantations];
  EXPECT_EQ(hidden, shown);
  pages.setTabVisible(spells, true);
  pages.setTabVisible(incantations, true);
  EXPECT_EQ(tops(), shown);
}

TEST_F(Pages, AHiddenPageNeverBecomesCurrent) {
  const int resource = pages.count() - 1;
  const int spells = 3;
  pages.setTabVisible(resource, false);
  pages.setTabVisible(spells, false);
  EXPECT_TRUE(pages.tabBar()->TabRect(spells).isEmpty());
  QSignalSpy changed(&pages, &PageControl::currentChanged);

  pages.setCurrentIndex(spells);  // by code
  EXPECT_EQ(pages.currentIndex(), 0);
  EXPECT_EQ(changed.count(), 0);

  // Ctrl+Tab and Ctrl+Shift+Tab step over hidden pages, both ways round.
  pages.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&pages));
  pages.tabBar()->setFocus();
  pages.setCurrentIndex(2);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(pages.currentIndex(), 4);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                  Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(pages.currentIndex(), 2);
  pages.setCurrentIndex(resource - 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(pages.currentIndex(), 0);
  for (int k = 0; k < 40; ++k) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(pages.currentIndex(), spells);
    EXPECT_NE(pages.currentIndex(), resource);
  }

  // The wheel over the tab bar changes nothing.
  pages.setCurrentIndex(2);
  QWheelEvent wheel(QPointF(10, 5), pages.tabBar()->mapToGlobal(QPointF(10, 5)), {}, {0, -120},
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(pages.tabBar(), &wheel);
  EXPECT_EQ(pages.currentIndex(), 2);

  // Hiding the current page makes the first visible page current.
  pages.setTabVisible(2, false);
  EXPECT_EQ(pages.currentIndex(), 0);
}

// Each tab is measured once; a new caption or font is measured again.
TEST_F(Pages, ATabFollowsItsCaptionAndFont) {
  const int skills = 2;
  const int width = pages.tabBar()->TabRect(skills).width();
  pages.setTabText(skills, "Skills and many more words");
  const int wider = pages.tabBar()->TabRect(skills).width();
  EXPECT_GT(wider, width);
  pages.setTabText(skills, "Skills");
  EXPECT_EQ(pages.tabBar()->TabRect(skills).width(), width);
  QFont big = pages.tabBar()->font();
  big.setPixelSize(40);
  pages.tabBar()->setFont(big);
  EXPECT_GT(pages.tabBar()->TabRect(skills).width(), width);
  EXPECT_GT(pages.tabBar()->TabRect(skills).height(), 40);
}

TEST_F(Pages, TheUserLeavingAPageIsAskedFirstButCodeIsNot) {
  std::vector<std::pair<int, int>> asked;
  bool allow = false;
  pages.SetChanging([&](int from, int to) {
    asked.emplace_back(from, to);
    return allow;
  });
  pages.setCurrentIndex(2);
  EXPECT_TRUE(asked.empty());
  QTest::mouseClick(pages.tabBar(), Qt::LeftButton, {}, pages.tabBar()->TabRect(5).center());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::make_pair(2, 5));
  EXPECT_EQ(pages.currentIndex(), 2);
  pages.Step(1);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(pages.currentIndex(), 2);
  allow = true;
  QTest::mouseClick(pages.tabBar(), Qt::LeftButton, {}, pages.tabBar()->TabRect(5).center());
  EXPECT_EQ(pages.currentIndex(), 5);
  // A click on the current tab asks nothing.
  QTest::mouseClick(pages.tabBar(), Qt::LeftButton, {}, pages.tabBar()->TabRect(5).center());
  EXPECT_EQ(asked.size(), 3u);
}

// The tabs are a stop of the Tab key: the current tab alone shows the focus,
// and the arrow keys choose the visible tab beside it (not round from the
// last to the first), Home and End the first and the last, each asking the
// page left first as a click does.
TEST_F(Pages, TheTabsShowTheFocusOnTheCurrentTabAndTheArrowKeysChooseATab) {
  const int resource = pages.count() - 1;
  const int spells = 3;
  pages.setTabVisible(resource, false);
  pages.setTabVisible(spells, false);
  pages.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&pages));
  MultiRowTabBar* bar = pages.tabBar();
  pages.setCurrentIndex(2);
  // Reached by the Tab key (the only stop here), which the style's focus
  // frames wait for.
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_Tab);
  ASSERT_TRUE(bar->hasFocus());

  // Drawn otherwise with the focus than without, within the current tab.
  const QImage with = bar->grab().toImage();
  bar->clearFocus();
  const QImage without = bar->grab().toImage();
  bar->setFocus(Qt::TabFocusReason);
  QRect changed;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (with.pixel(x, y) != without.pixel(x, y)) changed |= QRect(x, y, 1, 1);
  EXPECT_FALSE(changed.isEmpty());
  EXPECT_TRUE(bar->TabRect(2).contains(changed)) << changed.x() << "," << changed.y() << " "
                                                << changed.width() << "x" << changed.height();

  std::vector<std::pair<int, int>> asked;
  bool allow = true;
  pages.SetChanging([&](int from, int to) {
    asked.emplace_back(from, to);
    return allow;
  });
  const struct {
    Qt::Key key;
    int expected;
  } steps[] = {{Qt::Key_Right, 4},     {Qt::Key_Left, 2},        {Qt::Key_Home, 0},
               {Qt::Key_Left, 0},      {Qt::Key_End, resource - 1}, {Qt::Key_Right, resource - 1},
               {Qt::Key_Left, resource - 2}};
  for (const auto& step : steps) {
    QTest::keyClick(bar, step.key);
    EXPECT_EQ(pages.currentIndex(), step.expected) << QKeySequence(step.key).toString().toStdString();
    EXPECT_TRUE(bar->hasFocus());
  }
  EXPECT_EQ(asked.size(), 5u);  // no question where no tab is beside
  allow = false;
  QTest::keyClick(bar, Qt::Key_Home);
  EXPECT_EQ(asked.size(), 6u);
  EXPECT_EQ(pages.currentIndex(), resource - 2);
}
