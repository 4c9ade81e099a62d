/*
 * Tests GenerateIncantations for priests (occupation 76). A non-priest, or a priest whose Ritual
 * skill (74) has a mastery below 21, gets nothing. Deities 1 to 12 get incantations 1 to 6 and
 * deities 13 to 30 get 601 to 606, each at Ritual SB minus its circle. From mastery 51 upward,
 * incantations are drawn until their circles add up to the Ritual SB. The fixture zeroes rec and
 * the global AddonRows in SetUp, and loops over several cases call SetUp themselves to start each
 * case clean. The last test runs whole generations with the occupation locked to 76.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "GlobalsGuard.h"
#include "files/Config.h"
#include "generation/Steps.h"
#include "model/AddonRows.h"
#include "model/ConfigRecord.h"
#include "model/Random.h"
#include "rules/Incantations.h"

namespace {

class PriestIncantations : public GuardedGlobalsTest {
 protected:
  // The global AddonRows is cleared here as well as the record, because one test adds a row that
  // would otherwise leak into the next.
  void SetUp() override {
    AddonRows.clear();
    std::memset(&rec, 0, sizeof rec);
  }

  // Only occupation, deity and the Ritual skill are set; slots left over from an earlier run stay
  // unless SetUp runs first.
  void MakePriest(uint8_t deity, uint8_t ritualSB, uint8_t ritualML) {
    rec.Occupation = 76;
    rec.Deity = deity;
    rec.Skill(74).SkillBase = ritualSB;
    rec.Skill(74).MasteryLevel = ritualML;
  }
  // Known means a nonzero skill base; slots that have a circle but no skill base are not counted.
  std::vector<int> Known() const {
    std::vector<int> known;
    for (int n = 1; n <= kIncantationCount; ++n)
      if (rec.Incantation(n).SkillBase != 0) known.push_back(n);
    return known;
  }
  // Sum of the circles of the drawn incantations (all but the automatic ones).
  int DrawnCircles() const {
    int sum = 0;
    for (int n = 1; n <= kIncantationCount; ++n) {
      // The automatic slots are skipped; every other slot adds its Level even when its skill base
      // is 0.
      if (n <= 6 || (n >= 601 && n <= 606)) continue;
      sum += rec.Incantation(n).Level;
    }
    return sum;
  }

  TCharacterRecord rec;
};

// Both ends are included, e.g. Range(601, 606) holds six numbers.
std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int n = first; n <= last; ++n) v.push_back(n);
  return v;
}

}  // namespace

TEST_F(PriestIncantations, NonPriestIsLeftAlone) {
  MakePriest(1, 14, 90);
  rec.Occupation = 75;
  // Occupation 75 is not a priest: the preset slot keeps its skill base, its mastery stays 0 and
  // RandomState is unchanged.
  rec.Incantation(51).SkillBase = 9;  // whatever was there stays
  RandomState = 5;
  TGenerationState s(rec);
  GenerateIncantations(s);
  EXPECT_EQ(Known(), std::vector<int>{51});
  EXPECT_EQ(rec.Incantation(51).MasteryLevel, 0);
  EXPECT_EQ(RandomState, 5u);
}

TEST_F(PriestIncantations, BelowTwentyOneNothing) {
  // Ritual mastery 20 is below the threshold of 21.
  MakePriest(4, 14, 20);
  TGenerationState s(rec);
  GenerateIncantations(s);
  EXPECT_TRUE(Known().empty());
}

TEST_F(PriestIncantations, AutomaticIncantationsByDeity) {
  struct Case {
    uint8_t deity;
    std::vector<int> expected;
  } cases[] = {
      {1, Range(1, 6)},      {4, Range(1, 6)},      {12, Range(1, 6)}, {13, Range(601, 606)},
      {25, Range(601, 606)}, {30, Range(601, 606)}, {0, {}},           {31, {}},
  };
  for (const auto& c : cases) {
    SetUp();
    // The three masteries stay below 51, so no draw happens and RandomState stays 77 in every
    // case.
    for (uint8_t ml : {21, 30, 50}) {
      MakePriest(c.deity, 12, ml);
      RandomState = 77;
      TGenerationState s(rec);
      GenerateIncantations(s);
      EXPECT_EQ(Known(), c.expected) << int(c.deity) << " ML " << int(ml);
      EXPECT_EQ(RandomState, 77u);  // no draws below ML 51
      for (int n : c.expected) {
        const TSpellEntry& slot = rec.Incantation(n);
        // With Ritual SB 12 each automatic slot has circle 2, skill base 10 (12 - 2), mastery 40
        // (4 * 10) and multiplier 4.
        EXPECT_EQ(slot.Level, 2);
        EXPECT_EQ(slot.SkillBase, 10);
        EXPECT_EQ(slot.MasteryLevel, 40);
        EXPECT_EQ(slot.OpeningMultiplier, 4);
        EXPECT_EQ(slot.Add, 0);
      }
    }
  }
}

// The expected sets were worked out from the rules by hand (with a separate
// model of the random source), not from this code.
TEST_F(PriestIncantations, DrawsFromFixedSeeds) {
  struct Case {
    uint8_t deity, ritualSB;
    uint32_t seed;
    std::vector<int> drawn;
    uint32_t finalState;
  } cases[] = {
      {1, 14, 12345, {52, 108, 114, 116}, 2845184816u},
      {4, 20, 777, {53, 58, 63, 255, 259, 263}, 2903070049u},
      {14, 9, 42, {657, 757}, 3768653856u},
      {25, 10, 2024, {651, 653, 655}, 527525991u},
      {10, 17, 99, {59, 64, 552, 555, 558}, 4033157827u},
  };
  for (const auto& c : cases) {
    SetUp();
    MakePriest(c.deity, c.ritualSB, 60);
    RandomState = c.seed;
    TGenerationState s(rec);
    GenerateIncantations(s);
    // The six automatic slots for the deity are merged with the drawn ones and sorted so they
    // compare against Known.
    std::vector<int> expected = c.deity <= 12 ? Range(1, 6) : Range(601, 606);
    expected.insert(expected.end(), c.drawn.begin(), c.drawn.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Known(), expected) << int(c.deity);
    // The final state pins the exact number of draws, not just the result.
    EXPECT_EQ(RandomState, c.finalState) << int(c.deity);
    // The drawn circles add up exactly to the Ritual SB, e.g. 14 for the deity 1 case.
    EXPECT_EQ(DrawnCircles(), c.ritualSB) << int(c.deity);
    for (int n : c.drawn) {
      const TSpellEntry& slot = rec.Incantation(n);
      EXPECT_EQ(slot.Level, IncantationCircle(n)) << n;
      // A drawn slot of circle 3 under Ritual SB 14 gets skill base 11 and mastery 44.
      EXPECT_EQ(slot.SkillBase, c.ritualSB - slot.Level) << n;
      EXPECT_EQ(slot.MasteryLevel, 4 * slot.SkillBase) << n;
      EXPECT_EQ(slot.OpeningMultiplier, 4) << n;
    }
  }
}

TEST_F(PriestIncantations, CirclesSpendTheRitualSkillBase) {
  // The deity's own incantations, index = deity; {0, 0} for none.
  const std::pair<int, int> own[31] = {
      {0, 0},       {101, 121},   {151, 162},   {201, 211},   {251, 270},   {301, 310},
      {351, 364},   {401, 414},   {451, 462},   {501, 513},   {551, 563},   {0, 0},
      {0, 0},       {701, 707},   {751, 760},   {901, 909},   {1201, 1210}, {1001, 1011},
      {1101, 1109}, {1251, 1260}, {1301, 1310}, {1351, 1359}, {1401, 1409}, {1501, 1510},
      {951, 960},   {0, 0},       {801, 809},   {851, 859},   {0, 0},       {1151, 1160},
      {1451, 1460}};
  for (uint8_t deity = 1; deity <= 30; ++deity) {
    for (uint32_t seed : {1u, 2u, 3u, 1000u}) {
      SetUp();
      // The Ritual SB is 8 + seed % 9, so seeds 1, 2, 3 and 1000 give 9, 10, 11 and 9.
      MakePriest(deity, static_cast<uint8_t>(8 + seed % 9), 70);
      RandomState = seed * 7919u;
      TGenerationState s(rec);
      GenerateIncantations(s);
      const int sb = rec.Skill(74).SkillBase;
      EXPECT_EQ(DrawnCircles(), sb) << int(deity) << " seed " << seed;
      for (int n : Known()) {
        // Each known slot must be automatic, one of the common incantations for the deity's group,
        // or one of the deity's own.
        const bool automatic = deity <= 12 ? n <= 6 : (n >= 601 && n <= 606);
        const bool common = deity <= 12 ? (n >= 51 && n <= 64) : (n >= 651 && n <= 659);
        const bool mine = n >= own[deity].first && n <= own[deity].second;
        EXPECT_TRUE(automatic || common || mine) << int(deity) << ": " << n;
      }
    }
  }
}

TEST_F(PriestIncantations, UnspendableRitualSBOpensAllTribeCommon) {
  for (uint8_t deity : {25, 28}) {
    SetUp();
    // SB 40 is more than deities 25 and 28 can spend, since they have no own incantations, so all
    // nine common slots 651 to 659 open and their circles add up to 35.
    MakePriest(deity, 40, 120);
    RandomState = 31337;
    TGenerationState s(rec);
    GenerateIncantations(s);
    std::vector<int> expected = Range(601, 606);
    for (int n : Range(651, 659)) expected.push_back(n);
    EXPECT_EQ(Known(), expected) << int(deity);
    EXPECT_EQ(DrawnCircles(), 35);
  }
}

TEST_F(PriestIncantations, AttemptsKeepAutomaticSlotsAndOtherBytes) {
  MakePriest(25, 40, 120);
  rec.Incantation(660).SkillBase = 5;  // stale, cleared by the first attempt
  rec.Incantation(660).Level = 3;
  rec.Incantation(660).Add = 7;  // Add and OML are never cleared
  rec.Incantation(660).OpeningMultiplier = 2;
  rec.Incantation(20).SkillBase = 9;  // 1..50 keep what they hold
  rec.Incantation(651).Add = 3;
  TGenerationState s(rec);
  GenerateIncantations(s);
  EXPECT_EQ(rec.Incantation(660).SkillBase, 0);
  EXPECT_EQ(rec.Incantation(660).Level, 0);
  EXPECT_EQ(rec.Incantation(660).Add, 7);
  EXPECT_EQ(rec.Incantation(660).OpeningMultiplier, 2);
  EXPECT_EQ(rec.Incantation(20).SkillBase, 9);
  // The mastery pass gives slot 20 mastery 36, which is 4 times its preset skill base of 9.
  EXPECT_EQ(rec.Incantation(20).MasteryLevel, 36);  // the mastery pass covers every slot
  EXPECT_EQ(rec.Incantation(651).Add, 3);
}

TEST_F(PriestIncantations, PriestWithoutDeityDrawsNothingFromAStaleList) {
  MakePriest(0, 14, 90);
  RandomState = 4242;
  TGenerationState s(rec);
  // The candidate list is already filled, yet deity 0 draws nothing from it and RandomState is not
  // touched.
  s.Candidates = {353, 354, 355};  // left over from an earlier step
  GenerateIncantations(s);
  EXPECT_TRUE(Known().empty());
  EXPECT_EQ(RandomState, 4242u);

  // Deity 31 is outside 1..30 and gets nothing either; rec and s are reused without SetUp.
  MakePriest(31, 14, 90);
  GenerateIncantations(s);
  EXPECT_TRUE(Known().empty());
}

TEST_F(PriestIncantations, AddonCirclesCountAndOversizedCirclesGiveNoSkillBase) {
  // An add-on circle above the Ritual SB on an automatic incantation: the
  // slot gets its circle but no skill base, and is not known.
  addonrec row;
  // Category 6, number 2 gives incantation 2 a circle of 15, which is more than the Ritual SB of
  // 12.
  row.Category = 6;
  row.Number = 2;
  row.Value = 15;
  AddonRows.push_back(row);
  MakePriest(3, 12, 30);
  TGenerationState s(rec);
  GenerateIncantations(s);
  // Slot 2 drops out of Known because its skill base stays 0, while 1 and 3 to 6 open normally.
  EXPECT_EQ(Known(), (std::vector<int>{1, 3, 4, 5, 6}));
  EXPECT_EQ(rec.Incantation(2).Level, 15);
  EXPECT_EQ(rec.Incantation(2).MasteryLevel, 0);
}

TEST_F(PriestIncantations, MasteryAboveAByteIsARangeError) {
  MakePriest(1, 70, 30);  // automatic SB 68 would give ML 272
  TGenerationState s(rec);
  // The skill base of 68 gives a mastery of 272, which does not fit in a byte, so RangeError is
  // thrown.
  EXPECT_THROW(GenerateIncantations(s), RangeError);
}

// Whole generations of priests (occupation locked to 76): the steps before
// step 35 supply deity and Ritual skill, and the incantations follow the rules.
TEST_F(PriestIncantations, WholeGenerationsOfPriests) {
  SetDefaultConfig(Config);
  // LockRecord pins the occupation to 76 and the social class roll to 5 for every generation
  // below.
  LockRecord = TCharacterRecord{};
  LockRecord.Occupation = 76;
  LockRecord.SocialClassRoll = 5;
  int withDrawn = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    TCharacterRecord gen{};
    // The edition alternates between 1 and 2 with the seed.
    gen.Edition = static_cast<uint8_t>(1 + seed % 2);
    RandomState = seed * 104729u;
    GenerateInto(gen, "");
    SCOPED_TRACE(testing::Message() << "seed " << seed << " deity " << int(gen.Deity));
    ASSERT_EQ(gen.Occupation, 76);
    const int sb = gen.Skill(74).SkillBase;
    const int ml = gen.Skill(74).MasteryLevel;
    // Deities 1 to 12 use automatic slots 1 to 6 and all others 601 to 606; deity 0 or 31 gets no
    // slots at all, so the choice does not matter for them.
    const int first = gen.Deity >= 1 && gen.Deity <= 12 ? 1 : 601;
    int drawn = 0;
    for (int n = 1; n <= kIncantationCount; ++n) {
      const TSpellEntry& slot = gen.Incantation(n);
      if (slot.SkillBase == 0) continue;
      EXPECT_GE(ml, 21) << n;
      EXPECT_EQ(slot.Level, IncantationCircle(n)) << n;
      EXPECT_EQ(slot.SkillBase, sb - slot.Level) << n;
      EXPECT_EQ(slot.MasteryLevel, 4 * slot.SkillBase) << n;
      EXPECT_EQ(slot.OpeningMultiplier, 4) << n;
      // Only circles outside the automatic six are added to drawn.
      if (n < first || n > first + 5) drawn += slot.Level;
    }
    if (ml >= 21 && gen.Deity >= 1 && gen.Deity <= 30) {
      // With mastery of at least 21 and a deity in 1..30, all six automatic slots must be open.
      for (int n = first; n <= first + 5; ++n) EXPECT_NE(gen.Incantation(n).SkillBase, 0) << n;
    }
    // The drawn circles may fall short of the Ritual SB here, but never exceed it.
    EXPECT_LE(drawn, sb);
    if (ml >= 51 && drawn > 0) ++withDrawn;
  }
  // More than 30 of the 40 seeds must have a Ritual mastery of 51 or more and actually draw.
  EXPECT_GT(withDrawn, 30);
}
