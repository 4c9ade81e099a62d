// Every tab of a priest-mage, at the smallest window and at a large one, with
// the command bar at the bottom and at the top: no visible control lies
// outside what its page shows, none overlaps a sibling, no check box, radio
// button, label, button or closed drop-down list is too small for its own
// text, and no owner-drawn list draws a field over another or cuts one it
// cannot scroll to.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QtTest/QTest>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FakeUserInterface.h"
#include "ProgramFolder.h"
#include "WindowTest.h"
#include "mainwindow/TabPage.h"
#include "mainwindow/Tveskgen.h"
#include "mainwindow/startup/StartForms.h"
#include "model/CharacterRecord.h"
#include "model/Random.h"
#include "platform/FractionRows.h"
#include "platform/PageControl.h"
#include "platform/TabRowDelegate.h"
#include "rules/Armour.h"
#include "rules/Attributes.h"
#include "rules/Spells.h"

namespace {
constexpr int kRobe = 6;

bool IsControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QProgressBar*>(w) ||
         (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w));
}

QString Name(const QWidget* w) {
  QString text;
  if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  if (auto* c = qobject_cast<const QComboBox*>(w)) text = c->currentText();
  return QString("%1 %2 \"%3\"").arg(w->metaObject()->className(), w->objectName(), text.left(40));
}

// The width a closed drop-down list needs to show its longest item whole.
int ComboWidthNeeded(const QComboBox* c) {
  int text = 0;
  for (int i = 0; i < c->count(); ++i)
    text = std::max(text, c->fontMetrics().horizontalAdvance(c->itemText(i)));
  QStyleOptionComboBox opt;
  opt.initFrom(c);
  opt.editable = c->isEditable();
  opt.frame = c->hasFrame();
  return c->style()
      ->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(text, c->fontMetrics().height()), c)
      .width();
}

class LayoutCheck {
 public:
  // roomy: a large window, with room for every row.
  LayoutCheck(QWidget* page, bool roomy) : page_(page), roomy_(roomy) {}
  std::vector<std::string> faults;

  void Run() { Walk(page_, page_->rect()); }

 private:
  QRect InPage(const QWidget* w) const { return QRect(w->mapTo(page_, QPoint(0, 0)), w->size()); }

  void Fault(const QWidget* w, const QString& what) {
    faults.push_back((page_->objectName() + ": " + Name(w) + " " + what).toStdString());
  }

