// Add and Update that store nothing say why, on every page kind: the
// number outside the page, a number in use, an empty required field, an
// Update without a chosen row. Driven by keys as a user types; the message
// names the field, the fields keep what was typed and no row changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/WindowTest.h"
#include "ruleforge/AddonPages.h"
#include "ruleforge/PageWidgets.h"
#include "ruleforge/RuleforgeTest.h"
#include "ruleforge/RuleforgeWindow.h"

namespace {

// One row on each page kind the cases refuse against.
const std::string kRows =
    "1|45|4|Swimming Far|{ (STR + AGL + AGL) / 3 }|Lado+3|||\r\n"
    "1|551|2|Axe|{ (STR + STR + DEX) / 3 }||||\r\n"
    "2|7|;Dagger|1.0|11|1,2|-|1,3,2|10\r\n"
    "4|5|;Surcoat|5.2|104||||\r\n"
    "5|40|3|Fireball|1|2|3|4|hot\r\n"
    "6|607|2|Blessing|1|2|3|4|\r\n"
    "6|1600|2|" + std::string(59, 'a') + "bc|1|2|3|4|\r\n";

// The controls of a page kind the cases need.
struct TPageKind {
  int page;
  const char* number;  // the number edit
  const char* add;
  const char* update;
  const char* clear;
};
const TPageKind kPhysical = {0, "NumEditPhy", "AddPhyButton", "UpdatePhyButton", "ClearPhyButton"};
const TPageKind kCombat = {5, "NumEditCmb", "AddCmbButton", "UpdateCmbButton", "ClearCmbButton"};
const TPageKind kWeapon = {7, "Edit1", "Button2", "Button3", "Button4"};
const TPageKind kArmour = {8, "Edit44", "Button10", "Button11", "Button12"};
const TPageKind kSpells = {9, "Edit48", "Button16", "Button17", "Button18"};
const TPageKind kIncantations = {10, "Edit55", "Button21", "Button22", "Button23"};

using TTyped = std::vector<std::pair<std::string, std::string>>;  // edit, text typed

// Every field a page needs for Add, filled.
TTyped Skill(const std::string& sfx, const char* number, const char* name, const char* oml) {
  return {{"NumEdit" + sfx, number}, {"NameEdit" + sfx, name}, {"OMLEdit" + sfx, oml}};
}
TTyped Weapon(const char* number, const char* weight = "1", const char* quality = "9") {
  return {{"Edit1", number}, {"Edit3", weight}, {"Edit4", quality}, {"Edit11", "9"}};
}
TTyped Piece(const char* number, const char* weight = "1.5") {
  return {{"Edit44", number}, {"Edit45", "Cloak"}, {"Edit46", weight}, {"Edit47", "3"}};
}
TTyped Magic(int firstEdit, const char* number, const char* name = "Light",
             const char* formula = "f", const char* rest = "x") {
  auto edit = [firstEdit](int k) { return "Edit" + std::to_string(firstEdit + k); };
  return {{edit(0), number}, {edit(1), name}, {edit(2), formula}, {edit(3), rest},
          {edit(4), rest},   {edit(5), rest}};
}

struct TRefusal {
  const TPageKind* kind;
  bool update;          // Update (of the chosen row) or Add
  const char* chosen;   // the number of the row chosen in the list first, or none
  TTyped typed;
  std::string message;
};

std::vector<TRefusal> Refusals() {
  const char* noRow = "Choose the row to update in the list first.";
  const char* weaponFields =
      "The generator needs a value in every field of this row: fill in the weight, the quality "
      "and the cost.";
  return {
      // Skill pages.
      {&kPhysical, false, nullptr, Skill("Phy", "99", "Juggling", "2"),
       "The number must be between 1 and 50."},
      {&kPhysical, false, nullptr, Skill("Phy", "0", "Juggling", "2"),
       "The number must be between 1 and 50."},
      {&kPhysical, false, nullptr, Skill("Phy", "", "Juggling", "2"),
       "The number must be between 1 and 50."},
      {&kPhysical, false, nullptr, Skill("Phy", "45", "Juggling", "2"),
       "Number 45 is already used by Swimming Far."},
      {&kPhysical, false, nullptr, Skill("Phy", "12", "Juggling", ""), "Fill in the OML."},
      {&kPhysical, false, nullptr, Skill("Phy", "12", "", "2"), "Fill in the name."},
      {&kPhysical, false, nullptr, Skill("Phy", "12", "", ""), "Fill in the name and the OML."},
      {&kCombat, false, nullptr, Skill("Cmb", "800", "Flail", "2"),
       "The number must be between 551 and 750."},
      {&kCombat, false, nullptr, Skill("Cmb", "551", "Flail", "2"),
       "Number 551 is already used by Axe."},
      {&kPhysical, true, "45", {{"NumEditPhy", "99"}}, "The number must be between 1 and 50."},
      {&kPhysical, true, "45", {{"NumEditPhy", ""}}, "The number must be between 1 and 50."},
      {&kCombat, true, "551", {{"NumEditCmb", "550"}}, "The number must be between 551 and 750."},
      {&kPhysical, true, nullptr, {{"NameEditPhy", "Juggling"}}, noRow},
      // Weapon page.
      {&kWeapon, false, nullptr, Weapon("54"), "The number must be between 1 and 53."},
      {&kWeapon, false, nullptr, Weapon("7"), "Number 7 is already used by Dagger."},
      {&kWeapon, false, nullptr, Weapon(""), "The number must be between 1 and 53."},
      {&kWeapon, false, nullptr, Weapon("8", ""), weaponFields},
      {&kWeapon, false, nullptr, Weapon("8", "1", ""), weaponFields},
      {&kWeapon, true, "7", {{"Edit1", "54"}}, "The number must be between 1 and 53."},
      {&kWeapon, true, "7", {{"Edit1", ""}}, "The number must be between 1 and 53."},
      {&kWeapon, true, nullptr, {{"Edit2", "Sword"}}, noRow},
      // Armour pieces.
      {&kArmour, false, nullptr, Piece("64"), "The number must be between 1 and 63."},
      {&kArmour, false, nullptr, Piece("5"), "Number 5 is already used by Surcoat."},
      {&kArmour, false, nullptr, Piece(""), "The number must be between 1 and 63."},
      {&kArmour, false, nullptr, Piece("6", ""),
       "The generator needs a value in every field of this row: fill in the weight and the "
       "price."},
      {&kArmour, true, "5", {{"Edit44", "64"}}, "The number must be between 1 and 63."},
      {&kArmour, true, "5", {{"Edit44", ""}}, "The number must be between 1 and 63."},
      {&kArmour, true, nullptr, {{"Edit45", "Cloak"}}, noRow},
      // Spells.
      {&kSpells, false, nullptr, Magic(48, "751"), "The number must be between 1 and 750."},
      {&kSpells, false, nullptr, Magic(48, "40"), "Number 40 is already used by Fireball."},
      {&kSpells, false, nullptr, Magic(48, ""), "The number must be between 1 and 750."},
      {&kSpells, false, nullptr, Magic(48, "41", ""), "Fill in the name."},
      {&kSpells, false, nullptr, Magic(48, "41", "Light", "", ""),
       "Fill in the fatigue, the time, the range and the duration."},
      {&kSpells, true, "40", {{"Edit48", "751"}}, "The number must be between 1 and 750."},
      {&kSpells, true, "40", {{"Edit48", ""}}, "The number must be between 1 and 750."},
      {&kSpells, true, nullptr, {{"Edit49", "Light"}}, noRow},
      // Incantations.
      {&kIncantations, false, nullptr, Magic(55, "1651"),
       "The number must be between 1 and 1650."},
      {&kIncantations, false, nullptr, Magic(55, "607"), "Number 607 is already used by Blessing."},
      {&kIncantations, false, nullptr, Magic(55, ""), "The number must be between 1 and 1650."},
      {&kIncantations, false, nullptr, Magic(55, "608", "Ward", ""), "Fill in the ritual."},
      // A long name is cut.
      {&kIncantations, false, nullptr, Magic(55, "1600"),
       "Number 1600 is already used by " + std::string(59, 'a') + "b...."},
      {&kIncantations, true, "607", {{"Edit55", "1651"}}, "The number must be between 1 and 1650."},
      {&kIncantations, true, "607", {{"Edit55", ""}}, "The number must be between 1 and 1650."},
      {&kIncantations, true, nullptr, {{"Edit56", "Ward"}}, noRow},
  };
}

std::vector<std::vector<std::string>> AllRows(TAddonPages& pages) {
  std::vector<std::vector<std::string>> all;
  auto add = [&all](const TPageRows& rows) {
    for (const TPageRow& row : rows) all.push_back(row.Cells());
    all.push_back({"--"});
  };
  for (const TPageRows& rows : pages.skills) add(rows);
  for (const TPageRows* rows : {&pages.weapons, &pages.armourPieces, &pages.spells, &pages.incantations})
    add(*rows);
  return all;
}

// Replaces the edit's text by keys: select all, erase, type.
void TypeOver(QLineEdit* edit, const std::string& text) {
  edit->setFocus(Qt::TabFocusReason);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, QString::fromStdString(text));
}

