/*
 * Tests the combat value rules. RecalcCombatFactors derives Mobility, then Dodge, then Initiative,
 * plus FPRecovery, storing each as it goes, so a RangeError keeps earlier results and leaves later
 * fields untouched. RecalcLoad sums the carried weights into Load, derives FatigueRate and
 * Encumbrance and then reruns the combat factors. CalcInitiative and CalcEndurance change
 * behaviour with Edition, and ArmourSizeOf maps weight plus obesity to a size band. An attribute's
 * value is its Roll plus Modifier plus Adjustment.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "rules/CombatValues.h"
#include "model/Errors.h"

namespace {

// A zeroed record with the given attribute values (STR, END, DEX, AGL, SPD, WIL).
TCharacterRecord WithAttributes(int str, int end, int dex, int agl, int spd, int wil,
                                uint8_t edition = 1) {
  TCharacterRecord rec;
  std::memset(&rec, 0, sizeof rec);
  rec.Edition = edition;
  rec.Attribute(2).Roll = static_cast<int8_t>(str);
  rec.Attribute(3).Roll = static_cast<int8_t>(end);
  rec.Attribute(4).Roll = static_cast<int8_t>(dex);
  rec.Attribute(5).Roll = static_cast<int8_t>(agl);
  rec.Attribute(6).Roll = static_cast<int8_t>(spd);
  rec.Attribute(14).Roll = static_cast<int8_t>(wil);
  return rec;
}

}  // namespace

// Mobility is 5 × SPD and Dodge 5 × AGL (SPD 11 gives 55, AGL 9 gives 45). FPRecovery rounds END /
// 6 half to even, with a floor of 1: 2.5 gives 2, 3.5 gives 4 and 0.5 is raised to 1.
TEST(CombatValues, FactorsForSeveralAttributeSets) {
  struct Case {
    int str, end, dex, agl, spd, wil;
    int mobility, dodge, initiative, fpRecovery;
  } cases[] = {
      {10, 10, 10, 10, 10, 10, 50, 50, 50, 2},
      {12, 3, 14, 9, 11, 15, 55, 45, 52, 1},    // END 3: nearest(0.5) = 0, raised to 1
      {12, 9, 14, 9, 11, 15, 55, 45, 58, 2},    // END 9: nearest(1.5) = 2
      {12, 15, 14, 9, 11, 15, 55, 45, 64, 2},   // END 15: nearest(2.5) = 2
      {18, 21, 18, 18, 18, 18, 90, 90, 93, 4},  // nearest(3.5) = 4
  };
  for (const auto& c : cases) {
    auto rec = WithAttributes(c.str, c.end, c.dex, c.agl, c.spd, c.wil);
    rec.Attribute(3).Modifier = 0;
    RecalcCombatFactors(rec);
    EXPECT_EQ(rec.Mobility, c.mobility) << "END " << c.end;
    EXPECT_EQ(rec.Dodge, c.dodge) << "END " << c.end;
    EXPECT_EQ(rec.Initiative, c.initiative) << "END " << c.end;
    EXPECT_EQ(rec.FPRecovery, c.fpRecovery) << "END " << c.end;
  }
}

// Roll 10 + Modifier 2 + Adjustment −1 gives SPD 11, hence Mobility 55.
TEST(CombatValues, AttributeValueIsTheSumOfItsThreeParts) {
  auto rec = WithAttributes(10, 10, 10, 10, 10, 10);
  rec.Attribute(6).Modifier = 2;
  rec.Attribute(6).Adjustment = -1;  // SPD 11
  CalcMobility(rec);
  EXPECT_EQ(rec.Mobility, 55);
}

// Edition 2 takes Initiative from skill 551's ML and Endurance from the rounded mean of STR, END
// and WIL. Edition 1 takes END itself, and edition 3 leaves both stored values alone.
TEST(CombatValues, InitiativeAndEnduranceByEdition) {
  auto rec = WithAttributes(10, 11, 9, 9, 9, 12, 2);
  rec.Skill(551).MasteryLevel = 47;
  CalcInitiative(rec);
  CalcEndurance(rec);
  EXPECT_EQ(rec.Initiative, 47);
  EXPECT_EQ(rec.Endurance, 11);  // nearest((10 + 11 + 12) / 3)

  auto rec2 = WithAttributes(10, 10, 9, 9, 9, 11, 2);
  CalcEndurance(rec2);
  EXPECT_EQ(rec2.Endurance, 10);  // nearest(10.33)

  auto rec1 = WithAttributes(10, 13, 9, 9, 9, 11, 1);
  CalcEndurance(rec1);
  EXPECT_EQ(rec1.Endurance, 13);

  auto rec3 = WithAttributes(10, 13, 9, 9, 9, 11, 3);
  rec3.Initiative = 77;
  rec3.Endurance = 66;
  CalcInitiative(rec3);
  CalcEndurance(rec3);
  EXPECT_EQ(rec3.Initiative, 77);
  EXPECT_EQ(rec3.Endurance, 66);
}

TEST(CombatValues, RecalcCombatFactorsNeverTouchesEndurance) {
  auto rec = WithAttributes(10, 10, 10, 10, 10, 10);
  rec.Endurance = 99;
  RecalcCombatFactors(rec);
  EXPECT_EQ(rec.Endurance, 99);
}

// SPD 51 gives exactly 255, the largest storable Mobility, and SPD 52 gives 260, which throws.
TEST(CombatValues, StoreThenCheckKeepsEarlierFields) {
  // SPD 52 gives 260: Mobility fails and nothing after it is computed.
  auto rec = WithAttributes(10, 10, 10, 10, 52, 10);
  rec.Dodge = 7;
  EXPECT_THROW(RecalcCombatFactors(rec), RangeError);
  EXPECT_EQ(rec.Dodge, 7);

  // A negative AGL fails Dodge after Mobility was stored.
  auto neg = WithAttributes(10, 10, 10, -3, 11, 10);
  neg.Initiative = 5;
  EXPECT_THROW(RecalcCombatFactors(neg), RangeError);
  EXPECT_EQ(neg.Mobility, 55);
  EXPECT_EQ(neg.Initiative, 5);

  auto fits = WithAttributes(10, 10, 10, 10, 51, 10);
  CalcMobility(fits);
  EXPECT_EQ(fits.Mobility, 255);
}

// Load is 10 + 12.5 + 2 + 0.5 = 25 from the weapon, armour and every OtherWeight slot. FatigueRate
// 2.5 rounds half to even to 2, and an empty load still gives FatigueRate 1.
TEST(CombatValues, LoadFatigueRateAndEncumbrance) {
  auto rec = WithAttributes(10, 10, 10, 10, 10, 10);
  rec.WeaponWeight = 10.0;
  rec.ArmourWeight = 12.5;
  rec.OtherWeight[0].Weight = 2.0;
  rec.OtherWeight[5].Weight = 0.5;
  RecalcLoad(rec);
  EXPECT_DOUBLE_EQ(rec.Load, 25.0);
  EXPECT_EQ(rec.FatigueRate, 2);  // nearest(2.5)
  EXPECT_EQ(rec.Encumbrance, 5);
  EXPECT_EQ(rec.Mobility, 50);  // the combat factors follow

  auto empty = WithAttributes(10, 10, 10, 10, 10, 10);
  RecalcLoad(empty);
  EXPECT_EQ(empty.Load, 0.0);
  EXPECT_EQ(empty.FatigueRate, 1);
  EXPECT_EQ(empty.Encumbrance, 0);
}

// END 0 throws DivisionError after Load is written but before FatigueRate and Encumbrance change.
TEST(CombatValues, EndOfZeroFailsAfterLoadIsStored) {
  auto rec = WithAttributes(10, 0, 10, 10, 10, 10);
  rec.ArmourWeight = 8.0;
  rec.FatigueRate = 3;
  rec.Encumbrance = 4;
  EXPECT_THROW(RecalcLoad(rec), DivisionError);
  EXPECT_EQ(rec.Load, 8.0);
  EXPECT_EQ(rec.FatigueRate, 3);
  EXPECT_EQ(rec.Encumbrance, 4);
}

// A negative END, a weight of 1e9 and a NaN weight all throw RangeError instead of storing a
// wrapped or meaningless integer.
TEST(CombatValues, NegativeEndOrHugeLoadIsARangeErrorNotAWrap) {
  auto rec = WithAttributes(10, -4, 10, 10, 10, 10);
  rec.ArmourWeight = 8.0;
  EXPECT_THROW(RecalcLoad(rec), RangeError);

  auto heavy = WithAttributes(10, 1, 10, 10, 10, 10);
  heavy.OtherWeight[0].Weight = 1e9;
  EXPECT_THROW(RecalcLoad(heavy), RangeError);

  auto nan = WithAttributes(10, 10, 10, 10, 10, 10);
  nan.OtherWeight[2].Weight = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(RecalcLoad(nan), RangeError);
}

// The band uses Weight + Obesity: 65 is size 1 and 66 size 2, with further edges at 75/76, 90/91
// and 285/286. Everything from 286 up is size 10, even 65535 + 65535. The factor is 0.5 + 0.1 per
// size above 1, compared exactly.
TEST(CombatValues, ArmourSizeBands) {
  struct Case {
    int weight, obesity, size;
    double factor;
  } cases[] = {
      {0, 0, 1, 0.5},          {1, 0, 1, 0.5},    {60, 5, 1, 0.5},   {66, 0, 2, 0.6},
      {75, 0, 2, 0.6},         {76, 0, 3, 0.7},   {90, 0, 3, 0.7},   {91, 0, 4, 0.8},
      {111, 0, 5, 0.9},        {136, 0, 6, 1.0},  {150, 16, 7, 1.1}, {201, 0, 8, 1.2},
      {285, 0, 9, 1.3},        {286, 0, 10, 1.4}, {999, 0, 10, 1.4}, {1000, 0, 10, 1.4},
      {65535, 65535, 10, 1.4},
  };
  for (const auto& c : cases) {
    TCharacterRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.Weight = static_cast<uint16_t>(c.weight);
    rec.Obesity = static_cast<uint16_t>(c.obesity);
    rec.ArmourSizeFactor = 9.0;
    EXPECT_EQ(ArmourSizeOf(rec), c.factor) << c.weight << "+" << c.obesity;
    EXPECT_EQ(rec.ArmourSize, c.size) << c.weight << "+" << c.obesity;
    EXPECT_EQ(rec.ArmourSizeFactor, 9.0);  // the caller stores the factor
  }
}
