/*
 * Checks the weapon rules: the catalogue of weapons 1 to 53 and add-on overrides of its rows, the
 * mapping from weapon skills to weapons, quality offsets and costs, adding, sorting and clearing
 * slots, and choosing weapons from a character's best skills. Tests run in EquipmentTest, whose
 * Character and AddRow helpers build the records and rows. Several tests set RandomState and
 * Config.RandomWeaponQuality, so the quality draws repeat exactly. Slot totals are read after
 * AddWeapon, RecalcWeapons or ClearWeapons, the calls that write them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "EquipmentFixture.h"
#include "model/Errors.h"
#include "rules/Weapons.h"

namespace {

// Returns the codes of occupied slots in slot order, where 255 marks an empty slot.
std::vector<int> Carried(const TCharacterRecord& rec) {
  std::vector<int> codes;
  for (const auto& slot : rec.Weapons)
    if (slot.Weapon != 255) codes.push_back(slot.Weapon);
  return codes;
}

// Flattens a slot's integer fields so a whole row can be compared in one expectation. Weight and
// Cost are doubles and are checked apart.
std::vector<int> Row(const TWeaponSlot& w) {
  return {w.Weapon, w.Quality, w.Attack, w.Defence, w.HandMode, w.Blunt, w.Edge, w.Point};
}

}  // namespace

using WeaponRules = EquipmentTest;

TEST_F(WeaponRules, CatalogueRows) {
  EXPECT_EQ(WeaponName(1), "Fightingclaw;Unarmed");
  EXPECT_EQ(WeaponName(33), "Ball & Chain;Flail");
  EXPECT_EQ(WeaponName(53), "Staffsling;Sling");
  EXPECT_EQ(WeaponName(0), "");
  EXPECT_EQ(WeaponName(54), "");
  TWeaponSlot w{};
  WeaponData(8, w);
  EXPECT_EQ(Row(w), (std::vector<int>{8, 10, 1, 0, -1, 0, 1, 4}));
  EXPECT_EQ(w.Weight, 1.0);
  EXPECT_EQ(w.Cost, 6.0);
  WeaponData(52, w);
  // Catalogue rows use -1 in several fields, as weapon 52 shows.
  EXPECT_EQ(Row(w), (std::vector<int>{52, 9, -1, -1, -1, 4, -1, -1}));
  EXPECT_EQ(w.Weight, 0.0);
  WeaponData(43, w);
  EXPECT_EQ(Row(w), (std::vector<int>{43, 12, 5, 1, -25, 4, -1, 8}));
  EXPECT_EQ(w.Weight, 12.0);
  EXPECT_EQ(w.Cost, 96.0);
  // WeaponData accepts 200, keeps the code and zeroes everything else, cost included. AddWeapon,
  // by contrast, throws for 54.
  WeaponData(200, w);
  EXPECT_EQ(Row(w), (std::vector<int>{200, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(w.Cost, 0.0);
}

TEST_F(WeaponRules, SkillToWeapon) {
  // Skills 553 to 603 map to weapons. A skill with no weapon, such as 554, and numbers outside
  // that span give 0.
  struct {
    int skill, weapon;
  } cases[] = {{553, 1},  {554, 0},  {555, 2},  {572, 19}, {573, 21}, {574, 22}, {586, 34},
               {587, 45}, {588, 44}, {589, 35}, {597, 43}, {598, 48}, {599, 49}, {600, 51},
               {601, 52}, {602, 53}, {603, 47}, {552, 0},  {604, 0},  {0, 0}};
  for (auto c : cases) EXPECT_EQ(WeaponSkillToWeapon(c.skill), c.weapon) << c.skill;
  // Every weapon but 20, 46 and 50 has exactly one skill.
  std::vector<int> count(54, 0);
  // Tallying the weapon of every skill from 553 to 603 checks that the mapping is one to one,
  // apart from weapons 20, 46 and 50, which no skill reaches. Index 0 collects the skills with no
  // weapon.
  for (int s = 553; s <= 603; ++s) ++count[WeaponSkillToWeapon(s)];
  for (int w = 1; w <= 53; ++w) EXPECT_EQ(count[w], (w == 20 || w == 46 || w == 50) ? 0 : 1) << w;
}

TEST_F(WeaponRules, QualityOffsetsAndCosts) {
  // Seeding with 0 fixes the sequence, so the first four offsets are -4, -3, 1 and -1. The later
  // tests rely on the first two.
  RandomState = 0;
  std::vector<int> offsets;
  for (int i = 0; i < 4; ++i) offsets.push_back(RollWeaponQualityOffset());
  EXPECT_EQ(offsets, (std::vector<int>{-4, -3, 1, -1}));

  auto rec = Character();
  AddWeapon(8, rec);
  struct {
    int quality;
    double cost;
  } cases[] = {{14, 30}, {11, 6.78}, {10, 6}, {6, 1.86}, {7, 2.52}, {5, 6}, {15, 6}};
  for (auto c : cases) {
    rec.Weapons[0].Quality = static_cast<uint8_t>(c.quality);
    RecalcWeapons(rec);
    // Both the slot cost and the total are checked, so RecalcWeapons must refresh each.
    EXPECT_NEAR(rec.Weapons[0].Cost, c.cost, 1e-9) << c.quality;
    EXPECT_NEAR(rec.WeaponCost, c.cost, 1e-9) << c.quality;
  }
}

TEST_F(WeaponRules, AddWeaponWithRandomQualityFromStateZero) {
  // With random quality on, AddWeapon draws one offset. From state 0 that is -4, which takes
  // weapon 8 from quality 10 to 6 and its cost to 1.86.
  Config.RandomWeaponQuality = 1;
  RandomState = 0;
  auto rec = Character();
  AddWeapon(8, rec);
  EXPECT_EQ(rec.Weapons[0].Weapon, 8);
  EXPECT_EQ(rec.Weapons[0].Quality, 6);
  EXPECT_NEAR(rec.Weapons[0].Cost, 1.86, 1e-9);
  EXPECT_NEAR(rec.WeaponCost, 1.86, 1e-9);
  EXPECT_EQ(rec.WeaponWeight, 1.0);
  // Nothing else is carried, so the load equals the weapon weight of 1.0.
  EXPECT_EQ(rec.Load, 1.0);
  EXPECT_EQ(rec.FatigueRate, 1);
}

TEST_F(WeaponRules, WeightAndCostTotalsOverSeveralWeapons) {
  auto rec = Character();
  // Adding in the order 37, 2, 48 still leaves the slots sorted by code.
  for (int w : {37, 2, 48}) AddWeapon(w, rec);
  EXPECT_EQ(Carried(rec), (std::vector<int>{2, 37, 48}));
  EXPECT_EQ(rec.WeaponWeight, 10.0);
  EXPECT_EQ(rec.WeaponCost, 108.0);
  rec.OtherWeight[0].Weight = 15.0;
  // Other equipment weighs 15 and the weapons 10, so the recalculated load is 25.
  RecalcWeapons(rec);
  EXPECT_EQ(rec.Load, 25.0);
  EXPECT_EQ(rec.FatigueRate, 2);
  EXPECT_EQ(rec.Encumbrance, 5);
}

TEST_F(WeaponRules, RefusesACarriedWeaponAndAnEighteenth) {
  Config.RandomWeaponQuality = 1;
  auto rec = Character();
  AddWeapon(5, rec);
  // Snapshots the record and RandomState. Adding a weapon already carried must leave both
  // unchanged byte for byte, so a refused add makes no random draw.
  auto before = rec;
  uint32_t state = RandomState;
  AddWeapon(5, rec);
  EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
  EXPECT_EQ(RandomState, state);
  // Sixteen more weapons fill all 17 slots, and an eighteenth add is refused in the same silent
  // way.
  for (int w = 10; w < 26; ++w) AddWeapon(w, rec);
  EXPECT_EQ(Carried(rec).size(), 17u);
  before = rec;
  state = RandomState;
  AddWeapon(40, rec);
  EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
  EXPECT_EQ(RandomState, state);
  // Codes 0 and 54 are outside the catalogue and throw instead of being ignored.
  EXPECT_THROW(AddWeapon(0, rec), RangeError);
  EXPECT_THROW(AddWeapon(54, rec), RangeError);
}

TEST_F(WeaponRules, ACarriedWeaponOfWeightZeroIsNeverOverwritten) {
  auto rec = Character();
  AddWeapon(52, rec);  // Sling, weight 0.0
  // Even with quality 0 as well as weight 0, the sling is kept, and weapon 8 takes another slot.
  rec.Weapons[0].Quality = 0;
  AddWeapon(8, rec);
  EXPECT_EQ(Carried(rec), (std::vector<int>{8, 52}));
}

TEST_F(WeaponRules, SortTakesTheLastOfTheSmallestAndMovesWholeSlots) {
  auto rec = Character();
  // Stamps each slot's two reserved arrays with its index plus one, so the tags show where every
  // slot came from after the sort.
  for (int k = 0; k < kWeaponSlots; ++k) {
    std::memset(rec.Weapons[k].Reserved2, k + 1, 6);
    std::memset(rec.Weapons[k].Reserved22, k + 1, 2);
  }
  const int codes[4] = {40, 8, 40, 255};
  for (int k = 0; k < 4; ++k) rec.Weapons[k].Weapon = static_cast<uint8_t>(codes[k]);
  SortWeaponSlots(rec);
  std::vector<int> order, tags;
  for (const auto& w : rec.Weapons) {
    order.push_back(w.Weapon);
    tags.push_back(w.Reserved2[0]);
    EXPECT_EQ(w.Reserved2[5], w.Reserved22[1]);  // the whole slot moved
  }
  EXPECT_EQ(order[0], 8);
  EXPECT_EQ(order[1], 40);
  EXPECT_EQ(order[2], 40);
  EXPECT_EQ(order[3], 255);
  // Each step takes the last slot holding the smallest remaining code and swaps it into place. So
  // 8 (tag 2) comes first, then the later 40 (tag 3), then the earlier one (tag 1), then the last
  // empty slot (tag 17), after which the swaps walk tags 4 to 16 back into order.
  EXPECT_EQ(tags, (std::vector<int>{2, 3, 1, 17, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST_F(WeaponRules, AddonRowOverridesTheWholeRow) {
  // The columns hold weight, quality, attack and defence, hand mode, three damage values and cost.
  // A leading space and a space after a comma are accepted.
  AddRow(2, 8, {" 1.5", "20", "3, 2", "-10", "1,2,3", "12.5"});
  EXPECT_TRUE(HasAddonWeapon(8));
  EXPECT_FALSE(HasAddonWeapon(7));
  TWeaponSlot w{};
  WeaponData(8, w);
  EXPECT_EQ(Row(w), (std::vector<int>{8, 16, 3, 2, -10, 1, 2, 3}));  // quality lowered to 16
  EXPECT_EQ(w.Weight, 1.5);
  EXPECT_EQ(w.Cost, 12.5);
  EXPECT_EQ(FieldSeparator, ',');

  // Markers and repeated fields; the last matching row wins.
  AddRow(2, 8, {"2", "3", "N/A", "na", "4", "7"});
  WeaponData(8, w);
  // A single field fills every value of its column, so "4" sets all three damage values and "N/A"
  // both attack and defence. "N/A" gives -1, "na" gives -2, and quality 3 comes back as 8, just as
  // 20 came back as 16.
  EXPECT_EQ(Row(w), (std::vector<int>{8, 8, -1, -1, -2, 4, 4, 4}));
  AddRow(2, 8, {"2", "12", "5", "-", "-,2", "7"});
  WeaponData(8, w);
  // A list shorter than its column repeats its last entry, so "-,2" gives -1, 2, 2. A single "5"
  // sets both attack and defence.
  EXPECT_EQ(Row(w), (std::vector<int>{8, 12, 5, 5, -1, -1, 2, 2}));
  AddRow(2, 8, {"2", "12", "2,na", "NA", "1,-,-", "7"});
  WeaponData(8, w);
  // "NA" and "na" give -2, where "-" gives -1.
  EXPECT_EQ(Row(w), (std::vector<int>{8, 12, 2, -2, -2, 1, -1, -1}));
  AddRow(2, 8, {"2", "12", "-", "-5", "1,2,3", "7"});
  WeaponData(8, w);
  EXPECT_EQ(Row(w), (std::vector<int>{8, 12, -1, -1, -5, 1, 2, 3}));
}

TEST_F(WeaponRules, AddonCostCountsInTheSlotCost) {
  // The add-on cost of 10 replaces the catalogue's 6 as the base. So quality 14 costs 50 here
  // against 30 from the catalogue, the same factor of five.
  AddRow(2, 8, {"1", "10", "1,0", "-", "0,1,4", "10"});
  auto rec = Character();
  AddWeapon(8, rec);
  rec.Weapons[0].Quality = 14;
  RecalcWeapons(rec);
  EXPECT_NEAR(rec.WeaponCost, 50.0, 1e-9);
  // A new add-on table changes the next recalculation.
  AddonRows.clear();
  // The slot keeps quality 14, but its cost is recomputed from the catalogue row.
  RecalcWeapons(rec);
  EXPECT_NEAR(rec.WeaponCost, 30.0, 1e-9);
}

TEST_F(WeaponRules, BadAddonRowsFail) {
  // Each case breaks one column of an otherwise valid row. Text, an empty field or a fraction
  // where an integer is needed is a conversion error, as is "na" among the damage values. A number
  // outside its field's range, such as quality 256 or -1, attack 200 or damage -129, is a
  // RangeError.
  struct Case {
    std::vector<std::string> cols;
    bool range;  // RangeError, else a conversion error
  } cases[] = {
      {{"x", "10", "1,1", "-", "1,1,1", "5"}, false},
      {{"", "10", "1,1", "-", "1,1,1", "5"}, false},
      {{"1", "256", "1,1", "-", "1,1,1", "5"}, true},
      {{"1", "-1", "1,1", "-", "1,1,1", "5"}, true},
      {{"1", "1.5", "1,1", "-", "1,1,1", "5"}, false},
      {{"1", "10", "1,200", "-", "1,1,1", "5"}, true},
      {{"1", "10", "1,1", "x", "1,1,1", "5"}, false},
      {{"1", "10", "1,1", "-", "1,na,1", "5"}, false},
      {{"1", "10", "1,1", "-", "1,1,-129", "5"}, true},
      {{"1", "10", "1,1", "-", "1,1,1", ""}, false},
      {{"1", "10", "", "-", "1,1,1", "5"}, false},
  };
  for (const auto& c : cases) {
    AddonRows.clear();
    AddRow(2, 8, c.cols);
    TWeaponSlot w{};
    if (c.range) {
      EXPECT_THROW(WeaponData(8, w), RangeError) << c.cols[0] << "|" << c.cols[1];
    } else {
      EXPECT_THROW(WeaponData(8, w), std::invalid_argument) << c.cols[0] << "|" << c.cols[5];
    }
    // The weapon is not added, and the character keeps what it had.
    auto rec = Character();
    auto before = rec;
    // The failing row also makes AddWeapon throw, and the byte comparison shows no slot or total
    // changed.
    EXPECT_ANY_THROW(AddWeapon(8, rec));
    EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
  }
}

// The rows are read once with the table: a faulty row raises its error
// wherever it stands, and a changed row is read again.
TEST_F(WeaponRules, AddonRowsReadOnceActAsReadAtEachLookup) {
  // The good and bad rows differ only in column 9, the cost, so the error text must name that
  // column and the one-based row number written into Line.
  const std::vector<std::string> good = {"1", "10", "1,1", "-", "1,1,1", "5"};
  const std::vector<std::string> bad = {"1", "10", "1,1", "-", "1,1,1", "x"};
  for (int badAt : {0, 1, 2}) {
    AddonRows.clear();
    for (int i = 0; i < 3; ++i) AddRow(2, 8, i == badAt ? bad : good);
    for (std::size_t i = 0; i < AddonRows.size(); ++i) AddonRows[i].Line = static_cast<uint32_t>(i + 1);
    AddonRows.SetFileName("Test.add");
    TWeaponSlot w{};
    try {
      WeaponData(8, w);
      // Reaching this line means a bad row was accepted. It must fail whether it is first, middle
      // or last.
      ADD_FAILURE() << "row " << badAt << " accepted";
    } catch (const std::invalid_argument& e) {
      const std::string where = "row number " + std::to_string(badAt + 1) + ", column 9";
      EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
    }
  }
  AddonRows.clear();
  AddRow(2, 8, good);
  AddRow(2, 9, good);
  TWeaponSlot w{};
  WeaponData(8, w);
  EXPECT_EQ(w.Cost, 5);
  // A copy is taken before the edit. The edited row reads 7, and swapping the copy back gives 5
  // again, so lookups follow whichever rows AddonRows holds at the time.
  addontab before = AddonRows;
  AddonRows[0].SetCol(9, "7");
  WeaponData(8, w);
  EXPECT_EQ(w.Cost, 7);
  std::swap(before, AddonRows);  // the copy kept its own rows
  WeaponData(8, w);
  EXPECT_EQ(w.Cost, 5);
  EXPECT_FALSE(HasAddonWeapon(10));
  // A bad row for weapon 10 makes HasAddonWeapon true, and only the lookup of weapon 10 fails.
  AddRow(2, 10, bad);
  EXPECT_TRUE(HasAddonWeapon(10));
  WeaponData(8, w);  // other weapons read as before
  EXPECT_THROW(WeaponData(10, w), std::invalid_argument);
}

TEST_F(WeaponRules, UncataloguedSlotFromAFileCostsNothing) {
  auto rec = Character();
  AddWeapon(8, rec);
  // Code 120 is beyond the catalogue. RecalcWeapons keeps the code and the weight of 2.0 but sets
  // the cost to 0, so the totals are 6 and 3.
  rec.Weapons[1].Weapon = 120;
  rec.Weapons[1].Quality = 10;
  rec.Weapons[1].Weight = 2.0;
  rec.Weapons[1].Cost = 99.0;
  RecalcWeapons(rec);
  EXPECT_EQ(rec.Weapons[1].Weapon, 120);
  EXPECT_EQ(rec.Weapons[1].Cost, 0.0);
  EXPECT_EQ(rec.WeaponCost, 6.0);
  EXPECT_EQ(rec.WeaponWeight, 3.0);
}

TEST_F(WeaponRules, ClearWeaponsKeepsTheCostUntilTheNextRecalculation) {
  auto rec = Character();
  AddWeapon(15, rec);
  // ClearWeapons empties the slots and zeroes the weight total. It leaves WeaponCost at the 150 of
  // weapon 15 until RecalcWeapons runs.
  ClearWeapons(rec);
  EXPECT_EQ(rec.WeaponCost, 150.0);
  EXPECT_EQ(rec.WeaponWeight, 0.0);
  EXPECT_TRUE(Carried(rec).empty());
  RecalcWeapons(rec);
  EXPECT_EQ(rec.WeaponCost, 0.0);
}

TEST_F(WeaponRules, OtherEquipmentReset) {
  auto rec = Character();
  rec.OtherWeight[3].Name.set("Rope");
  rec.OtherWeight[3].Weight = 5;
  // The reset names the first entry Backpack (Total) and blanks the name and weight of the others.
  ClearOtherEquipment(rec);
  EXPECT_EQ(rec.OtherWeight[0].Name.str(), "Backpack (Total)");
  EXPECT_EQ(rec.OtherWeight[3].Name.str(), "");
  EXPECT_EQ(rec.OtherWeight[3].Weight, 0.0);
}

namespace {

// A character with the given mastery levels in the given weapon skills.
TCharacterRecord WithWeaponSkills(std::vector<std::pair<int, int>> skills, int socialClass = 2) {
  // Starts from the fixture's character and sets only the social class and the listed mastery
  // levels.
  auto rec = EquipmentTest::Character();
  rec.SocialClass = static_cast<uint8_t>(socialClass);
  for (auto [skill, ml] : skills) rec.Skill(skill).MasteryLevel = static_cast<uint8_t>(ml);
  return rec;
}

// The weapons the choice gives, in slot order.
std::vector<int> Chosen(TCharacterRecord rec) {
  // The record is taken by value, so each call chooses on a fresh copy.
  ChooseWeaponsFromSkills(rec);
  return Carried(rec);
}

}  // namespace

TEST_F(WeaponRules, ChoiceFromTheBestSkills) {
  struct Case {
    std::vector<std::pair<int, int>> skills;
    int socialClass;
    std::vector<int> weapons;  // carried, in slot order
  } cases[] = {
      {{}, 2, {}},
      {{{554, 60}}, 2, {}},    // 554 gives nothing
      {{{573, 30}}, 2, {21}},  // one skill, one weapon
      {{{573, 30}}, 6, {21}},
      {{{555, 50}, {556, 40}, {557, 40}}, 2, {2, 3}},             // 50, 40, 40: first and second
      {{{555, 40}, {556, 40}, {557, 50}}, 2, {2, 4}},             // 40, 40, 50: third and first
      {{{555, 40}, {556, 40}, {557, 40}, {558, 50}}, 2, {3, 5}},  // fourth and second
      {{{555, 30}, {556, 30}, {557, 30}}, 2, {2, 3}},             // second and first
      {{{587, 70}, {555, 20}}, 2, {2, 45}},
      // Social class 6: nearest(0.75 x length).
      {{{555, 10}, {556, 20}, {557, 30}, {558, 40}, {559, 50}}, 6, {3, 4, 5, 6}},
      {{{555, 10}, {556, 20}, {557, 30}, {558, 40}, {559, 50}, {560, 60}}, 6, {4, 5, 6, 7}},
      {{{555, 10}, {556, 20}}, 6, {2, 3}},
  };
  // At class 2, up to two weapons are chosen, and which ones win among ties follows the orders
  // noted in the cases. At class 6, the count is 0.75 x the number of skills rounded half to even.
  // So 5 skills give 4 (3.75), 6 give 4 (4.5) and 2 give 2 (1.5).
  for (const auto& c : cases) {
    auto rec = WithWeaponSkills(c.skills, c.socialClass);
    EXPECT_EQ(Chosen(rec), c.weapons) << c.skills.size() << " skills, class " << c.socialClass;
  }
}

TEST_F(WeaponRules, ChoiceAddsTheBestFirst) {
  // With the random offset on, the order of the adds is the order of the draws:
  // the first weapon added gets the first offset (-4 from state 0).
  Config.RandomWeaponQuality = 1;
  RandomState = 0;
  auto tie = WithWeaponSkills({{555, 40}, {556, 40}, {557, 40}, {558, 50}});
  ChooseWeaponsFromSkills(tie);
  // Weapon 5 (skill 558) first: offset -4; then weapon 3 (skill 556): -3.
  EXPECT_EQ(Carried(tie), (std::vector<int>{3, 5}));
  // Slots end up sorted by code, so weapon 3 with offset -3 sits first even though it was added
  // second.
  EXPECT_EQ(tie.Weapons[0].Quality, 14 - 3);
  EXPECT_EQ(tie.Weapons[1].Quality, 13 - 4);

  RandomState = 0;
  auto three = WithWeaponSkills({{555, 30}, {556, 30}, {557, 30}});
  ChooseWeaponsFromSkills(three);
  // The second weapon (3) first, then the first (2).
  EXPECT_EQ(three.Weapons[0].Weapon, 2);
  // Weapon 2 took the second offset and weapon 3 the first, so weapon 3 was added first.
  EXPECT_EQ(three.Weapons[0].Quality, 12 - 3);
  EXPECT_EQ(three.Weapons[1].Weapon, 3);
  EXPECT_EQ(three.Weapons[1].Quality, 14 - 4);
}

TEST_F(WeaponRules, DamagedWeaponBlocksNeverReadPastATable) {
  // For 300 seeds, the slot bytes are filled at random, then recalculated and given one add. A
  // RangeError is tolerated, but any slot left with a code outside 1 to 53 other than 255 must
  // cost 0.
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    auto rec = Character();
    RandomState = seed;
    // Overwrites the whole slot array as raw bytes: codes, qualities and reserved fields alike.
    auto* weapons = reinterpret_cast<unsigned char*>(rec.Weapons);
    for (std::size_t i = 0; i < sizeof rec.Weapons; ++i) {
      uint32_t b = RandomBelow(256);
      weapons[i] = static_cast<unsigned char>(b);
    }
    for (auto& slot : rec.Weapons) {
      uint32_t w = RandomBelow(100);
      // Weights are reset to tenths from 0 to 9.9, since random bytes in a double can form any
      // value, NaN included.
      slot.Weight = w / 10.0;
    }
    try {
      RecalcWeapons(rec);
      // 1 + seed % 53 keeps the added code within 1 to 53.
      AddWeapon(1 + seed % 53, rec);
    } catch (const RangeError&) {
    }
    for (const auto& slot : rec.Weapons)
      if (slot.Weapon != 255 && (slot.Weapon < 1 || slot.Weapon > 53)) {
        EXPECT_EQ(slot.Cost, 0.0);
      }
  }
}
