// The editor as a user drives it: the Tab key on every page, sunsign lists
// typed on a skill page, the stored placement and Save As onto what is no
// file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>

#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "ruleforge/RuleforgeTest.h"
#include "files/AddonFile.h"
#include "mainwindow/FakeUserInterface.h"
#include "mainwindow/WindowTest.h"
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "files/AtomicSave.h"
#include "files/ProgramFolder.h"
#include "files/TextLines.h"
#include "rules/FormulaExpansion.h"
#include "ruleforgefiles/AddonPages.h"
#include "ruleforge/EquipmentPages.h"
#include "ruleforge/MagicPages.h"
#include "ruleforge/PageWidgets.h"
#include "ruleforge/RuleforgeWindow.h"
#include "ruleforge/SkillPage.h"
#include "ruleforgefiles/TypedSunsigns.h"

namespace {

class RuleforgeKeyboardTest : public RuleforgeFolderTest {};

// A stop of the Tab key as the test names it: its object name, or the
// caption of a button without one (the modifier radio buttons).
QString Name(QWidget* w) {
  if (!w) return "(none)";
  if (!w->objectName().isEmpty()) return w->objectName();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  return w->metaObject()->className();
}

void Tab(Qt::Key key = Qt::Key_Tab) { QTest::keyClick(QApplication::focusWidget(), key); }

// The stops of the page by the Tab key alone: from the tab bar round to it.
QList<QWidget*> TabChain(TForm1& w, int page) {
  w.PageControl()->setCurrentIndex(page);
  QTabBar* bar = w.PageControl()->tabBar();
  bar->setFocus(Qt::TabFocusReason);
  QList<QWidget*> stops;
  for (int i = 0; i < 200; ++i) {
    Tab();
    QWidget* f = QApplication::focusWidget();
    if (f == bar || !f) break;
    stops << f;
  }
  return stops;
}

QStringList NameList(const QList<QWidget*>& stops) {
  QStringList names;
  for (QWidget* w : stops) names << Name(w);
  return names;
}
std::string Names(const QList<QWidget*>& stops) { return NameList(stops).join(" ").toStdString(); }

QStringList Numbered(const char* prefix, std::initializer_list<int> numbers) {
  QStringList names;
  for (int n : numbers) names << QString("%1%2").arg(prefix).arg(n);
  return names;
}

// The reading order of each page: top to bottom, left to right, the editor
// before the list beside or below it.
QStringList ExpectedChain(int page) {
  if (page < kSkillGroupCount) {
    const QString s = kSkillGroups[page].suffix;
    return {"NumEdit" + s, "Find" + s + "Button", "Find" + s + "XButton", "NameEdit" + s,
            "OMLEdit" + s, "Stat1" + s, "Stat2" + s, "Stat3" + s, "SunEdit" + s, "SunList" + s,
            "+1", "Add" + s + "SunButton", "Add" + s + "Button", "Update" + s + "Button",
            "Clear" + s + "Button", "Delete" + s + "Button", QString("ListView%1").arg(page + 1)};
  }
  QStringList names;
  switch (page) {
    case 7:  // Weapon: Find Next beside the number
      names << "Edit1" << "Button1"
            << Numbered("Edit", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
            << Numbered("Button", {2, 3, 4, 5}) << "ListView8";
      break;
    case 8:  // Armour: the values row by row, their buttons, then the pieces
      for (int k = 0; k < 4; ++k)
        for (int m = 0; m < 8; ++m) names << QString("Edit%1").arg(12 + 4 * m + k);
      names << Numbered("Button", {6, 7, 8, 9}) << "Edit44" << "Button14"
            << Numbered("Edit", {45, 46, 47}) << Numbered("Button", {10, 11, 12, 13})
            << "ListView9";
      break;
    case 9:  // Spells: number and level on one line, the schools beside the fields
      names << "Edit48" << "ComboBox1" << Numbered("Edit", {49, 50, 51, 52, 53, 54})
            << Numbered("Button", {16, 17, 18, 19})
            << Numbered("Button", {15, 31, 25, 32, 26, 33, 27, 34, 28, 35, 29, 36, 30, 37})
            << "ListView10";
      break;
    case 10:  // Incantations: the group buttons three pairs to a row
      names << "Edit55" << "ComboBox2" << Numbered("Edit", {56, 57, 58, 59, 60, 61})
            << Numbered("Button", {21, 22, 23, 24})
            << Numbered("Button", {20, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50,
                                   51, 52, 53, 54, 55, 56, 61, 62, 63, 64, 65, 66, 67, 68,
                                   69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82,
                                   83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 57, 58,
                                   59, 60, 95, 96, 97, 98, 99, 100, 101, 102})
            << "ListView11";
      break;
  }
  return names;
}

// One row on every page, numbered 1 to 3 within the page's range.
std::string ThreeRowsEach() {
  std::string text;
  for (const TSkillPageKind& g : kSkillGroups)
    for (int k = 0; k < 3; ++k)
      text += "1|" + std::to_string(g.range.First + k) + "|1|Skill" + std::to_string(k + 1) +
              "|{ (STR + AGL + AGL) / 3 }|Lado+3|||\r\n";
  for (int k = 1; k <= 3; ++k) {
    const std::string n = std::to_string(k);
    text += "2|" + n + "|;Weapon" + n + "|1.0|11|1,2|-|1,3,2|10\r\n";
    text += "4|" + n + "|;Piece" + n + "|1.0|5||||\r\n";
    text += "5|" + n + "|1|Spell" + n + "|f|t|r|d|e\r\n";
    text += "6|" + n + "|1|Incantation" + n + "|r|t|r|d|e\r\n";
  }
  return text;
}

struct TPageList {
  int page;
  TRowListView* list;
  QLineEdit* name;  // the field a user changes before pressing Tab
};

std::vector<TPageList> Lists(TForm1& w) {
  std::vector<TPageList> lists;
  for (int g = 0; g < kSkillGroupCount; ++g)
    lists.push_back({g, w.SkillPage(g)->ListView(),
                     Child<QLineEdit>(w.SkillPage(g),
                                      ("NameEdit" + std::string(kSkillGroups[g].suffix)).c_str())});
  lists.push_back({7, w.WeaponPage()->ListView(), Child<QLineEdit>(w.WeaponPage(), "Edit2")});
  lists.push_back({8, w.ArmourPage()->Pieces()->ListView(), Child<QLineEdit>(w.ArmourPage(), "Edit45")});
  lists.push_back({9, w.SpellPage()->ListView(), Child<QLineEdit>(w.SpellPage(), "Edit49")});
  lists.push_back({10, w.IncantationPage()->ListView(), Child<QLineEdit>(w.IncantationPage(), "Edit56")});
  return lists;
}

}  // namespace

// ---------------------------------------------------------------- Tab key

TEST_F(RuleforgeKeyboardTest, TheTabKeyFollowsTheReadingOrderAndEveryStopShowsTheFocus) {
  auto w = StartShown({QString::fromStdString(Write("rows.add", ThreeRowsEach()))});
  for (int page = 0; page < w->PageControl()->count(); ++page) {
    SCOPED_TRACE(w->PageControl()->tabText(page).toStdString());
    // With rows in the list: Tab leaves it at once, walking no cell.
    const QList<QWidget*> stops = TabChain(*w, page);
    EXPECT_EQ(Names(stops), ExpectedChain(page).join(" ").toStdString());
    // Each stop is drawn otherwise with the focus than without it.
    QList<QImage> focused;
    w->PageControl()->tabBar()->setFocus(Qt::TabFocusReason);
    for (QWidget* stop : stops) {
      Tab();
      ASSERT_EQ(QApplication::focusWidget(), stop);
      EXPECT_TRUE(stop->isVisible()) << Name(stop).toStdString();
      focused << stop->grab().toImage();
    }
    w->PageControl()->tabBar()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < stops.size(); ++i)
      EXPECT_NE(stops[i]->grab().toImage(), focused[i]) << Name(stops[i]).toStdString();
    // Shift+Tab walks the same stops back.
    QStringList back;
    for (int i = 0; i < stops.size(); ++i) {
      Tab(Qt::Key_Backtab);
      back.prepend(Name(QApplication::focusWidget()));
    }
    EXPECT_EQ(back.join(" ").toStdString(), Names(stops));
  }
}

