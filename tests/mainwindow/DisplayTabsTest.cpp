// The display tabs in the window: rows rebuilt from the current character,
// hidden Spells and Incantations tabs, spell effects by number, lock menus
// and their red rows.
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest/QTest>
#include <memory>

#include "FakeUserInterface.h"
#include "ProgramFolder.h"
#include "mainwindow/display/DisplayWidgets.h"
#include "WindowTest.h"
#include "mainwindow/display/CharacterPage.h"
#include "mainwindow/GenerationPage.h"
#include "mainwindow/display/IncantationsPage.h"
#include "mainwindow/display/SpellsPage.h"
#include "mainwindow/Tveskgen.h"
#include "platform/PageControl.h"
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "rules/Pagination.h"
#include "rules/Spells.h"

namespace {
// Each test starts from a shown 1000x700 window that has just generated a character, with the
// global lock record emptied and the messages from generation dropped.
struct DisplayTabs : ::testing::Test {
  TestProgramFolder folder;
  FakeUserInterface ui;
  std::unique_ptr<Tveskgen> w;
  void SetUp() override {
    // LockRecord is global and locks carry into the next GenerateClick (see the lock test below),
    // so it is reset before the window generates anything.
    LockRecord = TCharacterRecord{};
    w = std::make_unique<Tveskgen>(ui);
    w->resize(1000, 700);
    w->show();
    w->GenerateClick();
    // Cleared so each test's message count holds only what its own steps report.
    ui.messages.clear();
  }
  void TearDown() override { w.reset(); }
  // Matches by prefix because rows read "Label:\tvalue". Returns the first matching row, or -1
  // when none matches.
  int RowOf(QListWidget* list, const QString& label) {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text().startsWith(label)) return i;
    return -1;
  }
  // True when the row is drawn in red (antialiased text has few pure red pixels).
  bool IsRed(QListWidget* list, const QString& label) {
    // A missing row counts as not red.
    const int row = RowOf(list, label);
    if (row < 0) return false;
    // A row scrolled out of view has a rect outside the viewport, and grabbing it would capture
    // none of its text.
    list->scrollToItem(list->item(row));
    const QRect r = list->visualItemRect(list->item(row));
    const QImage image = list->viewport()->grab(r).toImage();
    // One pixel with red above 150 and green and blue below 90 is enough. Black text at (0,0,0)
    // fails the red test, so only red-drawn text passes.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (const QColor p = image.pixelColor(x, y);
            p.red() > 150 && p.green() < 90 && p.blue() < 90)
          return true;
    return false;
  }
  void Select(QListWidget* list, const QString& label) {
    const int row = RowOf(list, label);
    // An ASSERT in a helper returns only from the helper, so the calling test keeps running after
    // a missing label is reported.
    ASSERT_GE(row, 0) << label.toStdString();
    list->setCurrentRow(row);
  }
  bool Visible(QWidget* page) {
    // indexOf gives -1 for a page that is not in the tab widget.
    return w->Pages()->isTabVisible(w->Pages()->indexOf(page));
  }
};
}  // namespace

