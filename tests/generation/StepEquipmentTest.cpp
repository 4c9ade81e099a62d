/*
 * Checks the equipment and age steps, from their tables up to whole characters: armour set and age
 * increment per occupation, the age roll and its draw count, armour size and set, weapon choice
 * with derived combat values, and full GenerateInto runs. The fixture clears AddonRows and turns
 * on random armour and weapon quality. Character gives a record that held stale totals before
 * ClearCharacter ran, with fixed attributes, occupation and weight. Tests seed RandomState, run
 * one step or a RunSteps range on a TGenerationState over that record, and replay the expected
 * draws by hand to pin both values and draw order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "GlobalsGuard.h"
#include "StepRange.h"
#include "files/Config.h"
#include "generation/Generator.h"
#include "generation/StepEquipment.h"
#include "model/AddonRows.h"
#include "rules/Armour.h"
#include "rules/ArmourSets.h"
#include "rules/CombatValues.h"
#include "model/ConfigRecord.h"
#include "model/Random.h"
#include "rules/Weapons.h"

namespace {

class EquipmentSteps : public GuardedGlobalsTest {
 protected:
  // Quality draws stay on for every test; the fixed-seed test below replays three armour quality
  // draws and two weapon offsets and relies on them.
  void SetUp() override {
    AddonRows.clear();
    Config.RandomArmourQuality = 1;
    Config.RandomWeaponQuality = 1;
  }

  // A cleared character as step 37 finds it: body, attributes, occupation.
  static TCharacterRecord Character(int occupation, int weight = 150) {
    TCharacterRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.Edition = 2;
    rec.ArmourSizeFactor = 3.0;  // stale values of an earlier character
    rec.ArmourSize = 9;
    rec.WeaponCost = 77.0;
    rec.Load = 55.0;
    rec.Encumbrance = 9;
    // ClearCharacter runs after the stale values are set, so tests that expect zero totals show
    // what it or the steps reset.
    ClearCharacter(rec);
    rec.Created = rec.Modified = 0.0;  // the clock is not part of the comparison
    // All fourteen attributes roll 12, so derived values differ only through occupation, weight
    // and skills.
    for (int n = 1; n <= 14; ++n) rec.Attribute(n).Roll = 12;
    rec.Occupation = static_cast<int16_t>(occupation);
    rec.Weight = static_cast<uint16_t>(weight);
    return rec;
  }

  static int Worn(const TCharacterRecord& rec) {
    int n = 0;
    for (const auto& a : rec.Armour)
      if (a.Piece != 255) ++n;
    return n;
  }
};

}  // namespace

TEST_F(EquipmentSteps, OccupationArmourSets) {
  struct {
    int occupation, set;
  } cases[] = {{1, 1},   {9, 9},    {11, 2},   {16, 10},  {17, 19}, {18, 3},   {21, 5},
               {25, 8},  {33, 7},   {36, 7},   {49, 4},   {70, 25}, {71, 26},  {74, 23},
               {76, 6},  {77, 38},  {81, 38},  {82, 29},  {86, 1},  {150, 1},  {156, 10},
               {168, 4}, {225, 18}, {226, 15}, {230, 14}, {250, 1}, {285, 26}, {289, 1},
               {0, 0},   {87, 0},   {149, 0},  {231, 0},  {249, 0}, {290, 0},  {-1, 0}};
  // The cases sit on each edge of the ranges: 86 and 87, 149 and 150, 230 and 231, 249 and 250,
  // 289 and 290, plus 0 and -1.
  for (auto c : cases) EXPECT_EQ(OccupationArmourSet(c.occupation), c.set) << c.occupation;
  // Every occupation code in use wears a set.
  for (int code = 1; code <= 289; ++code) {
    // Codes in use are 1 to 86, 150 to 230 and 250 to 289; every other code up to 289 must map to
    // set 0.
    bool inUse = code <= 86 || (code >= 150 && code <= 230) || code >= 250;
    EXPECT_EQ(OccupationArmourSet(code) != 0, inUse) << code;
  }
}

TEST_F(EquipmentSteps, AgeIncrements) {
  struct {
    int occupation, years;
  } cases[] = {{0, 0},  {1, 4},  {9, 3},  {10, 1}, {11, 5}, {18, 2}, {25, 2}, {32, 6},  {33, 7},
               {60, 9}, {76, 6}, {77, 7}, {82, 7}, {85, 1}, {86, 1}, {87, 0}, {150, 0}, {289, 0}};
  for (auto c : cases) EXPECT_EQ(AgeIncrement(c.occupation), c.years) << c.occupation;
  // Each occupation from 1 to 86 must add at least one year, while the cases show codes above 86
  // adding none.
  for (int code = 1; code <= 86; ++code) EXPECT_GT(AgeIncrement(code), 0) << code;
}

TEST_F(EquipmentSteps, AgeRollGoldenDraws) {
  auto rec = Character(60);
  rec.MilitiaDuty = 1;
  TGenerationState s(rec);
  RandomState = 0;
  GenerateAge(s);
  EXPECT_EQ(rec.Age, 24);  // d3 1, d 4, d' 87: 13 + 1 + 9 + 2 - 1
  // The state after the step must equal three plain draws from the same seed; this pins how many
  // draws GenerateAge takes, not their bounds.
  uint32_t after = RandomState;
  RandomState = 0;
  for (int i = 0; i < 3; ++i) RandomBelow(100);
  EXPECT_EQ(after, RandomState);

  auto young = Character(150);
  TGenerationState t(young);
  RandomState = 12345;
  GenerateAge(t);
  EXPECT_EQ(young.Age, 15);  // d3 2, d 29: no second draw
  after = RandomState;
  RandomState = 12345;
  for (int i = 0; i < 2; ++i) RandomBelow(100);
  EXPECT_EQ(after, RandomState);
}

TEST_F(EquipmentSteps, AgeBands) {
  // Occupation 60 with militia duty and d3 = 3: 27, 28 or 26.
  auto rec = Character(60);
  rec.MilitiaDuty = 1;
  int seen[40] = {};
  for (uint32_t seed = 0; seed < 2000; ++seed) {
    RandomState = seed;
    ++seen[RollAge(3, rec)];
  }
  EXPECT_GT(seen[27], 1400);
  EXPECT_GT(seen[26], 100);
  EXPECT_GT(seen[28], 100);
  // The three counts summing to 2000 shows that no other age occurs for this occupation and d3.
  EXPECT_EQ(seen[26] + seen[27] + seen[28], 2000);
  // Militia duty 2 adds nothing; an occupation above 86 gives 14..16 before the +-1.
  auto other = Character(150);
  other.MilitiaDuty = 2;
  for (uint32_t seed = 0; seed < 500; ++seed) {
    RandomState = seed;
    int age = RollAge(1 + seed % 3, other);
    EXPECT_GE(age, 13);
    EXPECT_LE(age, 17);
  }
}

TEST_F(EquipmentSteps, ArmourSizeAndSet) {
  struct Case {
    int occupation, weight, size, worn;
  } cases[] = {{77, 150, 6, 11}, {70, 250, 9, 8}, {1, 60, 1, 3}, {0, 150, 6, 0}};
  for (auto c : cases) {
    auto rec = Character(c.occupation, c.weight);
    TGenerationState s(rec);
    RandomState = 1;
    AssignArmourSize(s);
    AssignArmourSetStep(s);
    EXPECT_EQ(rec.ArmourSize, c.size) << c.occupation;
    EXPECT_EQ(Worn(rec), c.worn) << c.occupation;
    auto pieces = ArmourSetPieces(OccupationArmourSet(c.occupation));
    // Pieces fill the slots in the set's own order, starting at slot 0.
    for (std::size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(rec.Armour[i].Piece, pieces[i]);
  }
  // Weights and costs use the factor of step 37.
  auto rec = Character(77, 220);
  TGenerationState s(rec);
  AssignArmourSize(s);
  AssignArmourSetStep(s);
  // At weight 220 the factor is 1.2, so the first piece weighs 2.4 times 1.2, which is 2.88.
  EXPECT_EQ(rec.ArmourSizeFactor, 1.2);
  EXPECT_NEAR(rec.Armour[0].Weight, 2.4 * 1.2, 1e-9);  // Cowl;Quilt
  EXPECT_NEAR(rec.Load, rec.ArmourWeight, 1e-9);
}

TEST_F(EquipmentSteps, DerivedValuesWithWeapons) {
  auto rec = Character(77);
  // Three weapon skills are set, but the expectations below carry only weapons 3 and 15 and leave
  // slot 2 empty.
  rec.Skill(551).MasteryLevel = 61;
  rec.Skill(568).MasteryLevel = 70;  // Broadsword
  rec.Skill(556).MasteryLevel = 55;  // Kiteshield
  rec.Skill(589).MasteryLevel = 40;  // Javelin
  TGenerationState s(rec);
  RandomState = 7;
  RunSteps(s, AssignArmourSize, ComputeDerivedValues);
  EXPECT_EQ(rec.Weapons[0].Weapon, 3);
  EXPECT_EQ(rec.Weapons[1].Weapon, 15);
  EXPECT_EQ(rec.Weapons[2].Weapon, 255);
  EXPECT_EQ(rec.WeaponWeight, 10.0);
  EXPECT_NEAR(rec.Load, rec.ArmourWeight + 10.0, 1e-9);
  EXPECT_EQ(rec.Mobility, 60);
  EXPECT_EQ(rec.Dodge, 60);
  EXPECT_EQ(rec.Initiative, 61);
  EXPECT_EQ(rec.FPRecovery, 2);
  EXPECT_EQ(rec.Endurance, 12);
}

TEST_F(EquipmentSteps, NoWeaponAndNoArmourLeavesNoStaleTotals) {
  // Occupation 0 has no armour set and no weapon skill is set, so every total must come back to
  // zero despite the stale values.
  auto rec = Character(0);
  rec.WeaponCost = 42.0;  // as an earlier character might have left it
  rec.Load = 13.0;
  rec.Encumbrance = 3;
  TGenerationState s(rec);
  RunSteps(s, AssignArmourSize, ComputeDerivedValues);
  EXPECT_EQ(rec.WeaponCost, 0.0);
  EXPECT_EQ(rec.WeaponWeight, 0.0);
  EXPECT_EQ(rec.Load, 0.0);
  EXPECT_EQ(rec.Encumbrance, 0);

  // With armour but no weapon the load is the armour's.
  auto dressed = Character(1);
  dressed.WeaponCost = 42.0;
  TGenerationState t(dressed);
  RunSteps(t, AssignArmourSize, ComputeDerivedValues);
  EXPECT_EQ(dressed.WeaponCost, 0.0);
  EXPECT_NEAR(dressed.Load, dressed.ArmourWeight, 1e-9);
  EXPECT_GT(dressed.Load, 0.0);
}

TEST_F(EquipmentSteps, StepsFromAFixedSeedGiveOneCharacter) {
  auto run = [](uint32_t seed) {
    auto rec = Character(38, 180);
    rec.MilitiaDuty = 1;
    rec.Skill(553).MasteryLevel = 45;
    rec.Skill(598).MasteryLevel = 52;
    rec.Skill(573).MasteryLevel = 30;
    TGenerationState s(rec);
    RandomState = seed;
    RunSteps(s, AssignArmourSize, GenerateAge);
    return rec;
  };
  auto a = run(4242);
  auto b = run(4242);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  // Occupation 38 wears Leather 1 (17, 20, 22): three quality draws in set
  // order; then the Shortbow (best skill) and the Fightingclaw get their
  // offsets; then d3 and the age draws.
  RandomState = 4242;
  int q17 = RollArmourQuality();
  int q20 = RollArmourQuality();
  int q22 = RollArmourQuality();
  // The Shortbow's offset is drawn before the Fightingclaw's, yet the Fightingclaw ends in slot 0.
  int o48 = RollWeaponQualityOffset();
  int o1 = RollWeaponQualityOffset();
  int d3 = RollDice(1, 3, 0);
  auto probe = Character(38, 180);
  probe.MilitiaDuty = 1;
  // RollAge gets a fresh record with the same occupation and militia duty, and the state left by
  // the replayed draws.
  int age = RollAge(d3, probe);
  EXPECT_EQ(a.Armour[0].Piece, 17);
  EXPECT_EQ(a.Armour[0].Quality, q17);
  EXPECT_EQ(a.Armour[1].Piece, 20);
  EXPECT_EQ(a.Armour[1].Quality, q20);
  EXPECT_EQ(a.Armour[2].Piece, 22);
  EXPECT_EQ(a.Armour[2].Quality, q22);
  EXPECT_EQ(a.Weapons[0].Weapon, 1);  // Fightingclaw, base quality 9
  EXPECT_EQ(a.Weapons[0].Quality, 9 + o1);
  EXPECT_EQ(a.Weapons[1].Weapon, 48);  // Shortbow, base quality 10
  EXPECT_EQ(a.Weapons[1].Quality, 10 + o48);
  EXPECT_EQ(a.ArmourSize, 7);
  EXPECT_EQ(a.ArmourSizeFactor, 1.1);
  EXPECT_EQ(a.Age, age);
  auto c = run(4243);
  // A neighbouring seed must give a different record.
  EXPECT_NE(std::memcmp(&a, &c, sizeof a), 0);
}

TEST_F(EquipmentSteps, WholeGenerationRunsTheEquipmentSteps) {
  TCharacterRecord rec;
  std::memset(&rec, 0, sizeof rec);
  rec.Edition = 1;
  rec.WeaponCost = 99.0;
  // Class limits some occupation of every culture meets.
  Config.PlayerLow = Config.ParentLow = 1;
  Config.PlayerHigh = Config.ParentHigh = 6;
  RandomState = 3;
  GenerateInto(rec, "Addon.add");
  EXPECT_EQ(rec.WeaponCost, 0.0);
  EXPECT_GE(rec.ArmourSize, 1);
  EXPECT_GT(rec.ArmourSizeFactor, 0.0);
  EXPECT_GE(rec.Age, 13);
  EXPECT_EQ(rec.AddonFile.str(), "Addon.add");
}

TEST_F(EquipmentSteps, GeneratedCharactersAreDressedArmedAndAged) {
  SetDefaultConfig();
  int checked = 0, armed = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    TCharacterRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.Edition = static_cast<uint8_t>(1 + seed % 2);
    rec.SpellEdition = 2;
    RandomState = seed * 7919u;
    try {
      GenerateInto(rec, "");
    } catch (const GenerationError&) {
      continue;  // limits no occupation satisfies: nothing to check
    }
    SCOPED_TRACE("seed " + std::to_string(seed) + " occupation " + std::to_string(rec.Occupation));
    auto pieces = ArmourSetPieces(OccupationArmourSet(rec.Occupation));
    for (int k = 0; k < kArmourSlots; ++k)
      EXPECT_EQ(rec.Armour[k].Piece, k < static_cast<int>(pieces.size()) ? pieces[k] : 255);
    // ArmourSizeOf runs on a copy, so any change it makes stays out of rec; the factor it returns
    // must equal the stored one.
    TCharacterRecord sized = rec;
    EXPECT_EQ(rec.ArmourSizeFactor, ArmourSizeOf(sized));
    EXPECT_EQ(rec.ArmourSize, sized.ArmourSize);

    int skills = 0;
    // Skills 553 to 603, leaving out 554, count as weapon skills when they have a mastery level.
    for (int s = 553; s <= 603; ++s)
      if (s != 554 && rec.Skill(s).MasteryLevel != 0) ++skills;
    int carried = 0;
    for (const auto& w : rec.Weapons)
      if (w.Weapon != 255) ++carried;
    int expected = std::min(skills, 2);
    // Social class 6 with more than one weapon skill carries three quarters of them, rounded by
    // nearbyint in the default round-to-nearest-even mode and never fewer than 1. For example, 5
    // skills give 3.75, so 4; 6 give 4.5, so 4; 2 give 1.5, so 2.
    if (rec.SocialClass == 6 && skills > 1)
      expected = std::max(1, static_cast<int>(std::nearbyint(0.75 * skills)));
    EXPECT_EQ(carried, expected);
    if (skills == 0) {
      EXPECT_EQ(rec.WeaponCost, 0.0);
    }
    ++checked;
    if (carried > 0) ++armed;

    EXPECT_NEAR(rec.Load, rec.ArmourWeight + rec.WeaponWeight, 1e-9);
    EXPECT_GE(rec.Age, 13);
    EXPECT_LE(rec.Age, 28);
    TCharacterRecord factors = rec;
    RecalcCombatFactors(factors);
    CalcEndurance(factors);
    // Recomputing combat factors and endurance on a copy must change no byte, so the stored values
    // already agree with the rest of the record.
    EXPECT_EQ(std::memcmp(&factors, &rec, sizeof rec), 0);
  }
  // More than 30 of the 40 seeds must generate and more than 10 must carry a weapon, so the checks
  // cannot pass on skipped or unarmed characters alone.
  EXPECT_GT(checked, 30);
  EXPECT_GT(armed, 10);
}
