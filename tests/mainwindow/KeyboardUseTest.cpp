// The window used by the keyboard: where the focus goes after an operation
// with a dialog in between or whose button disables itself, Ctrl+Tab from
// anywhere in the window, Return in the lists that open characters, and the
// focus frame of the owner-drawn lists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QtTest/QTest>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeUserInterface.h"
#include "GlobalsGuard.h"
#include "ProgramFolder.h"
#include "WindowTest.h"
#include "files/CharacterFile.h"
#include "mainwindow/Tveskgen.h"
#include "mainwindow/printing/PrintLogPage.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"
#include "model/Regional.h"
#include "platform/EditRules.h"
#include "platform/KeyFilter.h"
#include "platform/PageControl.h"
#include "platform/PrinterPageSink.h"
#include "platform/QtMessageSink.h"
#include "platform/TabRowDelegate.h"
#include "platform/TextArrival.h"

namespace {
// A dialog that takes the focus and goes away again, as an input box or
// the print dialog does between a click and what it starts.
void DialogInBetween(QWidget* parent) {
  QDialog box(parent);
  auto* edit = new QLineEdit(&box);
  box.show();
  QApplication::setActiveWindow(&box);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
  edit->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), edit)
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                      : "none");
  box.hide();
}

struct KeyboardUse : ::testing::Test {
  SavedGlobals saved;
  TestProgramFolder folder;
  FakeUserInterface ui;
  std::unique_ptr<Tveskgen> w;

  void SetUp() override {
    LockRecord = TCharacterRecord{};
    Config.MultiPath.set(ToCore(folder.path + "Multi/"));
    Config.SavePath.set(ToCore(folder.path + "Single/"));
    QDir().mkpath(folder.path + "Multi/");
    QDir().mkpath(folder.path + "Single/");
    w = std::make_unique<Tveskgen>(ui);
    w->resize(1000, 700);
    w->show();
    w->GenerateClick();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ui.messages.clear();
  }
  void TearDown() override { w.reset(); }

  QWidget* Tab(const char* name) { return Child(w.get(), name); }
  QWidget* Current() const { return w->Pages()->currentWidget(); }
  // The control that holds the focus once the window is active again.
  QWidget* FocusAfterwards() {
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    return QApplication::focusWidget();
  }
  // A character file of that name in the save folder.
  QString Saved(const QString& name) {
    TCharacterRecord c = CurrentCharacter;
    c.Name.set(ToCore(name));
    const QString file = folder.path + "Single/" + name + ".vesk";
    SaveCharacterFile(file.toStdString(), c);
    return file;
  }
};
}  // namespace

TEST_F(KeyboardUse, NameSearchGivesTheFocusBackToItsButtonAfterTheInputBox) {
  w->Pages()->setCurrentWidget(Tab("SearchTab"));
  auto* button = Child<QPushButton>(w.get(), "SearchNameButton");
  button->setFocus();
  ui.input = "Nobody";
  ui.onInput = [this] { DialogInBetween(w.get()); };
  QTest::keyClick(button, Qt::Key_Space);
  ASSERT_EQ(ui.inputCaptions.size(), 1);
  EXPECT_EQ(w->focusWidget(), button);
  EXPECT_EQ(FocusAfterwards(), button);
}

TEST_F(KeyboardUse, PrintingToAPdfGivesTheFocusBackToPrint) {
  const QString pdf = folder.file("sheets.pdf");
  ui.printSink = [this, pdf]() -> std::unique_ptr<TPageSink> {
    DialogInBetween(w.get());
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    return std::make_unique<QtPrinterPageSink>(std::move(printer));
  };
  auto* print = Child<QPushButton>(w.get(), "PrintButton");
  print->setFocus();
  QTest::keyClick(print, Qt::Key_Space);
  ASSERT_EQ(ui.printDialogs.size(), 1u);
  EXPECT_TRUE(QFile::exists(pdf));
  EXPECT_EQ(w->focusWidget(), print);
  EXPECT_EQ(FocusAfterwards(), print);
}

