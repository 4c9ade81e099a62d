/*
 * Exercises the spell step for occupation 36. It checks the d100 tests that set chantry quality,
 * which convocation and Neutral spells are opened, their skill bases, multipliers and mastery
 * levels, and how many draws the step makes. The fixture resets Config and AddonRows, builds one
 * zeroed record, and Generate runs GenerateSpells on it through a TGenerationState.
 * CheckMagicianRules holds the rules every run must keep, given the bases C and N that each test
 * works out from the attributes. Tests steer the step with searched or fixed seeds, pin whole
 * runs, and end with complete generations through GenerateInto.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "GlobalsGuard.h"
#include "files/Config.h"
#include "generation/Steps.h"
#include "model/AddonRows.h"
#include "rules/Attributes.h"
#include "model/CharacterRecord.h"
#include "model/Random.h"
#include "rules/Convocations.h"
#include "rules/Spells.h"

namespace {

class MagicianSpells : public GuardedGlobalsTest {
 protected:
  // AddonRows is cleared so no addon level applies unless a test adds one. Config is reset because
  // tests change SpellLevel and the Kemdal flags.
  void SetUp() override {
    AddonRows.clear();
    SetDefaultConfig(Config);
    std::memset(&c, 0, sizeof c);
    c.Edition = 2;
    c.SpellEdition = 2;
    c.Occupation = 36;
    c.PrimaryConvocation = 1;
    c.Sunsign = 7;  // Nadai: Lyahvi +2 in both spell editions
    for (int a = 1; a <= 14; ++a) Set(a, 10);
    Set(kAUR, 15);
    Set(kEYE, 15);
    Set(kWIL, 15);
  }

  // Writes only the roll. The int8_t cast lets a test store a negative roll such as -8.
  void Set(int attribute, int value) { c.Attribute(attribute).Roll = static_cast<int8_t>(value); }

  void Generate() {
    TGenerationState s(c);
    GenerateSpells(s);
  }

  // Spells whose level was set by the step.
  std::vector<int> Opened() const {
    // Collected in ascending spell order, which the pinned lists below follow.
    std::vector<int> out;
    for (int s = 1; s <= kSpellCount; ++s)
      if (c.Spell(s).Level != 0) out.push_back(s);
    return out;
  }

  TCharacterRecord c;
};

// What every magician's spells must satisfy, given the bases C and N.
void CheckMagicianRules(const TCharacterRecord& c, int C, int N) {
  const int aur = AttributeValue(kAUR, c);
  // R is AUR / 3 rounded to the nearest whole number: AUR 15 gives 5, 16 gives 5, and 18 gives 6.
  const int R = static_cast<int>(std::nearbyint(aur / 3.0));
  // Convocation p owns spells 100(p-1)+1 to 100(p-1)+38, with its focus at offset 28. For example,
  // convocation 2 runs 101..138 with focus 129.
  const int first = 100 * (c.PrimaryConvocation - 1) + 1;
  const int focus = first + 28;
  int elementalCost = 0, neutralCost = 0;
  for (int s = 1; s <= kSpellCount; ++s) {
    const TSpellEntry& e = c.Spell(s);
    // An unopened spell must hold no skill base and no mastery.
    if (e.Level == 0) {
      EXPECT_EQ(e.SkillBase, 0) << s;
      EXPECT_EQ(e.MasteryLevel, 0) << s;
      continue;
    }
    const int L = SpellLevelOf(s);
    EXPECT_EQ(e.Level, L) << s;
    const bool neutral = s > 600;
    if (!neutral) {
      EXPECT_GE(s, first) << s;
      EXPECT_LE(s, first + 37) << s;
    }
    const int base = neutral ? N : C;
    // Each opened spell's skill base is its base less its level: with C = 17, a level-1 focus gets
    // 16.
    EXPECT_EQ(e.SkillBase, base - L) << s;
    EXPECT_EQ(e.OpeningMultiplier, SpellMultiplier(s, c)) << s;
    EXPECT_EQ(e.MasteryLevel, e.SkillBase * e.OpeningMultiplier) << s;
    // The two free spells skip every limit below and count toward no budget.
    if (s == 627 || s == focus) continue;  // free
    EXPECT_LE(L, Config.SpellLevel) << s;
    // L < base keeps every paid spell's skill base at 1 or more.
    EXPECT_LT(L, base) << s;
    EXPECT_TRUE(s != 602 || Config.EyeOfKemdal) << s;
    EXPECT_TRUE(s != 620 || Config.GateOfKemdal) << s;
    if (neutral) {
      // Each Neutral spell costs twice its level and must alone cost less than R, while all of
      // them together may reach R. With R = 5 only levels 1 and 2 qualify, and their costs sum to
      // at most 5.
      EXPECT_LT(2 * L, R) << s;
      neutralCost += 2 * L;
    } else {
      elementalCost += L;
    }
  }
  EXPECT_LE(neutralCost, R);
  // All paid levels, with Neutral levels counted double, stay within AUR.
  EXPECT_LE(elementalCost + neutralCost, aur);
}

}  // namespace

TEST_F(MagicianSpells, OtherOccupationsAreLeftAlone) {
  // Occupations other than 36, 35 and 37 included, must draw nothing, set no chantry quality and
  // open no spell.
  for (int occupation : {0, 1, 33, 35, 37, 76}) {
    c.Occupation = static_cast<int16_t>(occupation);
    RandomState = 99;
    Generate();
    EXPECT_EQ(RandomState, 99u);
    EXPECT_EQ(c.ChantryQuality, 0);
    EXPECT_TRUE(Opened().empty());
  }
}

TEST_F(MagicianSpells, GoldenChantryDrawFromZero) {
  // C = (15 + 15 + 15) / 3 + 2 = 17: the first test succeeds on a d100 of 34 or less.
  RandomState = 0;  // first d100 is 1
  Generate();
  EXPECT_EQ(c.ChantryQuality, 5);
  EXPECT_EQ(c.Spell(29).Level, 1);  // Focus(Lyahvi) M, free
  // 16 is C less the focus level of 1, and multiplier 4 makes mastery 64.
  EXPECT_EQ(c.Spell(29).SkillBase, 16);
  EXPECT_EQ(c.Spell(29).OpeningMultiplier, 4);
  EXPECT_EQ(c.Spell(29).MasteryLevel, 64);
  EXPECT_EQ(c.Spell(627).Level, 1);
  // N = (15 + 15 + 15) / 3 = 15 with WIL as the third value, so spell 627 gets 15 - 1 = 14.
  EXPECT_EQ(c.Spell(627).SkillBase, 14);
  EXPECT_EQ(c.Spell(627).OpeningMultiplier, 3);
  CheckMagicianRules(c, 17, 15);
}

TEST_F(MagicianSpells, ChantryTestsInOrder) {
  // C = 10 without a bonus: quality 5 on 1..20, 4 on 21..30 of the second d100.
  Set(kAUR, 10);
  Set(kEYE, 10);
  c.Sunsign = 9;  // Tarael: Lyahvi +2; C = 12
  c.PrimaryConvocation = 1;
  Set(kEYE, 4);  // (10 + 10 + 4) / 3 = 8, + 2 = 10
  // Each d100 of a case lies in its range; the last one is the edge tested.
  using Range = std::pair<int, int>;
  // miss2 fails the quality-5 test (above 20), miss3 the quality-4 test (above 30), and miss4 the
  // quality-3 test (above 40).
  const Range miss2{21, 100}, miss3{31, 100}, miss4{41, 100};
  struct Case {
    std::vector<Range> d100s;
    int parentOccupation, parentClass, quality;
  } cases[] = {
      {{{20, 20}}, 0, 0, 5},
      {{{21, 21}, {30, 30}}, 0, 0, 4},
      {{miss2, {31, 31}, {40, 40}}, 0, 0, 3},
      {{miss2, miss3, {41, 41}, {50, 50}}, 0, 0, 2},
      {{miss2, miss3, miss4, {51, 51}}, 0, 0, 1},
      {{{40, 40}}, 36, 0, 5},
      {{{41, 41}, {50, 50}}, 0, 6, 4},
      {{{30, 30}}, 76, 0, 5},
      {{{31, 31}, {40, 40}}, 76, 6, 4},  // a priest parent of class 6 gives only 10
  };
  // The parent cases show the thresholds moving. A parent of occupation 36 lets 40 pass the first
  // test. A parent of class 6 makes 41 miss the first test and lets 50 pass the second. A parent
  // of occupation 76 lets 30 pass the first.
  for (const auto& k : cases) {
    c.ParentOccupation = static_cast<int16_t>(k.parentOccupation);
    c.ParentClass = static_cast<uint8_t>(k.parentClass);
    uint32_t seed = 0;
    // Finds the first seed whose first d100s fall in the case's ranges, in order. The bound fails
    // a case that no seed reaches rather than letting it search forever.
    for (;; ++seed) {
      ASSERT_LT(seed, 10000000u);
      RandomState = seed;
      bool match = true;
      for (const Range& want : k.d100s) {
        int d100 = static_cast<int>(RandomBelow(100)) + 1;
        if (d100 < want.first || d100 > want.second) {
          match = false;
          break;
        }
      }
      if (match) break;
    }
    RandomState = seed;
    Generate();
    EXPECT_EQ(c.ChantryQuality, k.quality)
        << k.d100s.back().first << " parent " << k.parentOccupation;
  }
}

TEST_F(MagicianSpells, PoorConvocationBaseGetsOnlyNeutralSpells) {
  Set(kAUR, 12);
  Set(kEYE, 1);
  c.Sunsign = 1;  // Lado: Lyahvi -2 -> C = (25 / 3 = 8) - 2 = 6; make it poorer
  Set(kAUR, 6);   // (6 + 6 + 1) / 3 = 4, - 2 = 2
  Set(kEYE, -8);  // (6 + 6 - 8) / 3 = 1, - 2 = -1
  Set(kWIL, 18);  // N = 30 / 3 = 10, R = 2
  // For every seed, C is -1, so no elemental spell passes L < C and the chantry quality is 1.
  for (uint32_t seed : {0u, 7u, 12345u}) {
    RandomState = seed;
    uint32_t before = RandomState;
    Generate();
    EXPECT_EQ(c.ChantryQuality, 1);
    for (int s = 1; s <= 600; ++s) EXPECT_EQ(c.Spell(s).Level, 0) << s;
    EXPECT_EQ(c.Spell(627).SkillBase, 9);
    EXPECT_EQ(c.Spell(627).OpeningMultiplier, 1);
    EXPECT_EQ(c.Spell(627).MasteryLevel, 9);
    // Every Neutral spell, opened or not, has mastery equal to its skill base, so each opened one
    // has multiplier 1 here.
    for (int s = 601; s <= 750; ++s) EXPECT_EQ(c.Spell(s).MasteryLevel, c.Spell(s).SkillBase) << s;
    CheckMagicianRules(c, -1, 10);
    // Budget 6 with R = 2 means only a level-1 Neutral spell (cost 2) fits
    // once; the budget never reaches 0, so ten attempts of 70 picks are made
    // and no d100 for the chantry.
    RandomState = before;
    // Bounds 80 down to 11 make the 70 picks of one attempt. The expected end state holds only if
    // the step draws in exactly this order.
    for (int attempt = 0; attempt < 10; ++attempt)
      for (uint32_t n = 80; n > 10; --n) RandomBelow(n);
    uint32_t expected = RandomState;
    RandomState = before;
    Generate();
    EXPECT_EQ(RandomState, expected);
  }
}

TEST_F(MagicianSpells, FocusWithBaseOneIsNotLearnt) {
  c.Sunsign = 1;  // Lado: Lyahvi -2
  Set(kAUR, 3);   // (3 + 3 + 3) / 3 = 3, - 2 = 1
  Set(kEYE, 3);
  Set(kWIL, 15);
  RandomState = 5;
  // With C = 1, the focus is opened at level 1 but gets skill base 0, and every other elemental
  // spell stays closed.
  Generate();
  EXPECT_EQ(c.Spell(29).Level, 1);
  EXPECT_EQ(c.Spell(29).SkillBase, 0);
  for (int s = 1; s <= 600; ++s) EXPECT_EQ(c.Spell(s).Level, s == 29 ? 1 : 0) << s;
}

TEST_F(MagicianSpells, RulesHoldForEveryConvocationAndSpellLevel) {
  for (int conv = 1; conv <= 6; ++conv) {
    for (int spellLevel : {1, 3, 7, 8}) {
      for (bool kemdal : {false, true}) {
        for (uint32_t seed : {1u, 2024u, 777777u}) {
          // SetUp is called again so that each combination starts from a fresh record and a fresh
          // Config.
          SetUp();
          c.PrimaryConvocation = static_cast<uint8_t>(conv);
          Config.SpellLevel = static_cast<uint8_t>(spellLevel);
          Config.EyeOfKemdal = kemdal;
          Config.GateOfKemdal = kemdal;
          Set(kAUR, 18);
          Set(kWIL, 17);
          Set(ConvocationAttribute(conv), 16);
          Set(kINT, ConvocationAttribute(conv) == kINT ? 16 : 10);
          // Odd seeds (1 and 777777) set ConvocationalSB, which lowers N by 6 below. Seed 2024
          // leaves it clear.
          c.ConvocationalSB = seed % 2;
          RandomState = seed;
          Generate();
          // C = (18 + 18 + 16) / 3 = 17.33, rounded to 17, plus the sunsign modifier that Sunsign
          // 7 from SetUp gives this convocation.
          const int C = static_cast<int>(std::nearbyint((18 + 18 + 16) / 3.0)) +
                        SunsignSpellModifier(conv, c);
          const int N = 18 + (c.ConvocationalSB ? -6 : 0);  // (18 + 18 + 17) / 3 = 17.67
          SCOPED_TRACE(testing::Message()
                       << "conv " << conv << " level " << spellLevel << " seed " << seed);
          EXPECT_GE(c.ChantryQuality, 1);
          EXPECT_LE(c.ChantryQuality, 5);
          CheckMagicianRules(c, C, N);
          if (spellLevel == 7) {
            for (int p : {37, 38}) EXPECT_EQ(c.Spell(100 * (conv - 1) + p).Level, 0);
          }
        }
      }
    }
  }
}

TEST_F(MagicianSpells, EditionOneUsesIntelligence) {
  c.Edition = 1;
  c.SpellEdition = 2;
  Set(kINT, 6);   // C = (15 + 15 + 6) / 3 = 12, + 2 = 14
  Set(kWIL, 18);  // ignored by edition 1: N = 12
  RandomState = 0;
  Generate();
  CheckMagicianRules(c, 14, 12);
  // The level-1 focus gets C - 1 = 13 and spell 627 gets N - 1 = 11.
  EXPECT_EQ(c.Spell(29).SkillBase, 13);
  EXPECT_EQ(c.Spell(627).SkillBase, 11);
}

TEST_F(MagicianSpells, AddonLevelAboveTheBaseLeavesSpellOut) {
  // A category-5 row fixes spell 29's level at 40. The step keeps that level, but since 40 is not
  // below C it gives no skill base or mastery.
  addonrec row;
  row.Category = 5;
  row.Number = 29;
  row.Value = 40;  // far above C
  AddonRows = {row};
  RandomState = 3;
  Generate();
  EXPECT_EQ(c.Spell(29).Level, 40);
  EXPECT_EQ(c.Spell(29).SkillBase, 0);
  EXPECT_EQ(c.Spell(29).MasteryLevel, 0);
}

TEST_F(MagicianSpells, SameSeedSameSpells) {
  RandomState = 4242;
  Generate();
  TCharacterRecord first = c;
  // SetUp rebuilds the same starting record, so only the seed decides the spells.
  SetUp();
  RandomState = 4242;
  Generate();
  EXPECT_EQ(std::memcmp(first.Spells, c.Spells, sizeof c.Spells), 0);
  EXPECT_EQ(first.ChantryQuality, c.ChantryQuality);
}

// Pinned results of whole runs: they change only when the draw order or a
// rule of the step changes.
TEST_F(MagicianSpells, PinnedRunsPerConvocation) {
  struct Case {
    int convocation, quality;
    uint32_t endState;
    std::vector<int> spells;
  } cases[] = {
      {1, 2, 540990082u, {10, 21, 29, 30, 33, 34, 626, 627, 630}},
      {2, 4, 2090198703u, {101, 102, 106, 107, 109, 129, 131, 132, 133, 626, 627, 632}},
      {3, 4, 4157327888u, {216, 218, 229, 235, 627, 636, 637}},
      {4, 4, 1672543562u, {302, 323, 329, 330, 335, 627, 630, 644}},
      {5, 3, 889485526u, {404, 406, 415, 417, 429, 627, 636, 643}},
      {6, 3, 1524143621u, {502, 503, 510, 517, 524, 529, 533, 601, 627, 642}},
  };
  for (const auto& k : cases) {
    SetUp();
    c.PrimaryConvocation = static_cast<uint8_t>(k.convocation);
    // Every attribute is 12 and AUR is 16. So C = (16 + 16 + 12) / 3 = 14.67, rounded to 15, plus
    // the sunsign modifier; N is also 15 because WIL is 12; and R is 5.
    for (int a = 1; a <= 14; ++a) Set(a, 12);
    Set(kAUR, 16);
    // Seeds 1001 to 1006, one per convocation.
    RandomState = 1000 + k.convocation;
    Generate();
    EXPECT_EQ(c.ChantryQuality, k.quality) << k.convocation;
    EXPECT_EQ(RandomState, k.endState) << k.convocation;
    EXPECT_EQ(Opened(), k.spells) << k.convocation;
    const int C = 14 + 1 + SunsignSpellModifier(k.convocation, c);  // 44 / 3 = 14.67
    CheckMagicianRules(c, C, 15);
  }
}

// Whole generations of magicians (occupation locked to 36): every step before
// step 36 supplies what it reads, and the spells follow its rules.
TEST_F(MagicianSpells, WholeGenerationsOfMagicians) {
  // Locking occupation 36 makes every run a magician, and the lock fixes the social class roll at
  // 5.
  LockRecord = TCharacterRecord{};
  LockRecord.Occupation = 36;
  LockRecord.SocialClassRoll = 5;
  int withElementalSpells = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    TCharacterRecord rec{};
    // Edition alternates with each seed and spell edition with every two seeds. Every third seed
    // sets ConvocationalSB.
    rec.Edition = static_cast<uint8_t>(1 + seed % 2);
    rec.SpellEdition = static_cast<uint8_t>(1 + (seed / 2) % 2);
    rec.ConvocationalSB = static_cast<uint8_t>(seed % 3 == 0);
    RandomState = seed;
    GenerateInto(rec, "Addon.add");
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    ASSERT_EQ(rec.Occupation, 36);
    ASSERT_GE(rec.PrimaryConvocation, 1);
    ASSERT_LE(rec.PrimaryConvocation, 6);
    EXPECT_GE(rec.ChantryQuality, 1);
    EXPECT_LE(rec.ChantryQuality, 5);
    const int aur = AttributeValue(kAUR, rec);
    // Edition 1 uses INT in place of the convocation attribute for C, and in place of WIL for N.
    const int x = rec.Edition == 1
                      ? AttributeValue(kINT, rec)
                      : AttributeValue(ConvocationAttribute(rec.PrimaryConvocation), rec);
    const int C = static_cast<int>(std::nearbyint((aur + aur + x) / 3.0)) +
                  SunsignSpellModifier(rec.PrimaryConvocation, rec);
    const int nx = rec.Edition == 1 ? AttributeValue(kINT, rec) : AttributeValue(kWIL, rec);
    // N adds the Neutral convocation's modifier only when ConvocationalSB is set.
    const int N = static_cast<int>(std::nearbyint((aur + aur + nx) / 3.0)) +
                  (rec.ConvocationalSB ? ConvocationModifier(kConvocationNeutral, rec) : 0);
    CheckMagicianRules(rec, C, N);
    // Counts runs with at least one elemental spell actually learnt. More than 30 of the 60 must
    // have one.
    for (int s = 1; s <= 600; ++s)
      if (rec.Spell(s).SkillBase != 0) {
        ++withElementalSpells;
        break;
      }
  }
  EXPECT_GT(withElementalSpells, 30);
}
