// The Print button and the Print Log tab on the real window, with a scripted
// print dialog that hands out recording printers.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <QPlainTextEdit>
#include <memory>

#include "mainwindow/FakeUserInterface.h"
#include "mainwindow/ProgramFolder.h"
#include "RecordingCanvas.h"
#include "mainwindow/WindowTest.h"
#include <QTest>
#include "files/CharacterFile.h"
#include "mainwindow/printing/PrintLogPage.h"
#include "mainwindow/Tveskgen.h"
#include "model/AddonRows.h"
#include "model/ConfigRecord.h"
#include "platform/PageControl.h"
#include "platform/PrinterPageSink.h"

namespace {
// The window owns the sink it gets; the test keeps the recording.
class ForwardingSink : public TPageSink {
 public:
  explicit ForwardingSink(std::shared_ptr<RecordingPageSink> target) : t_(std::move(target)) {}
  void BeginDocument(const std::string& title) override { t_->BeginDocument(title); }
  void NewPage() override { t_->NewPage(); }
  void EndDocument() override { t_->EndDocument(); }
  void Abort() override { t_->Abort(); }
  int PageWidth() const override { return t_->PageWidth(); }
  int PageHeight() const override { return t_->PageHeight(); }
  bool Landscape() const override { return t_->Landscape(); }
  int Copies() const override { return t_->Copies(); }
  bool Collate() const override { return t_->Collate(); }
  bool Reverse() const override { return t_->Reverse(); }
  TSheetCanvas& Canvas() override { return t_->Canvas(); }

 private:
  std::shared_ptr<RecordingPageSink> t_;
};

// The ways of printing, by their buttons: the Print button, the print log
// and the empty sheets.
const std::pair<const char*, const char*> kPrintPaths[] = {
    {"Print button", "PrintButton"},
    {"Print All", "PrintAllButton"},
    {"empty sheets", "EmptySheetButton"}};

struct PrintWindow : ::testing::Test {
  TestProgramFolder folder;
  FakeUserInterface ui;
  std::unique_ptr<Tveskgen> w;
  std::shared_ptr<RecordingPageSink> printer = std::make_shared<RecordingPageSink>();
  QString dir;

  void SetUp() override {
    w = std::make_unique<Tveskgen>(ui);
    w->show();
    dir = folder.path + "chars/";
    QDir().mkpath(dir);
    ui.printSink = [this] { return std::make_unique<ForwardingSink>(printer); };
  }
  void TearDown() override { w.reset(); }
  PrintLogPage* Log() { return w->FindPage<PrintLogPage>(); }
  // A saved character of that name.
  QString Saved(const char* file, const char* name) {
    TCharacterRecord c = CurrentCharacter;
    c.Name.set(name);
    SaveCharacterFile((dir + file).toStdString(), c);
    return dir + file;
  }
  void AddToLog(const QString& path) {
    w->State().PrintLog.Add(path.toStdString());
    Log()->ShowLog();
  }
  // The files the log holds, in its order.
  QStringList LogPaths() const {
    QStringList paths;
    for (const TPrintLogEntry& e : w->State().PrintLog.Entries())
      paths << QString::fromStdString(e.Path);
    return paths;
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const auto& job : printer->jobs) titles.push_back(job.Title);
    return titles;
  }
};

TEST_F(PrintWindow, PrintWithoutACharacterSaysSo) {
  ui.messages.clear();
  Child<QPushButton>(w.get(), "PrintButton")->click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].second, "No charater created!");
  EXPECT_TRUE(ui.printDialogs.empty());
}