TEST_F(DisplayTabs, RefreshBuildsEveryListAndShowsTheTabsTheCharacterNeeds) {
  EXPECT_EQ(Child<QListWidget>(w.get(), "ListBox9")->item(0)->text(),
            "Name:\t" + QString::fromLatin1(CurrentCharacter.Name.str()));
  // Row counts for the character made in SetUp.
  EXPECT_EQ(Child<QListWidget>(w.get(), "ListBox10")->count(), 3);
  EXPECT_EQ(Child<QListWidget>(w.get(), "ListBox11")->count(), 7);
  EXPECT_EQ(Child<QListWidget>(w.get(), "ListBox14")->count(), 6);
  // Pages nobody looked at yet are built when first needed, showing the
  // character as if they had been there all along.
  EXPECT_FALSE(Child<TTabPage>(w.get(), "IncantationsTab")->IsBuilt());
  EXPECT_FALSE(Child<TTabPage>(w.get(), "SkillsTab")->IsBuilt());
  // Two ways a page gets built: FindPage asks for it directly, and making SkillsTab current builds
  // it as it is shown.
  w->FindPage<IncantationsPage>();
  w->Pages()->setCurrentWidget(Child(w.get(), "SkillsTab"));
  EXPECT_EQ(Child<QListWidget>(w.get(), "ListBox48")->count(), 12);
  EXPECT_GT(Child<QListWidget>(w.get(), "ListBox1")->count() +
                Child<QListWidget>(w.get(), "ListBox2")->count() +
                Child<QListWidget>(w.get(), "ListBox3")->count(),
            0);
  // Building pages late reports nothing.
  EXPECT_TRUE(ui.messages.empty());

  // A mage: the Spells tab and its pages; without spells the tab goes, and
  // the Character tab replaces it when it was the active page.
  TCharacterRecord& c = CurrentCharacter;
  // All spells and incantations are cleared so that only the two set below count. The test later
  // zeroes SkillBase alone to drop them, so a nonzero SkillBase is what keeps an entry listed.
  for (int n = 1; n <= kSpellCount; ++n) c.Spell(n).SkillBase = 0;
  for (int n = 1; n <= kIncantationCount; ++n) c.Incantation(n).SkillBase = 0;
  c.Spell(2) = {30, 60, 3, 1, 0};
  c.Incantation(4) = {20, 40, 1, 1, 0};
  w->RefreshCharacterDisplay();
  EXPECT_TRUE(Visible(Child(w.get(), "SpellsTab")));
  EXPECT_TRUE(Visible(Child(w.get(), "IncantationsTab")));
  // One known spell fits on one spell page.
  EXPECT_EQ(SpellPages.size(), 1u);
  w->FindPage<SpellsPage>();
  EXPECT_EQ(Child<QListWidget>(w.get(), "ListBox6")->count(), 1);
  EXPECT_EQ(Child<QListWidget>(w.get(), "ListBox7")->count(), 1);
  // The Spells tab is made current before its spells go, so the next refresh must move the window
  // to another tab.
  w->Pages()->setCurrentWidget(Child(w.get(), "SpellsTab"));
  c.Spell(2).SkillBase = 0;
  c.Incantation(4).SkillBase = 0;
  w->RefreshCharacterDisplay();
  EXPECT_FALSE(Visible(Child(w.get(), "SpellsTab")));
  EXPECT_FALSE(Visible(Child(w.get(), "IncantationsTab")));
  // With no spells the page list is emptied, not left with an empty page.
  EXPECT_TRUE(SpellPages.empty());
  EXPECT_EQ(w->Pages()->currentWidget(), Child(w.get(), "CharacterTab"));

  // PlayerCharacter picks the tab caption prefix: 0 gives "NPC - " and 1 gives "PC - ".
  c.PlayerCharacter = 0;
  w->RefreshCharacterDisplay();
  EXPECT_EQ(w->Pages()->tabText(w->Pages()->indexOf(Child(w.get(), "CharacterTab"))),
            "NPC - Character");
  c.PlayerCharacter = 1;
  w->RefreshCharacterDisplay();
  EXPECT_EQ(w->Pages()->tabText(w->Pages()->indexOf(Child(w.get(), "CharacterTab"))),
            "PC - Character");
}

// The Weapon tab is built when first shown; a bad add-on weapon row is still
// reported with each character before then, once.
TEST_F(DisplayTabs, ABadWeaponRowIsReportedWhileTheWeaponTabIsNotBuilt) {
  ASSERT_FALSE(Child<TTabPage>(w.get(), "WeaponTab")->IsBuilt());
  // An add-on row with its fields as text, as read from a file. The report is expected to quote
  // "300".
  AddonRows.push_back({2, 7, 12, "1.5", "14", "2,2", "-", "1,3,300", "40"});
  AddonRows.SetFileName("W.add");
  w->RefreshCharacterDisplay();
  // One refresh with the tab unbuilt gives exactly one report.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].second.indexOf("300"), -1) << ui.messages[0].second.toStdString();
  ui.messages.clear();
  w->Pages()->setCurrentWidget(Child(w.get(), "WeaponTab"));
  // Building the tab checks the rows again and adds exactly one report.
  EXPECT_EQ(ui.messages.size(), 1u);
  AddonRows.clear();
  w->RefreshCharacterDisplay();
  // With the add-on rows gone, a refresh adds no report, so the count stays at 1.
  EXPECT_EQ(ui.messages.size(), 1u);
  // The tab is still filled despite the bad row.
  EXPECT_GT(Child<QListWidget>(w.get(), "ListBox27")->count(), 0);
}

