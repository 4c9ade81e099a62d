// The Search tab in the window over a fixture tree: the search by values and
// by name with the working panel, Cancel, the race cascade, generating from
// the choices, opening, the print log and deleting with confirmation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "platform/QtMessageSink.h"
#include "FakeUserInterface.h"
#include "ProgramFolder.h"
#include "SavedCharacterFixture.h"
#include "WindowTest.h"
#include "files/CharacterFile.h"
#include "mainwindow/printing/PrintLogPage.h"
#include "mainwindow/search/SearchPage.h"
#include "mainwindow/Tveskgen.h"
#include "mainwindow/search/SearchRows.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"
#include "model/Version.h"
#include "platform/PageControl.h"
#include "rules/OccupationLists.h"
#include "rules/OccupationTables.h"

namespace {
// Each test gets a fresh program folder and a shown window over a fake user interface. Five
// characters are saved with the same occupation: Anna, Bert and Carl in a batch folder below
// Multi/, and Dora and Hans in Single/. Carl alone is of culture 2, Bert alone has deity 7 and the
// player "Nathan", and Hans alone has deity 9.
struct SearchTab : ::testing::Test {
  TestProgramFolder folder;
  FakeUserInterface ui;
  // TearDown resets this, so the window is destroyed before the program folder and the globals it
  // restores.
  std::unique_ptr<Tveskgen> w;
  SearchPage* page = nullptr;
  QString multi, single, batch;
  // The code of the first occupation of OccupationList(3); every saved character gets it.
  uint16_t occupation = 0;

  void SetUp() override {
    w = std::make_unique<Tveskgen>(ui);
    w->show();
    multi = folder.path + "Multi/";
    single = folder.path + "Single/";
    Config.MultiPath.set(ToCore(multi));
    Config.SavePath.set(ToCore(single));
    Config.SaveCatalogStructure = 0;
    const std::string serf = OccupationList(3)[0];
    occupation = OccupationCode(serf);
    // The batch files lie three folders below Multi/, so a search that finds them walks
    // subfolders.
    batch = multi + "Human/Male/" + QString::fromStdString(serf) + "/";
    QDir().mkpath(batch);
    QDir().mkpath(single);
    Put(batch + "Anna.vesk", "Anna", 3, 5);
    Put(batch + "Bert.vesk", "Bert", 3, 7, "Nathan");
    Put(batch + "Carl.vesk", "Carl", 2, 5);
    Put(single + "Dora.vesk", "Dora", 3, 5);
    Put(single + "Hans.vesk", "Hans", 3, 9);
    page = w->FindPage<SearchPage>();
    w->Pages()->setCurrentWidget(page);
    // Clears the first-run notice of start-up, so each test sees only its own messages.
    ui.messages.clear();
  }
  void TearDown() override { w.reset(); }
  void Put(const QString& path, const char* name, uint8_t culture, uint8_t deity,
           const char* player = "") {
    SaveCharacterFile(path.toStdString(),
                      SearchableCharacter(name, culture, deity, player, occupation));
  }
  QListWidget* Results() { return Child<QListWidget>(w.get(), "ListBox8"); }
  // These are the visible texts in list order, which are bare file names without folders.
  QStringList Rows() {
    QStringList rows;
    for (int i = 0; i < Results()->count(); ++i) rows << Results()->item(i)->text();
    return rows;
  }
  QString Text(const char* label) { return Child<QLabel>(w.get(), label)->text(); }
  // The selection is cleared first, so rows picked by an earlier call do not stay selected.
  void SelectRows(std::initializer_list<int> rows) {
    Results()->clearSelection();
    for (int r : rows) Results()->item(r)->setSelected(true);
  }
};
}  // namespace

