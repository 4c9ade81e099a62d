// The Preview tab on the real window: the page list rebuilt when shown,
// the zoom steps, turning pages with the continuation sheets refilled, and
// scrolling by dragging the page; and printing empty sheets from the Print
// Log tab.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>

#include "sheets/RecordingCanvas.h"
#include "mainwindow/FakeUserInterface.h"
#include "mainwindow/printing/PreviewPage.h"
#include "mainwindow/printing/PrintLogPage.h"
#include "mainwindow/ProgramFolder.h"
#include "mainwindow/printing/SheetPrinting.h"
#include "mainwindow/Tveskgen.h"
#include "mainwindow/WindowTest.h"
#include "model/ConfigRecord.h"
#include "platform/PageControl.h"
#include "sheets/BlankSheets.h"
#include "sheets/SheetFixture.h"

namespace {
struct PreviewTab : ::testing::Test {
  TestProgramFolder folder;
  FakeUserInterface ui;
  std::unique_ptr<Tveskgen> w;
  std::vector<RecordingPageSink::TJobRecord> jobs;

  void SetUp() override {
    w = std::make_unique<Tveskgen>(ui);
    w->resize(1000, 760);
    w->show();
    w->GenerateClick();
    // Pages of skills, incantations and spells to turn through.
    MakePriestMage(CurrentCharacter);
    Config.PrintCoverSingle = 1;
    ui.printSink = [this] { return std::make_unique<KeptSink>(jobs); };
    ui.messages.clear();
  }
  void TearDown() override { w.reset(); }

  PreviewPage* Page() { return w->FindPage<PreviewPage>(); }
  QLabel* Image() { return Child<QLabel>(w.get(), "PreviewImage"); }
  QScrollArea* Box() { return Child<QScrollArea>(w.get(), "ScrollBox1"); }
  QString PageText() { return Child<QLabel>(w.get(), "PreviewLabel")->text(); }
  void ShowPreview() {
    w->Pages()->setCurrentWidget(Page());
    ASSERT_EQ(w->Pages()->currentWidget(), Page());
  }
  void ChooseZoom(const QString& item) {
    auto* zoom = Child<QComboBox>(w.get(), "PreviewZoom");
    const int index = zoom->findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    zoom->setCurrentIndex(index);
    emit zoom->activated(index);
  }
  void Click(const char* button) { Child<QPushButton>(w.get(), button)->click(); }
  // The list the window builds for the current character.
  TSheetList List() { return w->SheetPrinting().Prepare(); }
  // The label texts of a form.
  static std::vector<std::string> Texts(const TSheetForm& form) {
    std::vector<std::string> texts;
    for (const TSheetComponent& c : form.Components) texts.push_back(c.Text);
    return texts;
  }
  void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint global) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent e(type, QPointF(Image()->mapFromGlobal(global)), QPointF(global), button, held,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(Image(), &e);
  }
};
}  // namespace

TEST_F(PreviewTab, ShowingBuildsTheListAndDrawsTheFirstPage) {
  ShowPreview();
  const TSheetList list = List();
  ASSERT_GT(list.Pages.size(), 8u);
  EXPECT_EQ(Page()->Preview().PageCount, static_cast<int>(list.Pages.size()));
  EXPECT_EQ(Page()->Preview().Page, 1);
  EXPECT_EQ(Page()->PageSheet(), 1);
  EXPECT_EQ(PageText(), QString("Page 1/%1").arg(list.Pages.size()));
  EXPECT_EQ(Child<QComboBox>(w.get(), "PreviewZoom")->currentText(), "100%");
  const QImage& image = Page()->PageImage();
  EXPECT_EQ(image.size(), QSize(1055, 1490));
  EXPECT_EQ(Image()->size(), QSize(1055, 1490));
  EXPECT_EQ(image.format(), QImage::Format_RGB32);  // 24 bits of colour, no alpha
  // White paper with the sheet drawn on it.
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
  int dark = 0;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) dark += qGray(image.pixel(x, y)) < 100;
  EXPECT_GT(dark, 1000);

  // Showing again starts over at page 1, with the list of the character as
  // it is now.
  Click("PreviewButtonNext");
  CurrentCharacter = TCharacterRecord{};
  w->GenerateClick();
  Config.PrintCoverSingle = 0;
  ShowPreview();
  EXPECT_EQ(Page()->Preview().Page, 1);
  EXPECT_EQ(Page()->PageSheet(), 2);
  EXPECT_EQ(Page()->Preview().PageCount, static_cast<int>(List().Pages.size()));
}

