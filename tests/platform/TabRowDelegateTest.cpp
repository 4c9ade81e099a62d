#include <gtest/gtest.h>

#include <QListWidget>
#include <functional>
#include <vector>

#include "platform/FractionRows.h"
#include "platform/TabRowDelegate.h"

TEST(TabRowDelegate, SplitsAtEveryTabButTheLast) {
  EXPECT_EQ(TabRowDelegate::SplitFields("a\tb\tc"), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(TabRowDelegate::SplitFields("a\t\tc"), (QStringList{"a", "", "c"}));
  EXPECT_EQ(TabRowDelegate::SplitFields("a\tb\t"), (QStringList{"a", "b"}));
  EXPECT_EQ(TabRowDelegate::SplitFields("a\t\t"), (QStringList{"a", ""}));
  EXPECT_EQ(TabRowDelegate::SplitFields(""), QStringList{});
}

TEST(TabRowDelegate, FieldsAtOffsetsOrCentredHalfToEven) {
  TabRowDelegate d({{3}, {180, 25}, {205, 25}});
  EXPECT_EQ(d.FieldX(0, 50), 3);
  EXPECT_EQ(d.FieldX(1, 14), 186);  // 5.5 -> 6
  EXPECT_EQ(d.FieldX(1, 16), 184);  // 4.5 -> 4
  EXPECT_EQ(d.FieldX(2, 25), 205);
  EXPECT_EQ(d.FieldX(2, 40), 197);  // -7.5 -> -8
  EXPECT_EQ(d.FieldX(3, 10), 0);    // beyond the table
}

TEST(TabRowDelegate, ASelectedRowIsDrawnLikeTheOthers) {
  QListWidget list;
  list.resize(300, 100);
  list.setItemDelegate(new TabRowDelegate({{3}, {100}}, &list));
  list.addItems({"Race:\tHuman", "Sex:\tMale"});
  list.show();
  list.setCurrentRow(0);
  list.setFocus();
  const QImage image = list.viewport()->grab().toImage();
  const QColor base = list.palette().color(QPalette::Base);
  const QRect selected = list.visualItemRect(list.item(0));
  const QRect other = list.visualItemRect(list.item(1));
  EXPECT_EQ(selected.height(), TabRowDelegate::RowHeight);
  EXPECT_EQ(image.pixelColor(selected.right() - 2, selected.center().y()), base);
  EXPECT_EQ(image.pixelColor(other.right() - 2, other.center().y()), base);
}

// A field longer than its column moves the columns after it right, in
// every row; the designed offsets hold when the fields fit. A change of any
// row, the middle one too, is measured again.
TEST(TabRowDelegate, AColumnMovesRightOfALongerFieldBeforeIt) {
  QListWidget list;
  list.setItemDelegate(new TabRowDelegate({{3}, {40}, {80}}, &list));
  auto* rows = static_cast<TabRowDelegate*>(list.itemDelegate());
  list.addItems({"a\t1\t2", "b\t1\t2", "c\t1\t2"});
  const QFontMetrics metrics(list.font());
  rows->Measure(list.model(), list.font());
  EXPECT_EQ(rows->FieldSpans("a\t1\t2", metrics)[1].X, 40);
  EXPECT_EQ(rows->FieldSpans("a\t1\t2", metrics)[2].X, 80);

  const QString name = "A name far longer than forty pixels";
  list.item(1)->setText(name + "\t1\t2");
  rows->Measure(list.model(), list.font());
  const int end = 3 + metrics.horizontalAdvance(name);
  const std::vector<TFieldSpan> spans = rows->FieldSpans("a\t1\t2", metrics);
  EXPECT_EQ(spans[1].X, end + TabRowDelegate::FieldGap);
  EXPECT_EQ(spans[2].X, 80 + spans[1].X - 40);
}

// The measure a delegate keeps of a list's rows (the widest row, the width
// the fields need) is known by the model, its row count and the font only:
// any change of the rows makes it be taken again, also one that keeps the
// count and the first and last rows, and a row moved into the bold header
// row. Each case is checked against a delegate that measures afresh.
TEST(RowMeasure, AnyChangeOfTheRowsIsMeasuredAgain) {
  const QString wide = "A name far longer than forty pixels\t1";
  struct Case {
    const char* what;
    std::function<void(QListWidget&)> change;
  };
  const std::vector<Case> cases = {
      {"a middle row's text", [&](QListWidget& l) { l.item(1)->setText(wide); }},
      {"a middle row replaced",
       [&](QListWidget& l) {
         delete l.takeItem(1);
         l.insertItem(1, wide);
       }},
      {"a row moved to the top",
       [&](QListWidget& l) { ASSERT_TRUE(l.model()->moveRow({}, 2, {}, 0)); }},
      {"the rows sorted", [&](QListWidget& l) { l.sortItems(); }},
  };
  const std::vector<TFractionField> fields = {{0.0}, {0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FractionRowList fractions(fields);
    fractions.Delegate()->SetHeaderRow(true);
    QListWidget tabs;
    auto* tabRows = new TabRowDelegate({{3}, {40}}, &tabs);
    tabs.setItemDelegate(tabRows);
    for (QListWidget* list : {static_cast<QListWidget*>(&fractions), &tabs})
      list->addItems({"Head\t1", "b\t1", "A wide enough row\t1", "d\t1"});
    const QFont font = fractions.font();
    const int fractionsBefore = fractions.Delegate()->NeededWidth(fractions.model(), font);
    tabRows->Measure(tabs.model(), font);

    c.change(fractions);
    c.change(tabs);
    FractionRowDelegate freshFractions(fields);
    freshFractions.SetHeaderRow(true);
    const int fractionsAfter = fractions.Delegate()->NeededWidth(fractions.model(), font);
    EXPECT_NE(fractionsAfter, fractionsBefore);
    EXPECT_EQ(fractionsAfter, freshFractions.NeededWidth(fractions.model(), font));
    EXPECT_EQ(tabRows->Measure(tabs.model(), font),
              TabRowDelegate({{3}, {40}}).Measure(tabs.model(), font));
  }
}