  void CheckControl(const QWidget* w, const QRect& clip) {
    const QRect r = InPage(w);
    if (!clip.contains(r))
      Fault(w, QString("lies outside the visible area (%1,%2 %3x%4 in %5,%6 %7x%8)")
                   .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                   .arg(clip.x()).arg(clip.y()).arg(clip.width()).arg(clip.height()));
    if (auto* c = qobject_cast<const QComboBox*>(w); c && c->count() > 0) {
      if (const int need = ComboWidthNeeded(c); w->width() < need)
        Fault(w, QString("is %1 wide, its longest item needs %2").arg(w->width()).arg(need));
    }
    if (auto* l = qobject_cast<const QLabel*>(w);
        l && !l->text().isEmpty() && !l->wordWrap() && l->pixmap().isNull()) {
      if (const QSize need = l->sizeHint();
          w->width() < need.width() || w->height() < need.height() - 2)
        Fault(w, QString("is %1x%2, its text needs %3x%4")
                     .arg(w->width()).arg(w->height()).arg(need.width()).arg(need.height()));
    }
    if (auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model())
      CheckRows(view);
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
      if (const QSize need = w->sizeHint();
          w->width() < need.width() || w->height() < need.height())
        Fault(w, QString("is %1x%2, its text needs %3x%4")
                     .arg(w->width()).arg(w->height()).arg(need.width()).arg(need.height()));
    }
    if (auto* b = qobject_cast<const QPushButton*>(w); b && !b->text().isEmpty()) {
      QString text = b->text();
      text.remove('&');
      if (const int need = b->fontMetrics().horizontalAdvance(text) + 4; w->width() < need)
        Fault(w, QString("is %1 wide, its text needs %2").arg(w->width()).arg(need));
    }
  }

  // Owner-drawn rows: no field drawn over another (or over a column line),
  // and none cut at the list's edge unless the list scrolls to it.
  void CheckRows(const QAbstractItemView* view) {
    auto* tabRows = dynamic_cast<const TabRowDelegate*>(view->itemDelegate());
    auto* fractionRows = dynamic_cast<const FractionRowDelegate*>(view->itemDelegate());
    if (!tabRows && !fractionRows) return;
    const QScrollBar* bar = view->horizontalScrollBar();
    const int reach =
        view->viewport()->width() +
        (view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : bar->maximum());
    auto* lines = dynamic_cast<const FractionRowList*>(view);
    // A table is read across: in a large window its rows are whole in view,
    // in the smallest at least two thirds of them.
    if (const int shown = view->viewport()->width(); roomy_ ? reach > shown : 2 * reach > 3 * shown)
      Fault(view, QString("shows %1 of rows %2 wide").arg(shown).arg(reach));
    int faults = 0;
    for (int r = 0; r < view->model()->rowCount() && faults < 3; ++r) {
      const QModelIndex index = view->model()->index(r, 0);
      const QString row = index.data().toString();
      const QRect rect = view->visualRect(index);
      std::vector<TFieldSpan> spans;
      if (tabRows) {
        QFont font = view->font();
        font.setBold(false);
        spans = tabRows->FieldSpans(row, QFontMetrics(font));
      } else {
        spans = fractionRows->FieldSpans(
            row, QFontMetrics(fractionRows->RowFont(index, view->font())), rect.width());
      }
      const int left = rect.left() + bar->value();  // the row's left in the scrolled content
      const QString what =
          CheckSpans(TabRowDelegate::SplitFields(row), spans, left, reach,
                     lines ? lines->LineXs(rect.width()) : std::vector<int>(),
                     fractionRows ? fractionRows->Gap() : TabRowDelegate::FieldGap);
      if (!what.isEmpty()) {
        Fault(view, QString("row \"%1\" %2").arg(QString(row).replace('\t', '|'), what));
        ++faults;
      }
    }
  }

  // The fault of a row's fields, empty when they are whole and apart.
  static QString CheckSpans(const QStringList& fields, const std::vector<TFieldSpan>& spans,
                            int left, int reach, const std::vector<int>& lines, int gap) {
    for (int a = 0; a < fields.size(); ++a) {
      if (fields[a].trimmed().isEmpty()) continue;
      const TFieldSpan& s = spans[static_cast<std::size_t>(a)];
      if (left + s.X < 0 || left + s.X + s.Width > reach)
        return QString("cuts \"%1\" (%2..%3, the list reaches %4)")
            .arg(fields[a]).arg(left + s.X).arg(left + s.X + s.Width).arg(reach);
      for (int x : lines)
        if (s.X <= x && x < s.X + s.Width + gap)
          return QString("draws \"%1\" over the column line at %2").arg(fields[a]).arg(x);
      for (int b = 0; b < fields.size(); ++b) {
        if (b == a || fields[b].trimmed().isEmpty()) continue;
        const TFieldSpan& t = spans[static_cast<std::size_t>(b)];
        if (s.X <= t.X && s.X + s.Width + gap > t.X)
          return QString("draws \"%1\" (%2..%3) into \"%4\" (at %5)")
              .arg(fields[a]).arg(s.X).arg(s.X + s.Width).arg(fields[b]).arg(t.X);
      }
    }
    return {};
  }

  void Walk(QWidget* parent, const QRect& clip) {
    std::vector<QWidget*> shown;
    for (QObject* o : parent->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (!w || w->isWindow() || !w->isVisibleTo(page_) || qobject_cast<QScrollBar*>(w)) continue;
      shown.push_back(w);
    }
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j)
        if (shown[i]->geometry().intersects(shown[j]->geometry()))
          Fault(shown[i], "overlaps " + Name(shown[j]));
    for (QWidget* w : shown) {
      if (auto* captions = dynamic_cast<FractionCaptions*>(w)) {
        std::vector<TFieldSpan> spans = captions->CaptionSpans();
        QStringList texts;
        for (std::size_t k = 0; k < spans.size(); ++k) texts << QString("caption %1").arg(k + 1);
        if (const QString what = CheckSpans(texts, spans, 0, 1 << 20, {}, TabRowDelegate::FieldGap);
            !what.isEmpty())
          Fault(w, what);
      }
      if (IsControl(w)) {
        CheckControl(w, clip);
      } else if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
        // A scroll box may scroll down, never sideways; one showing a
        // picture larger than itself (the preview, a full-size picture) is
        // a control of its own.
        if (!scroll->widgetResizable()) {
          CheckControl(w, clip);
          continue;
        }
        QWidget* content = scroll->widget();
        // An arrow click scrolls at least a line of text.
        if (const int step = scroll->verticalScrollBar()->singleStep();
            step < scroll->fontMetrics().height())
          Fault(w, QString("scrolls %1 pixels an arrow click").arg(step));
        if (scroll->horizontalScrollBar()->isVisible())
          Fault(w, QString("scrolls sideways (%1 wide content in %2)")
                       .arg(content->width()).arg(scroll->viewport()->width()));
        const QRect view = InPage(scroll->viewport()).intersected(clip);
        const QRect whole = InPage(content);
        Walk(content, QRect(view.left(), whole.top(), view.width(), whole.height()));
      } else {
        Walk(w, clip.intersected(InPage(w)));
      }
    }
  }

  QWidget* page_;
  bool roomy_;
};