TEST_F(PreviewTab, ZoomStepsScaleAndCentreTheImage) {
  ShowPreview();
  ChooseZoom("200%");
  EXPECT_DOUBLE_EQ(w->State().ZoomPercent, 200.0);
  EXPECT_EQ(Page()->PageImage().size(), QSize(2110, 2980));
  EXPECT_EQ(Image()->geometry(), QRect(0, 0, 2110, 2980));

  ChooseZoom("25%");
  EXPECT_EQ(Page()->PageImage().size(), QSize(264, 372));
  const QSize view = Box()->viewport()->size();
  ASSERT_GT(view.width(), 264);
  ASSERT_GT(view.height(), 372);
  EXPECT_EQ(Image()->pos(), QPoint(CentredOffset(view.width(), 264),
                                   CentredOffset(view.height(), 372)));
  EXPECT_FALSE(Box()->horizontalScrollBar()->isVisible());

  // Fit To Screen: the page's height is the view's.
  ChooseZoom("Fit To Screen");
  const int height = Box()->maximumViewportSize().height();
  EXPECT_NEAR(Page()->PageImage().height(), height, 1);
  EXPECT_DOUBLE_EQ(w->State().ZoomPercent, height / 1490.0 * 100.0);
  EXPECT_FALSE(Box()->verticalScrollBar()->isVisible());

  // The zoom lives on: the next showing keeps it and selects its item.
  ChooseZoom("75%");
  w->Pages()->setCurrentIndex(0);
  ShowPreview();
  EXPECT_EQ(Child<QComboBox>(w.get(), "PreviewZoom")->currentText(), "75%");
  EXPECT_EQ(Page()->PageImage().size(), QSize(791, 1118));  // 791.25, 1117.5
}

// What the view shows is the page as drawn: after showing, zooming and
// turning, the image widget paints the drawn page pixel for pixel.
TEST_F(PreviewTab, TheViewShowsThePageAsDrawn) {
  auto shows = [this](const char* step) {
    const QImage shown = Image()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& page = Page()->PageImage();
    ASSERT_EQ(shown.size(), page.size()) << step;
    EXPECT_TRUE(shown == page.convertToFormat(QImage::Format_RGB32)) << step;
  };
  ShowPreview();
  shows("shown");
  ChooseZoom("50%");
  shows("zoomed");
  Click("PreviewButtonNext");
  shows("turned");
  ChooseZoom("100%");
  Click("PreviewButtonBack");
  shows("back");
}

// What the window shows after each step (its buffer, as repainted, not a
// fresh rendering): the page pixel for pixel where it lies in the view, the
// view's own colour around it, nothing left of an earlier page or zoom.
TEST_F(PreviewTab, TheWindowShowsThePageAndNothingElseInTheView) {
  auto shows = [this](const char* step) {
    QApplication::processEvents();
    const QImage window =
        w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QWidget* view = Box()->viewport();
    const QRect inWindow(view->mapTo(w.get(), QPoint(0, 0)), view->size());
    const QRect page(Image()->mapTo(view, QPoint(0, 0)), Image()->size());
    const QImage& drawn = Page()->PageImage();
    const QRgb around = Child<QWidget>(w.get(), "ScrollContent")->palette().window().color().rgb();
    int wrong = 0;
    for (int y = 0; y < inWindow.height(); ++y)
      for (int x = 0; x < inWindow.width(); ++x) {
        const QRgb want = page.contains(x, y) ? drawn.pixel(x - page.x(), y - page.y()) : around;
        wrong += window.pixel(inWindow.x() + x, inWindow.y() + y) != (want | 0xff000000u);
      }
    EXPECT_EQ(wrong, 0) << step;
  };
  w->Pages()->setCurrentIndex(0);
  QApplication::processEvents();
  ShowPreview();
  shows("shown");
  ChooseZoom("25%");
  shows("25%");
  Click("PreviewButtonNext");
  shows("turned");
  ChooseZoom("200%");
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, {500, 400});
  Mouse(QEvent::MouseMove, Qt::LeftButton, {400, 250});
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {400, 250});
  ASSERT_GT(Box()->verticalScrollBar()->value(), 0);
  shows("dragged");
  w->Pages()->setCurrentIndex(0);
  QApplication::processEvents();
  ShowPreview();
  shows("shown again");
}