TEST_F(SearchTab, SearchByValuesListsTheMatchingFilesAndGivesTheWindowBack) {
  bool clearLocks = true, pages = true, panel = false;
  // Sets a lock so the Clear Locks button starts enabled, which lets the test see it disabled
  // during the search.
  w->LockSet();
  // A zero timer fires inside the event processing the running search does. It samples the window
  // mid-search: the Clear Locks button and the pages are off and the working panel is up.
  QTimer::singleShot(0, w.get(), [&] {
    clearLocks = Child<QPushButton>(w.get(), "ClearLocksButton")->isEnabled();
    pages = w->Pages()->isEnabled();
    panel = Child(w.get(), "WorkingPanel")->isVisible();
  });
  page->PerformButtonClick();
  // "Any God": every deity; not Carl of another culture.
  EXPECT_EQ(Rows(), (QStringList{"Anna.vesk", "Bert.vesk", "Dora.vesk", "Hans.vesk"}));
  EXPECT_EQ(Text("SearchNum"), "4");
  EXPECT_EQ(w->State().SearchResults.size(), 4);
  // 4 matches out of the 5 files looked at.
  EXPECT_EQ(Text("WorkingLabel2"), "4/5");
  EXPECT_FALSE(clearLocks);
  EXPECT_FALSE(pages);
  EXPECT_TRUE(panel);
  EXPECT_FALSE(Child(w.get(), "WorkingPanel")->isVisible());
  EXPECT_TRUE(w->Pages()->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(w.get(), "ClearLocksButton")->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(w.get(), "Generate")->isEnabled());

  // Index 7 leaves only Bert, the one character of deity 7.
  Child<QComboBox>(w.get(), "SearchDeityCombo")->setCurrentIndex(7);
  page->PerformButtonClick();
  EXPECT_EQ(Rows(), QStringList{"Bert.vesk"});
}

TEST_F(SearchTab, CancelStopsTheSearch) {
  // Cancel is clicked on the first event pass. The label then reads "/1", so the search stopped
  // after looking at one file.
  QTimer::singleShot(0, w.get(), [&] { Child<QPushButton>(w.get(), "WorkingButton")->click(); });
  page->PerformButtonClick();
  EXPECT_TRUE(w->State().CancelRequested);
  EXPECT_TRUE(Text("WorkingLabel2").endsWith("/1")) << Text("WorkingLabel2").toStdString();
  EXPECT_TRUE(w->Pages()->isEnabled());
}