TEST_F(PrintWindow, PrintPrintsThePagesChosenInTheDialogAsOneJob) {
  Config.PrintCoverSingle = 0;
  w->GenerateClick();
  ui.messages.clear();
  Child<QPushButton>(w.get(), "PrintButton")->click();
  ASSERT_EQ(ui.printDialogs.size(), 1u);
  const int pages = ui.printDialogs[0].Max;
  EXPECT_EQ(ui.printDialogs[0].Min, 1);
  EXPECT_EQ(ui.printDialogs[0].From, 1);
  EXPECT_EQ(ui.printDialogs[0].To, pages);
  ASSERT_EQ(printer->jobs.size(), 1u);
  EXPECT_EQ(printer->jobs[0].Title, "VeskGen - " + CurrentCharacter.Name.str());
  EXPECT_EQ(static_cast<int>(printer->jobs[0].Pages.size()), pages);
  EXPECT_TRUE(ui.messages.empty());
  // Everything is enabled again, and the panel is gone.
  EXPECT_TRUE(Child<QPushButton>(w.get(), "Generate")->isEnabled());
  EXPECT_TRUE(w->Pages()->isEnabled());
  EXPECT_FALSE(Child<QWidget>(w.get(), "WorkingPanel")->isVisible());

  // A page range from the dialog.
  ui.printFrom = 2;
  ui.printTo = 2;
  Child<QPushButton>(w.get(), "PrintButton")->click();
  ASSERT_EQ(printer->jobs.size(), 2u);
  EXPECT_EQ(printer->jobs[1].Pages.size(), 1u);

  // Cancelling the dialog prints nothing.
  ui.printSink = nullptr;
  Child<QPushButton>(w.get(), "PrintButton")->click();
  EXPECT_EQ(printer->jobs.size(), 2u);
}

// Looks at the window whenever a page is finished.
class WatchingSink : public ForwardingSink {
 public:
  WatchingSink(std::shared_ptr<RecordingPageSink> target, std::function<void()> watch)
      : ForwardingSink(std::move(target)), watch_(std::move(watch)) {}
  void NewPage() override {
    watch_();
    ForwardingSink::NewPage();
  }

 private:
  std::function<void()> watch_;
};

TEST_F(PrintWindow, NothingElseCanBeChangedWhilePrinting) {
  w->GenerateClick();
  const QString a = Saved("a.vesk", "Anna");
  AddToLog(a);
  std::vector<bool> seen;
  ui.printSink = [&] {
    return std::make_unique<WatchingSink>(printer, [&] {
      seen.push_back(Child<QPushButton>(w.get(), "Generate")->isEnabled() ||
                     Child<QPushButton>(w.get(), "LoadButton")->isEnabled() ||
                     w->Pages()->isEnabled() || !w->State().LongOperationRunning);
      // A file dropped now is refused.
      w->FileIsDropped({a});
    });
  };
  const std::string name = CurrentCharacter.Name.str();
  Child<QPushButton>(w.get(), "PrintButton")->click();
  Child<QPushButton>(w.get(), "PrintAllButton")->click();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 0);
  EXPECT_EQ(CurrentCharacter.Name.str(), name);
  EXPECT_TRUE(Child<QPushButton>(w.get(), "Generate")->isEnabled());
  EXPECT_TRUE(w->Pages()->isEnabled());
}

TEST_F(PrintWindow, APrinterFailureIsShownAndLeavesTheWindowUsable) {
  w->GenerateClick();
  ui.messages.clear();
  printer->failOnPage = 2;
  Child<QPushButton>(w.get(), "PrintButton")->click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
  EXPECT_TRUE(printer->jobs[0].Aborted);
  EXPECT_TRUE(Child<QPushButton>(w.get(), "Generate")->isEnabled());
  EXPECT_FALSE(w->State().LongOperationRunning);
}

TEST_F(PrintWindow, APdfTheDiskCannotHoldIsReportedWithItsCauseAndNotKept) {
  w->GenerateClick();
  const QString file = dir + "sheets.pdf";
  ui.printSink = [&] {
    auto sink = MakePdfPageSink(file, false, 75);
    sink->SetPdfWriteLimit(3000);
    return std::unique_ptr<TPageSink>(std::move(sink));
  };
  ui.messages.clear();
  Child<QPushButton>(w.get(), "PrintButton")->click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
  EXPECT_EQ(ui.messages[0].second,
            "The PDF file " + file + " could not be written: No space left on device.");
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).join(", "), "");
  EXPECT_TRUE(Child<QPushButton>(w.get(), "Generate")->isEnabled());
  EXPECT_FALSE(Child<QWidget>(w.get(), "WorkingPanel")->isVisible());

  // With room for it, the same PDF is printed whole.
  ui.printSink = [&] { return std::unique_ptr<TPageSink>(MakePdfPageSink(file, false, 75)); };
  ui.messages.clear();
  Child<QPushButton>(w.get(), "PrintButton")->click();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(QFileInfo(file).size() > 3000);
}