// Showing the tab paints the page once: the view covers what lies under
// it, and the repaint of the whole tab is not followed by another of the
// view.
TEST_F(PreviewTab, ShowingPaintsThePageOnce) {
  struct Count : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      paints += e->type() == QEvent::Paint;
      return false;
    }
  } count;
  ShowPreview();
  w->Pages()->setCurrentIndex(0);
  QApplication::processEvents();
  Image()->installEventFilter(&count);
  ShowPreview();
  QApplication::processEvents();
  EXPECT_EQ(count.paints, 1);
  Image()->removeEventFilter(&count);
}

TEST_F(PreviewTab, ATinyViewStillGetsAnImage) {
  ShowPreview();
  w->setMinimumSize(0, 0);
  w->resize(300, 90);
  // A window that small scrolls the tab rather than squeezing it: the view
  // itself is made tiny.
  Box()->setFixedSize(40, 12);
  QApplication::processEvents();
  ChooseZoom("Fit To Screen");
  EXPECT_LT(w->State().ZoomPercent, 1.0);
  EXPECT_GE(Page()->PageImage().height(), 1);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PreviewTab, PagesTurnAndStayAtTheEnds) {
  ShowPreview();
  const TSheetList list = List();
  const int count = static_cast<int>(list.Pages.size());
  Click("PreviewButtonBack");
  EXPECT_EQ(Page()->Preview().Page, 1);
  EXPECT_EQ(PageText(), QString("Page 1/%1").arg(count));
  for (int p = 2; p <= count; ++p) {
    Click("PreviewButtonNext");
    EXPECT_EQ(Page()->Preview().Page, p);
    EXPECT_EQ(Page()->PageSheet(), list.Pages[p - 1]);
  }
  Click("PreviewButtonNext");
  EXPECT_EQ(Page()->Preview().Page, count);
  EXPECT_EQ(PageText(), QString("Page %1/%1").arg(count));
  EXPECT_TRUE(ui.messages.empty());
}

// The k-th extra Shek-Pvar sheet shows spell page k, also when paged back
// to from the end and after the Print button filled the form with another
// page.
TEST_F(PreviewTab, ContinuationSheetsShowTheirOwnPage) {
  ShowPreview();
  const TSheetList list = List();
  int second = 0, seen = 0;
  for (int p = 1; p <= static_cast<int>(list.Pages.size()); ++p)
    if (list.Pages[p - 1] == 5 && ++seen == 2) second = p;
  ASSERT_GT(second, 0) << "the character needs three spell pages";
  TSheetSet expected;
  FillExtraSpellSheet(expected, CurrentCharacter, 2, list.SpellPages);

  for (int p = 1; p < static_cast<int>(list.Pages.size()); ++p) Click("PreviewButtonNext");
  while (Page()->Preview().Page > second) Click("PreviewButtonBack");
  ASSERT_EQ(Page()->PageSheet(), 5);
  EXPECT_EQ(Texts(w->SheetPrinting().Sheets().Sheet5), Texts(expected.Sheet5));

  // Printing fills the form with the last spell page; a new zoom draws this
  // page again.
  Click("PrintButton");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(Texts(w->SheetPrinting().Sheets().Sheet5), Texts(expected.Sheet5));
  ChooseZoom("50%");
  EXPECT_EQ(Texts(w->SheetPrinting().Sheets().Sheet5), Texts(expected.Sheet5));
}

TEST_F(PreviewTab, DraggingScrollsScrollSpeedTimesTheMouse) {
  Config.ScrollSpeed = 3;
  ShowPreview();
  ChooseZoom("200%");
  QScrollBar* h = Box()->horizontalScrollBar();
  QScrollBar* v = Box()->verticalScrollBar();
  h->setValue(100);
  v->setValue(200);

  // The right button does nothing.
  Mouse(QEvent::MouseButtonPress, Qt::RightButton, {500, 400});
  Mouse(QEvent::MouseMove, Qt::RightButton, {450, 300});
  EXPECT_EQ(h->value(), 100);
  EXPECT_EQ(v->value(), 200);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  Mouse(QEvent::MouseButtonRelease, Qt::RightButton, {450, 300});

  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, {500, 400});
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().toImage(),
            w->State().DragCursor23().pixmap().toImage());
  Mouse(QEvent::MouseMove, Qt::LeftButton, {490, 380});
  EXPECT_EQ(h->value(), 130);
  EXPECT_EQ(v->value(), 260);
  // Against the mouse the other way, clamped at the start.
  Mouse(QEvent::MouseMove, Qt::LeftButton, {600, 600});
  EXPECT_EQ(h->value(), 0);
  EXPECT_EQ(v->value(), 0);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {600, 600});
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // After the release the mouse moves nothing.
  Mouse(QEvent::MouseMove, Qt::NoButton, {100, 100});
  EXPECT_EQ(h->value(), 0);
  EXPECT_EQ(v->value(), 0);
  EXPECT_EQ(Image()->cursor().pixmap().toImage(), w->State().DragCursor22().pixmap().toImage());
}