class Layout : public ::testing::TestWithParam<std::tuple<QSize, bool>> {};

TEST_P(Layout, EveryTabOfAPriestMageIsWholeAndReadable) {
  const auto [size, barAtBottom] = GetParam();
  TestProgramFolder folder;
  // With a start picture, the Generation tab shows "Randomize Picture".
  ASSERT_TRUE(folder.AddStartPicture());
  FakeUserInterface ui;
  Tveskgen w(ui);
  w.PlaceCommandBar(barAtBottom);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QCoreApplication::processEvents();
  // A screen with less free room lets the window be smaller still.
  w.setMinimumSize(w.minimumSize().boundedTo(size));
  w.resize(size);
  RandomState = 20261214;
  w.GenerateClick();
  for (int n = 1; n <= 12; ++n) CurrentCharacter.Spell(n) = {30, 60, 3, 1, 0};
  for (int n = 1; n <= 8; ++n) CurrentCharacter.Incantation(n) = {20, 40, 1, 1, 0};
  // The long texts: the common spells of a convocation with their names,
  // a robe's coverage, the worst voice.
  for (int n = 1; n <= kSpellCount; ++n)
    if (SpellName(n).rfind("Suspension(", 0) == 0) CurrentCharacter.Spell(n) = {30, 60, 3, 1, 0};
  AddArmourPiece(kRobe, CurrentCharacter);
  CurrentCharacter.Attribute(kVOI) = {3, 0, 0};
  w.RefreshCharacterDisplay();
  QCoreApplication::processEvents();
  ASSERT_EQ(w.size(), size);

  PageControl* pages = w.Pages();
  std::vector<std::string> faults;
  int shown = 0;
  for (int i = 0; i < pages->count(); ++i) {
    if (!pages->isTabVisible(i)) continue;
    ++shown;
    pages->setCurrentIndex(i);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    LayoutCheck check(pages->widget(i), size.width() >= 1600);
    check.Run();
    faults.insert(faults.end(), check.faults.begin(), check.faults.end());
    // A page with less room than it needs scrolls down to the rest, never
    // sideways, and is never squeezed below its least size.
    QWidget* page = pages->widget(i);
    const QScrollArea* holder = pages->Holder(i);
    const QString name = page->objectName();
    if (holder->horizontalScrollBar()->isVisible())
      faults.push_back((name + " scrolls sideways").toStdString());
    if (page->height() < page->minimumSizeHint().height() ||
        page->width() < page->minimumSizeHint().width())
      faults.push_back(QString("%1 is %2x%3, less than its least size %4x%5")
                           .arg(name).arg(page->width()).arg(page->height())
                           .arg(page->minimumSizeHint().width())
                           .arg(page->minimumSizeHint().height()).toStdString());
    // From the least window up every page fits.
    if (size.height() >= 573 && holder->verticalScrollBar()->isVisible())
      faults.push_back((name + " scrolls down in the least window or more").toStdString());
  }
  // The tab bar and the command bar lie wholly in the window.
  for (const char* bar : {"PageTabs", "Panel1"}) {
    const QWidget* widget = Child(&w, bar);
    const QRect r(widget->mapTo(&w, QPoint(0, 0)), widget->size());
    if (!w.rect().contains(r)) faults.push_back(std::string(bar) + " lies outside the window");
  }
  EXPECT_EQ(shown, 15);
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Layout,
    // The client area an 800 x 600 screen leaves under the designed frame
    // (the least window), and beside a panel of the desktop; 800 x 600
    // inside the frame; a large window.
    ::testing::Combine(::testing::Values(QSize(792, 573), QSize(792, 520), QSize(800, 600),
                                         QSize(1600, 1000)),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<Layout::ParamType>& info) {
      const QSize size = std::get<0>(info.param);
      return std::to_string(size.width()) + "x" + std::to_string(size.height()) +
             (std::get<1>(info.param) ? "BarAtBottom" : "BarAtTop");
    });

}  // namespace