TEST_F(RuleforgeKeyboardTest, TabIntoTheListKeepsTheChosenRowAndTheTypedChange) {
  auto w = StartShown({QString::fromStdString(Write("rows.add", ThreeRowsEach()))});
  for (const TPageList& p : Lists(*w)) {
    SCOPED_TRACE(w->PageControl()->tabText(p.page).toStdString());
    w->PageControl()->setCurrentIndex(p.page);
    // Click the second row, change the name, then Tab up to the list.
    QTest::mouseClick(p.list->viewport(), Qt::LeftButton, {},
                      p.list->visualRect(p.list->model()->index(1, 1)).center());
    ASSERT_EQ(p.list->SelectedRow(), 1);
    p.name->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(p.name, " changed");
    const QString typed = p.name->text();
    ASSERT_TRUE(typed.endsWith(" changed"));
    for (int i = 0; i < 120 && QApplication::focusWidget() != p.list; ++i) Tab();
    ASSERT_EQ(QApplication::focusWidget(), p.list);
    EXPECT_EQ(p.list->SelectedRow(), 1);
    EXPECT_EQ(p.name->text(), typed);
    // One more Tab leaves the list as it was.
    Tab();
    EXPECT_NE(QApplication::focusWidget(), p.list);
    EXPECT_EQ(p.list->SelectedRow(), 1);
    EXPECT_EQ(p.name->text(), typed);
    // Back in it, the arrow keys move through the rows.
    Tab(Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), p.list);
    EXPECT_EQ(p.list->SelectedRow(), 1);
    Tab(Qt::Key_Down);
    EXPECT_EQ(p.list->SelectedRow(), 2);
    EXPECT_TRUE(p.name->text().endsWith("3")) << p.name->text().toStdString();
  }
}