// Chooses the row of the number with the mouse, as a user picks it.
void ChooseRow(TRowListView* list, const char* number) {
  for (int i = 0; i < list->model()->rowCount(); ++i)
    if (list->model()->index(i, 0).data().toString() == number) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                        list->visualRect(list->model()->index(i, 1)).center());
      ASSERT_EQ(list->SelectedRow(), i);
      return;
    }
  FAIL() << "no row " << number;
}

class RuleforgeRefusalTest : public RuleforgeFolderTest {};

}  // namespace

TEST_F(RuleforgeRefusalTest, EveryRefusedAddAndUpdateSaysWhyAndKeepsTheTypedFields) {
  TForm1 w(ui);
  w.FormShow({QString::fromStdString(Write("rows.add", kRows))});
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(ui.messages.empty());
  const auto before = AllRows(w.Pages());
  for (const TRefusal& c : Refusals()) {
    QWidget* page = w.PageControl()->widget(c.kind->page);
    SCOPED_TRACE(w.PageControl()->tabText(c.kind->page).toStdString() +
                 (c.update ? " Update: " : " Add: ") + c.message);
    w.PageControl()->setCurrentIndex(c.kind->page);
    Child<QPushButton>(page, c.kind->clear)->click();
    if (c.chosen) ChooseRow(page->findChild<TRowListView*>(), c.chosen);
    for (const auto& [edit, text] : c.typed) TypeOver(Child<QLineEdit>(page, edit.c_str()), text);
    ui.messages.clear();

    // The button pressed by its key.
    auto* button = Child<QPushButton>(page, c.update ? c.kind->update : c.kind->add);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].first, MessageKind::Warning);
    EXPECT_EQ(ui.messages[0].second.toStdString(), c.message);
    for (const auto& [edit, text] : c.typed)
      EXPECT_EQ(Child<QLineEdit>(page, edit.c_str())->text().toStdString(), text) << edit;
    EXPECT_EQ(AllRows(w.Pages()), before);
  }
}

