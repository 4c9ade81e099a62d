// Bringing the focus into view: the arithmetic of one axis, and a page
// control whose page is taller than its view, where a list's focus mark (its
// current row, or the first row's frame of an empty list) is scrolled into
// view rather than the list's middle; and scroll areas following the
// current row of a list and the cursor of a text as the keys move them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <memory>
#include <utility>

#include "platform/FocusScrollArea.h"
#include "platform/PageControl.h"
#include "platform/TabRowDelegate.h"

TEST(FocusScrollArea, ShowsTheControlWholeOrFillsTheViewWithItsMarkInView) {
  struct Case {
    const char* what;
    int first, view;
    TSpan control, mark;
    int shown;
  };
  const Case cases[] = {
      {"a control in view stays", 100, 200, {150, 50}, {150, 50}, 100},
      {"a control below comes up to the foot", 0, 200, {300, 50}, {300, 50}, 150},
      {"a control above comes down to the top", 400, 200, {300, 50}, {300, 50}, 300},
      {"a control as large as the view fills it", 0, 200, {300, 200}, {300, 10}, 300},
      // Larger than the view: filled with the control, its mark in view.
      {"mark at the top, coming from above", 0, 200, {300, 500}, {300, 16}, 300},
      {"mark at the top, coming from below", 900, 200, {300, 500}, {300, 16}, 300},
      {"mark at the foot, coming from above", 0, 200, {300, 500}, {784, 16}, 600},
      {"mark in the middle, coming from below", 900, 200, {300, 500}, {500, 16}, 500},
      {"mark in view, the control filling it", 450, 200, {300, 500}, {500, 16}, 450},
      {"the view half outside the control", 250, 200, {300, 500}, {600, 16}, 416},
      {"a mark larger than the view shows its start", 0, 200, {300, 500}, {400, 300}, 400},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShownFrom(c.first, c.view, c.control, c.mark), c.shown) << c.what;
}

namespace {
constexpr int kRows = 30;

// A page control 300 x 200 whose page holds a button, a list showing all
// its rows (taller than the view) and another button.
struct TallList : ::testing::Test {
  PageControl pages;
  QWidget* page = new QWidget;
  QPushButton* above = new QPushButton("Above", page);
  QListWidget* list = new QListWidget(page);
  QPushButton* below = new QPushButton("Below", page);
  QScrollArea* holder = nullptr;

  void SetUp() override {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(above);
    layout->addSpacing(150);
    layout->addWidget(list);
    layout->addWidget(below);
    list->setUniformItemSizes(true);
    pages.addTab(page, "Page");
    holder = pages.Holder(0);
    pages.resize(300, 200);
    pages.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pages));
  }
  void Fill() {
    for (int r = 0; r < kRows; ++r) list->addItem(QString("Row %1").arg(r));
    SetListHeight(list->sizeHintForRow(0) * kRows + 2 * list->frameWidth());
  }
  // The page grows with the list (the holder learns it a few events later).
  void SetListHeight(int height) {
    list->setFixedHeight(height);
    for (int i = 0; i < 20 && page->height() < page->minimumSizeHint().height(); ++i)
      QTest::qWait(5);
    ASSERT_GE(page->height(), page->minimumSizeHint().height());
  }
  // A rectangle of the list (in its viewport's coordinates) as the holder
  // shows it.
  QRect InHolder(const QRect& r) const {
    return QRect(list->viewport()->mapTo(holder->viewport(), r.topLeft()), r.size());
  }
  bool Shown(const QRect& r) const { return holder->viewport()->rect().contains(InHolder(r)); }
  // From top to bottom the holder shows nothing but the list.
  bool Filled() const {
    const QRect shown(list->mapTo(holder->viewport(), QPoint(0, 0)), list->size());
    return shown.top() <= 0 && shown.bottom() >= holder->viewport()->rect().bottom();
  }
};
}  // namespace

TEST_F(TallList, AnEmptyListGettingTheFocusShowsItsFirstRowFrame) {
  SetListHeight(500);
  ASSERT_GT(list->height(), holder->viewport()->height());
  below->setFocus();
  list->setFocus();
  EXPECT_TRUE(Shown(EmptyListFocusRect(*list)));
}

TEST_F(TallList, AListGettingTheFocusShowsItsCurrentRow) {
  Fill();
  for (const int current : {1, kRows / 2, kRows - 2}) {
    list->setCurrentRow(current);
    for (QWidget* from : {above, below}) {
      from->setFocus();
      list->setFocus();
      const QRect row = list->visualItemRect(list->item(current));
      EXPECT_TRUE(Shown(row)) << current;
      EXPECT_TRUE(Filled()) << current;
    }
  }
}

TEST_F(TallList, TabAndShiftTabBringTheCurrentRowIntoView) {
  Fill();
  list->setCurrentRow(kRows - 2);
  above->setFocus();
  QTest::keyClick(above, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), list);
  EXPECT_TRUE(Shown(list->visualItemRect(list->currentItem())));
  list->setCurrentRow(1);
  below->setFocus();
  QTest::keyClick(below, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), list);
  EXPECT_TRUE(Shown(list->visualItemRect(list->currentItem())));
}

