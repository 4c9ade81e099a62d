// Bringing the focus into view: the arithmetic of one axis, and a page
// control whose page is taller than its view, where a list's focus mark (its
// current row, or the first row's frame of an empty list) is scrolled into
// view rather than the list's middle; and scroll areas following the
// current row of a list and the cursor of a text as the keys move them, and
// staying where the user scrolled them on anything else.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <functional>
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

namespace {
// A scroll area 300 x 200 over a one-line field, a text 400 pixels tall
// holding more lines than it shows, and a button, for the page scrolled
// away from the caret.
struct ScrolledAway {
  FocusScrollArea area;
  QWidget* content = new QWidget;
  QLineEdit* field = new QLineEdit("Field", content);
  QPlainTextEdit* text = new QPlainTextEdit(content);

  ScrolledAway() {
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(field);
    layout->addSpacing(100);
    layout->addWidget(text);
    layout->addSpacing(300);
    layout->addWidget(new QPushButton("Below", content));
    QStringList lines;
    for (int i = 0; i < 60; ++i) lines << QString("Line %1").arg(i);
    text->setPlainText(lines.join('\n'));
    text->setFixedHeight(400);
    area.setWidget(content);
    area.setWidgetResizable(true);
    area.resize(300, 200);
    area.show();
  }
  QScrollBar* Bar() const { return area.verticalScrollBar(); }
  // The text's line as its view shows it, in the content's coordinates.
  QRect Line(int line) const {
    const QRect r = text->cursorRect(QTextCursor(text->document()->findBlockByNumber(line)));
    return QRect(text->viewport()->mapTo(content, r.topLeft()), r.size());
  }
  // Puts the caret of the text on a line (scrolling neither the text nor
  // the area).
  void CaretOn(int line) const {
    text->setTextCursor(QTextCursor(text->document()->findBlockByNumber(line)));
  }
  // Whether the area shows the caret of the control with the focus.
  bool CaretShown() const {
    QWidget* focus = QApplication::focusWidget();
    const QRect caret = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint at = (focus == text ? static_cast<QWidget*>(text->viewport()) : focus)
                          ->mapTo(area.viewport(), caret.topLeft());
    return area.viewport()->rect().contains(QRect(at, caret.size()));
  }
};
}  // namespace

// The page follows the caret after a key that moves it or changes the text,
// never where the user did not move it: after a copy, a function key, the
// program's own change of the text, the text scrolling its own view under the
// wheel, or a click into the text.
TEST(FocusScrollArea, ThePageFollowsTheCaretOnlyWhereTheKeysMovedIt) {
  const struct {
    const char* what;
    bool inText;  // the text has the focus (else the field)
    std::function<void(ScrolledAway&)> act;
    bool follows;
  } cases[] = {
      {"Ctrl+C in the text", true,
       [](ScrolledAway& s) { QTest::keyClick(s.text, Qt::Key_C, Qt::ControlModifier); }, false},
      {"F5 in the text", true, [](ScrolledAway& s) { QTest::keyClick(s.text, Qt::Key_F5); },
       false},
      {"Ctrl+C in the field", false,
       [](ScrolledAway& s) { QTest::keyClick(s.field, Qt::Key_C, Qt::ControlModifier); }, false},
      {"F5 in the field", false, [](ScrolledAway& s) { QTest::keyClick(s.field, Qt::Key_F5); },
       false},
      {"the program setting the field's text", false,
       [](ScrolledAway& s) { s.field->setText("Set by the program"); }, false},
      {"the program setting the text", true,
       [](ScrolledAway& s) {
         s.text->setPlainText("Set by the program");
         s.text->moveCursor(QTextCursor::End);
       },
       false},
      {"a letter typed in the text", true, [](ScrolledAway& s) { QTest::keyClick(s.text, 'x'); },
       true},
      {"Down in the text", true, [](ScrolledAway& s) { QTest::keyClick(s.text, Qt::Key_Down); },
       true},
      {"a letter typed in the field", false,
       [](ScrolledAway& s) { QTest::keyClick(s.field, 'x'); }, true},
      {"Backspace in the field", false,
       [](ScrolledAway& s) { QTest::keyClick(s.field, Qt::Key_Backspace); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScrolledAway s;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.area));
    QWidget* focus = c.inText ? static_cast<QWidget*>(s.text) : s.field;
    focus->setFocus(Qt::TabFocusReason);
    if (c.inText) s.CaretOn(2);
    QCoreApplication::processEvents();
    ASSERT_TRUE(s.CaretShown());
    // The user scrolls the page away with its bar: the caret is out of view.
    s.Bar()->setValue(s.Bar()->maximum());
    QCoreApplication::processEvents();
    ASSERT_FALSE(s.CaretShown());
    const int away = s.Bar()->value();
    c.act(s);
    QCoreApplication::processEvents();
    if (c.follows)
      EXPECT_TRUE(s.CaretShown());
    else
      EXPECT_EQ(s.Bar()->value(), away);
  }
}

