/*
 * Tests the best-fit step, which swaps a character's rolls so that prioritised attributes get the
 * highest ones, and the table that chooses those priorities from occupation, edition, sex,
 * convocation and deity. Helpers build a priority array from an ordered attribute list, build a
 * record from fourteen rolls, and read the rolls back. ApplyBestFit is driven directly, with and
 * without randomized ordering, and each test checks both the resulting rolls and how far the
 * shared RandomState advanced. Later tests check BestFitTable lookups and the AdjustStatsToBestFit
 * step, which follows the global Config flags.
 */
#include <gtest/gtest.h>

#include <set>

#include "GlobalsGuard.h"
#include "generation/BestFit.h"
#include "generation/Steps.h"
#include "model/ConfigRecord.h"
#include "model/Random.h"

namespace {

// Attribute numbers are 1-based and follow the record's Attribute(1..14) order, so COM is 1 and
// WIL is 14.
enum { COM = 1, STR, END, DEX, AGL, SPD, EYE, HRG, SML, TCH, VOI, INT, AUR, WIL };

// Turns an ordered list into a 14-slot priority array: the first listed attribute gets 1, the next
// 2, and unlisted slots stay 0; e.g. {WIL, AGL, VOI} sets slot 13 to 1, slot 4 to 2 and slot 10 to
// 3.
TBestFitPriorities Vec(std::initializer_list<int> attributes) {
  TBestFitPriorities p{};
  uint8_t k = 0;
  for (int a : attributes) p[a - 1] = ++k;
  return p;
}

// Assigns the rolls to attributes 1, 2, 3 and onward in list order, narrowing each value to
// int8_t.
TCharacterRecord WithRolls(std::initializer_list<int> rolls) {
  TCharacterRecord r{};
  int i = 1;
  for (int v : rolls) r.Attribute(i++).Roll = static_cast<int8_t>(v);
  return r;
}

std::vector<int> Rolls(const TCharacterRecord& r) {
  std::vector<int> v;
  for (int i = 1; i <= 14; ++i) v.push_back(r.Attribute(i).Roll);
  return v;
}

}  // namespace

GUARDED_TEST(BestFit, WorkedExampleNotRandomized) {
  TCharacterRecord r = WithRolls({10, 12, 9, 14, 8, 11, 7, 13, 6, 15, 5, 16, 4, 17});
  r.Attribute(5).Modifier = 2;
  r.Attribute(5).Adjustment = -1;
  uint32_t state = RandomState;
  // WIL already holds the top roll 17 and keeps it; AGL then swaps its 8 with INT's 16, and VOI
  // swaps its 5 with TCH's 15, the highest roll left.
  ApplyBestFit(Vec({WIL, AGL, VOI}), false, r);
  EXPECT_EQ(Rolls(r), (std::vector<int>{10, 12, 9, 14, 16, 11, 7, 13, 6, 5, 15, 8, 4, 17}));
  EXPECT_EQ(r.Attribute(5).Modifier, 2);  // only rolls move
  EXPECT_EQ(r.Attribute(5).Adjustment, -1);
  // Without randomizing, no draw is made.
  EXPECT_EQ(RandomState, state);
}

GUARDED_TEST(BestFit, EqualMaximaTakeTheHigherAttributeFirst) {
  TCharacterRecord r = WithRolls({18, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 18});
  // Both 18s are tied; the one on WIL (attribute 14) goes to STR first, and COM's goes to DEX.
  ApplyBestFit(Vec({STR, DEX}), false, r);
  EXPECT_EQ(r.Attribute(STR).Roll, 18);
  EXPECT_EQ(r.Attribute(DEX).Roll, 18);
  EXPECT_EQ(r.Attribute(WIL).Roll, 10);  // WIL's 18 was taken first
  EXPECT_EQ(r.Attribute(COM).Roll, 10);
}