TEST_F(DisplayTabs, AClickShowsTheEffectOfThatNumberEvenWhenNamesRepeat) {
  // An add-on spell that reuses a built-in name keeps its own description.
  TCharacterRecord& c = CurrentCharacter;
  for (int n = 1; n <= kSpellCount; ++n) c.Spell(n).SkillBase = 0;
  const std::string name = SpellName(1);
  // Add-on spell 700 takes spell 1's name and has its own effect text as its last field.
  AddonRows.push_back({5, 700, 1, name, "", "", "", "", "Own effect"});
  c.Spell(1) = {30, 60, 3, 1, 0};
  c.Spell(700) = {30, 60, 3, 1, 0};
  w->RefreshCharacterDisplay();
  w->Pages()->setCurrentWidget(Child(w.get(), "SpellsTab"));
  // Spell 1 is row 0 and spell 700 is row 1. A lookup by name would give both rows the same
  // effect.
  ASSERT_EQ(Child<QListWidget>(w.get(), "ListBox6")->count(), 2);
  Child<QListWidget>(w.get(), "ListBox6")->setCurrentRow(1);
  EXPECT_EQ(Child<QLabel>(w.get(), "Label258")->text(), "Own effect");
  Child<QListWidget>(w.get(), "ListBox6")->setCurrentRow(0);
  // Row 0 falls back to the built-in description of spell 1.
  EXPECT_EQ(Child<QLabel>(w.get(), "Label258")->text().toStdString(), SpellDescription(1));
  // Leaving and showing the tab again clears the effect.
  w->Pages()->setCurrentWidget(Child(w.get(), "CharacterTab"));
  w->Pages()->setCurrentWidget(Child(w.get(), "SpellsTab"));
  EXPECT_TRUE(Child<QLabel>(w.get(), "Label258")->text().isEmpty());
}