// The same fields filled rightly are stored: the refusals above are the
// number and the empty field alone.
TEST_F(RuleforgeRefusalTest, TheSameFieldsWithAFreeNumberAreStoredWithoutAWord) {
  TForm1 w(ui);
  w.FormShow({QString::fromStdString(Write("rows.add", kRows))});
  const std::pair<const TPageKind*, TTyped> accepted[] = {
      {&kPhysical, Skill("Phy", "12", "Juggling", "2")}, {&kCombat, Skill("Cmb", "617", "Flail", "2")},
      {&kWeapon, Weapon("8")},       {&kArmour, Piece("6")},
      {&kSpells, Magic(48, "41")},   {&kIncantations, Magic(55, "608")},
  };
  for (const auto& [kind, typed] : accepted) {
    QWidget* page = w.PageControl()->widget(kind->page);
    SCOPED_TRACE(w.PageControl()->tabText(kind->page).toStdString());
    auto* list = page->findChild<TRowListView*>();
    const std::size_t rows = list->Rows().size();
    for (const auto& [edit, text] : typed) TypeOver(Child<QLineEdit>(page, edit.c_str()), text);
    auto* button = Child<QPushButton>(page, kind->add);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(list->Rows().size(), rows + 1);
    EXPECT_EQ(Child<QLineEdit>(page, kind->number)->text(), "");
  }
  EXPECT_TRUE(ui.messages.empty());
}