TEST_F(RuleforgeKeyboardTest, ReturnAndEnterPressTheButtonWithTheFocus) {
  auto w = StartShown({QString::fromStdString(Write("rows.add", ThreeRowsEach()))});
  const char* clearButtons[] = {"ClearPhyButton", "ClearComButton", "ClearLanButton",
                                "ClearScrButton", "ClearCraButton", "ClearCmbButton",
                                "ClearPsiButton", "Button4",        "Button12",
                                "Button18",       "Button23"};
  for (const TPageList& p : Lists(*w)) {
    SCOPED_TRACE(w->PageControl()->tabText(p.page).toStdString());
    w->PageControl()->setCurrentIndex(p.page);
    auto* clear = Child<QWidget>(w->PageControl()->widget(p.page), clearButtons[p.page]);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      p.name->setText("typed");
      clear->setFocus(Qt::TabFocusReason);
      QTest::keyClick(clear, key);
      EXPECT_EQ(p.name->text().toStdString(), "");
    }
  }
}

TEST_F(RuleforgeKeyboardTest, TabIntoAListWithoutAChosenRowChoosesNone) {
  auto w = StartShown({QString::fromStdString(Write("rows.add", ThreeRowsEach()))});
  TWeaponPage* page = w->WeaponPage();
  w->PageControl()->setCurrentIndex(7);
  Child<QWidget>(page, "Button5")->setFocus(Qt::TabFocusReason);
  Tab();
  ASSERT_EQ(QApplication::focusWidget(), page->ListView());
  EXPECT_EQ(page->ListView()->SelectedRow(), -1);
  EXPECT_EQ(Child<QLineEdit>(page, "Edit1")->text(), "");
  // An empty list too shows that it has the focus.
  w->New1Click();
  Child<QWidget>(page, "Button5")->setFocus(Qt::TabFocusReason);
  const QImage without = page->ListView()->grab().toImage();
  Tab();
  ASSERT_EQ(QApplication::focusWidget(), page->ListView());
  EXPECT_NE(page->ListView()->grab().toImage(), without);
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp change the page from
// every stop of every page (a drop-down list, which would take the key to
// look for an item, and every edit included), also with a file's rows in
// the lists and a row chosen, each time the same way round.
TEST_F(RuleforgeKeyboardTest, ThePageKeysChangeThePageFromEveryControl) {
  auto w = StartShown({QString::fromStdString(Write("rows.add", ThreeRowsEach()))});
  QTabWidget* pages = w->PageControl();
  const int count = pages->count();
  struct TPageKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int step;
    const char* name;
  };
  const TPageKey keys[] = {{Qt::Key_Tab, Qt::ControlModifier, 1, "Ctrl+Tab"},
                           {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1,
                            "Ctrl+Shift+Tab"},
                           {Qt::Key_PageDown, Qt::ControlModifier, 1, "Ctrl+PgDn"},
                           {Qt::Key_PageUp, Qt::ControlModifier, -1, "Ctrl+PgUp"}};
  std::vector<std::string> faults;
  for (int page = 0; page < count; ++page) {
    for (QWidget* stop : TabChain(*w, page)) {
      for (const TPageKey& k : keys) {
        pages->setCurrentIndex(page);
        stop->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), stop);
        const QString before = qobject_cast<QComboBox*>(stop)
                                   ? qobject_cast<QComboBox*>(stop)->currentText()
                                   : QString();
        QTest::keyClick(stop, k.key, k.modifiers);
        const int expected = (page + k.step + count) % count;
        if (pages->currentIndex() != expected)
          faults.push_back(pages->tabText(page).toStdString() + " " + Name(stop).toStdString() +
                           ": " + k.name + " left page " +
                           pages->tabText(pages->currentIndex()).toStdString());
        if (auto* combo = qobject_cast<QComboBox*>(stop)) {
          EXPECT_EQ(combo->currentText(), before) << Name(stop).toStdString();
        }
      }
    }
  }
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults\n" << all;
}