namespace {
// Empty sheets from the Print Log tab's group.
struct EmptySheets : PreviewTab {
  // The blank sheets' group lives on the Print Log tab.
  void SetUp() override {
    PreviewTab::SetUp();
    w->Pages()->setCurrentWidget(w->FindPage<PrintLogPage>());
  }
  void Tick(std::initializer_list<int> indices) {
    for (const TEmptySheetChoice& choice : kEmptySheetChoices)
      Child<QCheckBox>(w.get(), choice.Name)->setChecked(false);
    for (int i : indices)
      Child<QCheckBox>(w.get(), kEmptySheetChoices[static_cast<size_t>(i)].Name)->setChecked(true);
  }
  bool CancelHidden() { return Child<QWidget>(w.get(), "WorkingButton")->isHidden(); }
};
}  // namespace

TEST_F(EmptySheets, TheFirstThreeAreTickedAtStart) {
  for (const TEmptySheetChoice& choice : kEmptySheetChoices) {
    auto* check = Child<QCheckBox>(w.get(), choice.Name);
    EXPECT_EQ(check->text(), choice.Caption);
    EXPECT_EQ(check->isChecked(), choice.TickedAtStart) << choice.Name;
  }
}

// A blank print after the character was previewed to its continuation
// pages: every page is the blank form, captions only.
TEST_F(EmptySheets, AllElevenPrintBlankInTheirOrder) {
  ShowPreview();
  for (int p = 1; p < Page()->Preview().PageCount; ++p) Click("PreviewButtonNext");
  w->Pages()->setCurrentWidget(w->FindPage<PrintLogPage>());
  Child<QRadioButton>(w.get(), "NPCRadio")->setChecked(true);
  Child<QRadioButton>(w.get(), "Edition2Radio")->setChecked(true);
  Tick({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  Click("EmptySheetButton");
  ASSERT_EQ(ui.printDialogs.size(), 1u);
  EXPECT_EQ(ui.printDialogs[0].Min, 1);
  EXPECT_EQ(ui.printDialogs[0].Max, 11);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].Title, "VeskGen - EmptySheets");

  // What the same blank forms print on their own, with the Generation
  // tab's choices (a non-player character of the 2nd edition).
  TSheetSet blank;
  std::array<bool, kEmptySheetChoiceCount> all;
  all.fill(true);
  const TSheetList list = EmptySheetList(all);
  ClearSheets(blank, false, 2);
  EXPECT_EQ(blank.Sheet2.Text("EnduranceText"), "STAMINA");
  RecordingPageSink reference;
  PrintSheets(reference, blank, CurrentCharacter, list, 1, 11, true);
  ASSERT_EQ(jobs[0].Pages.size(), 11u);
  for (size_t p = 0; p < 11; ++p) {
    std::vector<std::string> got, want;
    for (const auto& call : jobs[0].Pages[p].Calls)
      if (call.Kind == TCanvasCall::kText) got.push_back(call.Text);
    for (const auto& call : reference.jobs[0].Pages[p].Calls)
      if (call.Kind == TCanvasCall::kText) want.push_back(call.Text);
    EXPECT_EQ(got, want) << "page " << p + 1;
  }
  EXPECT_FALSE(CancelHidden());
}

TEST_F(EmptySheets, NothingTickedPrintsNothing) {
  Tick({});
  Click("EmptySheetButton");
  EXPECT_TRUE(ui.printDialogs.empty());
  EXPECT_TRUE(jobs.empty());
  EXPECT_FALSE(CancelHidden());

  // One extra priest page; a cancelled dialog prints nothing either.
  Tick({6});
  ui.printSink = nullptr;
  Click("EmptySheetButton");
  ASSERT_EQ(ui.printDialogs.size(), 1u);
  EXPECT_EQ(ui.printDialogs[0].Max, 1);
  EXPECT_TRUE(jobs.empty());
  EXPECT_FALSE(CancelHidden());
}