namespace {
// A taller and wider window gives the lists of the Character and About tabs
// the room: they grow, and no wide empty band stays under them.
TEST(Layout, TheCharacterAndAboutListsGrowWithTheWindow) {
  TestProgramFolder folder;
  FakeUserInterface ui;
  Tveskgen w(ui);
  w.show();
  RandomState = 20261214;
  w.GenerateClick();
  const std::pair<const char*, std::vector<const char*>> tabs[] = {
      {"CharacterTab", {"ListBox9", "ListBox13", "ListBox14", "ListBox15", "GuildPanel"}},
      {"AboutTab", {"AboutListBox"}}};
  for (const auto& [tab, lists] : tabs) {
    QWidget* page = Child(&w, tab);
    std::vector<QSize> small;
    for (const QSize size : {QSize(800, 600), QSize(1600, 1000)}) {
      w.resize(size);
      w.Pages()->setCurrentWidget(page);
      QCoreApplication::processEvents();
      int lowest = 0;
      for (size_t i = 0; i < lists.size(); ++i) {
        QWidget* list = Child(page, lists[i]);
        lowest = std::max(lowest, list->mapTo(page, QPoint(0, list->height())).y());
        if (size.width() == 800) {
          small.push_back(list->size());
        } else {
          EXPECT_GT(list->width(), small[i].width() + 150) << lists[i];
          if (std::string(lists[i]) != "GuildPanel") {
            EXPECT_GT(list->height(), small[i].height() + 100) << lists[i];
          }
        }
      }
      if (size.width() == 1600) {
        EXPECT_GT(lowest, page->height() - 160) << tab;
      }
    }
  }
}
}  // namespace