// ---------------------------------------------------------------- sunsigns

TEST(RuleforgeTypedSunsigns, PutInTheGeneratorsFormOrRefusedNamingTheEntry) {
  const std::pair<const char*, const char*> accepted[] = {
      {"", ""},
      {" , ", ""},
      {"Masara+2, Lado+3", "Lad+3, Mas+2"},
      {"HIR+1, NAD+2, ANG+2", "NAD+2, ANG+2, HIR+1"},
      {"Lad+3,", "Lad+3"},
      {"lado + 3, LAD+3", "lad+3"},
      {"Skorus+1, Tarael+10", "Tar+10, Sko+1"},
      {"Nad+03", "Nad+3"},
      {"Nad+-2, Hir+1", "Hir+1, Nad+-2"},
      {"Tai+1, Tarael+1", "Tar+1, Tai+1"},
  };
  for (const auto& [typed, expected] : accepted) {
    std::string out = "unchanged";
    EXPECT_EQ(NormaliseTypedSunsigns(typed, out), "") << typed;
    EXPECT_EQ(out, expected) << typed;
  }
  // The entry named in the message.
  const std::pair<const char*, const char*> refused[] = {
      {"Lado+3, Xyz+2", "\"Xyz+2\""},
      {"Lad3", "\"Lad3\""},
      {"Lad+3+1", "\"Lad+3+1\""},
      {"Lad+x", "\"Lad+x\""},
      {"Lad+", "\"Lad+\""},
      {"Lad+200", "\"Lad+200\""},
      {"Ta+1", "\"Ta+1\""},
      {"12+4", "\"12+4\""},
      {"+2", "\"+2\""},
      {"Lad+2, Lado+3", "\"Lado+3\""},
  };
  for (const auto& [typed, entry] : refused) {
    std::string out = "unchanged";
    std::string message = NormaliseTypedSunsigns(typed, out);
    EXPECT_NE(message.find(entry), std::string::npos) << typed << ": " << message;
    EXPECT_EQ(out, "unchanged") << typed;
  }
}

TEST_F(RuleforgeKeyboardTest, SunsignsTypedInFullReachTheGeneratorAsTyped) {
  auto w = StartShown();
  TSkillPage* page = w->SkillPage(0);
  QTest::keyClicks(Child<QLineEdit>(page, "NumEditPhy"), "12");
  QTest::keyClicks(Child<QLineEdit>(page, "NameEditPhy"), "Juggling");
  QTest::keyClicks(Child<QLineEdit>(page, "OMLEditPhy"), "2");
  QTest::keyClicks(Child<QLineEdit>(page, "SunEditPhy"), "Masara+2, Lado+3");
  Child<QPushButton>(page, "AddPhyButton")->click();
  ASSERT_EQ(w->Pages().skills[0].size(), 1u);
  EXPECT_EQ(w->Pages().skills[0][0].Cell(kSkillSunsigns), "Lad+3, Mas+2");

  // Saved, and read by the generator's own reader: no error, the bonuses typed.
  const std::string path = dir / "typed.add";
  ASSERT_TRUE(w->SaveAddonFile(path));
  ReadAddonFile(path);
  ASSERT_EQ(AddonRows.size(), 1u);
  EXPECT_TRUE(ui.messages.empty());
  // Every attribute 0: the skill base is the bonus alone.
  const std::pair<uint8_t, uint8_t> bonuses[] = {{12, 2}, {1, 3}, {5, 0}};
  for (const auto& [sunsign, bonus] : bonuses) {
    TCharacterRecord c{};
    c.Sunsign = sunsign;
    uint8_t base = 0;
    EXPECT_NO_THROW(AddonSkillBase(c, 12, base)) << int(sunsign);
    EXPECT_EQ(base, bonus) << int(sunsign);
  }

  // Update: a list typed anew is put in the same form; an entry the
  // generator cannot read is refused with its name, and the row stays.
  page->ListView()->SelectRow(0);
  ASSERT_EQ(Child<QLineEdit>(page, "NumEditPhy")->text(), "12");
  QLineEdit* sun = Child<QLineEdit>(page, "SunEditPhy");
  sun->clear();
  QTest::keyClicks(sun, "Tai+1, Masara+4");
  Child<QPushButton>(page, "UpdatePhyButton")->click();
  EXPECT_EQ(w->Pages().skills[0][0].Cell(kSkillSunsigns), "Mas+4, Tai+1");
  EXPECT_EQ(sun->text(), "Mas+4, Tai+1");
  sun->clear();
  QTest::keyClicks(sun, "Lado+3, Mara+2");
  Child<QPushButton>(page, "UpdatePhyButton")->click();
  EXPECT_EQ(w->Pages().skills[0][0].Cell(kSkillSunsigns), "Mas+4, Tai+1");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].second.indexOf("\"Mara+2\""), -1);
  // Add refuses the same way, before anything is stored.
  Child<QPushButton>(page, "ClearPhyButton")->click();
  QTest::keyClicks(Child<QLineEdit>(page, "NumEditPhy"), "13");
  QTest::keyClicks(Child<QLineEdit>(page, "NameEditPhy"), "Tumbling");
  QTest::keyClicks(Child<QLineEdit>(page, "OMLEditPhy"), "1");
  QTest::keyClicks(sun, "Lad3");
  Child<QPushButton>(page, "AddPhyButton")->click();
  EXPECT_EQ(w->Pages().skills[0].size(), 1u);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_NE(ui.messages[1].second.indexOf("\"Lad3\""), -1);
}