// The working panel's Cancel has the focus, so Return stops the search,
// and the panel stays centred when the window is resized; afterwards the
// focus is back on the button that started the search.
TEST_F(SearchTab, TheWorkingPanelIsCentredWithItsCancelFocused) {
  // The window must be active so that focus and key clicks reach its widgets.
  QApplication::setActiveWindow(w.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  w->resize(800, 600);
  QRect placed, moved;
  QSize window;
  // Inside the search this records the panel at width 800 and resizes to 1200 by 900. It processes
  // events so the new layout applies, then presses Return on whatever has focus, which must be
  // Cancel.
  QTimer::singleShot(0, w.get(), [&] {
    QWidget* panel = Child(w.get(), "WorkingPanel");
    placed = panel->geometry();
    w->resize(1200, 900);
    QCoreApplication::processEvents();
    window = w->size();
    moved = panel->geometry();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  auto* search = Child<QPushButton>(w.get(), "PerformButton");
  // Focusing the button before clicking lets the test check that focus returns to it.
  search->setFocus();
  search->click();
  EXPECT_TRUE(w->State().CancelRequested);  // Return pressed Cancel
  EXPECT_EQ(QApplication::focusWidget(), search);
  // A tolerance of 1 pixel allows for halving an odd width.
  EXPECT_NEAR(placed.center().x(), 400, 1);
  EXPECT_NEAR(moved.center().x(), window.width() / 2, 1);
  EXPECT_NEAR(moved.center().y(), window.height() / 2, 1);
  EXPECT_EQ(moved.size(), placed.size());
}

// Escape in the working panel stops the search as its Cancel does.
TEST_F(SearchTab, EscapeInTheWorkingPanelStopsTheSearch) {
  QApplication::setActiveWindow(w.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  QTimer::singleShot(0, w.get(), [&] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  Child<QPushButton>(w.get(), "PerformButton")->click();
  EXPECT_TRUE(w->State().CancelRequested);
}

TEST_F(SearchTab, SearchByNameFindsNameOrPlayerInAnyCase) {
  // The search ignores case. "aN" matches the names Anna and Hans, and Bert through his player
  // "Nathan"; Carl and Dora do not match.
  ui.input = "aN";
  page->SearchNameButtonClick();
  ASSERT_EQ(ui.inputCaptions.size(), 1);
  EXPECT_EQ(ui.inputCaptions[0], "Player or Character Name Search");
  EXPECT_EQ(Rows(), (QStringList{"Anna.vesk", "Bert.vesk", "Hans.vesk"}));
  // With the input box refused, no search runs and the 3 rows stay.
  ui.inputOk = false;  // cancelled: the last results stay
  page->SearchNameButtonClick();
  EXPECT_EQ(Rows().size(), 3);
}

TEST_F(SearchTab, TheRaceDecidesTheCulturesAndOccupations) {
  auto* race = Child<QComboBox>(w.get(), "SearchRaceCombo");
  auto* culture = Child<QComboBox>(w.get(), "SearchCultureCombo");
  auto* occupations = Child<QListWidget>(w.get(), "SearchOccupationList");
  // Before any change, the occupations are those of culture 3, the default culture.
  EXPECT_EQ(occupations->count(), static_cast<int>(OccupationList(3).size()));
  // Race index 2 allows only the culture "Khuzdul". Its occupations are those of culture 7, and
  // the first row is selected.
  race->setCurrentIndex(2);
  page->SearchRaceComboChange();
  ASSERT_EQ(culture->count(), 1);
  EXPECT_EQ(culture->itemText(0), "Khuzdul");
  EXPECT_EQ(occupations->count(), static_cast<int>(OccupationList(7).size()));
  EXPECT_EQ(occupations->currentRow(), 0);
  race->setCurrentIndex(0);
  page->SearchRaceComboChange();
  culture->setCurrentIndex(2);  // Viking
  page->SearchCultureComboChange();
  EXPECT_EQ(occupations->item(0)->text().toStdString(), OccupationList(2)[0]);
}

TEST_F(SearchTab, GenerateMakesOneCharacterOfTheChoicesAndLeavesThemLocked) {
  // Generating first gives a background text and a player lock to set. The test then shows that
  // generating from the search clears both.
  w->GenerateClick();
  Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->setPlainText("an old story");
  Child<QCheckBox>(w.get(), "PlayerNameLock")->setChecked(true);
  w->Pages()->setCurrentWidget(page);
  auto* race = Child<QComboBox>(w.get(), "SearchRaceCombo");
  race->setCurrentIndex(2);
  page->SearchRaceComboChange();
  Child<QComboBox>(w.get(), "SearchSexCombo")->setCurrentIndex(1);
  // The fields match the combo index plus one: race index 2 gives Race 3, and sex index 1 gives
  // Sex 2. Culture 7 comes from the race.
  page->GenerateSearchButtonClick();
  EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].second.toStdString();
  EXPECT_EQ(CurrentCharacter.Race, 3);
  EXPECT_EQ(CurrentCharacter.Sex, 2);
  EXPECT_EQ(CurrentCharacter.Culture, 7);
  EXPECT_EQ(CurrentCharacter.Occupation, OccupationCode(OccupationList(7)[0]));
  EXPECT_EQ(LockRecord.Race, 3);
  EXPECT_EQ(LockRecord.Deity, 0);  // "Any God" leaves the deity free
  EXPECT_EQ(w->Pages()->currentWidget(), Child(w.get(), "CharacterTab"));
  EXPECT_TRUE(Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->toPlainText().isEmpty());
  EXPECT_FALSE(Child<QCheckBox>(w.get(), "PlayerNameLock")->isChecked());
  EXPECT_TRUE(Child<QPushButton>(w.get(), "ClearLocksButton")->isEnabled());
  EXPECT_TRUE(w->State().CurrentFileName.isEmpty());
}

TEST_F(SearchTab, DoubleClickOpensTheLastSelectedResult) {
  page->PerformButtonClick();
  // The rows are Anna, Bert, Dora and Hans. Selecting rows 0 and 2 opens row 2, Dora.
  SelectRows({0, 2});
  page->ListBox8DblClick();
  EXPECT_EQ(CurrentCharacter.Name.str(), "Dora");
  EXPECT_EQ(w->State().CurrentFileName, "Dora.vesk");
  EXPECT_EQ(w->Pages()->currentWidget(), Child(w.get(), "CharacterTab"));
}

// Every way of opening a character leaves a locked player name as the user
// typed it, and the next character takes it; without the lock the edit
// shows the opened character's player.
TEST_F(SearchTab, OpeningACharacterKeepsALockedPlayerName) {
  w->GenerateClick();
  auto* edit = Child<QLineEdit>(w.get(), "PlayerNameEdit");
  auto* lock = Child<QCheckBox>(w.get(), "PlayerNameLock");
  page->PerformButtonClick();
  const QString bert = batch + "Bert.vesk";
  // Bert's row is found by full path, since the rows show only file names.
  const int row = static_cast<int>(w->State().SearchResults.indexOf(bert));
  ASSERT_GE(row, 0);
  SelectRows({row});
  // Bert is put in the print log so that the print log can serve as one way of opening him.
  page->AddToPrintButtonClick();
  auto* log = w->FindPage<PrintLogPage>();
  auto* printList = Child<QListWidget>(w.get(), "PrintList");
  ASSERT_EQ(printList->count(), 1);
  // There are four ways to open Bert, and each is tried with the player lock on and then off.
  const std::vector<std::pair<const char*, std::function<void()>>> openings = {
      {"search result",
       [&] {
         SelectRows({row});
         page->ListBox8DblClick();
       }},
      {"print log",
       [&] {
         printList->item(0)->setSelected(true);
         log->PrintListDblClick();
       }},
      {"Load",
       [&] {
         ui.openFile = bert;
         w->LoadCharacterDialog();
       }},
      {"drop", [&] { w->FileIsDropped({bert}); }},
  };
  for (const auto& [source, open] : openings) {
    for (const bool locked : {true, false}) {
      lock->setChecked(locked);
      // The edit and the name are reset before each opening, so the checks show only what that
      // opening changed.
      edit->setText("Kim");
      CurrentCharacter.Name.set("Someone");
      open();
      ASSERT_EQ(CurrentCharacter.Name.str(), "Bert") << source;
      // Without the lock, the edit shows the opened character's player, "Nathan".
      EXPECT_EQ(edit->text(), locked ? "Kim" : "Nathan") << source;
      if (!locked) continue;
      // With the lock, the next generated character takes the typed "Kim".
      w->GenerateClick();
      EXPECT_EQ(CurrentCharacter.PlayerName.str(), "Kim") << source;
      EXPECT_EQ(edit->text(), "Kim") << source;
    }
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SearchTab, ThePrintLogKeepsEachResultOnce) {
  page->PerformButtonClick();
  SelectRows({0, 1});
  // Adding the same two rows a second time adds nothing, and the entries keep the rows' order.
  page->AddToPrintButtonClick();
  page->AddToPrintButtonClick();
  const TPrintLog& log = w->State().PrintLog;
  ASSERT_EQ(log.Count(), 2u);
  EXPECT_EQ(log.At(0).Path, (batch + "Anna.vesk").toStdString());
  EXPECT_EQ(log.At(1).Path, (batch + "Bert.vesk").toStdString());
  EXPECT_EQ(Text("PrintLogAmountLabel"), "Characters in Print Log: 2");
  // The Print Log tab, built when first shown, lists what was added before.
  w->Pages()->setCurrentWidget(Child(w.get(), "PrintTab"));
  EXPECT_EQ(Child<QListWidget>(w.get(), "PrintList")->count(), 2);
}

TEST_F(SearchTab, DeletingAsksOnceAndRemovesFilesRowsAndPrintLogEntries) {
  // The Print Log tab, once built, follows the log as it changes.
  w->Pages()->setCurrentWidget(Child(w.get(), "PrintTab"));
  // Because the Print Log tab was built above, its list must follow every later change to the log.
  w->Pages()->setCurrentWidget(page);
  page->PerformButtonClick();
  SelectRows({0, 2});
  // Anna and Dora go into the print log.
  page->AddToPrintButtonClick();
  SelectRows({0, 1, 2});
  // ui.answer starts false, so the question is answered No and nothing is deleted.
  page->DeleteSearchButtonClick();  // No
  ASSERT_EQ(ui.questions.size(), 1);
  EXPECT_EQ(ui.questions[0], "Do you really want to delete these 3 characters from disk?");
  EXPECT_EQ(Rows().size(), 4);
  EXPECT_TRUE(QFile::exists(batch + "Anna.vesk"));

  ui.answer = true;
  // Anna, Dora and Hans are deleted, leaving Bert. Anna and Dora also drop out of the print log,
  // which leaves it empty.
  SelectRows({0, 2, 3});
  page->DeleteSearchButtonClick();
  EXPECT_EQ(ui.questions[1], "Do you really want to delete these 3 characters from disk?");
  EXPECT_EQ(Rows(), QStringList{"Bert.vesk"});
  EXPECT_EQ(w->State().SearchResults, QStringList{batch + "Bert.vesk"});
  EXPECT_EQ(Text("SearchNum"), "1");
  EXPECT_FALSE(QFile::exists(batch + "Anna.vesk"));
  EXPECT_FALSE(QFile::exists(single + "Dora.vesk"));
  EXPECT_EQ(w->State().PrintLog.Count(), 0u);
  EXPECT_EQ(Child<QListWidget>(w.get(), "PrintList")->count(), 0);
  EXPECT_EQ(Text("PrintLogAmountLabel"), "Characters in Print Log: 0");

  QFile::remove(batch + "Bert.vesk");  // already gone: the row goes all the same
  SelectRows({0});
  page->DeleteSearchButtonClick();
  // A single file gets the singular wording of the question.
  EXPECT_EQ(ui.questions[2], "Do you really want to delete this character from disk?");
  EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(SearchTab, ClosingTheWindowStopsTheSearchAndClosesAfterIt) {
  // Closing during the search requests a cancel. The window hides only after the search has
  // returned and events are processed.
  QTimer::singleShot(0, w.get(), [&] { w->close(); });
  page->PerformButtonClick();
  EXPECT_TRUE(w->State().CancelRequested);
  EXPECT_FALSE(w->State().LongOperationRunning);
  QCoreApplication::processEvents();
  EXPECT_FALSE(w->isVisible());
}

// One result column per 120 pixels of the list's width, halves to even; the
// five buttons in one row at the foot of the tab, the delete button at its
// right edge, at every window width.
TEST(SearchRows, OneResultColumnPer120Pixels) {
  // The columns are width / 120, rounded half to even, with at least 1. 180 gives 1.5 and rounds
  // to 2, 300 gives 2.5 and rounds to 2, 540 gives 4.5 and rounds to 4, and 59 gives 0, which is
  // raised to 1.
  const std::pair<int, int> cases[] = {{0, 1}, {59, 1}, {180, 2}, {300, 2}, {420, 4},
                                       {480, 4}, {540, 4}, {660, 6}, {1200, 10}};
  for (const auto& [width, columns] : cases) EXPECT_EQ(ResultColumns(width), columns) << width;
}

// The columns the results fill share the list's width.
TEST(SearchRows, TheFilledColumnsShareTheWidth) {
  // The cases fit a total of floor(inner / columns) times columns, shared by the columns the
  // results fill. 604 / 5 gives 120, so 600 in all. 3 results in rows of 20 fill one column of
  // 600, 21 fill two of 300, and more than 100 stay at five of 120. No results keeps 120, and 3
  // results with 0 rows give three columns of 200.
  struct {
    int inner, columns, rows, results, width;
  } cases[] = {{604, 5, 20, 0, 120},   {604, 5, 20, 3, 600},  {604, 5, 20, 20, 600},
               {604, 5, 20, 21, 300},  {604, 5, 20, 100, 120}, {604, 5, 20, 500, 120},
               {604, 5, 0, 3, 200},    {30, 1, 5, 3, 30}};
  for (const auto& c : cases)
    EXPECT_EQ(ResultColumnWidth(c.inner, c.columns, c.rows, c.results), c.width)
        << c.inner << " " << c.results;
}

// A few results in a wide list: the one column they fill takes the width,
// so a long file name is not cut.
TEST_F(SearchTab, AFewResultsShowTheirWholeNames) {
  // The long name makes a fifth result of culture 3 alongside Anna, Bert, Dora and Hans.
  Put(single + "Annabella Longname of the Western Reaches.vesk", "Annabella", 3, 5);
  w->resize(800, 600);
  QCoreApplication::processEvents();
  page->PerformButtonClick();
  ASSERT_EQ(Results()->count(), 5);
  const int name = Results()->fontMetrics().horizontalAdvance(
      "Annabella Longname of the Western Reaches.vesk");
  ASSERT_GT(name, 150);
  // The first cell must be at least the name's advance plus 8 pixels wide.
  EXPECT_GE(Results()->visualRect(Results()->model()->index(0, 0)).width(), name + 8);
  EXPECT_FALSE(Results()->horizontalScrollBar()->isVisible());
}

TEST_F(SearchTab, TheResultColumnsFollowTheWidthAndTheButtonsSitInOneRowAtTheFoot) {
  QWidget* tab = Child(w.get(), "SearchTab");
  auto* list = Child<QListWidget>(tab, "ListBox8");
  for (const QSize size : {QSize(800, 600), QSize(1200, 800), QSize(1600, 1000)}) {
    w->resize(size);
    w->Pages()->setCurrentWidget(tab);
    QCoreApplication::processEvents();
    const int columns = ResultColumns(list->width());
    // There is at least one column per 200 pixels of window width.
    EXPECT_GE(columns, size.width() / 200) << size.width();
    // As many columns of grid cells as that fit the list.
    EXPECT_EQ((list->viewport()->width()) / list->gridSize().width(), columns) << size.width();
    const QRect del = Child(tab, "DeleteSearchButton")->geometry();
    // The delete button ends within 12 pixels of the tab's right edge. The other four buttons
    // share its top and lie to its left.
    EXPECT_LE(tab->width() - del.right(), 12) << size.width();
    for (const char* name : {"PerformButton", "GenerateSearchButton", "SearchNameButton",
                             "AddToPrintButton"}) {
      const QRect b = Child(tab, name)->geometry();
      EXPECT_EQ(b.top(), del.top()) << name;
      EXPECT_LT(b.right(), del.left()) << name;
    }
    // Both lists end above the button row, and that row reaches within 12 pixels of the tab's
    // foot.
    EXPECT_LT(list->geometry().bottom(), del.top());
    EXPECT_LT(Child(tab, "SearchOccupationList")->geometry().bottom(), del.top());
    EXPECT_GE(del.bottom(), tab->height() - 12);
  }
}