namespace {
// A priest-mage with spells and incantations, shown in a window of a size.
struct ShownCharacter {
  TestProgramFolder folder;
  FakeUserInterface ui;
  Tveskgen w{ui};
  explicit ShownCharacter(QSize size) {
    w.resize(size);
    w.show();
    RandomState = 20261214;
    w.GenerateClick();
    for (int n = 1; n <= 12; ++n) CurrentCharacter.Spell(n) = {30, 60, 3, 1, 0};
    for (int n = 1; n <= 8; ++n) CurrentCharacter.Incantation(n) = {20, 40, 1, 1, 0};
    CurrentCharacter.Attribute(kVOI) = {3, 0, 0};
    w.RefreshCharacterDisplay();
  }
  QWidget* Show(const char* tab) { return Show(w.Pages()->indexOf(Child(&w, tab))); }
  QWidget* Show(int index) {
    w.Pages()->setCurrentIndex(index);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return w.Pages()->widget(index);
  }
};

// Where each control of a page is, in the page.
std::map<const QWidget*, QRect> PlacesIn(QWidget* page) {
  std::map<const QWidget*, QRect> places;
  for (const QWidget* w : page->findChildren<QWidget*>())
    if (w->isVisibleTo(page)) places[w] = QRect(w->mapTo(page, QPoint(0, 0)), w->size());
  return places;
}

// On a screen smaller than the window was designed for (640 x 480 less the
// frame), every page keeps the layout it has in the window of the designed
// size and scrolls in one scroll area, with its bars in view: a page laid
// out in one piece scrolls as a whole, one designed to scroll a part of
// itself (the Modify sections, the Preview sheet, the options) scrolls that
// part only.
TEST(Layout, OnASmallScreenEveryPageKeepsItsLayoutAndScrollsInOneArea) {
  ShownCharacter shown(QSize(792, 573));
  Tveskgen& w = shown.w;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  PageControl* pages = w.Pages();
  std::vector<std::map<const QWidget*, QRect>> designed(static_cast<size_t>(pages->count()));
  std::vector<std::string> faults;
  for (const QSize size : {QSize(792, 573), QSize(638, 455)}) {
    w.setMinimumSize(0, 0);
    w.resize(size);
    for (int i = 0; i < pages->count(); ++i) {
      if (!pages->isTabVisible(i)) continue;
      pages->setCurrentIndex(i);
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      QWidget* page = pages->widget(i);
      QScrollArea* holder = pages->Holder(i);
      const std::string name = page->objectName().toStdString();
      if (size.width() == 792) {
        designed[static_cast<size_t>(i)] = PlacesIn(page);
        continue;
      }
      if (static_cast<TTabPage*>(page)->ScrollsItself()) {
        if (holder->horizontalScrollBar()->isVisible() || holder->verticalScrollBar()->isVisible())
          faults.push_back(name + " scrolls as a whole as well as a part of itself");
      } else if (const auto places = PlacesIn(page); places != designed[static_cast<size_t>(i)]) {
        for (const auto& [control, place] : places)
          if (designed[static_cast<size_t>(i)][control] != place) {
            faults.push_back(name + ": " + Name(control).toStdString() + " is not where designed");
            break;
          }
      }
      // One bar each way at most, among the holder's and those of the
      // scroll areas on the page, each wholly in view.
      QList<QScrollArea*> areas = page->findChildren<QScrollArea*>();
      areas.push_back(holder);
      int bars[2] = {0, 0};
      const QRect view(holder->mapTo(&w, QPoint(0, 0)), holder->size());
      for (QScrollArea* area : areas)
        for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
          if (!bar->isVisible()) continue;
          ++bars[bar->orientation() == Qt::Vertical];
          if (!view.contains(QRect(bar->mapTo(&w, QPoint(0, 0)), bar->size())))
            faults.push_back(name + ": a scroll bar of " + area->objectName().toStdString() +
                             " is out of view");
        }
      if (bars[0] > 1 || bars[1] > 1)
        faults.push_back(name + " shows " + std::to_string(bars[0]) + " sideways and " +
                         std::to_string(bars[1]) + " upright scroll bars");
    }
  }
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

// The spans of a row of an owner-drawn list as it draws them.
std::vector<TFieldSpan> Spans(QAbstractItemView* list, int row) {
  auto* rows = dynamic_cast<TabRowDelegate*>(list->itemDelegate());
  QFont font = list->font();
  font.setBold(false);
  return rows->FieldSpans(list->model()->index(row, 0).data().toString(), QFontMetrics(font));
}

// In a wide window the spell and incantation columns spread over the whole
// list, their captions with them.
TEST(Layout, TheSpellAndIncantationColumnsUseTheWidthOfTheList) {
  for (const auto& [tab, list] :
       {std::pair{"SpellsTab", "ListBox6"}, std::pair{"IncantationsTab", "ListBox7"}}) {
    for (const QSize size : {QSize(800, 600), QSize(1600, 1000)}) {
      ShownCharacter shown(size);
      QWidget* page = shown.Show(tab);
      auto* view = Child<QListWidget>(page, list);
      const TFieldSpan ml = Spans(view, 0).back();
      if (size.width() == 1600) {
        EXPECT_GT(view->width(), 900) << tab;
        EXPECT_GT(ml.X, view->viewport()->width() * 3 / 4) << tab;
      }
      EXPECT_LT(ml.X + ml.Width, view->viewport()->width()) << tab;
      EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << tab;
      // The "ML" caption is over its column.
      QLabel* caption = nullptr;
      for (QLabel* label : page->findChildren<QLabel*>())
        if (label->text() == "ML") caption = label;
      ASSERT_NE(caption, nullptr) << tab;
      const int captionCentre = caption->mapTo(page, caption->rect().center()).x();
      const int fieldCentre = view->viewport()->mapTo(page, QPoint(ml.X + ml.Width / 2, 0)).x();
      EXPECT_NEAR(captionCentre, fieldCentre, 4) << tab;
    }
  }
}

// The worst voice's word is whole in the Physical list of the smallest
// window, without a sideways scroll bar.
TEST(Layout, TheWordOfTheWorstVoiceFitsThePhysicalList) {
  ShownCharacter shown(QSize(800, 600));
  QWidget* page = shown.Show("CharacterTab");
  auto* physical = Child<QListWidget>(page, "ListBox13");
  const int last = physical->count() - 1;
  ASSERT_TRUE(physical->item(last)->text().endsWith("Unbearable"));
  const TFieldSpan word = Spans(physical, last).back();
  EXPECT_LE(word.X + word.Width, physical->viewport()->width());
  EXPECT_FALSE(physical->horizontalScrollBar()->isVisible());
}

// In the Modify tab's lists a name longer than its column moves the columns
// after it instead of running into them.
TEST(Layout, ModifyListColumnsMakeRoomForTheLongestName) {
  ShownCharacter shown(QSize(800, 600));
  QWidget* page = shown.Show("ModifyTab");
  auto* spells = Child<QAbstractItemView>(page, "ListBox50");
  int row = -1;
  for (int r = 0; r < spells->model()->rowCount(); ++r)
    if (spells->model()->index(r, 0).data().toString().contains("Suspension(Savorya) M")) row = r;
  ASSERT_GE(row, 0);
  const std::vector<TFieldSpan> spans = Spans(spells, row);
  EXPECT_GE(spans[2].X, spans[1].X + spans[1].Width + TabRowDelegate::FieldGap);
  // Every row's level in one column.
  EXPECT_EQ(Spans(spells, 0)[2].X, spans[2].X);
}

// A logo card's title stays within its frame: nothing is drawn between the
// frame and the card's edge.
TEST(Layout, ALogoCardsTitleStaysInsideItsFrame) {
  for (const char* title : {"Ostwain Games", "Orvantis", "Mirovale", "Ostwain Games and Friends"}) {
    const QImage card = DrawnPicture(120, 60, title, "");
    int drawn = 0;
    for (int y = 0; y < card.height(); ++y)
      for (int x = card.width() - 5; x < card.width(); ++x)
        drawn += card.pixel(x, y) != card.pixel(0, y);
    EXPECT_EQ(drawn, 0) << title;
  }
}

// In a tall window the option groups fill the tab: its buttons sit at its
// foot, and the groups grow instead of leaving an empty band under them.
TEST(Layout, TheOptionGroupsUseTheHeightOfTheTab) {
  int small = 0;
  for (const QSize size : {QSize(800, 600), QSize(1600, 1000)}) {
    ShownCharacter shown(size);
    QWidget* page = shown.Show("OptionTab");
    QWidget* medicals = nullptr;
    for (QGroupBox* group : page->findChildren<QGroupBox*>())
      if (group->title() == "Restricted PC Medicals") medicals = group;
    ASSERT_NE(medicals, nullptr);
    if (size.width() == 800) {
      small = medicals->height();
      continue;
    }
    EXPECT_GT(medicals->height(), small + 60);
    QWidget* apply = Child(page, "DoneOptionButton");
    EXPECT_GT(apply->mapTo(page, QPoint(0, apply->height())).y(), page->height() - 40);
  }
}
}  // namespace