TEST_F(DisplayTabs, LocksTurnTheirRowsRedAndClearAllUndoesThem) {
  w->Pages()->setCurrentWidget(Child(w.get(), "CharacterTab"));
  // With no locks set, the Clear All Locks button starts disabled.
  EXPECT_FALSE(Child<QPushButton>(w.get(), "ClearLocksButton")->isEnabled());
  EXPECT_FALSE(IsRed(Child<QListWidget>(w.get(), "ListBox9"), "Race:"));
  Select(Child<QListWidget>(w.get(), "ListBox10"), "Player Occupation:");
  // Locking the occupation also copies the race, so Race and Culture turn red along with the
  // occupation.
  w->FindPage<CharacterPage>()->LockSelected1Click();
  EXPECT_EQ(LockRecord.Occupation, CurrentCharacter.Occupation);
  EXPECT_EQ(LockRecord.Race, CurrentCharacter.Race);
  EXPECT_TRUE(Child<QPushButton>(w.get(), "ClearLocksButton")->isEnabled());
  EXPECT_TRUE(IsRed(Child<QListWidget>(w.get(), "ListBox9"), "Race:"));
  EXPECT_TRUE(IsRed(Child<QListWidget>(w.get(), "ListBox9"), "Culture:"));
  EXPECT_TRUE(IsRed(Child<QListWidget>(w.get(), "ListBox10"), "Player Occupation:"));
  // Sex and Name are not pulled in by the occupation lock.
  EXPECT_FALSE(IsRed(Child<QListWidget>(w.get(), "ListBox9"), "Sex:"));
  EXPECT_FALSE(IsRed(Child<QListWidget>(w.get(), "ListBox9"), "Name:"));

  // Clearing the race keeps the occupation lock.
  Select(Child<QListWidget>(w.get(), "ListBox9"), "Race:");
  // Clears only the lock on the selected row.
  w->FindPage<CharacterPage>()->ClearSelected2Click();
  EXPECT_FALSE(IsRed(Child<QListWidget>(w.get(), "ListBox9"), "Race:"));
  EXPECT_TRUE(IsRed(Child<QListWidget>(w.get(), "ListBox10"), "Player Occupation:"));
  // The occupation lock survives clearing the race.
  EXPECT_NE(LockRecord.Occupation, 0);

  Select(Child<QListWidget>(w.get(), "ListBox14"), "Deity:");
  w->FindPage<CharacterPage>()->LockSelected3Click();
  EXPECT_TRUE(IsRed(Child<QListWidget>(w.get(), "ListBox14"), "Deity:"));
  // The locks hold for the next character.
  const auto occupation = LockRecord.Occupation;
  w->GenerateClick();
  // The next character keeps the locked occupation.
  EXPECT_EQ(CurrentCharacter.Occupation, occupation);
  EXPECT_TRUE(IsRed(Child<QListWidget>(w.get(), "ListBox14"), "Deity:"));

  // Checked first, so the test shows that Clear All also unchecks the player-name lock.
  Child<QCheckBox>(w.get(), "PlayerNameLock")->setChecked(true);
  Child<QPushButton>(w.get(), "ClearLocksButton")->click();
  EXPECT_EQ(LockRecord.Occupation, 0);
  EXPECT_EQ(LockRecord.Deity, 0);
  // Locale is cleared as well, not only the locks the test set.
  EXPECT_EQ(LockRecord.Locale, 0);
  EXPECT_FALSE(Child<QCheckBox>(w.get(), "PlayerNameLock")->isChecked());
  EXPECT_FALSE(Child<QPushButton>(w.get(), "ClearLocksButton")->isEnabled());
  EXPECT_FALSE(IsRed(Child<QListWidget>(w.get(), "ListBox14"), "Deity:"));
  EXPECT_FALSE(IsRed(Child<QListWidget>(w.get(), "ListBox10"), "Player Occupation:"));

  // Any click on "Lock Player Name" enables "Clear All Locks".
  Child<QCheckBox>(w.get(), "PlayerNameLock")->click();
  // Two clicks leave the box unchecked, yet the button is enabled: the click itself enables it,
  // not the box's final state.
  Child<QCheckBox>(w.get(), "PlayerNameLock")->click();
  EXPECT_TRUE(Child<QPushButton>(w.get(), "ClearLocksButton")->isEnabled());
}

TEST_F(DisplayTabs, ARightClickKeepsTheSelectionAndEditsReachThePlayerName) {
  w->Pages()->setCurrentWidget(Child(w.get(), "CharacterTab"));
  Select(Child<QListWidget>(w.get(), "ListBox9"), "Sex:");
  // The Sex row stays selected, and the right click lands on row 0, a different row.
  const int selected = Child<QListWidget>(w.get(), "ListBox9")->currentRow();
  const QRect other = Child<QListWidget>(w.get(), "ListBox9")
                          ->visualItemRect(Child<QListWidget>(w.get(), "ListBox9")->item(0));
  // Through the window system, so the click also asks for the menu.
  QSignalSpy menu(Child<QListWidget>(w.get(), "ListBox9"), &QWidget::customContextMenuRequested);
  const QPoint inWindow =
      Child<QListWidget>(w.get(), "ListBox9")->viewport()->mapTo(w.get(), other.center());
  QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, inWindow);
  // The right click asks for the menu but leaves the current row alone.
  EXPECT_EQ(Child<QListWidget>(w.get(), "ListBox9")->currentRow(), selected);
  EXPECT_EQ(menu.count(), 1);
  // Closed so the next left click reaches the list instead of only dismissing the menu.
  Child<QMenu>(w.get(), "BirthPopup")->close();
  QTest::mouseClick(Child<QListWidget>(w.get(), "ListBox9")->viewport(), Qt::LeftButton, {},
                    other.center());
  // A left click on the same spot does move the selection.
  EXPECT_EQ(Child<QListWidget>(w.get(), "ListBox9")->currentRow(), 0);

  Child<QLineEdit>(w.get(), "PlayerNameEdit")->setText("Robin");
  // The text reaches the record as it is set, without Enter.
  EXPECT_EQ(CurrentCharacter.PlayerName.str(), "Robin");
}
