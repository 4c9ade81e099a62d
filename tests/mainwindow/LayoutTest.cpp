// Every tab of a priest-mage, at the smallest window and at a large one, with
// the command bar at the bottom and at the top: no visible control lies
// outside what its page shows, none overlaps a sibling, no check box, radio
// button, label, button or closed drop-down list is too small for its own
// text, and no owner-drawn list cuts a row it cannot scroll to.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "FakeUserInterface.h"
#include "ProgramFolder.h"
#include "WindowTest.h"
#include "mainwindow/Tveskgen.h"
#include "model/CharacterRecord.h"
#include "model/Random.h"
#include "platform/PageControl.h"
#include "platform/TabRowDelegate.h"

namespace {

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
  explicit LayoutCheck(QWidget* page) : page_(page) {}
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
      if (const QSize need = l->sizeHint(); w->width() < need.width() || w->height() < need.height() - 2)
        Fault(w, QString("is %1x%2, its text needs %3x%4")
                     .arg(w->width()).arg(w->height()).arg(need.width()).arg(need.height()));
    }
    if (auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model()) {
      // Owner-drawn rows longer than the list can be scrolled to.
      if (auto* rows = dynamic_cast<const TabRowDelegate*>(view->itemDelegate())) {
        const QFontMetrics metrics(view->font());
        int need = 0;
        for (int r = 0; r < view->model()->rowCount(); ++r)
          need = std::max(need, rows->RowWidth(view->model()->index(r, 0).data().toString(), metrics));
        const QScrollBar* bar = view->horizontalScrollBar();
        if (view->viewport()->width() + bar->maximum() < need - 3)
          Fault(w, QString("cuts its rows: %1 wide, a row needs %2")
                       .arg(view->viewport()->width() + bar->maximum()).arg(need));
      }
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
      if (const QSize need = w->sizeHint(); w->width() < need.width() || w->height() < need.height())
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
};

class Layout : public ::testing::TestWithParam<std::tuple<QSize, bool>> {};

TEST_P(Layout, EveryTabOfAPriestMageIsWholeAndReadable) {
  const auto [size, barAtBottom] = GetParam();
  TestProgramFolder folder;
  FakeUserInterface ui;
  Tveskgen w(ui);
  w.resize(size);
  w.PlaceCommandBar(barAtBottom);
  w.show();
  RandomState = 20261214;
  w.GenerateClick();
  for (int n = 1; n <= 12; ++n) CurrentCharacter.Spell(n) = {30, 60, 3, 1, 0};
  for (int n = 1; n <= 8; ++n) CurrentCharacter.Incantation(n) = {20, 40, 1, 1, 0};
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
    LayoutCheck check(pages->widget(i));
    check.Run();
    faults.insert(faults.end(), check.faults.begin(), check.faults.end());
  }
  EXPECT_EQ(shown, 15);
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Layout,
    ::testing::Combine(::testing::Values(QSize(800, 600), QSize(1600, 1000)), ::testing::Bool()),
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
          if (std::string(lists[i]) != "GuildPanel")
            EXPECT_GT(list->height(), small[i].height() + 100) << lists[i];
        }
      }
      if (size.width() == 1600) EXPECT_GT(lowest, page->height() - 160) << tab;
    }
  }
}
}  // namespace