namespace {
// In a window lower than the least one (a screen with less free room), a
// page that does not fit scrolls: Tab reaches every control of the
// Generation tab, and each one it reaches is scrolled into view.
TEST(Layout, InALowWindowTabScrollsTheControlItReachesIntoView) {
  TestProgramFolder folder;
  ASSERT_TRUE(folder.AddStartPicture());
  FakeUserInterface ui;
  Tveskgen w(ui);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QCoreApplication::processEvents();
  w.setMinimumSize(0, 0);
  w.resize(792, 420);
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  PageControl* pages = w.Pages();
  QWidget* page = Child(&w, "GenerationTab");
  const QScrollArea* holder = pages->Holder(pages->indexOf(page));
  QCoreApplication::processEvents();
  ASSERT_TRUE(holder->verticalScrollBar()->isVisible());
  QStringList reached;
  page->setFocus();
  for (int presses = 0; presses < 40; ++presses) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !page->isAncestorOf(focus)) continue;
    reached << focus->objectName();
    const QRect shown(focus->mapTo(holder->viewport(), QPoint(0, 0)), focus->size());
    EXPECT_TRUE(holder->viewport()->rect().contains(shown)) << focus->objectName().toStdString();
  }
  // The last settings at the foot of the column among them.
  EXPECT_TRUE(reached.contains("ComboBox94"));
  EXPECT_TRUE(reached.contains("RNDPicButton"));
}
}  // namespace