GUARDED_TEST(BestFit, RandomizedPrioritiesFromFixedStates) {
  // Rolls 1..14 ascending, so attribute a ends with roll 14 - (priority - 1).
  struct Case {
    uint32_t state;
    std::initializer_list<int> vector;
    std::vector<std::pair<int, int>> expected;  // attribute, priority
  } cases[] = {
      {0, {STR, DEX, AGL}, {{STR, 1}, {AGL, 2}, {DEX, 3}}},
      {1000000, {STR, DEX, AGL}, {{DEX, 1}, {STR, 2}, {AGL, 3}}},
  };
  for (const auto& c : cases) {
    TCharacterRecord r = WithRolls({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    RandomState = c.state;
    uint32_t expectedState = c.state;
    // Advances the 32-bit linear congruential update once per priority, wrapping modulo 2^32, to
    // get the state expected after three draws.
    for (int i = 0; i < 3; ++i) expectedState = expectedState * 134775813u + 1u;
    ApplyBestFit(Vec(c.vector), true, r);
    for (auto [attribute, priority] : c.expected)
      EXPECT_EQ(r.Attribute(attribute).Roll, 15 - priority) << c.state << " " << attribute;
    EXPECT_EQ(RandomState, expectedState);
  }
}

GUARDED_TEST(BestFit, RandomizingNeverPutsTheLastCollectedFirst) {
  std::set<int> firstTwo, firstThree;
  for (uint32_t seed = 0; seed < 500; ++seed) {
    TCharacterRecord r = WithRolls({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    // Multiplying spreads the 500 seeds across the 32-bit state; the second call below continues
    // from whatever state the first call left.
    RandomState = seed * 2246822519u;
    ApplyBestFit(Vec({STR, DEX}), true, r);
    EXPECT_EQ(r.Attribute(STR).Roll, 14);
    TCharacterRecord q = WithRolls({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    ApplyBestFit(Vec({STR, DEX, AGL}), true, q);
    for (int a : {STR, DEX, AGL})
      if (q.Attribute(a).Roll == 14) firstThree.insert(a);
  }
  // Across all seeds the top roll went only to STR or DEX, never to AGL, the last attribute
  // listed.
  EXPECT_EQ(firstThree, (std::set<int>{STR, DEX}));
  // No priorities: no draw at all.
  TCharacterRecord r = WithRolls({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  RandomState = 42;
  ApplyBestFit({}, true, r);
  EXPECT_EQ(RandomState, 42u);
  EXPECT_EQ(r.Attribute(14).Roll, 14);
}

GUARDED_TEST(BestFit, TableLookups) {
  struct Case {
    int occupation, edition, sex, convocation, deity;
    std::initializer_list<int> vector;
  } cases[] = {
      {9, 1, 1, 0, 0, {WIL, AGL, VOI}},
      {251, 2, 2, 0, 0, {WIL, AGL, VOI}},
      {0, 1, 1, 0, 0, {}},
      {149, 1, 1, 0, 0, {}},
      {250, 2, 1, 0, 0, {}},
      {290, 1, 1, 0, 0, {}},
      {-1, 1, 1, 0, 0, {}},
      {11, 1, 1, 0, 0, {EYE, TCH, INT}},
      {11, 2, 1, 0, 0, {EYE, DEX, INT}},
      {11, 3, 1, 0, 0, {}},
      {9, 3, 1, 0, 0, {WIL, AGL, VOI}},
      {43, 1, 1, 0, 0, {HRG, VOI, TCH, DEX}},
      {213, 2, 1, 0, 0, {DEX}},
      {285, 1, 1, 0, 0, {STR, END, DEX, AGL}},
      {36, 1, 1, 3, 0, {AUR, INT, WIL, STR}},
      {36, 1, 1, 6, 0, {AUR, INT, WIL}},
      {36, 1, 1, 0, 0, {}},
      {36, 1, 1, 7, 0, {}},
      {76, 1, 1, 0, 1, {INT, WIL, STR, VOI, END}},
      {76, 1, 1, 0, 6, {INT, WIL, AGL, VOI, DEX}},
      {76, 2, 1, 0, 23, {INT, WIL, VOI, AUR}},
      {76, 1, 1, 0, 0, {}},
      {76, 1, 1, 0, 26, {}},  // a tribal priest of an animist deity
      {86, 1, 2, 0, 0, {COM, VOI, TCH}},
      {289, 2, 2, 0, 0, {COM, VOI, DEX}},
      {289, 3, 2, 0, 0, {}},
      {86, 3, 1, 0, 0, {STR, END, DEX}},
      {289, 1, 3, 0, 0, {STR, END, DEX}},
  };
  // Occupations outside the table (-1, 290) give an all-zero array, and edition 3 gives nothing
  // for occupation 11 while occupation 9 still has its vector.
  for (const auto& c : cases) {
    TCharacterRecord r{};
    r.Occupation = static_cast<int16_t>(c.occupation);
    r.Edition = static_cast<uint8_t>(c.edition);
    r.Sex = static_cast<uint8_t>(c.sex);
    r.PrimaryConvocation = static_cast<uint8_t>(c.convocation);
    r.Deity = static_cast<uint8_t>(c.deity);
    EXPECT_EQ(BestFitTable(r), Vec(c.vector)) << c.occupation << " ed " << c.edition;
  }
}

GUARDED_TEST(BestFit, TableHasEightyEightVectorsWithoutGaps) {
  std::set<TBestFitPriorities> distinct;
  // Walks 290 occupations x 2 editions x 2 sexes x 8 convocations x 31 deities, which is 287,680
  // records.
  for (int occupation = 0; occupation <= 289; ++occupation)
    for (int edition : {1, 2})
      for (int sex : {1, 2})
        for (int convocation = 0; convocation <= 7; ++convocation)
          for (int deity = 0; deity <= 30; ++deity) {
            TCharacterRecord r{};
            r.Occupation = static_cast<int16_t>(occupation);
            r.Edition = static_cast<uint8_t>(edition);
            r.Sex = static_cast<uint8_t>(sex);
            r.PrimaryConvocation = static_cast<uint8_t>(convocation);
            r.Deity = static_cast<uint8_t>(deity);
            TBestFitPriorities p = BestFitTable(r);
            // Priorities 1..m without gaps or repeats, m at most 5.
            std::set<int> used;
            int m = 0;
            for (uint8_t v : p)
              if (v != 0) {
                EXPECT_TRUE(used.insert(v).second);
                m = std::max<int>(m, v);
              }
            EXPECT_EQ(static_cast<int>(used.size()), m);
            EXPECT_LE(m, 5);
            // Only non-empty arrays are counted among the distinct vectors.
            if (m > 0) distinct.insert(p);
          }
  EXPECT_EQ(distinct.size(), 88u);
}

GUARDED_TEST(BestFit, StepFollowsTheOptions) {
  TCharacterRecord base = WithRolls({10, 12, 9, 14, 8, 11, 7, 13, 6, 15, 5, 16, 4, 17});
  base.Occupation = 9;
  base.Edition = 1;

  // With the step off, the rolls, the SPD adjustment and RandomState all stay as they were.
  Config.AdjustBestFit = 0;
  base.Attribute(SPD).Adjustment = 7;  // left alone when the step is off
  TCharacterRecord off = base;
  TGenerationState so(off);
  RandomState = 3;
  AdjustStatsToBestFit(so);
  EXPECT_EQ(Rolls(off), Rolls(base));
  EXPECT_EQ(off.Attribute(SPD).Adjustment, 7);
  EXPECT_EQ(RandomState, 3u);

  Config.AdjustBestFit = 1;
  Config.RandomizeBestFit = 0;
  TCharacterRecord on = base;
  TGenerationState sn(on);
  // Occupation 9 in edition 1 maps to {WIL, AGL, VOI}, so the rolls match the worked example, and
  // the earlier SPD adjustment of 7 is not kept.
  AdjustStatsToBestFit(sn);
  EXPECT_EQ(Rolls(on), (std::vector<int>{10, 12, 9, 14, 16, 11, 7, 13, 6, 5, 15, 8, 4, 17}));
  // Finished again: SPD 11 is brought within 4 of the new AGL 16.
  EXPECT_EQ(on.Attribute(SPD).Adjustment, 1);

  // A tribal priest of an animist deity keeps the rolls, without an error.
  Config.RandomizeBestFit = 1;
  TCharacterRecord priest = base;
  priest.Occupation = 76;
  // The empty vector means no swap and no draw; finishing still resets SPD's 7 to 0, since SPD 11
  // is already within 4 of AGL 8.
  priest.Deity = 27;
  TGenerationState sp(priest);
  RandomState = 3;
  EXPECT_NO_THROW(AdjustStatsToBestFit(sp));
  EXPECT_EQ(Rolls(priest), Rolls(base));
  EXPECT_EQ(priest.Attribute(SPD).Adjustment, 0);  // finished all the same
  EXPECT_EQ(RandomState, 3u);
}

GUARDED_TEST(BestFit, MakeBestFitKeepsTheOrder) {
  // Arguments are taken in attribute order, COM through WIL, and stored unchanged.
  EXPECT_EQ(MakeBestFit(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14),
            (TBestFitPriorities{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}