// "Clear All Locks" disables itself: the focus goes to the page, and the
// next Space opens no donation page.
TEST_F(KeyboardUse, ClearAllLocksLeavesTheFocusOnThePage) {
  auto* clear = Child<QPushButton>(w.get(), "ClearLocksButton");
  w->LockSet();
  ASSERT_TRUE(clear->isEnabled());
  clear->setFocus();
  QTest::keyClick(clear, Qt::Key_Space);
  EXPECT_FALSE(clear->isEnabled());
  QWidget* focus = FocusAfterwards();
  EXPECT_EQ(focus, Current());
  EXPECT_NE(focus, Child(w.get(), "BitBtn1"));
  QTest::keyClick(focus, Qt::Key_Space);
  QTest::keyClick(focus, Qt::Key_Return);
  EXPECT_TRUE(ui.urls.isEmpty());
}

// Return presses the command button that has the focus, as Space does:
// Generate (focused at start) rolls a character, Clear All Locks clears.
TEST_F(KeyboardUse, ReturnPressesTheFocusedCommandButton) {
  auto* generate = Child<QPushButton>(w.get(), "Generate");
  const TCharacterRecord before = CurrentCharacter;
  generate->setFocus();
  QTest::keyClick(generate, Qt::Key_Return);
  EXPECT_NE(std::memcmp(&before, &CurrentCharacter, sizeof before), 0);

  auto* clear = Child<QPushButton>(w.get(), "ClearLocksButton");
  w->LockSet();
  ASSERT_TRUE(clear->isEnabled());
  clear->setFocus();
  QTest::keyClick(clear, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_TRUE(clear->isEnabled());
  QTest::keyClick(clear, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_FALSE(clear->isEnabled());
  EXPECT_TRUE(ui.messages.empty());
}

// Ctrl+Tab and Ctrl+Shift+Tab change the tab wherever the focus is: in a
// page's list (the focus then goes into the page shown), and on a
// command-bar button.
TEST_F(KeyboardUse, CtrlTabChangesTheTabFromACommandBarButton) {
  auto* generate = Child<QPushButton>(w.get(), "Generate");
  w->Pages()->setCurrentWidget(Tab("CharacterTab"));
  generate->setFocus();
  QTest::keyClick(generate, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(Current(), Tab("SkillsTab"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
  const int after = w->Pages()->currentIndex();
  EXPECT_GT(after, w->Pages()->indexOf(Tab("SkillsTab")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                  Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Current(), Tab("SkillsTab"));

  // From the weapon list to Armour, then on from wherever the focus went.
  w->Pages()->setCurrentWidget(Tab("WeaponTab"));
  auto* weapons = Child<QListWidget>(Tab("WeaponTab"), "ListBox41");
  weapons->setFocus();
  QTest::keyClick(weapons, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(Current(), Tab("ArmourTab"));
  // The focus goes along into the page shown, not to the command bar.
  EXPECT_TRUE(Tab("ArmourTab")->isAncestorOf(QApplication::focusWidget()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(Current(), Tab("BackgroundTab"));
  EXPECT_TRUE(Tab("BackgroundTab")->isAncestorOf(QApplication::focusWidget()));
  generate->setFocus();
  QTest::keyClick(generate, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(Current(), Tab("PictureTab"));
}

// The page keys change the tab from a control of every kind the Tab key
// reaches on any page (a drop-down list, a number or date box, an edit, the
// text, a list, a picture view, the tabs, a button): none of them takes the
// key for itself, and a drop-down list keeps its item.
TEST_F(KeyboardUse, ThePageKeysChangeTheTabFromAControlOfEveryKind) {
  PageControl* pages = w->Pages();
  // The first stop of each kind, with its page.
  std::map<std::string, std::pair<int, QWidget*>> kinds;
  for (int i = 0; i < pages->count(); ++i) {
    if (!pages->isTabVisible(i)) continue;
    pages->setCurrentIndex(i);
    QWidget* page = pages->widget(i);
    page->setFocus();
    QWidget* first = nullptr;
    for (int presses = 0; presses < 400; ++presses) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      if (!focus || focus == first) break;
      if (!first) first = focus;
      kinds.emplace(focus->metaObject()->className(), std::make_pair(i, focus));
    }
  }
  // The Background text and the picture views by the classes they stand on.
  for (const char* kind : {"ActiveComboBox", "QDateEdit", "ActiveEdit", "QPlainTextEdit",
                           "QListWidget", "QScrollArea", "MultiRowTabBar", "ActiveButton"})
    EXPECT_TRUE(kinds.count(kind)) << kind;
  const int count = pages->count();
  auto beside = [&](int from, int step) {
    int i = from;
    do i = (i + step + count) % count;
    while (!pages->isTabVisible(i));
    return i;
  };
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int step;
  } keys[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
              {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
              {Qt::Key_PageDown, Qt::ControlModifier, 1},
              {Qt::Key_PageUp, Qt::ControlModifier, -1}};
  ui.choice = 1;  // leaving the Modify tab: No
  for (const auto& [kind, stop] : kinds) {
    const auto [page, control] = stop;
    for (const auto& k : keys) {
      pages->setCurrentIndex(page);
      control->setFocus(Qt::TabFocusReason);
      ASSERT_EQ(QApplication::focusWidget(), control) << kind;
      auto* combo = qobject_cast<QComboBox*>(control);
      const int item = combo ? combo->currentIndex() : -1;
      QTest::keyClick(control, k.key, k.modifiers);
      EXPECT_EQ(pages->currentIndex(), beside(page, k.step))
          << kind << " " << control->objectName().toStdString() << " "
          << QKeySequence(k.key | k.modifiers).toString().toStdString();
      if (combo) {
        EXPECT_EQ(combo->currentIndex(), item) << control->objectName().toStdString();
      }
    }
  }
}

// A search result and a print-log entry chosen with the arrow keys open on
// Return, as a double-click opens them.
TEST_F(KeyboardUse, ReturnOpensTheEntryChosenWithTheArrowKeys) {
  const QString anna = Saved("Anna"), bert = Saved("Bert");

  w->Pages()->setCurrentWidget(Tab("SearchTab"));
  auto* results = Child<QListWidget>(w.get(), "ListBox8");
  w->State().SearchResults = QStringList{anna, bert};
  results->addItems({"Anna", "Bert"});
  results->setFocus();
  QTest::keyClick(results, Qt::Key_Home);
  QTest::keyClick(results, Qt::Key_Down);
  QTest::keyClick(results, Qt::Key_Return);
  EXPECT_EQ(CurrentCharacter.Name.str(), "Bert");
  EXPECT_EQ(Current(), Tab("CharacterTab"));

  w->State().PrintLog.Add(anna.toStdString());
  w->State().PrintLog.Add(bert.toStdString());
  w->Pages()->setCurrentWidget(Tab("PrintTab"));
  w->FindPage<PrintLogPage>()->ShowLog();
  auto* log = Child<QListWidget>(w.get(), "PrintList");
  log->setFocus();
  QTest::keyClick(log, Qt::Key_End);
  QTest::keyClick(log, Qt::Key_Up);
  QTest::keyClick(log, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(CurrentCharacter.Name.str(), "Anna");
  EXPECT_EQ(Current(), Tab("CharacterTab"));
}

// A list tabbed into has a current row (its focus frame) but none
// selected, and the arrow keys select nothing in a list of one row: Return
// opens the row with the frame.
TEST_F(KeyboardUse, ReturnOpensTheFramedRowWhenNoneIsSelected) {
  const QString anna = Saved("Anna");
  w->Pages()->setCurrentWidget(Tab("SearchTab"));
  auto* results = Child<QListWidget>(w.get(), "ListBox8");
  w->State().SearchResults = QStringList{anna};
  results->addItems({"Anna"});
  results->setFocus();
  results->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  QTest::keyClick(results, Qt::Key_Down);
  ASSERT_TRUE(results->selectedItems().isEmpty());
  QTest::keyClick(results, Qt::Key_Return);
  EXPECT_EQ(CurrentCharacter.Name.str(), "Anna");
  EXPECT_EQ(Current(), Tab("CharacterTab"));
}

// Return in the weapon and armour catalogues adds the chosen row, in the
// armour presets puts the chosen set on, in the search's occupations runs
// the search: what a double-click does.
TEST_F(KeyboardUse, ReturnActsInTheCataloguesPresetsAndOccupations) {
  w->Pages()->setCurrentWidget(Tab("WeaponTab"));
  TCharacterRecord& c = CurrentCharacter;
  for (TWeaponSlot& slot : c.Weapons) slot.Weapon = 255;
  auto* daggers = Child<QListWidget>(w.get(), "ListBox29");
  daggers->setFocus();
  QTest::keyClick(daggers, Qt::Key_Home);
  QTest::keyClick(daggers, Qt::Key_Return);
  int weapons = 0;
  for (const TWeaponSlot& slot : c.Weapons) weapons += slot.Weapon == 7;
  EXPECT_EQ(weapons, 1);

  w->Pages()->setCurrentWidget(Tab("ArmourTab"));
  for (TArmourSlot& slot : c.Armour) slot.Piece = 255;
  auto* quilt = Child<QListWidget>(w.get(), "ListBox17");
  quilt->setFocus();
  QTest::keyClick(quilt, Qt::Key_Home);
  QTest::keyClick(quilt, Qt::Key_Return);
  EXPECT_EQ(c.Armour[0].Piece, 8);
  auto* presets = Child<QListWidget>(w.get(), "ReadyArmourList");
  presets->setFocus();
  QTest::keyClick(presets, Qt::Key_Home);
  QTest::keyClick(presets, Qt::Key_Return);  // "Clear All Armour"
  EXPECT_EQ(c.Armour[0].Piece, 255);

  w->Pages()->setCurrentWidget(Tab("SearchTab"));
  auto* found = Child<QLabel>(w.get(), "WorkingLabel2");
  found->clear();
  auto* occupations = Child<QListWidget>(w.get(), "SearchOccupationList");
  occupations->setFocus();
  QTest::keyClick(occupations, Qt::Key_Down);
  QTest::keyClick(occupations, Qt::Key_Return);
  EXPECT_FALSE(found->text().isEmpty());
}

namespace {
// An edit with a key filter: its tab, its name, whether it takes numbers only.
struct TFiltered {
  const char* Tab;
  std::string Name;
  bool Numeric;
};

// Every edit with a key filter.
std::vector<TFiltered> FilteredEdits() {
  std::vector<TFiltered> edits = {
      {"ModifyTab", "Edit3", true},   // Age
      {"ModifyTab", "Edit4", true},   // Piety
      {"ModifyTab", "Edit9", true},   // Mobility
      {"ModifyTab", "Edit10", true},  // Dodge
      {"ModifyTab", "Edit11", true},  // Initiative
      {"ModifyTab", "Edit12", true},  // Fatigue Recovery
      {"ModifyTab", "Edit22", true},  // Endurance
      // The skill, spell and incantation editors: SB, OML, (Level,) Add, ML.
      {"ModifyTab", "Edit5", true},
      {"ModifyTab", "Edit6", true},
      {"ModifyTab", "Edit8", true},
      {"ModifyTab", "Edit7", true},
      {"ModifyTab", "Edit13", true},
      {"ModifyTab", "Edit17", true},
      {"ModifyTab", "Edit14", true},
      {"ModifyTab", "Edit15", true},
      {"ModifyTab", "Edit16", true},
      {"ModifyTab", "Edit18", true},
      {"ModifyTab", "Edit19", true},
      {"ModifyTab", "Edit20", true},
      {"ModifyTab", "Edit21", true},
      {"WeaponTab", "WeaponWeightEdit", true},
      {"ArmourTab", "ArmourWeightEdit", true},
  };
  // The carried equipment's weights and names (Return moves on in them).
  for (int n = 1; n <= 6; ++n) {
    edits.push_back({"WeaponTab", "OtherWeightEdit" + std::to_string(n), true});
    edits.push_back({"WeaponTab", "OtherEquipmentEdit" + std::to_string(n), false});
  }
  return edits;
}

// Every number field: those with a key filter, the copies of the print log
// and the amount of the batch dialog (a window of its own).
std::vector<TFiltered> NumberAndFilteredEdits() {
  std::vector<TFiltered> edits = FilteredEdits();
  edits.push_back({"PrintTab", "PrintNumEdit", true});
  edits.push_back({"DialogForm", "Edit1", true});
  return edits;
}
}  // namespace

// Every edit with a key filter, clicked into: Tab moves the focus on and
// Shift+Tab brings it back, as in any other edit; Ctrl+A selects all, and
// a number edit still takes the digits only. Key events alone.
TEST_F(KeyboardUse, TabAndShiftTabLeaveEveryEditWithAKeyFilter) {
  const std::vector<TFiltered> edits = FilteredEdits();
  // The table names every edit the filter is installed on.
  QStringList table, found;
  for (const TFiltered& e : edits) table << QString("%1/%2").arg(e.Tab, e.Name.c_str());
  for (const char* tab : {"ModifyTab", "WeaponTab", "ArmourTab"}) {
    w->Pages()->setCurrentWidget(Tab(tab));
    for (QLineEdit* edit : Tab(tab)->findChildren<QLineEdit*>())
      for (QObject* child : edit->children())
        if (dynamic_cast<EditKeyFilter*>(child)) found << QString("%1/%2").arg(tab, edit->objectName());
  }
  table.sort();
  found.sort();
  EXPECT_EQ(found, table);

  for (const TFiltered& e : edits) {
    SCOPED_TRACE(std::string(e.Tab) + " " + e.Name);
    w->Pages()->setCurrentWidget(Tab(e.Tab));
    auto* edit = Child<QLineEdit>(Tab(e.Tab), e.Name.c_str());
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    EXPECT_NE(next, edit);
    ASSERT_NE(next, nullptr);
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
    // Back in the edit by Shift+Tab: everything selected is typed over.
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "7x");
    EXPECT_EQ(edit->text(), e.Numeric ? "7" : "7x");
  }
}

// Every edit with a key filter and every number field takes by Ctrl+V and
// Shift+Insert what it takes when typed: a number edit refuses pasted
// letters whole and keeps what it held; a text edit takes them.
TEST_F(KeyboardUse, APasteIntoEveryFilteredEditTakesWhatTypingTakes) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (const TFiltered& e : NumberAndFilteredEdits()) {
    SCOPED_TRACE(std::string(e.Tab) + " " + e.Name);
    QWidget* holder = Tab(e.Tab);
    if (auto* dialog = qobject_cast<QDialog*>(holder)) {
      dialog->show();
      QApplication::setActiveWindow(dialog);
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    } else {
      w->Pages()->setCurrentWidget(holder);
    }
    auto* edit = Child<QLineEdit>(holder, e.Name.c_str());
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    clipboard->setText("7");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "7");
    clipboard->setText("Edgi");
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), e.Numeric ? "7" : "7Edgi");
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(edit->text(), e.Numeric ? "7" : "Edgi");
    clipboard->setText("5\r\n");
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    if (e.Numeric) {
      EXPECT_EQ(edit->text(), "5");
    }
    // A number as long as the edit takes, copied with blanks around it,
    // gives what typing its digits gives: the blanks take no room.
    if (!e.Numeric) continue;
    const int length = EditLength(edit);
    const QString digits(length > 0 && length < 10 ? length : 2, '1');
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, digits);
    const QString typed = edit->text();
    for (const QString& pasted : {" " + digits + " ", "\t" + digits + "\r\n", " " + digits}) {
      SCOPED_TRACE(pasted.toStdString());
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      clipboard->setText(pasted);
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(edit->text(), typed);
    }
  }
}

// The other ways text reaches an edit besides its keys: the pop-up menu's
// Paste, a drop and an input method take digits and refuse letters whole,
// in a whole-number edit (Age) and a decimal one (a carried weight); all
// at the end of the text.
TEST_F(KeyboardUse, MenuPasteDropAndInputMethodTakeOnlyWhatTypingTakes) {
  RegionalSettings.DecimalSeparator = ',';
  const std::vector<TTextArrival> ways = OtherWaysIn();
  struct TEdit {
    const char* Tab;
    const char* Name;
    const char* WithDecimal;  // after "1,5" at the end of "12"
  } edits[] = {{"ModifyTab", "Edit3", "12"}, {"WeaponTab", "OtherWeightEdit1", "121,5"}};
  for (const TEdit& e : edits) {
    w->Pages()->setCurrentWidget(Tab(e.Tab));
    auto* edit = Child<QLineEdit>(Tab(e.Tab), e.Name);
    for (const TTextArrival& way : ways) {
      SCOPED_TRACE(std::string(e.Name) + " " + way.Name);
      QTest::mouseClick(edit, Qt::LeftButton);
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, "12");
      ASSERT_EQ(edit->text(), "12");
      way.Send(edit, "Edgi");
      EXPECT_EQ(edit->text(), "12");
      edit->setCursorPosition(2);
      way.Send(edit, "1,5");
      EXPECT_EQ(edit->text(), e.WithDecimal);
      edit->setCursorPosition(static_cast<int>(edit->text().size()));
      way.Send(edit, "3");
      EXPECT_EQ(edit->text(), e.WithDecimal + QString("3"));
    }
  }
}

// A display list that has the focus frames its current row, and fills no
// row with the selection colour.
TEST_F(KeyboardUse, ADisplayListWithTheFocusShowsAFocusFrame) {
  w->Pages()->setCurrentWidget(Tab("CharacterTab"));
  auto* list = Child<QListWidget>(Tab("CharacterTab"), "ListBox9");
  ASSERT_GT(list->count(), 1);
  QWidget* other = Child(Tab("CharacterTab"), "PlayerNameEdit");
  other->setFocus();
  const QImage without = list->grab().toImage();
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Home);
  ASSERT_TRUE(list->hasFocus());
  const QImage with = list->grab().toImage();
  // To look at: the list with and without the focus, and the window.
  if (const QString out = qEnvironmentVariable("VESK_GRAB_DIR"); !out.isEmpty()) {
    with.save(out + "/focused-list.png");
    without.save(out + "/list.png");
    w->grab().save(out + "/focused-list-window.png");
  }
  ASSERT_EQ(with.size(), without.size());
  const QRect row = list->visualItemRect(list->item(0)).translated(list->viewport()->pos());
  int changed = 0;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (with.pixel(x, y) != without.pixel(x, y)) {
        ++changed;
        EXPECT_TRUE(row.adjusted(-2, -2, 2, 2).contains(x, y)) << x << "," << y;
      }
  // A frame round the row, not a filled row.
  EXPECT_GT(changed, 0);
  EXPECT_LE(changed, 2 * (row.width() + row.height()) + 16);
}

namespace {
// The pixels that differ between two grabs of a list lie in a frame round
// its current row, not filling it.
void ExpectAFrameRoundTheCurrentRow(QListWidget* list, const QImage& with, const QImage& without) {
  ASSERT_EQ(with.size(), without.size());
  const QRect row = list->visualItemRect(list->currentItem()).translated(list->viewport()->pos());
  int changed = 0, outside = 0;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (with.pixel(x, y) != without.pixel(x, y)) {
        ++changed;
        outside += !row.adjusted(-2, -2, 2, 2).contains(x, y);
      }
  EXPECT_GT(changed, 0);
  EXPECT_EQ(outside, 0);
  EXPECT_LE(changed, 2 * (row.width() + row.height()) + 16);
}
}  // namespace

// Every owner-drawn list reached with Tab frames its current row while it
// has the focus, the weapon catalogues as the armour ones, and the lists of
// carried weapons and worn armour.
TEST_F(KeyboardUse, EveryOwnerDrawnListReachedWithTabShowsAFocusFrame) {
  std::vector<std::pair<const char*, QStringList>> tabs = {
      {"CharacterTab", {"ListBox9"}},
      {"WeaponTab", {"ListBox41"}},
      {"ArmourTab", {"ListBox24"}},
  };
  for (int n = 27; n <= 40; ++n) tabs[1].second << QString("ListBox%1").arg(n);
  for (int n = 16; n <= 23; ++n) tabs[2].second << QString("ListBox%1").arg(n);
  // Something in each of the carried lists.
  for (TWeaponSlot& slot : CurrentCharacter.Weapons) slot.Weapon = 255;
  CurrentCharacter.Weapons[0].Weapon = 7;
  w->RefreshCharacterDisplay();
  w->Pages()->setCurrentWidget(Tab("ArmourTab"));
  auto* quilt = Child<QListWidget>(w.get(), "ListBox17");
  quilt->setFocus();
  QTest::keyClick(quilt, Qt::Key_Home);
  QTest::keyClick(quilt, Qt::Key_Return);

  for (const auto& [tab, lists] : tabs) {
    w->Pages()->setCurrentWidget(Tab(tab));
    Tab(tab)->setFocus();
    QStringList framed;
    for (int presses = 0; presses < 300 && framed.size() < lists.size(); ++presses) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      auto* list = qobject_cast<QListWidget*>(QApplication::focusWidget());
      if (!list || !lists.contains(list->objectName()) || framed.contains(list->objectName()))
        continue;
      SCOPED_TRACE(list->objectName().toStdString());
      framed << list->objectName();
      ASSERT_GT(list->count(), 0);
      ASSERT_NE(list->currentItem(), nullptr);
      const QImage with = list->grab().toImage();
      QTest::keyClick(list, Qt::Key_Tab);
      ASSERT_FALSE(list->hasFocus());
      ExpectAFrameRoundTheCurrentRow(list, with, list->grab().toImage());
      // To look at: a catalogue with the focus.
      if (const QString out = qEnvironmentVariable("VESK_GRAB_DIR");
          !out.isEmpty() && list->objectName() == "ListBox27")
        with.save(out + "/focused-catalogue.png");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
    framed.sort();
    QStringList all = lists;
    all.sort();
    EXPECT_EQ(framed, all) << tab;
  }
}

// Tab and Shift+Tab leave the Background text as they leave every other
// control, and type no TAB; a TAB the user pastes stays.
TEST_F(KeyboardUse, TabAndShiftTabLeaveTheBackgroundText) {
  w->Pages()->setCurrentWidget(Tab("BackgroundTab"));
  auto* memo = Child<QPlainTextEdit>(Tab("BackgroundTab"), "BackgroundMemo");
  QTest::mouseClick(memo->viewport(), Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), memo);
  QTest::keyClicks(memo, "Born");
  QTest::keyClick(memo, Qt::Key_Tab);
  QWidget* next = QApplication::focusWidget();
  EXPECT_NE(next, memo);
  ASSERT_NE(next, nullptr);
  QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), memo);
  QTest::keyClicks(memo, " late");
  QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_NE(QApplication::focusWidget(), memo);
  EXPECT_EQ(memo->toPlainText(), "Born late");

  QGuiApplication::clipboard()->setText("\tin a storm");
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText(), "Born late\tin a storm");
  EXPECT_EQ(QApplication::focusWidget(), memo);
}