namespace {
// The part of a rectangle of a widget that the window shows: what every
// ancestor up to the window leaves of it, in window coordinates.
QRect ShownPart(const QWidget* widget, const QRect& rect) {
  const QWidget* window = widget->window();
  QRect shown(widget->mapTo(window, rect.topLeft()), rect.size());
  for (const QWidget* w = widget; w && w != window; w = w->parentWidget())
    shown &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
  return shown;
}

// Where a widget with the focus draws its mark, in its own coordinates: a
// list's current row, or where the first row of a list without one would
// be; a text's cursor; any other widget's mark is the widget.
QRect ExpectedFocusMark(const QWidget* focus) {
  if (auto* text = qobject_cast<const QPlainTextEdit*>(focus))
    return text->cursorRect().translated(text->viewport()->mapTo(text, QPoint()));
  auto* view = qobject_cast<const QAbstractItemView*>(focus);
  if (!view) return focus->rect();
  const QWidget* port = view->viewport();
  const QModelIndex current = view->currentIndex();
  const QRect row = current.isValid()
                        ? view->visualRect(current)
                        : QRect(0, 0, port->width(), view->fontMetrics().height() + 2);
  return QRect(port->mapTo(view, row.topLeft()), row.size()) &
         QRect(port->mapTo(view, QPoint()), port->size());
}

// What the innermost scroll area around a widget shows of its content, in
// window coordinates.
QRect ViewOf(const QWidget* widget) {
  for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
    if (auto* area = qobject_cast<const QScrollArea*>(w);
        area && area->widget() && area->widget()->isAncestorOf(widget))
      return ShownPart(area->viewport(), area->viewport()->rect());
  return widget->window()->rect();
}

QString Text(const QRect& r) {
  return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

std::string Describe(const QWidget* focus, const QRect& mark) {
  return QString("%1 draws its focus mark at %2, the window shows %3")
      .arg(Name(focus), Text(QRect(focus->mapTo(focus->window(), mark.topLeft()), mark.size())),
           Text(ShownPart(focus, mark)))
      .toStdString();
}

// A priest-mage's window made smaller than designed (as on a small screen),
// active.
class FocusInView : public ::testing::TestWithParam<QSize> {
 protected:
  void SetUp() override {
    shown = std::make_unique<ShownCharacter>(QSize(792, 573));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    w().setMinimumSize(0, 0);
    w().resize(GetParam());
    QApplication::setActiveWindow(&w());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
  }
  Tveskgen& w() { return shown->w; }
  std::unique_ptr<ShownCharacter> shown;
};

// The empty result list of the Search tab is taller than what its page
// shows: whether Tab, Shift+Tab or the program gives it the focus, the
// frame of its first row is in view.
TEST_P(FocusInView, TheEmptyResultListShowsItsFocusFrame) {
  QWidget* page = shown->Show("SearchTab");
  auto* results = Child<QListWidget>(page, "ListBox8");
  ASSERT_EQ(results->count(), 0);
  const QScrollArea* holder = w().Pages()->Holder(w().Pages()->indexOf(page));
  ASSERT_GT(results->height(), holder->viewport()->height());
  const QRect frame(results->viewport()->mapTo(results, QPoint()),
                    QSize(results->viewport()->width(), TabRowDelegate::RowHeight));
  const auto reach = [&](const char* how, const std::function<void()>& give) {
    Child(page, "PerformButton")->setFocus();  // from the foot of the page
    give();
    ASSERT_EQ(QApplication::focusWidget(), results) << how;
    EXPECT_EQ(ShownPart(results, frame).size(), frame.size())
        << how << ": " << Describe(results, frame);
  };
  reach("from code", [&] { results->setFocus(); });
  // Shift+Tab comes to it from the control after it in the window's chain,
  // Tab from the one before it.
  for (const Qt::Key key : {Qt::Key_Backtab, Qt::Key_Tab})
    reach(key == Qt::Key_Tab ? "by Tab" : "by Shift+Tab", [&] {
      for (int presses = 0; presses < 20 && QApplication::focusWidget() != results; ++presses)
        QTest::keyClick(QApplication::focusWidget(), key,
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    });
}

// Every control Tab and Shift+Tab reach on every page shows its focus mark.
TEST_P(FocusInView, EveryControlTabReachesShowsItsFocusMark) {
  PageControl* pages = w().Pages();
  std::vector<std::string> faults;
  for (int i = 0; i < pages->count(); ++i) {
    if (!pages->isTabVisible(i)) continue;
    QWidget* page = shown->Show(i);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
      page->setFocus();
      // Round the window once: a date box takes a Tab for each of its parts.
      QWidget* first = nullptr;
      QWidget* last = page;
      for (int presses = 0; presses < 400; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), key,
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus == first) break;
        if (focus == last) continue;
        if (!first) first = focus;
        last = focus;
        if (!page->isAncestorOf(focus)) continue;
        // The mark is shown whole, and the widget as far as the view holds
        // it; where the view holds neither, it is filled with them.
        const QSize view = ViewOf(focus).size();
        for (const QRect& part : {ExpectedFocusMark(focus), focus->rect()})
          if (ShownPart(focus, part).size() != part.size().boundedTo(view))
            faults.push_back(page->objectName().toStdString() + ": " + Describe(focus, part));
      }
    }
  }
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

INSTANTIATE_TEST_SUITE_P(Small, FocusInView,
                         // 640 x 480 and 800 x 480 screens less the frame, and
                         // an 800 x 480 window.
                         ::testing::Values(QSize(638, 455), QSize(798, 455), QSize(800, 480)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return std::to_string(info.param.width()) + "x" +
                                  std::to_string(info.param.height());
                         });
}  // namespace

namespace {
// Whether the window shows that the control has the focus: what the window
// shows of it with the focus differs from what it shows without.
bool ShowsFocusMark(QWidget* focus) {
  QWidget* window = focus->window();
  const QRect part = ShownPart(focus, focus->rect());
  if (part.isEmpty()) return false;
  const QImage with = window->grab(part).toImage();
  focus->clearFocus();
  const QImage without = window->grab(part).toImage();
  focus->setFocus(Qt::TabFocusReason);
  return with != without;
}

// Every stop of the Tab key, on every page, shows that it has the focus:
// the command bar, the tabs and every control of the page.
TEST_P(FocusInView, EveryTabStopShowsThatItHasTheFocus) {
  PageControl* pages = w().Pages();
  std::set<std::string> faults;
  for (int i = 0; i < pages->count(); ++i) {
    if (!pages->isTabVisible(i)) continue;
    QWidget* page = shown->Show(i);
    page->setFocus();
    // Round the window once: a date box takes a Tab for each of its parts.
    QWidget* first = nullptr;
    QWidget* last = page;
    for (int presses = 0; presses < 400; ++presses) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      ASSERT_TRUE(focus);
      if (focus == first) break;
      if (focus == last) continue;
      if (!first) first = focus;
      last = focus;
      if (!ShowsFocusMark(focus))
        faults.insert(page->objectName().toStdString() + ": " + Name(focus).toStdString());
    }
  }
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}
}  // namespace

