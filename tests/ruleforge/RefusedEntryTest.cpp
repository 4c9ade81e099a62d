// Add and Update that store nothing say why, on every page kind: the
// number outside the page, a number in use, an empty required field, a
// value typed that the generator cannot read, an Update without a chosen
// row. Driven by keys as a user types; the message names the field, the
// fields keep what was typed and no row changes. The weapon values taken
// are ones the generator reads.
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

#include "files/AddonFile.h"
#include "mainwindow/WindowTest.h"
#include "ruleforgefiles/AddonPages.h"
#include "ruleforge/PageWidgets.h"
#include "ruleforge/RuleforgeTest.h"
#include "ruleforge/RuleforgeWindow.h"
#include "rules/Weapons.h"

namespace {

// Rows on each page kind the cases refuse against.
const std::string kRows =
    "1|45|4|Swimming Far|{ (STR + AGL + AGL) / 3 }|Lado+3|||\r\n"
    "1|46|3|Diving|{ (STR + AGL + AGL) / 3 }||||\r\n"
    "1|551|2|Axe|{ (STR + STR + DEX) / 3 }||||\r\n"
    "2|7|;Dagger|1.0|11|1,2|-|1,3,2|10\r\n"
    "2|9|;Club|3.0|8|2,1|-|3,-,-|5\r\n"
    "4|5|;Surcoat|5.2|104||||\r\n"
    "4|7|;Hood|0.5|10||||\r\n"
    "5|40|3|Fireball|1|2|3|4|hot\r\n"
    "5|42|1|Frost|1|2|3|4|\r\n"
    "6|607|2|Blessing|1|2|3|4|\r\n"
    "6|1600|2|" +
    std::string(59, 'a') + "bc|1|2|3|4|\r\n";

// The controls of a page kind the cases need.
struct TPageKind {
  // Index of the page's tab in the window's tab widget; CheckRefused passes it to widget() and
  // setCurrentIndex().
  int page;
  const char* number;  // the number edit
  // Object names of the page's buttons, looked up with Child<QPushButton> on the page widget.
  const char* add;
  const char* update;
  const char* clear;
};
// Tab indices 0, 5, 7, 8, 9 and 10; the spell and incantation number edits, Edit48 and Edit55, are
// the first edits Magic fills on those pages.
const TPageKind kPhysical = {0, "NumEditPhy", "AddPhyButton", "UpdatePhyButton", "ClearPhyButton"};
const TPageKind kCombat = {5, "NumEditCmb", "AddCmbButton", "UpdateCmbButton", "ClearCmbButton"};
const TPageKind kWeapon = {7, "Edit1", "Button2", "Button3", "Button4"};
const TPageKind kArmour = {8, "Edit44", "Button10", "Button11", "Button12"};
const TPageKind kSpells = {9, "Edit48", "Button16", "Button17", "Button18"};
const TPageKind kIncantations = {10, "Edit55", "Button21", "Button22", "Button23"};

using TTyped = std::vector<std::pair<std::string, std::string>>;  // edit, text typed

// Every field a page needs for Add, filled.
TTyped Skill(const std::string& sfx, const char* number, const char* name, const char* oml) {
  // Fills the number, name and OML edits of the page whose names end in sfx; for example, ("Phy",
  // "12", "Juggling", "2") types into NumEditPhy, NameEditPhy and OMLEditPhy.
  return {{"NumEdit" + sfx, number}, {"NameEdit" + sfx, name}, {"OMLEdit" + sfx, oml}};
}
// Edit1 gets the number, Edit3 the weight, Edit4 the quality and Edit11 the cost, always "9". The
// defaults let a case empty a single required field by passing "". Edit5 to Edit10 keep whatever
// the page's Clear left in them.
TTyped Weapon(const char* number, const char* weight = "1", const char* quality = "9") {
  return {{"Edit1", number}, {"Edit3", weight}, {"Edit4", quality}, {"Edit11", "9"}};
}
// Takes the fields by value and returns that copy extended, so the base list is left untouched;
// typing follows this order.
TTyped With(TTyped fields, const TTyped& more) {
  fields.insert(fields.end(), more.begin(), more.end());
  return fields;
}
// Edit44 gets the number, Edit45 the name, Edit46 the weight and Edit47 the price.
TTyped Piece(const char* number, const char* weight = "1.5") {
  return {{"Edit44", number}, {"Edit45", "Cloak"}, {"Edit46", weight}, {"Edit47", "3"}};
}
TTyped Magic(int firstEdit, const char* number, const char* name = "Light",
             const char* formula = "f", const char* rest = "x") {
  // Numbers six consecutive edits from firstEdit. For example, Magic(48, "41") types "41" into
  // Edit48, "Light" into Edit49, "f" into Edit50 and "x" into Edit51 to Edit53. Magic(55, "608",
  // "Ward", "") empties only Edit57, which gives "Fill in the ritual."
  auto edit = [firstEdit](int k) { return "Edit" + std::to_string(firstEdit + k); };
  return {{edit(0), number}, {edit(1), name}, {edit(2), formula}, {edit(3), rest},
          {edit(4), rest},   {edit(5), rest}};
}

// One case for CheckRefused. The typed edits are filled in order after Clear and the choice of a
// row. The message must match the single warning exactly.
struct TRefusal {
  const TPageKind* kind;
  bool update;          // Update (of the chosen row) or Add
  const char* chosen;   // the number of the row chosen in the list first, or none
  TTyped typed;
  std::string message;
};

// In the Update cases only the edits listed are typed; the others hold the chosen row's values, so
// the one wrong field alone decides the message. An Update with no chosen row must give noRow.
std::vector<TRefusal> Refusals() {
  const char* noRow = "Choose the row to update in the list first.";
  // The A and hand mode fields also take "n", so they get this wording; the B and P fields take
  // "-" only and get the impact wording.
  const std::string marked = " must be a whole number from -128 to 127, \"-\" or \"n\".";
  const std::string impact = " must be a whole number from -128 to 127 or \"-\".";
  const char* weaponFields =
      "The generator needs a value in every field of this row: fill in the weight, the quality "
      "and the cost.";
  // Row 1600 of kRows has a 61-letter name, 59 "a" then "bc". The message keeps the first 60
  // letters and adds "...", and the sentence's full stop follows, giving "b....".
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
      // Values typed that the generator cannot read.
      {&kWeapon, false, nullptr, Weapon("8", "1", "300"),
       "The quality must be a whole number from 0 to 255."},
      {&kWeapon, false, nullptr, With(Weapon("8"), {{"Edit8", "5-"}}), "B" + impact},
      {&kWeapon, false, nullptr, With(Weapon("8"), {{"Edit7", "-200"}}), "The hand mode" + marked},
      {&kWeapon, true, "7", {{"Edit5", "n5"}}, "A" + marked},
      {&kWeapon, true, "7", {{"Edit10", "2-"}}, "P" + impact},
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

// Flattens every page's rows, in page order, into cell lists, with "--" closing each page. Two
// snapshots then differ on any changed cell, any added or removed row, or a row that moved to
// another page.
std::vector<std::vector<std::string>> AllRows(TAddonPages& pages) {
  std::vector<std::vector<std::string>> all;
  auto add = [&all](const TPageRows& rows) {
    for (const TPageRow& row : rows) all.push_back(row.Cells());
    all.push_back({"--"});
  };
  for (const TPageRows& rows : pages.skills) add(rows);
  // The four other pages are separate members, so they are walked through pointers in a fixed
  // order.
  for (const TPageRows* rows : {&pages.weapons, &pages.armourPieces, &pages.spells, &pages.incantations})
    add(*rows);
  return all;
}

class RuleforgeRefusalTest : public RuleforgeFolderTest {
 protected:
  // Opens the rows in the window, shown and active as a user sees it.
  void Open(TForm1& w) {
    // FormShow gets the path of rows.add, written into the scratch folder from kRows, as its one
    // argument, so the window opens with those rows loaded.
    w.FormShow({QString::fromStdString(Write("rows.add", kRows))});
    // Shown and made the active window so that the focus TypeOver and PressByKey set takes effect
    // as it would for a user.
    w.show();
    QApplication::setActiveWindow(&w);
  }
};

}  // namespace

namespace {

// Chooses the case's row, types its fields, presses its button by key: one
// warning with the case's message, the fields as typed, no row changed.
void CheckRefused(TForm1& w, FakeUserInterface& ui, const TRefusal& c) {
  // Snapshot taken before anything is done, to compare with the rows after the press.
  const auto before = AllRows(w.Pages());
  QWidget* page = w.PageControl()->widget(c.kind->page);
  // Names the tab, the button and the expected message, so a failure among the many cases shows
  // which one it was.
  SCOPED_TRACE(w.PageControl()->tabText(c.kind->page).toStdString() +
               (c.update ? " Update: " : " Add: ") + c.message);
  w.PageControl()->setCurrentIndex(c.kind->page);
  // Each case starts from a cleared page, so fields left by an earlier case do not reach it. The
  // noRow cases, which come after Updates that chose a row on the same page, need Clear to leave
  // no row chosen.
  Child<QPushButton>(page, c.kind->clear)->click();
  // ChooseRow clicks the row with the mouse and fails the test when no row has the number.
  // Choosing fills the fields from that row before the typing below.
  if (c.chosen) ChooseRow(page->findChild<TRowListView*>(), c.chosen);
  for (const auto& [edit, text] : c.typed) TypeOver(Child<QLineEdit>(page, edit.c_str()), text);
  // Only messages raised by the press below are counted.
  ui.messages.clear();

  // Pressed with Space after focus, as a user who tabbed to the button would, instead of click().
  PressByKey(Child<QPushButton>(page, c.update ? c.kind->update : c.kind->add));

  // The ASSERT keeps messages[0] below in range; it returns from CheckRefused only, so the loop in
  // the test goes on to the next case.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Warning);
  EXPECT_EQ(ui.messages[0].second.toStdString(), c.message);
  for (const auto& [edit, text] : c.typed)
    EXPECT_EQ(Child<QLineEdit>(page, edit.c_str())->text().toStdString(), text) << edit;
  // Compares the rows of every page, not only the rows of the case's page.
  EXPECT_EQ(AllRows(w.Pages()), before);
}

}  // namespace

// All cases run in order on one window over the same rows. Each depends on the earlier ones having
// stored nothing; a stored row would change which numbers later cases find in use.
TEST_F(RuleforgeRefusalTest, EveryRefusedAddAndUpdateSaysWhyAndKeepsTheTypedFields) {
  TForm1 w(ui);
  Open(w);
  // Every row of kRows must load without a message, or the cases' message counts would be off.
  ASSERT_TRUE(ui.messages.empty());
  for (const TRefusal& c : Refusals()) CheckRefused(w, ui, c);
}

namespace {

// Update refuses what Add refuses, with Add's words: a required field
// emptied, or the number of another row.
struct TUpdateRefusal {
  // Used as the test name's suffix and by PrintTo; gtest wants it unique and made only of letters,
  // digits and underscores.
  const char* name;
  TRefusal refusal;
};

// Each case chooses an existing row of kRows, then empties required fields or types another row's
// number. For example, choosing 45 and typing 46 must say "Number 46 is already used by Diving."
std::vector<TUpdateRefusal> UpdateRefusals() {
  const char* weaponFields =
      "The generator needs a value in every field of this row: fill in the weight, the quality "
      "and the cost.";
  const char* pieceFields =
      "The generator needs a value in every field of this row: fill in the weight and the price.";
  return {
      {"PhysicalNameAndOml",
       {&kPhysical,
        true,
        "45",
        {{"NameEditPhy", ""}, {"OMLEditPhy", ""}},
        "Fill in the name and the OML."}},
      {"PhysicalName", {&kPhysical, true, "45", {{"NameEditPhy", ""}}, "Fill in the name."}},
      {"CombatOml", {&kCombat, true, "551", {{"OMLEditCmb", ""}}, "Fill in the OML."}},
      {"PhysicalNumberOfAnotherRow",
       {&kPhysical, true, "45", {{"NumEditPhy", "46"}}, "Number 46 is already used by Diving."}},
      {"WeaponWeight", {&kWeapon, true, "7", {{"Edit3", ""}}, weaponFields}},
      {"WeaponCost", {&kWeapon, true, "7", {{"Edit11", ""}}, weaponFields}},
      {"WeaponNumberOfAnotherRow",
       {&kWeapon, true, "7", {{"Edit1", "9"}}, "Number 9 is already used by Club."}},
      {"PieceWeight", {&kArmour, true, "5", {{"Edit46", ""}}, pieceFields}},
      {"PiecePrice", {&kArmour, true, "5", {{"Edit47", ""}}, pieceFields}},
      {"PieceNumberOfAnotherRow",
       {&kArmour, true, "5", {{"Edit44", "7"}}, "Number 7 is already used by Hood."}},
      {"SpellNameAndFatigue",
       {&kSpells,
        true,
        "40",
        {{"Edit49", ""}, {"Edit50", ""}},
        "Fill in the name and the fatigue."}},
      {"SpellTimeRangeAndDuration",
       {&kSpells,
        true,
        "40",
        {{"Edit51", ""}, {"Edit52", ""}, {"Edit53", ""}},
        "Fill in the time, the range and the duration."}},
      {"SpellNumberOfAnotherRow",
       {&kSpells, true, "40", {{"Edit48", "42"}}, "Number 42 is already used by Frost."}},
      {"IncantationRitual", {&kIncantations, true, "607", {{"Edit57", ""}}, "Fill in the ritual."}},
      {"IncantationNumberOfAnotherRow",
       {&kIncantations,
        true,
        "607",
        {{"Edit55", "1600"}},
        "Number 1600 is already used by " + std::string(59, 'a') + "b...."}},
  };
}

// Makes gtest print a case by its name rather than by the bytes of the struct.
void PrintTo(const TUpdateRefusal& c, std::ostream* os) { *os << c.name; }

class RuleforgeUpdateRefusal : public RuleforgeRefusalTest,
                               public ::testing::WithParamInterface<TUpdateRefusal> {};

}  // namespace

// A fresh window for each parameter, so, unlike the one-window test, these cases do not depend on
// their order.
TEST_P(RuleforgeUpdateRefusal, SaysWhatAddSaysAndKeepsTheTypedFields) {
  TForm1 w(ui);
  Open(w);
  CheckRefused(w, ui, GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(Cases, RuleforgeUpdateRefusal, ::testing::ValuesIn(UpdateRefusals()),
                         [](const ::testing::TestParamInfo<TUpdateRefusal>& info) {
                           return std::string(info.param.name);
                         });

// The same fields filled rightly are stored: the refusals above are the
// number and the empty field alone.
TEST_F(RuleforgeRefusalTest, TheSameFieldsWithAFreeNumberAreStoredWithoutAWord) {
  TForm1 w(ui);
  // Opened without show() or activation, unlike Open.
  w.FormShow({QString::fromStdString(Write("rows.add", kRows))});
  // Each set uses a number inside its page's range that no row of kRows holds: 12, 617, 8, 6, 41
  // and 608.
  const std::pair<const TPageKind*, TTyped> accepted[] = {
      {&kPhysical, Skill("Phy", "12", "Juggling", "2")}, {&kCombat, Skill("Cmb", "617", "Flail", "2")},
      {&kWeapon, Weapon("8")},       {&kArmour, Piece("6")},
      {&kSpells, Magic(48, "41")},   {&kIncantations, Magic(55, "608")},
  };
  for (const auto& [kind, typed] : accepted) {
    QWidget* page = w.PageControl()->widget(kind->page);
    SCOPED_TRACE(w.PageControl()->tabText(kind->page).toStdString());
    auto* list = page->findChild<TRowListView*>();
    // Row count before the Add, so the check below sees exactly one row stored.
    const std::size_t rows = list->Rows().size();
    for (const auto& [edit, text] : typed) TypeOver(Child<QLineEdit>(page, edit.c_str()), text);
    PressByKey(Child<QPushButton>(page, kind->add));
    EXPECT_EQ(list->Rows().size(), rows + 1);
    // A stored Add empties the number edit.
    EXPECT_EQ(Child<QLineEdit>(page, kind->number)->text(), "");
  }
  // Six Adds and not one message.
  EXPECT_TRUE(ui.messages.empty());
}

// Each form of a weapon value Add takes, typed, saved and read by the
// generator's own reader: no error, the value meant.
TEST_F(RuleforgeRefusalTest, EveryWeaponValueAddTakesIsOneTheGeneratorReads) {
  TForm1 w(ui);
  // No file is opened, so all weapon numbers are free, and cases 1 to 5 below take numbers 1 to 5.
  w.FormShow({});
  QWidget* page = w.PageControl()->widget(kWeapon.page);
  w.PageControl()->setCurrentIndex(kWeapon.page);
  struct TValues {
    const char* typed[6];  // A, D, hand mode, B, E, P
    // What the generator's reader must give for each typed text, in the same order.
    int read[6];
  };
  // "n", "N", "-" and an empty field read as -1, except in the hand mode, where "n" and empty read
  // as -2. Plain numbers read as themselves, -128 and 127 included.
  const TValues cases[] = {
      {{"n", "n", "n", "-", "-", "-"}, {-1, -1, -2, -1, -1, -1}},
      {{"", "", "", "", "", ""}, {-1, -1, -2, -1, -1, -1}},
      {{"-5", "12", "-20", "3", "-3", "99"}, {-5, 12, -20, 3, -3, 99}},
      {{"-", "7", "-128", "-", "0", "-"}, {-1, 7, -128, -1, 0, -1}},
      {{"N", "N", "127", "-9", "-", "0"}, {-1, -1, 127, -9, -1, 0}},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const TValues& c = cases[k];
    TTyped typed = Weapon(std::to_string(k + 1).c_str());
    // Value v goes into Edit5 + v, so the six texts land in Edit5 to Edit10 in the order of
    // typed[].
    for (int v = 0; v < 6; ++v) typed.push_back({"Edit" + std::to_string(5 + v), c.typed[v]});
    for (const auto& [edit, text] : typed) TypeOver(Child<QLineEdit>(page, edit.c_str()), text);
    PressByKey(Child<QPushButton>(page, kWeapon.add));
  }
  // The streamed message is evaluated only on failure, when messages is non-empty, so messages[0]
  // is in range.
  ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].second.toStdString();
  ASSERT_EQ(w.Pages().weapons.size(), std::size(cases));
  const std::string path = dir / "values.add";
  ASSERT_TRUE(w.SaveAddonFile(path));
  // The saved file is read back through ReadAddonFile before the generator's values are asked for.
  ReadAddonFile(path);
  EXPECT_TRUE(ui.messages.empty());
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(k + 1);
    // Outputs are zeroed before each call, so a value left from the previous weapon cannot pass.
    uint8_t quality = 0;
    double weight = 0, cost = 0;
    int8_t v[6] = {};
    // Fills, by reference, the quality, weight, six values and cost of weapon k + 1; a throw means
    // the saved row is one the reader refuses.
    ASSERT_NO_THROW(AddonWeaponData(static_cast<int>(k + 1), quality, weight, v[0], v[1], v[2],
                                    v[3], v[4], v[5], cost));
    // The << i names which of the six values differs.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], cases[k].read[i]) << i;
  }
}