TEST_F(RuleforgeKeyboardTest, ASunsignListReadFromAFileStaysAsWrittenThroughAnUpdate) {
  auto w = StartShown({QString::fromStdString(
      Write("old.add", "1|12|1|Old|{ (STR + AGL + AGL) / 3 }|Lado+3, 12+1|||\r\n"))});
  TSkillPage* page = w->SkillPage(0);
  page->ListView()->SelectRow(0);
  QTest::keyClicks(Child<QLineEdit>(page, "NameEditPhy"), "er");
  Child<QPushButton>(page, "UpdatePhyButton")->click();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(w->Pages().skills[0][0].Cell(kSkillName), "Older");
  EXPECT_EQ(w->Pages().skills[0][0].Cell(kSkillSunsigns), "Lado+3, 12+1");
}

// ---------------------------------------------------------------- window

TEST(RuleforgePlacement, TheMinimumSizeComesBeforeTheScreen) {
  TPlacement p = ClampPlacement({1900, 1150, 100, 100}, 1920, 1200);
  EXPECT_EQ(p.left, 1120);
  EXPECT_EQ(p.top, 800);
  EXPECT_EQ(p.width, 800);
  EXPECT_EQ(p.height, 400);
}

TEST_F(RuleforgeKeyboardTest, AStoredSizeBelowTheMinimumOpensWhollyOnTheScreen) {
  Write("Ruleforge.ini", "[Window]\r\nLeft=1900\r\nTop=1150\r\nWidth=100\r\nHeight=100\r\nState=0\r\n");
  auto w = StartShown();
  QApplication::processEvents();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ASSERT_GE(screen.width(), 800);
  ASSERT_GE(screen.height(), 400);
  EXPECT_EQ(w->frameGeometry(),
            QRect(screen.width() - 800, screen.height() - 400, 800, 400));
}

TEST_F(RuleforgeKeyboardTest, SaveOntoAFifoIsRefusedBeforeTheQuestion) {
  const std::string fifo = dir / "pipe.add";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto w = StartShown();
  ui.answer = true;
  ui.saveFile = QString::fromStdString(fifo);
  w->SaveAs1Click();
  EXPECT_TRUE(ui.questions.empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].second.indexOf("not a regular file"), -1);
  EXPECT_EQ(w->CurrentAddonFile(), "");
  // The same for Save of a current file that has become a FIFO since.
  const std::string later = dir / "later.add";
  auto again = StartShown({QString::fromStdString(later)});
  ASSERT_EQ(again->CurrentAddonFile(), later);
  ASSERT_EQ(::mkfifo(later.c_str(), 0600), 0);
  again->Save1Click();
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_EQ(ui.messages.size(), 2u);
  // A link to a regular file is still asked about, as the file it leads to.
  const std::string file = Write("real.add", "old");
  const std::string link = dir / "link.add";
  std::filesystem::create_symlink(file, link);
  ui.saveFile = QString::fromStdString(link);
  ui.answer = false;
  again->SaveAs1Click();
  EXPECT_EQ(ui.questions.size(), 1);
  EXPECT_EQ(ReadWholeFile(file), "old");
}