// An empty list reached with Tab shows the focus frame where its first
// row would be: the Psionic Talents of a character with none, the search
// results before a search, the carried weapons of an unarmed character.
TEST_F(KeyboardUse, AnEmptyListReachedWithTabShowsAFocusFrame) {
  for (int n = 751; n <= 800; ++n) CurrentCharacter.Skill(n) = TSkillEntry{};
  for (TWeaponSlot& slot : CurrentCharacter.Weapons) slot.Weapon = 255;
  w->RefreshCharacterDisplay();
  const std::pair<const char*, const char*> lists[] = {
      {"SkillsTab", "ListBox5"}, {"SearchTab", "ListBox8"}, {"WeaponTab", "ListBox41"}};
  for (const auto& [tab, name] : lists) {
    SCOPED_TRACE(name);
    w->Pages()->setCurrentWidget(Tab(tab));
    auto* list = Child<QListWidget>(Tab(tab), name);
    ASSERT_EQ(list->count(), 0);
    Tab(tab)->setFocus();
    for (int presses = 0; presses < 300 && !list->hasFocus(); ++presses)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    const QImage with = list->grab().toImage();
    QTest::keyClick(list, Qt::Key_Tab);
    ASSERT_FALSE(list->hasFocus());
    const QImage without = list->grab().toImage();
    if (const QString out = qEnvironmentVariable("VESK_GRAB_DIR"); !out.isEmpty())
      with.save(out + QString("/focused-empty-%1.png").arg(name));
    // A frame as wide as the list and one row high at its top.
    const QRect viewport = list->viewport()->geometry();
    const QRect row(viewport.left(), viewport.top(), viewport.width(),
                    2 * TabRowDelegate::RowHeight);
    ASSERT_EQ(with.size(), without.size());
    int changed = 0, outside = 0, top = 0;
    for (int y = 0; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x)
        if (with.pixel(x, y) != without.pixel(x, y)) {
          ++changed;
          outside += !row.contains(x, y);
          top += y == viewport.top();
        }
    EXPECT_EQ(outside, 0);
    // The top edge spans the list, dotted.
    EXPECT_GE(top, viewport.width() / 3);
    EXPECT_LE(changed, 2 * (viewport.width() + 2 * TabRowDelegate::RowHeight) + 16);
  }
}