TEST_F(PrintWindow, PrintingTheLogPutsTheWholeCurrentCharacterBack) {
  w->GenerateClick();
  const QString a = Saved("a.vesk", "Anna");
  const QString b = Saved("b.vesk", "Bert");
  {
    QFile f(dir + "b.bgnd");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Bert's own story.\r\n");
  }
  CurrentCharacter.Name.set("Kept");
  Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->setPlainText("The kept story.");
  w->State().CurrentFileFolder = "/somewhere/";
  w->State().CurrentFileName = "Kept.vesk";
  addonrec row{};
  row.Category = 1;
  row.Number = 2;
  AddonRows = {row};
  const TCharacterRecord kept = CurrentCharacter;
  AddToLog(a);
  AddToLog(b);
  Child<QLineEdit>(w.get(), "PrintNumEdit")->setText("2");
  ui.messages.clear();
  Child<QPushButton>(w.get(), "PrintAllButton")->click();

  EXPECT_EQ(Titles(), (std::vector<std::string>{"VeskGen - Anna", "VeskGen - Anna",
                                                "VeskGen - Bert", "VeskGen - Bert"}));
  EXPECT_EQ(w->State().PrintLog.Count(), 0u);  // "Delete from log when printed"
  EXPECT_EQ(Child<QListWidget>(w.get(), "PrintList")->count(), 0);
  EXPECT_EQ(Child<QLabel>(w.get(), "PrintCountLabel")->text(), "0");
  EXPECT_EQ(std::memcmp(&CurrentCharacter, &kept, sizeof kept), 0);
  EXPECT_EQ(Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->toPlainText(), "The kept story.");
  EXPECT_EQ(w->State().CurrentFileFolder, "/somewhere/");
  EXPECT_EQ(w->State().CurrentFileName, "Kept.vesk");
  ASSERT_EQ(AddonRows.size(), 1u);
  EXPECT_EQ(AddonRows[0].Number, 2);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(Child<QPushButton>(w.get(), "Generate")->isEnabled());
}

TEST_F(PrintWindow, PrintSelectedKeepsTheOthersAndTheCoverFollowsItsBox) {
  Config.PrintCoverSingle = 1;
  w->GenerateClick();
  const QString a = Saved("a.vesk", "Anna");
  const QString b = Saved("b.vesk", "Bert");
  AddToLog(a);
  AddToLog(b);
  Child<QCheckBox>(w.get(), "DeletePrintCheck")->setChecked(false);
  Child<QCheckBox>(w.get(), "PrintCoversCheck")->setChecked(false);
  auto* list = Child<QListWidget>(w.get(), "PrintList");
  list->item(1)->setSelected(true);
  Child<QPushButton>(w.get(), "PrintSelectedButton")->click();
  ASSERT_EQ(Titles(), std::vector<std::string>{"VeskGen - Bert"});
  // Without the cover the job starts with the profile.
  EXPECT_TRUE(printer->jobs[0].Pages.size() >= 2u);
  bool cover = false;
  for (const auto& call : printer->jobs[0].Pages[0].Calls)
    cover = cover || (call.Kind == TCanvasCall::kArtwork && call.Text == "CoverTitle");
  EXPECT_FALSE(cover);
  EXPECT_EQ(w->State().PrintLog.Count(), 2u);
}

TEST_F(PrintWindow, CopiesMustBeANumberOfAtLeastOne) {
  w->GenerateClick();
  AddToLog(Saved("a.vesk", "Anna"));
  ui.messages.clear();
  Child<QLineEdit>(w.get(), "PrintNumEdit")->setText("");
  Child<QPushButton>(w.get(), "PrintAllButton")->click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
  Child<QLineEdit>(w.get(), "PrintNumEdit")->setText("0");
  Child<QPushButton>(w.get(), "PrintAllButton")->click();
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_TRUE(printer->jobs.empty());
  EXPECT_EQ(w->State().PrintLog.Count(), 1u);
  // Only digits can be typed.
  auto* edit = Child<QLineEdit>(w.get(), "PrintNumEdit");
  edit->clear();
  QTest::keyClicks(edit, "1x2");
  EXPECT_EQ(edit->text(), "12");
}

