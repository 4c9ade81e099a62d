// Steps 37-40: armour size, armour set of the occupation, weapons and the
// combat values, age.
#include "generation/StepEquipment.h"

#include <algorithm>
#include <iterator>

#include "generation/Steps.h"
#include "rules/Armour.h"
#include "rules/ArmourSets.h"
#include "rules/CombatValues.h"
#include "model/Random.h"
#include "rules/Weapons.h"

namespace {

// An inclusive range of occupation codes and the value every code in it maps to; a single code is
// written with first equal to last.
struct TCodeRange {
  int first, last, value;
};

// Occupation code -> armour set; codes not listed wear nothing (set 0).
constexpr TCodeRange kOccupationArmourSet[] = {
    // 1 Cloth 1
    {1, 8, 1},
    {10, 10, 1},
    {12, 14, 1},
    {20, 20, 1},
    {22, 23, 1},
    {26, 29, 1},
    {31, 32, 1},
    {37, 37, 1},
    {39, 41, 1},
    {46, 48, 1},
    {50, 51, 1},
    {58, 59, 1},
    {61, 62, 1},
    {65, 66, 1},
    {69, 69, 1},
    {85, 86, 1},
    {150, 155, 1},
    {161, 161, 1},
    {164, 167, 1},
    {169, 184, 1},
    {186, 188, 1},
    {194, 194, 1},
    {196, 196, 1},
    {205, 205, 1},
    {207, 221, 1},
    {250, 250, 1},
    {253, 253, 1},
    {255, 258, 1},
    {260, 260, 1},
    {262, 264, 1},
    {267, 269, 1},
    {275, 278, 1},
    {281, 281, 1},
    {288, 289, 1},
    // 2 Cloth 2
    {11, 11, 2},
    {15, 15, 2},
    {19, 19, 2},
    {24, 24, 2},
    {43, 44, 2},
    {53, 53, 2},
    {55, 55, 2},
    {57, 57, 2},
    {60, 60, 2},
    {63, 64, 2},
    {162, 163, 2},
    {185, 185, 2},
    {189, 189, 2},
    {192, 193, 2},
    {195, 195, 2},
    {197, 197, 2},
    {200, 204, 2},
    {206, 206, 2},
    {224, 224, 2},
    {252, 252, 2},
    {254, 254, 2},
    {272, 272, 2},
    {274, 274, 2},
    {279, 280, 2},
    // 3 Cloth 3 .. 8 Cloth 8
    {18, 18, 3},
    {49, 49, 4},
    {168, 168, 4},
    {21, 21, 5},
    {76, 76, 6},
    {33, 36, 7},
    {25, 25, 8},
    // 9 Cloth/Leather 1
    {9, 9, 9},
    {30, 30, 9},
    {52, 52, 9},
    {56, 56, 9},
    {67, 67, 9},
    {73, 73, 9},
    {190, 191, 9},
    {251, 251, 9},
    {259, 259, 9},
    {270, 270, 9},
    {273, 273, 9},
    {282, 282, 9},
    {284, 284, 9},
    // 10 Cloth/Leather 2
    {16, 16, 10},
    {156, 158, 10},
    {198, 199, 10},
    // 14, 15, 18 Cloth/Ring
    {230, 230, 14},
    {226, 226, 15},
    {225, 225, 18},
    {227, 229, 18},
    // 19 Leather 1
    {17, 17, 19},
    {38, 38, 19},
    {42, 42, 19},
    {45, 45, 19},
    {54, 54, 19},
    {68, 68, 19},
    {83, 84, 19},
    {159, 160, 19},
    {222, 223, 19},
    {261, 261, 19},
    {265, 266, 19},
    {271, 271, 19},
    {283, 283, 19},
    {286, 287, 19},
    // 23, 25 Leather/Kurbul; 26 Leather/Ring 1; 29 Leather/Mail 1; 38 Mail/Plate 1
    {74, 74, 23},
    {70, 70, 25},
    {71, 72, 26},
    {75, 75, 26},
    {285, 285, 26},
    {82, 82, 29},
    {77, 81, 38},
};

// Occupation code -> years added to the base age; codes not listed add 0.
constexpr TCodeRange kAgeIncrement[] = {
    {10, 10, 1}, {16, 16, 1}, {19, 20, 1}, {24, 24, 1}, {29, 29, 1}, {85, 86, 1}, {18, 18, 2},
    {25, 25, 2}, {9, 9, 3},   {12, 13, 3}, {21, 21, 3}, {30, 30, 3}, {38, 38, 3}, {40, 40, 3},
    {49, 49, 3}, {1, 8, 4},   {14, 14, 4}, {26, 27, 4}, {31, 31, 4}, {34, 34, 4}, {37, 37, 4},
    {62, 62, 4}, {71, 73, 4}, {75, 75, 4}, {11, 11, 5}, {15, 15, 5}, {17, 17, 5}, {22, 23, 5},
    {28, 28, 5}, {44, 46, 5}, {48, 48, 5}, {57, 57, 5}, {63, 63, 5}, {65, 65, 5}, {70, 70, 5},
    {74, 74, 5}, {83, 84, 5}, {32, 32, 6}, {39, 39, 6}, {51, 51, 6}, {53, 56, 6}, {58, 58, 6},
    {61, 61, 6}, {67, 67, 6}, {76, 76, 6}, {33, 33, 7}, {35, 36, 7}, {41, 43, 7}, {47, 47, 7},
    {50, 50, 7}, {52, 52, 7}, {59, 59, 7}, {64, 64, 7}, {66, 66, 7}, {68, 69, 7}, {77, 82, 7},
    {60, 60, 9},
};

// Scans the table in order and returns the value of the first range that contains the code, so if
// ranges ever overlap the earlier entry wins. A code in no range gives 0, which means set 0 (no
// armour) for the armour table and no extra years for the age table.
template <std::size_t N>
int LookUp(const TCodeRange (&table)[N], int code) {
  for (const auto& r : table)
    if (code >= r.first && code <= r.last) return r.value;
  return 0;
}

}  // namespace