// The wheel over a text whose top the page hides scrolls the text: the
// page stays where it is, step after step, though the caret moves in the
// text's view.
TEST(FocusScrollArea, TheWheelOverATextLeavesThePageWhereItIs) {
  ScrolledAway s;
  ASSERT_TRUE(QTest::qWaitForWindowActive(&s.area));
  s.text->setFocus(Qt::TabFocusReason);
  s.CaretOn(5);
  // The page shows the text from a line below the caret.
  s.Bar()->setValue(s.Line(10).top());
  QCoreApplication::processEvents();
  ASSERT_FALSE(s.CaretShown());
  const int page = s.Bar()->value();
  QScrollBar* own = s.text->verticalScrollBar();
  ASSERT_GT(own->maximum(), 0);
  for (int step = 1; step <= 3; ++step) {
    const int before = own->value();
    const QPoint at = s.text->viewport()->rect().center();
    QWheelEvent wheel(at, s.text->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.text->viewport(), &wheel);
    QCoreApplication::processEvents();
    EXPECT_GT(own->value(), before) << "step " << step;
    EXPECT_EQ(s.Bar()->value(), page) << "step " << step;
  }
}

// A click on a line that the view's edge cuts puts the caret there and
// leaves the page where it is.
TEST(FocusScrollArea, AClickIntoTheTextLeavesThePageWhereItIs) {
  ScrolledAway s;
  ASSERT_TRUE(QTest::qWaitForWindowActive(&s.area));
  s.text->setFocus(Qt::TabFocusReason);
  s.CaretOn(0);
  for (const bool top : {true, false}) {
    SCOPED_TRACE(top ? "the top edge" : "the foot");
    // Line 12 cut in half by the edge.
    const QRect line = s.Line(12);
    s.Bar()->setValue(top ? line.center().y()
                          : line.center().y() - s.area.viewport()->height());
    QCoreApplication::processEvents();
    const int page = s.Bar()->value();
    const QPoint inLine(line.center().x(), top ? line.bottom() - 1 : line.top() + 1);
    QTest::mouseClick(s.text->viewport(), Qt::LeftButton, {},
                      s.text->viewport()->mapFrom(s.content, inLine));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.text->textCursor().blockNumber(), 12);
    EXPECT_EQ(s.Bar()->value(), page);
    s.CaretOn(0);
  }
}

// A key that moves no row (a function key) leaves a page scrolled away from
// the list's current row where it is; one that moves the row brings it back.
TEST_F(TallList, OnlyAKeyMovingTheRowBringsItIntoView) {
  Fill();
  list->setCurrentRow(0);
  list->setFocus(Qt::TabFocusReason);
  QScrollBar* bar = holder->verticalScrollBar();
  bar->setValue(bar->maximum());
  QCoreApplication::processEvents();
  ASSERT_FALSE(Shown(list->visualItemRect(list->currentItem())));
  const int away = bar->value();
  QTest::keyClick(list, Qt::Key_F5);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->value(), away);
  QTest::keyClick(list, Qt::Key_Down);
  QCoreApplication::processEvents();
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_TRUE(Shown(list->visualItemRect(list->currentItem())));
}