// Cancel pressed while the first copy prints: no further copy, the entry
// stays in the log. (Each copy is a job; a print to file writes a file per
// job, so many copies that ignore Cancel fill the disk.)
TEST_F(PrintWindow, CancelStopsTheCopiesOfACharacter) {
  w->GenerateClick();
  AddToLog(Saved("a.vesk", "Anna"));
  AddToLog(Saved("b.vesk", "Bert"));
  Child<QCheckBox>(w.get(), "DeletePrintCheck")->setChecked(false);
  Child<QLineEdit>(w.get(), "PrintNumEdit")->setText("50");
  class CancellingSink : public ForwardingSink {
   public:
    CancellingSink(std::shared_ptr<RecordingPageSink> target, QPushButton* cancel)
        : ForwardingSink(std::move(target)), cancel_(cancel) {}
    void NewPage() override {
      ForwardingSink::NewPage();
      cancel_->click();
    }

   private:
    QPushButton* cancel_;
  };
  auto* cancel = Child<QPushButton>(w.get(), "WorkingButton");
  ui.printSink = [this, cancel] { return std::make_unique<CancellingSink>(printer, cancel); };
  Child<QPushButton>(w.get(), "PrintAllButton")->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"VeskGen - Anna"});
  EXPECT_TRUE(printer->jobs[0].Ended);
  EXPECT_EQ(w->State().PrintLog.Count(), 2u);
  EXPECT_TRUE(Child<QPushButton>(w.get(), "Generate")->isEnabled());
}

// Cancel pressed during the last copy of an entry comes after every copy was
// printed: the entry leaves the log as printed entries do. Pressed during an
// earlier copy, it keeps the entry. The next entry is not printed.
TEST_F(PrintWindow, CancelDuringTheLastCopyStillTakesThePrintedEntryOut) {
  w->GenerateClick();
  const QString a = Saved("a.vesk", "Anna");
  const QString b = Saved("b.vesk", "Bert");
  auto* cancel = Child<QPushButton>(w.get(), "WorkingButton");
  struct Case {
    const char* copies;
    int cancelInJob;
    std::size_t jobs;
    QStringList left;
  };
  for (const Case& k : {Case{"1", 1, 1, {b}}, Case{"2", 2, 2, {b}}, Case{"2", 1, 1, {a, b}}}) {
    SCOPED_TRACE(testing::Message() << k.copies << " copies, cancel in job " << k.cancelInJob);
    printer->jobs.clear();
    Log()->DeletePrintAllButtonClick();
    AddToLog(a);
    AddToLog(b);
    Child<QLineEdit>(w.get(), "PrintNumEdit")->setText(k.copies);
    ui.printSink = [&] {
      return std::make_unique<WatchingSink>(printer, [&] {
        if (static_cast<int>(printer->jobs.size()) == k.cancelInJob) cancel->click();
      });
    };
    Child<QPushButton>(w.get(), "PrintAllButton")->click();
    EXPECT_EQ(printer->jobs.size(), k.jobs);
    EXPECT_EQ(LogPaths(), k.left);
    EXPECT_EQ(Child<QListWidget>(w.get(), "PrintList")->count(), k.left.size());
  }
}

// The print dialog's copies, where the printer does not make them (a PDF
// file), are printed by the program on every way of printing: the Print
// button, the print log and the empty sheets.
TEST_F(PrintWindow, TheDialogsCopiesArePrintedOnEveryPath) {
  w->GenerateClick();
  AddToLog(Saved("a.vesk", "Anna"));
  Child<QCheckBox>(w.get(), "DeletePrintCheck")->setChecked(false);
  for (const auto& [name, button] : kPrintPaths) {
    SCOPED_TRACE(name);
    std::vector<std::size_t> pages;
    for (int copies : {1, 3}) {
      printer->jobs.clear();
      printer->copies = copies;
      Child<QPushButton>(w.get(), button)->click();
      ASSERT_EQ(printer->jobs.size(), 1u);
      EXPECT_TRUE(printer->jobs[0].Ended);
      pages.push_back(printer->jobs[0].Pages.size());
    }
    EXPECT_GT(pages[0], 1u);
    EXPECT_EQ(pages[1], 3 * pages[0]);
  }
}