int OccupationArmourSet(int occupation) { return LookUp(kOccupationArmourSet, occupation); }

int AgeIncrement(int occupation) { return LookUp(kAgeIncrement, occupation); }

// Worked example: d3 = 2, occupation 49 (increment 3) and militia duty 1 give 13 + 2 + 3 + 2 = 20.
// A first d100 of 15 calls for the second die, and a second roll of 73 lowers the age to 19.
int RollAge(int d3, const TCharacterRecord& rec) {
  int age = 13 + d3 + AgeIncrement(rec.Occupation);
  if (rec.MilitiaDuty == 1) age += 2;
  // The first d100 is always drawn. Only a roll of 20 or less draws the second, so each call takes
  // one or two values from the random source.
  uint32_t draw = RandomBelow(100);
  int d = static_cast<int>(draw) + 1;
  if (d <= 20) {
    uint32_t second = RandomBelow(100);
    int d2 = static_cast<int>(second) + 1;
    // 1..50 adds a year and 51..100 takes one away, so a fifth of characters shift by one year,
    // evenly up or down.
    age += d2 <= 50 ? 1 : -1;
  }
  return age;
}

// Step 37.
void AssignArmourSize(TGenerationState& s) { s.c.ArmourSizeFactor = ArmourSizeOf(s.c); }

// Step 38. The armour block is empty here (step 0 cleared it).
void AssignArmourSetStep(TGenerationState& s) {
  // Occupations missing from the armour table pass set 0 here.
  ApplyArmourSet(OccupationArmourSet(s.c.Occupation), s.c);
}

// Step 39.
void ComputeDerivedValues(TGenerationState& s) {
  ChooseWeaponsFromSkills(s.c);
  // Without a weapon no weapon recalculation has run: settle the weapon
  // totals here, and without armour either the load, so that nothing of an
  // earlier record survives in them.
  auto armed = std::any_of(std::begin(s.c.Weapons), std::end(s.c.Weapons),
                           [](const TWeaponSlot& w) { return w.Weapon != 255; });
  // In both arrays a value of 255 marks an empty slot, so a record with every slot at 255 counts
  // as unarmed or unarmoured.
  auto armoured = std::any_of(std::begin(s.c.Armour), std::end(s.c.Armour),
                              [](const TArmourSlot& a) { return a.Piece != 255; });
  // The weapon totals are recomputed only for an unarmed character. Load and encumbrance are
  // zeroed only when the character has neither a weapon nor any armour.
  if (!armed) {
    WeaponWeightTotal(s.c);
    WeaponCostTotal(s.c);
    if (!armoured) {
      s.c.Load = 0.0;
      s.c.Encumbrance = 0;
    }
  }
  // Combat factors and endurance are recalculated for every character, armed or not, after the
  // totals above are settled.
  RecalcCombatFactors(s.c);
  CalcEndurance(s.c);
}

// Step 40.
void GenerateAge(TGenerationState& s) {
  // The d3 gives a base of 14..16 before the occupation increment, the militia years and the
  // one-year adjustment in RollAge.
  uint16_t d3 = RollDice(1, 3, 0);
  s.c.Age = RollAge(d3, s.c);
}
