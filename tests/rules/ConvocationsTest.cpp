/*
 * Tests the convocation and spell rules. These cover name lookups and the range-to-convocation
 * map, RollConvocation's single d100 draw from the global RandomState, and the fixed sunsign rule.
 * They also cover the sunsign and convocation modifiers, ComputeSpellBase, SpellMultiplier,
 * MemoryLevels and the per-convocation EKF and CML totals. Spells 1–600 fall in elemental
 * convocations 1–6 in blocks of 100, and 601–750 are Neutral (7). Rolling tests seed RandomState
 * through StateForD100 so each d100 is known.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GlobalsGuard.h"
#include "rules/Attributes.h"
#include "model/Random.h"
#include "rules/Convocations.h"

namespace {

// Every attribute value starts at 10, with edition 2, spell edition 2 and sunsign 1, so a test
// changes only what it checks.
TCharacterRecord EmptyCharacter() {
  TCharacterRecord c;
  std::memset(&c, 0, sizeof c);
  c.Edition = 2;
  c.SpellEdition = 2;
  c.Sunsign = 1;
  for (int a = 1; a <= 14; ++a) c.Attribute(a).Roll = 10;
  return c;
}

// Clearing Modifier and Adjustment makes the attribute's value exactly the given number.
void SetAttribute(TCharacterRecord& c, int attribute, int value) {
  c.Attribute(attribute).Roll = static_cast<int8_t>(value);
  c.Attribute(attribute).Modifier = 0;
  c.Attribute(attribute).Adjustment = 0;
}

// Puts the random state back when a test has moved it.

// The RandomState that makes the next RandomBelow(100) give d100 - 1.
uint32_t StateForD100(int d100) {
  // RandomBelow advances RandomState, so the caller must store the returned seed again before the
  // roll under test. The search takes the first seed from 0 upward.
  for (uint32_t s = 0; s < 10000000; ++s) {
    RandomState = s;
    if (RandomBelow(100) + 1 == static_cast<uint32_t>(d100)) return s;
  }
  ADD_FAILURE() << "no state for " << d100;
  return 0;
}

}  // namespace

// Only codes 0–7 have names. Spell 0, negative numbers and numbers above 750 belong to no
// convocation (0).
GUARDED_TEST(Convocations, NamesAndSpellConvocation) {
  const char* names[] = {"None",   "Lyahvi",  "Peleahn", "Jmorvi",
                         "Fyvria", "Odivshe", "Savorya", "Neutral/Gray"};
  for (int code = 0; code <= 7; ++code) EXPECT_EQ(ConvocationName(code), names[code]);
  EXPECT_EQ(ConvocationName(8), "");
  EXPECT_EQ(ConvocationName(255), "");

  struct {
    int spell, conv;
  } cases[] = {{0, 0},   {1, 1},   {100, 1}, {101, 2}, {538, 6},
               {600, 6}, {601, 7}, {750, 7}, {751, 0}, {-1, 0}};
  for (auto k : cases) EXPECT_EQ(SpellConvocation(k.spell), k.conv) << k.spell;
}

// For sunsign 1 with no cusp, d100 8 gives 1 and 9 gives 2, 33 gives 3 and 34 gives 4, and 83
// gives 5 and 84 gives 6. A cusp shifts these edges.
GUARDED_TEST(RollConvocation, BandEdges) {
  struct Case {
    int sunsign, cusp, d100, expected;
  } cases[] = {
      {1, 0, 1, 1},
      {1, 0, 8, 1},
      {1, 0, 9, 2},
      {1, 0, 33, 3},
      {1, 0, 34, 4},
      {1, 0, 83, 5},
      {1, 0, 84, 6},
      {1, 0, 100, 6},
      // Masara with a Lado cusp is the following sign (12 -> 1).
      {12, 1, 9, 1},
      {12, 1, 10, 2},
      {12, 1, 81, 5},
      {12, 1, 82, 6},
      // Masara with a Skorus cusp is "any other cusp".
      {12, 11, 15, 1},
      {12, 11, 16, 2},
      // Lado with an Ulandus cusp (following) and a Masara cusp (other).
      {1, 2, 6, 1},
      {1, 2, 7, 2},
      {1, 12, 10, 1},
      {1, 12, 11, 2},
      {8, 9, 30, 1},
      {8, 7, 27, 1},
      {8, 7, 28, 2},
  };
  for (const auto& k : cases) {
    TCharacterRecord c = EmptyCharacter();
    c.Sunsign = static_cast<uint8_t>(k.sunsign);
    c.CuspSunsign = static_cast<uint8_t>(k.cusp);
    RandomState = StateForD100(k.d100);
    EXPECT_EQ(RollConvocation(c), k.expected)
        << "sunsign " << k.sunsign << " cusp " << k.cusp << " d100 " << k.d100;
  }
}

// RollConvocation must advance RandomState exactly as far as one RandomBelow(100) call. This holds
// even for an out-of-table sunsign, which returns 0.
GUARDED_TEST(RollConvocation, DrawsOnceFromTheSeed) {
  TCharacterRecord c = EmptyCharacter();
  RandomState = 0;
  RandomBelow(100);
  RandomBelow(100);
  uint32_t before = RandomState;
  EXPECT_EQ(RollConvocation(c), 6);  // d100 87
  RandomState = before;
  RandomBelow(100);
  uint32_t afterOne = RandomState;
  RandomState = before;
  RollConvocation(c);
  EXPECT_EQ(RandomState, afterOne);
  // A stored sunsign outside the table still draws once and gives 0.
  c.Sunsign = 13;
  RandomState = before;
  EXPECT_EQ(RollConvocation(c), 0);
  EXPECT_EQ(RandomState, afterOne);
}

// Without any draw, signs pair off as 1–2 → 4, 3–4 → 3, 5–6 → 2, 7–8 → 1, 9–10 → 6 and 11–12 → 5.
// A cusp on the preceding sign takes that sign's convocation (3 with cusp 2 → 4, 1 with cusp 12 →
// 5). A cusp on the following sign changes nothing (12 with cusp 1 stays 5).
GUARDED_TEST(SunsignConvocation, FixedRule) {
  struct Case {
    int sunsign, cusp, expected;
  } cases[] = {
      {1, 0, 4},   {2, 0, 4},   {3, 0, 3},  {4, 0, 3},  {5, 0, 2},  {6, 0, 2}, {7, 0, 1},
      {8, 0, 1},   {9, 0, 6},   {10, 0, 6}, {11, 0, 5}, {12, 0, 5}, {1, 2, 4}, {1, 12, 5},
      {2, 1, 4},   {2, 3, 4},   {3, 4, 3},  {3, 2, 4},  {5, 4, 3},  {7, 6, 2}, {9, 8, 1},
      {11, 10, 6}, {11, 12, 5}, {12, 1, 5}, {0, 0, 0},  {13, 0, 0},
  };
  for (const auto& k : cases) {
    TCharacterRecord c = EmptyCharacter();
    c.Sunsign = static_cast<uint8_t>(k.sunsign);
    c.CuspSunsign = static_cast<uint8_t>(k.cusp);
    EXPECT_EQ(SunsignConvocation(c), k.expected) << k.sunsign << "/" << k.cusp;
  }
}

GUARDED_TEST(SunsignSpellModifier, TableCells) {
  struct Case {
    int edition, sunsign, cusp, conv, expected;
  } cases[] = {
      {1, 1, 0, 1, -2}, {1, 1, 0, 4, 2},    {1, 2, 0, 1, -3}, {1, 2, 3, 3, 2},
      {1, 8, 9, 6, 0},  {1, 9, 8, 6, 2},  // the asymmetric Hirin/Tarael cusp
      {1, 12, 1, 4, 2}, {1, 12, 11, 6, 2},  {1, 10, 0, 6, 3}, {1, 6, 0, 5, -3},
      {2, 1, 2, 3, 1},  {2, 1, 12, 6, 1},   {2, 4, 0, 2, 1},  {2, 12, 0, 1, -1},
      {2, 12, 1, 6, 1}, {2, 12, 11, 3, -1}, {2, 8, 0, 6, 1},
  };
  for (const auto& k : cases) {
    TCharacterRecord c = EmptyCharacter();
    c.SpellEdition = static_cast<uint8_t>(k.edition);
    c.Sunsign = static_cast<uint8_t>(k.sunsign);
    c.CuspSunsign = static_cast<uint8_t>(k.cusp);
    EXPECT_EQ(SunsignSpellModifier(k.conv, c), k.expected)
        << "ed " << k.edition << " sign " << k.sunsign << " cusp " << k.cusp << " conv " << k.conv;
  }
}

// The cusps tried are none, the following sign (sign % 12 + 1) and the preceding sign ((sign + 10)
// % 12 + 1). For sign 1 these are 2 and 12, and for sign 12 they are 1 and 11.
GUARDED_TEST(SunsignSpellModifier, NeutralAndUndefinedInputsGiveZero) {
  TCharacterRecord c = EmptyCharacter();
  for (int ed = 1; ed <= 2; ++ed)
    for (int sign = 1; sign <= 12; ++sign)
      for (int cusp : {0, sign % 12 + 1, (sign + 10) % 12 + 1}) {
        c.SpellEdition = static_cast<uint8_t>(ed);
        c.Sunsign = static_cast<uint8_t>(sign);
        c.CuspSunsign = static_cast<uint8_t>(cusp);
        EXPECT_EQ(SunsignSpellModifier(7, c), 0);
      }
  c = EmptyCharacter();
  EXPECT_EQ(SunsignSpellModifier(0, c), 0);
  EXPECT_EQ(SunsignSpellModifier(8, c), 0);
  c.SpellEdition = 3;
  EXPECT_EQ(SunsignSpellModifier(1, c), 0);
  c.SpellEdition = 1;
  c.Sunsign = 0;
  EXPECT_EQ(SunsignSpellModifier(1, c), 0);
  c.Sunsign = 200;
  EXPECT_EQ(SunsignSpellModifier(1, c), 0);
}

// The elemental convocations form a ring: each step away costs 4, up to −12 for the opposite one
// (1 against 4). A Neutral spell against an elemental primary costs 6, a Neutral primary costs 6
// on every elemental spell, and primary 0 or 9 gives 0.
GUARDED_TEST(ConvocationModifier, RingDistanceAndNeutral) {
  TCharacterRecord c = EmptyCharacter();
  c.PrimaryConvocation = 1;
  const int lyahvi[] = {0, -4, -8, -12, -8, -4, -6};
  for (int s = 1; s <= 7; ++s) EXPECT_EQ(ConvocationModifier(s, c), lyahvi[s - 1]) << s;
  c.PrimaryConvocation = 4;
  const int fyvria[] = {-12, -8, -4, 0, -4, -8, -6};
  for (int s = 1; s <= 7; ++s) EXPECT_EQ(ConvocationModifier(s, c), fyvria[s - 1]) << s;
  c.PrimaryConvocation = 7;
  for (int s = 1; s <= 6; ++s) EXPECT_EQ(ConvocationModifier(s, c), -6);
  EXPECT_EQ(ConvocationModifier(7, c), 0);
  c.PrimaryConvocation = 0;
  for (int s = 0; s <= 8; ++s) EXPECT_EQ(ConvocationModifier(s, c), 0);
  c.PrimaryConvocation = 9;
  EXPECT_EQ(ConvocationModifier(1, c), 0);
}

GUARDED_TEST(ComputeSpellBase, GoldenCharacter) {
  TCharacterRecord c = EmptyCharacter();
  c.PrimaryConvocation = 1;
  c.Sunsign = 1;
  c.SpellEdition = 2;
  c.ConvocationalSB = 1;
  SetAttribute(c, kAUR, 15);
  SetAttribute(c, kEYE, 12);
  c.Spell(10).Level = 3;
  // (15 + 15 + 12) / 3 = 14, Lado Lyahvi -2, own convocation 0, level 3.
  EXPECT_EQ(ComputeSpellBase(10, c), 9);
  // Spell edition 1 takes INT (10): 40 / 3 = 13.33 -> 13 - 2 - 3.
  c.SpellEdition = 1;
  EXPECT_EQ(ComputeSpellBase(10, c), 8);
}

// Each spell block pairs AUR twice with its own attribute: (12 + 12 + 18) / 3 = 14. Setting
// ConvocationalSB adds the convocation modifier, −6 for a Neutral mage's elemental spells and 0
// for Neutral spells.
GUARDED_TEST(ComputeSpellBase, OwnAttributesAndModifiers) {
  struct Case {
    int spell, attribute;
  } cases[] = {{150, kAGL}, {250, kSTR}, {350, kSML}, {450, kDEX}, {550, kINT}, {650, kWIL}};
  for (const auto& k : cases) {
    TCharacterRecord c = EmptyCharacter();
    c.PrimaryConvocation = 7;  // Neutral mage: no sunsign modifier at all
    SetAttribute(c, kAUR, 12);
    SetAttribute(c, k.attribute, 18);
    EXPECT_EQ(ComputeSpellBase(k.spell, c), 14) << k.spell;  // 42 / 3
    c.ConvocationalSB = 1;
    EXPECT_EQ(ComputeSpellBase(k.spell, c), k.spell > 600 ? 14 : 8) << k.spell;
  }
}

// With ConvocationalSB clear the convocation modifier is left out (13). With it set, the −6 for a
// Neutral spell under an elemental primary gives 7.
GUARDED_TEST(ComputeSpellBase, NeutralSpellOfElementalMage) {
  TCharacterRecord c = EmptyCharacter();
  c.PrimaryConvocation = 3;
  c.Sunsign = 6;  // Angberelius: a big sunsign modifier that must not apply
  SetAttribute(c, kAUR, 14);
  SetAttribute(c, kWIL, 11);
  EXPECT_EQ(ComputeSpellBase(610, c), 13);  // 39 / 3
  c.ConvocationalSB = 1;
  EXPECT_EQ(ComputeSpellBase(610, c), 7);
  c.SpellEdition = 1;
  SetAttribute(c, kINT, 17);
  EXPECT_EQ(ComputeSpellBase(610, c), 9);  // 45 / 3 - 6
}

// Negative results are clamped to 0, and level 255 does not wrap. No primary convocation, an
// out-of-range spell or spell edition 0 all give 0.
GUARDED_TEST(ComputeSpellBase, ZeroAndClamps) {
  TCharacterRecord c = EmptyCharacter();
  SetAttribute(c, kAUR, 15);
  c.PrimaryConvocation = 0;
  EXPECT_EQ(ComputeSpellBase(10, c), 0);
  EXPECT_EQ(ComputeSpellBase(610, c), 0);
  c.PrimaryConvocation = 1;
  SetAttribute(c, kAUR, 5);
  SetAttribute(c, kEYE, 5);
  c.Spell(38).Level = 8;
  EXPECT_EQ(ComputeSpellBase(38, c), 0);  // 5 - 2 - 8 is negative
  c.Spell(5).Level = 255;
  EXPECT_EQ(ComputeSpellBase(5, c), 0);
  // Stored values a generated character never has.
  EXPECT_EQ(ComputeSpellBase(0, c), 0);
  EXPECT_EQ(ComputeSpellBase(751, c), 0);
  c.SpellEdition = 0;
  EXPECT_EQ(ComputeSpellBase(1, c), 0);
}

// Elemental spells (1–600) and Neutral spells (601–750) have separate rows by ChantryQuality 0–5.
// Quality 6 or a spell outside 1–750 gives 0.
GUARDED_TEST(SpellMultiplier, ByChantryQuality) {
  TCharacterRecord c = EmptyCharacter();
  const int elemental[] = {1, 2, 2, 3, 3, 4};
  const int neutral[] = {1, 1, 2, 2, 3, 3};
  for (int q = 0; q <= 5; ++q) {
    c.ChantryQuality = static_cast<uint8_t>(q);
    EXPECT_EQ(SpellMultiplier(1, c), elemental[q]);
    EXPECT_EQ(SpellMultiplier(600, c), elemental[q]);
    EXPECT_EQ(SpellMultiplier(601, c), neutral[q]);
    EXPECT_EQ(SpellMultiplier(750, c), neutral[q]);
  }
  c.ChantryQuality = 6;
  EXPECT_EQ(SpellMultiplier(1, c), 0);
  c.ChantryQuality = 3;
  EXPECT_EQ(SpellMultiplier(0, c), 0);
  EXPECT_EQ(SpellMultiplier(751, c), 0);
}

// MemoryLevels sums the INT, AUR and WIL values, so 13 + 15 + (9 − 2) = 35, held between 0 and
// 255. MentalConflictML is skill 55's ML.
GUARDED_TEST(MagicValues, MentalConflictAndMemory) {
  TCharacterRecord c = EmptyCharacter();
  c.Skill(55).MasteryLevel = 47;
  EXPECT_EQ(MentalConflictML(c), 47);
  SetAttribute(c, kINT, 13);
  SetAttribute(c, kAUR, 15);
  SetAttribute(c, kWIL, 9);
  c.Attribute(kWIL).Modifier = -2;
  EXPECT_EQ(MemoryLevels(c), 35);
  SetAttribute(c, kINT, -20);
  EXPECT_EQ(MemoryLevels(c), 2);
  SetAttribute(c, kAUR, -30);
  EXPECT_EQ(MemoryLevels(c), 0);  // a negative sum is held at 0
  SetAttribute(c, kINT, 120);
  SetAttribute(c, kAUR, 120);
  SetAttribute(c, kWIL, 120);
  EXPECT_EQ(MemoryLevels(c), 255);
}

// A spell counts only with a nonzero SkillBase and adds (ML / 10, rounded down) × Level. Lyahvi
// gets 4×2 + 3×1 = 11 and Neutral gets 1×1 + 9×2 = 19. Code 8 totals all seven, codes 0 and 9 give
// 0, and the total saturates at 65535.
GUARDED_TEST(ConvocationEKF, SumsKnownSpellsOfTheRange) {
  TCharacterRecord c = EmptyCharacter();
  auto know = [&](int s, int sb, int ml, int level) {
    c.Spell(s).SkillBase = static_cast<uint8_t>(sb);
    c.Spell(s).MasteryLevel = static_cast<uint8_t>(ml);
    c.Spell(s).Level = static_cast<uint8_t>(level);
  };
  know(1, 10, 45, 2);    // 4 x 2
  know(100, 5, 30, 1);   // 3 x 1
  know(29, 0, 90, 1);    // not known
  know(101, 9, 9, 3);    // ML 9 adds nothing
  know(450, 12, 60, 4);  // 6 x 4
  know(601, 8, 16, 1);   // 1 x 1
  know(750, 8, 99, 2);   // 9 x 2
  const int expected[] = {11, 0, 0, 0, 24, 0, 19};
  int sum = 0;
  for (int conv = 1; conv <= 7; ++conv) {
    EXPECT_EQ(ConvocationEKF(conv, c), expected[conv - 1]) << conv;
    sum += ConvocationEKF(conv, c);
  }
  EXPECT_EQ(ConvocationEKF(8, c), sum);
  EXPECT_EQ(ConvocationEKF(0, c), 0);
  EXPECT_EQ(ConvocationEKF(9, c), 0);
  for (int s = 1; s <= kSpellCount; ++s) know(s, 1, 255, 255);
  EXPECT_EQ(ConvocationEKF(8, c), 65535);  // held at the top of the word
}

// CML stays 0 until some spell of the convocation has a SkillBase. It is then the unlevelled base
// times a chantry factor that is 3 at quality 3 and 0 at quality 0, unlike SpellMultiplier.
GUARDED_TEST(ConvocationCML, GoldenAndChantryFactor) {
  TCharacterRecord c = EmptyCharacter();
  c.PrimaryConvocation = 1;
  c.Sunsign = 1;
  c.SpellEdition = 2;
  c.ConvocationalSB = 1;
  SetAttribute(c, kAUR, 15);
  SetAttribute(c, kEYE, 12);
  c.ChantryQuality = 3;
  EXPECT_EQ(ConvocationCML(1, c), 0);  // no known Lyahvi spell yet
  c.Spell(10).SkillBase = 9;
  EXPECT_EQ(ConvocationCML(1, c), 36);  // (14 - 2 + 0) x 3
  // The own attribute is used whatever the spell edition says.
  c.SpellEdition = 1;
  EXPECT_EQ(ConvocationCML(1, c), 36);
  c.ChantryQuality = 0;
  EXPECT_EQ(ConvocationCML(1, c), 0);
  c.ChantryQuality = 6;
  EXPECT_EQ(ConvocationCML(1, c), 0);
  EXPECT_EQ(ConvocationCML(0, c), 0);
  EXPECT_EQ(ConvocationCML(8, c), 0);
}

// Neutral CML here is (15 + 15 + 15) / 3 − 6 times the Neutral chantry factor. For the Neutral
// mage, Peleahn uses AGL: (15 + 15 + 9) / 3 = 13, −2 sunsign, −6 convocation, times 4 at quality
// 5.
GUARDED_TEST(ConvocationCML, NeutralAndNeutralMage) {
  TCharacterRecord c = EmptyCharacter();
  c.PrimaryConvocation = 2;
  c.ConvocationalSB = 1;
  SetAttribute(c, kAUR, 15);
  SetAttribute(c, kWIL, 15);
  SetAttribute(c, kAGL, 9);
  c.Spell(627).SkillBase = 3;
  c.Spell(120).SkillBase = 3;
  const int neutralFactor[] = {0, 1, 2, 2, 3, 3};
  for (int q = 0; q <= 5; ++q) {
    c.ChantryQuality = static_cast<uint8_t>(q);
    EXPECT_EQ(ConvocationCML(7, c), (15 - 6) * neutralFactor[q]) << q;
  }
  // A Neutral mage's elemental CML keeps the sunsign modifier (Lado Peleahn -2).
  c.PrimaryConvocation = 7;
  c.ChantryQuality = 5;
  EXPECT_EQ(ConvocationCML(2, c), (13 - 2 - 6) * 4);
  EXPECT_EQ(ConvocationCML(7, c), 15 * 3);
  // A negative base gives 0, not a wrapped word.
  SetAttribute(c, kAUR, -10);
  EXPECT_EQ(ConvocationCML(2, c), 0);
}