// Posts a click on the middle of a widget to its window, as the window
// system queues a user's click: it reaches whatever lies there when the
// window next processes its events.
void QueueClick(QWidget* target) {
  QWidget* top = target->window();
  const QPoint centre = target->rect().center();
  const QPointF local(target->mapTo(top, centre)), global(target->mapToGlobal(centre));
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    QCoreApplication::postEvent(
        top->windowHandle(),
        new QMouseEvent(type, local, global, Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::NoModifier));
}

// A click on Cancel that comes just as an entry's job ends finds Cancel
// where the user saw it: the walk stops before the next entry, and the
// entry printed whole leaves the log.
TEST_F(PrintWindow, AClickOnCancelQueuedBetweenTwoEntriesStopsTheWalk) {
  w->GenerateClick();
  const QString a = Saved("a.vesk", "Anna");
  const QString b = Saved("b.vesk", "Bert");
  const QString c = Saved("c.vesk", "Cora");
  AddToLog(a);
  AddToLog(b);
  AddToLog(c);
  class ClickingAtTheEnd : public ForwardingSink {
   public:
    ClickingAtTheEnd(std::shared_ptr<RecordingPageSink> target, QWidget* cancel)
        : ForwardingSink(std::move(target)), cancel_(cancel) {}
    void EndDocument() override {
      ForwardingSink::EndDocument();
      if (!clicked_) QueueClick(cancel_);
      clicked_ = true;
    }

   private:
    QWidget* cancel_;
    bool clicked_ = false;
  };
  auto* cancel = Child<QPushButton>(w.get(), "WorkingButton");
  ui.printSink = [this, cancel] { return std::make_unique<ClickingAtTheEnd>(printer, cancel); };
  Child<QPushButton>(w.get(), "PrintAllButton")->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"VeskGen - Anna"});
  EXPECT_EQ(LogPaths(), (QStringList{b, c}));
  EXPECT_FALSE(Child<QWidget>(w.get(), "WorkingPanel")->isVisible());
  EXPECT_TRUE(Child<QPushButton>(w.get(), "Generate")->isEnabled());
}

// Cancel pressed during copy 2 of the 3 copies the program prints into a
// job ends the job after that copy, on every path; the Print button and the
// empty sheets show Cancel while they print copies. From the log the entry,
// cut short, stays, and the next one is not printed.
TEST_F(PrintWindow, CancelEndsAJobOfCopiesAfterTheCopyItCameIn) {
  w->GenerateClick();
  const QString a = Saved("a.vesk", "Anna");
  const QString b = Saved("b.vesk", "Bert");
  auto* cancel = Child<QPushButton>(w.get(), "WorkingButton");
  const auto fillLog = [&] {
    Log()->DeletePrintAllButtonClick();
    AddToLog(a);
    AddToLog(b);
  };
  for (const auto& [name, button] : kPrintPaths) {
    SCOPED_TRACE(name);
    // The papers of one copy.
    fillLog();
    printer->jobs.clear();
    printer->copies = 1;
    ui.printSink = [this] { return std::make_unique<ForwardingSink>(printer); };
    Child<QPushButton>(w.get(), button)->click();
    ASSERT_FALSE(printer->jobs.empty());
    const std::size_t papers = printer->jobs[0].Pages.size();
    ASSERT_GT(papers, 1u);

    fillLog();
    printer->jobs.clear();
    printer->copies = 3;
    bool shown = false;
    ui.printSink = [&] {
      return std::make_unique<WatchingSink>(printer, [&] {
        // The first paper of the second copy is drawn.
        if (printer->jobs.back().Pages.size() != papers) return;
        shown = cancel->isVisible();
        cancel->click();
      });
    };
    Child<QPushButton>(w.get(), button)->click();
    ASSERT_EQ(printer->jobs.size(), 1u);
    EXPECT_TRUE(printer->jobs[0].Ended);
    EXPECT_EQ(printer->jobs[0].Pages.size(), 2 * papers);
    EXPECT_TRUE(shown);
    EXPECT_EQ(w->State().PrintLog.Count(), 2u);
    EXPECT_FALSE(Child<QWidget>(w.get(), "WorkingPanel")->isVisible());
  }
}