// A click chooses the row under the pointer: the page stays where the user
// sees it, whichever row was current before.
TEST_F(TallList, AClickLeavesThePageWhereItIs) {
  Fill();
  list->setCurrentRow(0);
  below->setFocus();
  holder->verticalScrollBar()->setValue(holder->verticalScrollBar()->maximum());
  const int scrolled = holder->verticalScrollBar()->value();
  const QRect row = list->visualItemRect(list->item(kRows - 3));
  ASSERT_TRUE(Shown(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(QApplication::focusWidget(), list);
  EXPECT_EQ(list->currentRow(), kRows - 3);
  EXPECT_EQ(holder->verticalScrollBar()->value(), scrolled);
}

// A scroll area inside a page brings the focus mark of a tall list in it
// into view on Tab and Shift+Tab (an empty list's first row, a list's
// current row), where QScrollArea would show the list's middle.
TEST(FocusScrollArea, TabScrollsTheMarkOfATallListIntoView) {
  for (const int current : {-1, 0, kRows / 2, kRows - 1})
    for (const bool back : {false, true}) {
      FocusScrollArea area;
      auto* content = new QWidget;
      auto* layout = new QVBoxLayout(content);
      auto* first = new QPushButton("First", content);
      auto* list = new QListWidget(content);
      auto* last = new QPushButton("Last", content);
      layout->addWidget(first);
      layout->addWidget(list);
      layout->addWidget(last);
      if (current >= 0)
        for (int r = 0; r < kRows; ++r) list->addItem(QString("Row %1").arg(r));
      list->setFixedHeight(400);
      list->setCurrentRow(current);
      area.setWidget(content);
      area.setWidgetResizable(true);
      area.resize(300, 150);
      area.show();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
      QWidget* from = back ? last : first;
      from->setFocus();
      QTest::keyClick(from, back ? Qt::Key_Backtab : Qt::Key_Tab,
                      back ? Qt::ShiftModifier : Qt::NoModifier);
      ASSERT_EQ(QApplication::focusWidget(), list);
      const QRect row =
          current >= 0 ? list->visualItemRect(list->currentItem()) : EmptyListFocusRect(*list);
      const QRect shown(list->viewport()->mapTo(area.viewport(), row.topLeft()), row.size());
      EXPECT_TRUE(area.viewport()->rect().contains(shown)) << current << (back ? " back" : "");
    }
}

// The keys moving the current row of a list taller than the view: the holder
// follows the row, moving no further than it must.
TEST_F(TallList, TheHolderFollowsTheCurrentRowTheKeysMove) {
  Fill();
  list->setCurrentRow(0);
  list->setFocus(Qt::TabFocusReason);
  QScrollBar* bar = holder->verticalScrollBar();
  const auto rowShown = [&](const char* after) {
    QCoreApplication::processEvents();
    EXPECT_TRUE(Shown(list->visualItemRect(list->currentItem())))
        << after << ", row " << list->currentRow();
  };
  for (int r = 1; r < kRows; ++r) {
    QTest::keyClick(list, Qt::Key_Down);
    rowShown("Down");
  }
  EXPECT_EQ(list->currentRow(), kRows - 1);
  const int atTheFoot = bar->value();
  QTest::keyClick(list, Qt::Key_Up);
  rowShown("Up");
  EXPECT_EQ(bar->value(), atTheFoot) << "the row above was in view";
  for (const auto& [what, key] : {std::pair{"Home", Qt::Key_Home}, std::pair{"End", Qt::Key_End},
                                  std::pair{"Home", Qt::Key_Home}})
  {
    QTest::keyClick(list, key);
    rowShown(what);
  }
}

// A text taller than the view in a page's holder or in a plain scroll area:
// the area follows the cursor as lines are typed past its foot and the keys
// take the cursor to the text's ends.
TEST(FocusScrollArea, TheAreaFollowsTheCursorOfATallText) {
  for (const bool page : {true, false}) {
    SCOPED_TRACE(page ? "a page's holder" : "a scroll area");
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(new QPushButton("Above", content));
    auto* text = new QPlainTextEdit(content);
    text->setFixedHeight(500);
    layout->addWidget(text);
    std::unique_ptr<QWidget> window;
    QScrollArea* area = nullptr;
    if (page) {
      auto* pages = new PageControl;
      window.reset(pages);
      pages->addTab(content, "Page");
      area = pages->Holder(0);
    } else {
      area = new QScrollArea;
      window.reset(area);
      area->setWidget(content);
      area->setWidgetResizable(true);
    }
    window->resize(300, 200);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    text->setFocus(Qt::TabFocusReason);
    const auto cursorShown = [&](const QString& after) {
      QCoreApplication::processEvents();
      const QRect cursor = text->cursorRect();
      const QRect shown(text->viewport()->mapTo(area->viewport(), cursor.topLeft()), cursor.size());
      EXPECT_TRUE(area->viewport()->rect().contains(shown)) << after.toStdString();
    };
    for (int line = 1; line <= 40; ++line) {
      QTest::keyClicks(text, QString("Line %1").arg(line));
      QTest::keyClick(text, Qt::Key_Return);
      cursorShown(QString("line %1").arg(line));
    }
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Home}) {
      QTest::keyClick(text, key, Qt::ControlModifier);
      cursorShown(key == Qt::Key_Home ? "Ctrl+Home" : "Ctrl+End");
    }
  }
}