namespace {
// Whether the window shows the mark of the control with the focus: whole, or
// as far as the view it scrolls in holds it.
::testing::AssertionResult MarkShown(QWidget* focus) {
  // The scroll areas follow the mark once the key is handled.
  QCoreApplication::processEvents();
  const QRect mark = ExpectedFocusMark(focus);
  if (ShownPart(focus, mark).size() == mark.size().boundedTo(ViewOf(focus).size()))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Describe(focus, mark);
}

// The Background text on a page that scrolls in its holder: the holder
// follows its cursor wherever the keys take it, typing lines past the
// foot of the view included, and pasting.
TEST_P(FocusInView, TheBackgroundPageFollowsTheCursorOfItsText) {
  QWidget* page = shown->Show("BackgroundTab");
  auto* memo = Child<QPlainTextEdit>(page, "BackgroundMemo");
  const QScrollArea* holder = w().Pages()->Holder(w().Pages()->indexOf(page));
  ASSERT_TRUE(holder->verticalScrollBar()->isVisible());
  memo->setFocus(Qt::TabFocusReason);
  for (int line = 1; line <= 60; ++line) {
    QTest::keyClicks(memo, QString("Line %1 of the background").arg(line));
    QTest::keyClick(memo, Qt::Key_Return);
    ASSERT_TRUE(MarkShown(memo)) << "typing line " << line;
  }
  struct Step {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Step steps[] = {
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier},
      {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
      {"PgUp", Qt::Key_PageUp, {}},
      {"PgUp", Qt::Key_PageUp, {}},
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier},
      {"PgDn", Qt::Key_PageDown, {}},
      {"Down", Qt::Key_Down, {}},
      {"PgDn", Qt::Key_PageDown, {}},
      {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
      {"Up", Qt::Key_Up, {}},
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier},
      {"Ctrl+V, 30 lines", Qt::Key_V, Qt::ControlModifier},
      {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
      {"Ctrl+Shift+End", Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier},
  };
  QStringList pasted;
  for (int line = 1; line <= 30; ++line) pasted << QString("Pasted line %1").arg(line);
  QApplication::clipboard()->setText(pasted.join('\n'));
  for (const Step& step : steps) {
    QTest::keyClick(memo, step.key, step.modifiers);
    EXPECT_TRUE(MarkShown(memo)) << step.what;
  }
  // Paste from the text's menu (no key pressed) at its start: the menu
  // opened where the cursor is, Paste clicked.
  QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
  ASSERT_TRUE(MarkShown(memo));
  const int blocks = memo->blockCount();
  const QPoint at = memo->cursorRect().center();
  QContextMenuEvent open(QContextMenuEvent::Mouse, at, memo->viewport()->mapToGlobal(at));
  QApplication::sendEvent(memo->viewport(), &open);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_TRUE(menu);
  QAction* paste = menu->findChild<QAction*>("edit-paste");
  ASSERT_TRUE(paste);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
  EXPECT_EQ(memo->blockCount(), blocks + 29);
  EXPECT_TRUE(MarkShown(memo)) << "a paste from the menu";
}

// Every list and text that Tab reaches on every page: the holder follows its
// mark (the current row, the cursor) as the keys move it.
TEST_P(FocusInView, EveryPageFollowsTheMarkOfItsListsAndTexts) {
  PageControl* pages = w().Pages();
  std::vector<std::string> faults;
  const std::pair<const char*, Qt::Key> keys[] = {
      {"End", Qt::Key_End},     {"Home", Qt::Key_Home},       {"PgDn", Qt::Key_PageDown},
      {"PgDn", Qt::Key_PageDown}, {"Down", Qt::Key_Down},     {"PgUp", Qt::Key_PageUp},
      {"End", Qt::Key_End},     {"Up", Qt::Key_Up},
  };
  for (int i = 0; i < pages->count(); ++i) {
    if (!pages->isTabVisible(i)) continue;
    QWidget* page = shown->Show(i);
    for (QWidget* control : page->findChildren<QWidget*>()) {
      if (!qobject_cast<QAbstractItemView*>(control) && !qobject_cast<QPlainTextEdit*>(control))
        continue;
      if (!control->isVisible() || !control->isEnabled() ||
          !(control->focusPolicy() & Qt::TabFocus))
        continue;
      control->setFocus(Qt::TabFocusReason);
      // A text goes to its ends with Ctrl.
      const bool text = qobject_cast<QPlainTextEdit*>(control);
      for (const auto& [what, key] : keys) {
        const bool end = key == Qt::Key_Home || key == Qt::Key_End;
        QTest::keyClick(control, key, text && end ? Qt::ControlModifier : Qt::NoModifier);
        if (const auto shown = MarkShown(control); !shown)
          faults.push_back(page->objectName().toStdString() + ", " + what + ": " + shown.message());
      }
    }
  }
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}
}  // namespace