// The panel names the copy it prints where there are several, counted over
// the log's Nr. of copies and the copies printed into each job; a single
// copy keeps the bare page text.
TEST_F(PrintWindow, ThePanelNamesTheCopyItPrints) {
  w->GenerateClick();
  AddToLog(Saved("a.vesk", "Anna"));
  auto* progress = Child<QLabel>(w.get(), "WorkingLabel2");
  QStringList texts;
  ui.printSink = [&] {
    return std::make_unique<WatchingSink>(printer, [&] { texts << progress->text(); });
  };
  Child<QLineEdit>(w.get(), "PrintNumEdit")->setText("2");
  printer->copies = 2;
  Child<QPushButton>(w.get(), "PrintAllButton")->click();
  ASSERT_EQ(printer->jobs.size(), 2u);
  const std::size_t papers = printer->jobs[0].Pages.size() / 2;
  ASSERT_FALSE(texts.isEmpty());
  EXPECT_EQ(texts.front(), QString("Page 1 of %1, copy 1 of 4").arg(papers));
  QStringList copies;
  for (const QString& text : texts) {
    const QString copy = text.section(", ", 1);
    if (copies.isEmpty() || copies.back() != copy) copies << copy;
  }
  EXPECT_EQ(copies, (QStringList{"copy 1 of 4", "copy 2 of 4", "copy 3 of 4", "copy 4 of 4"}));

  texts.clear();
  printer->copies = 1;
  Child<QPushButton>(w.get(), "PrintButton")->click();
  ASSERT_FALSE(texts.isEmpty());
  for (const QString& text : texts) EXPECT_FALSE(text.contains("copy")) << text.toStdString();
}

TEST_F(PrintWindow, AnEntryThatDoesNotLoadIsShownAsSuchAndPassedOver) {
  w->GenerateClick();
  {
    QFile f(dir + "broken.vesk");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("short");
  }
  AddToLog(dir + "broken.vesk");
  AddToLog(Saved("a.vesk", "Anna"));
  auto* list = Child<QListWidget>(w.get(), "PrintList");
  ASSERT_EQ(list->count(), 2);
  EXPECT_TRUE(list->item(0)->text().contains("cannot be read"));
  EXPECT_TRUE(list->item(1)->text().startsWith("Anna"));
  ui.messages.clear();
  Child<QPushButton>(w.get(), "PrintAllButton")->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"VeskGen - Anna"});
  ASSERT_EQ(w->State().PrintLog.Count(), 1u);
  EXPECT_EQ(QString::fromStdString(w->State().PrintLog.At(0).Path), dir + "broken.vesk");
}

TEST_F(PrintWindow, DeletingAndOpeningEntries) {
  w->GenerateClick();
  AddToLog(Saved("a.vesk", "Anna"));
  AddToLog(Saved("b.vesk", "Bert"));
  AddToLog(Saved("c.vesk", "Cora"));
  auto* list = Child<QListWidget>(w.get(), "PrintList");
  list->item(0)->setSelected(true);
  list->item(2)->setSelected(true);
  w->FindPage<PrintLogPage>()->DeletePrintButtonClick();
  ASSERT_EQ(w->State().PrintLog.Count(), 1u);
  EXPECT_EQ(QString::fromStdString(w->State().PrintLog.At(0).Path), dir + "b.vesk");
  list->item(0)->setSelected(true);
  Log()->PrintListDblClick();
  EXPECT_EQ(CurrentCharacter.Name.str(), "Bert");
  EXPECT_EQ(w->State().CurrentFileName, "b.vesk");
  Log()->DeletePrintAllButtonClick();
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(Child<QLabel>(w.get(), "PrintCountLabel")->text(), "0");
}

TEST_F(PrintWindow, TheTabShowsTheBlankSheetsCharacterTypeAndEdition) {
  Child<QRadioButton>(w.get(), "PCRadio")->setChecked(true);
  Child<QRadioButton>(w.get(), "Edition2Radio")->setChecked(true);
  Config.PrintCoverSingle = 0;
  Log()->PrintTabShow();
  EXPECT_EQ(Child<QLabel>(w.get(), "PrintLogInfoLabel")->text(),
            "Character Type: PC\nPrint Edition: 2nd Edition\n\nChange on the Generation Tab.");
  EXPECT_FALSE(Child<QCheckBox>(w.get(), "PrintCoversCheck")->isChecked());
}
}  // namespace
